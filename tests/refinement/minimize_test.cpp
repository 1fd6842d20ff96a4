/*
 * Runs whole refinements through the commands of a job and judges them by the report and by the
 * model they leave. Most checks rest on planted data: the curves are made from the model first,
 * the variables are then moved aside, and the refinement has to bring them back within the errors
 * it prints. The other tests cover the errors of derived quantities, robust weights, the stopping
 * of the methods, refused input and threads. Commands run on the same PlantedJob build on each
 * other, since the model, its sigmas, the covariance and the settings stay in the job.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <regex>

#include "base/format.h"
#include "fit.h"
#include "molecule/measure.h"
#include "molecule/placement.h"
#include "refinement/dependent_errors.h"
#include "refinement/variables.h"
#include "support/capture.h"
#include "support/chain.h"

namespace gado {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

const std::string kMinimize = "MINIMIZE=GEDSMS,1-1,2-1";

/// A variable as the report gives it, with the value that the data were made from.
struct Result {
  // For the distances of OxygenToChlorine this is the index of the molecule.
  int group = 0;
  double truth = 0, value = 0, sigma = 0;
};

/// Moves every variable away from the truth and runs the line.
std::vector<Result> RefineFromAside(PlantedJob& planted, const std::string& line,
                                    std::string* report = nullptr) {
  // The context works on the job's own molecules and curves, so the step below shifts the start of
  // the command. It has to be made before that step, because its Initial values serve as the
  // truth.
  MinContext ctx = planted.Context(line);
  std::vector<double> step;
  for (const MinVar& var : ctx.Vars) {
    // The step is in internal units, so 0.02 is a length for a bond and about 1.15 degrees for an
    // angle. Even groups go up and odd ones down: the C=O bond of group 1 starts from 1.16, the
    // C-Cl bond of group 2 from 1.76.
    const double size = var.Type == PrmType::Amplitude ? 0.005 : var.Type == PrmType::PotCoeff ? 1 : 0.02;
    step.push_back(var.Group % 2 == 0 ? size : -size);
  }
  planted.Move(ctx, step);

  const std::string output = planted.Output(line);
  if (report) *report = output;
  // The search for rows starts at the final table, so that output of the iterations is not taken
  // for a result.
  const std::string table = From(output, "Estimated parameters info");
  std::vector<Result> results;
  for (const MinVar& var : ctx.Vars) {
    // The row is found by its group and type. Entry 1 is the value and entry 2 three times sigma,
    // hence the division by 3 below.
    const std::vector<double> row =
        NumbersAfter(table, Format(" %4d %8s ", var.Group, VarTypeName(var.Type)));
    results.push_back(
        {var.Group, ToReportUnit(planted.job.settings, var.Type, var.Initial), row.at(1), row.at(2) / 3});
  }
  return results;
}

// The second limit keeps a huge sigma from hiding a bad value: for a bond of 1.18 sigma has to
// stay below 0.0354.
void ExpectTruthWithin3Sigma(const std::vector<Result>& results) {
  for (const auto& [group, truth, value, sigma] : results) {
    EXPECT_NEAR(value, truth, 3 * sigma) << "group " << group;
    EXPECT_LT(sigma, 0.03 * std::abs(truth)) << "group " << group;
  }
}

TEST(Minimize, PlantedModelsComeBackWithinTheirErrors) {
  for (const std::string& text : {StaticJob(), MixtureJob(), DynamicJob(), SpectroscopyJob()}) {
    SCOPED_TRACE(text);
    PlantedJob planted(text);
    planted.job.settings.MaxIter = 40;
    const bool withConstants = text == SpectroscopyJob();
    // The constants are computed from the present geometry, so they have to be planted before
    // RefineFromAside moves it.
    if (withConstants) PlantRotConstants(planted.job);
    std::string report;
    ExpectTruthWithin3Sigma(
        RefineFromAside(planted, withConstants ? "MINIMIZE=GEDINT+MOLMW,1-1,2-1" : kMinimize, &report));
    EXPECT_THAT(report, AllOf(HasSubstr("Optimum parameters are found."), Not(HasSubstr("Warning"))));
    // The goodness of fit has to give back the noise that PlantedJob put on the curves, 0.003 by
    // default.
    EXPECT_NEAR(NumbersAfter(report, "GOF=S=").at(0), 0.003, 0.0005);
  }
}

TEST(Minimize, EveryMethodFindsTheSameMinimum) {
  // The noise has the same seed in each run, so the results differ by the method alone and may be
  // compared far more closely than their sigmas.
  const auto refine = [](const std::string& keys) {
    PlantedJob planted(StaticJob());
    planted.Run(BaseField("MaxIter=100\n" + keys));
    return RefineFromAside(planted, kMinimize);
  };
  const std::vector<Result> usual = refine("");
  for (const char* keys : {"MinMethod=lsq\ndamp=1.0\n", "damp=linear\nMinOrthoParams=1\n",
                           "MinMethod=goldsec\nStopDeltaQs=1.0e-11\n"}) {
    const std::vector<Result> other = refine(keys);
    for (int i = 0; i < Count(usual); ++i) {
      EXPECT_NEAR(other[i].value, usual[i].value, 0.02 * usual[i].sigma + 1e-6) << keys << usual[i].group;
      EXPECT_NEAR(other[i].sigma, usual[i].sigma, 1e-6) << keys << usual[i].group;
    }
  }
}

/// The distance O...Cl of each molecule, and its error.
std::vector<Result> OxygenToChlorine(Job& job, const Molecules& truth) {
  // Atoms count from 0 here, so 1 and 2 are the oxygen and the first chlorine, which commands call
  // 2 and 3.
  const GeomItem item = {CoordType::Stretch, {1, 2}};
  std::vector<Result> results;
  for (int m = 0; m < Count(truth); ++m) {
    // Both geometries go through MolSpesr before they are measured. The truth is const, so a copy
    // of it is placed.
    Molecule placed = truth[m];
    MolSpesr(job.report, placed);
    MolSpesr(job.report, job.molecules[m]);
    results.push_back({m, GeomValue(item.type, item.atoms, placed),
                       GeomValue(item.type, item.atoms, job.molecules[m]),
                       DepSigma(job.report, job.molecules[m], {&item, 1}).sigmas[0]});
  }
  return results;
}

// Refines the same model against 200 sets of noise and sums the squares of (value - truth) /
// sigma. If the sigmas are right, the root of their mean is 1; sigmas printed twice too large
// would give 0.5.
TEST(Minimize, TheScatterOverManyMeasurementsIsThePrintedSigma) {
  constexpr int kSeeds = 200;
  PlantedJob planted(MixtureJob());
  planted.job.settings.dampType = DampType::Constant;
  const Molecules truth = planted.job.molecules;
  const IntTable exact = PlantedJob(MixtureJob(), 0).job.curves;
  Random random(5);
  std::map<int, double> squares;
  std::map<int, double> distanceSquares;  // of O...Cl, which depends on three correlated variables
  for (int seed = 0; seed < kSeeds; ++seed) {
    // The last refinement left its own result and noisy curves in the job. Without this reset the
    // next truth would be that result, and the noise would pile up.
    planted.job.molecules = truth;
    planted.job.curves = exact;
    for (const CurveRef ref : AllCurves(exact)) {
      IntCurve& curve = planted.job.curves[ref];
      for (int k = 0; k < Count(curve.s); ++k) {
        // Points of weight 9 get a third of the noise of those of weight 1, so the weights are the
        // true inverse variances up to a common factor.
        curve.weight[k] = k % 2 == 0 ? 1 : 9;
        curve.sMexp[k] += 0.005 * GaussianNoise(random) / std::sqrt(curve.weight[k]);
      }
    }
    for (const Result& result : RefineFromAside(planted, kMinimize)) {
      squares[result.group] += std::pow((result.value - result.truth) / result.sigma, 2);
    }
    for (const Result& result : OxygenToChlorine(planted.job, truth)) {
      distanceSquares[result.group] += std::pow((result.value - result.truth) / result.sigma, 2);
    }
  }
  // The root of the mean square is itself uncertain by 1 / sqrt(2 kSeeds) = 0.05.
  for (const auto& [group, sum] : squares) EXPECT_NEAR(std::sqrt(sum / kSeeds), 1, 0.15) << "group " << group;
  for (const auto& [molecule, sum] : distanceSquares) {
    EXPECT_NEAR(std::sqrt(sum / kSeeds), 1, 0.15) << "O...Cl of molecule " << molecule;
  }
}

TEST(Minimize, DependentErrorsComeFromTheCovarianceWhileTheGeometryStays) {
  PlantedJob planted(StaticJob());
  const std::string covariance = "\n Errors from the covariance of the last refinement.\n";
  const std::string printed = "PRINT=BOND,M,2,3\nPRINT=ALLGEOM,M\nPRINT=XYZERR,M";
  EXPECT_THAT(From(planted.Output(kMinimize + "\n" + printed), "Estimated parameters info"),
              AllOf(ContainsRegex("M> r_c\\(2,3\\)=[^\n]*" + covariance),
                    ContainsRegex("M> All internal geometrical parameters. *" + covariance),
                    ContainsRegex("M> 1 sigma errors [^\n]*" + covariance)));
  // Groups 1 and 2 again: group 3 keeps the sigma of the first refinement, but not its correlations.
  EXPECT_THAT(
      planted.Output(kMinimize + ",1,2,91,92\nPRINT=BOND,M,2,3"),
      HasSubstr(" Errors from the covariance of the last refinement, and from the sigmas of other groups"));
  // This moves the C=O bond after the refinement, so only the separate sigmas are left to combine.
  EXPECT_THAT(planted.Output("SET=BOND,M,1,2,1.19\nPRINT=BOND,M,2,3"),
              AllOf(HasSubstr(" Errors from the sigmas of the parameters, as if uncorrelated.\n"),
                    Not(HasSubstr(covariance))));
}

// A has a z-matrix of its own in the job, while M_addpsc4 is not defined there. Heavy repeats
// groups 1 to 3 of M with another oxygen mass.
TEST(Minimize, PseudoconformersAndIsotopomersThatMoveWithTheGroupsShareTheirCovariance) {
  PlantedJob dynamic(DynamicJob());
  EXPECT_THAT(
      From(dynamic.Output(kMinimize + "\nPRINT=BOND,A,2,3\nPRINT=BOND,M_addpsc4,2,3"), "Estimated"),
      ContainsRegex(
          "A> r_c[^\n]*\n Errors from the covariance.*M_addpsc4> r_c[^\n]*\n Errors from the covariance"));

  PlantedJob spectroscopy(SpectroscopyJob());
  PlantRotConstants(spectroscopy.job);
  EXPECT_THAT(spectroscopy.Output("MINIMIZE=GEDINT+MOLMW,1-1,2-1\nPRINT=BOND,Heavy,2,3"),
              ContainsRegex("Heavy> r_c[^\n]*\n Errors from the covariance"));
}

TEST(Minimize, BondsComeBackThroughTheBackground) {
  PlantedJob planted(StaticJob());
  MinContext ctx = planted.Context(kMinimize + ",1,2,3,91,92");
  // The scales come first among the variables, then groups 1, 2 and 3. The bonds are therefore
  // entries 2 and 3 here and in the expectations below.
  planted.Move(ctx, {0.1, 0.2, 0.015, -0.015, 0.02});
  const std::string round = "BGL=1,1-1,2-1\n" + kMinimize + "\n";
  // The second round draws the background again, now with the model that the first refinement
  // left.
  planted.Run(round + round);
  EXPECT_NEAR(MinGetVarValue(ctx, 2), 1.18, 0.002);
  EXPECT_NEAR(MinGetVarValue(ctx, 3), 1.74, 0.002);
}

TEST(Minimize, TheHyperellipsoidIsTheRegionOfTheErrors) {
  // The squares of its axes add up to the variances, times the chi^2 quantile of the probability.
  const std::pair<std::string, double> cases[] = {{",1", 9}, {",1,2", -2 * std::log(1 - 0.9973)}};
  for (const auto& [groups, quantile] : cases) {
    PlantedJob planted(StaticJob());
    const std::string table = From(planted.Output(kMinimize + groups), "X^2 hyperellipsoid");
    double squares = 0;
    // Captures the second column of a row, the length of the axis.
    const std::regex axis(R"(\n +\d+ +(\S+)  :)");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), axis); it != std::sregex_iterator();
         ++it) {
      squares += std::pow(std::stod((*it)[1]), 2);
    }
    double variances = 0;
    // The variances of the variables add up to the trace of the covariance, which is also the sum
    // of its eigenvalues. The bond of group 2 adds nothing when only group 1 is refined.
    for (const ZmParam& bond : planted.job.molecules[0].zm.bonds) variances += bond.sigma * bond.sigma;
    EXPECT_NEAR(squares, quantile * variances, 1e-4 * squares) << groups;
  }
}

TEST(Minimize, AnglesAreShownInTheirUnits) {
  std::map<AngleUnit, std::vector<double>> rows;
  for (const AngleUnit unit : {AngleUnit::Degree, AngleUnit::Radian}) {
    PlantedJob planted(StaticJob());
    // The job text has been read by now, so its 124.0 counts as degrees in both runs and only the
    // report changes.
    planted.job.settings.AngleUnits = unit;
    rows[unit] =
        NumbersAfter(From(planted.Output(kMinimize), "Estimated parameters info"), "    3      Ang ");
  }
  EXPECT_NEAR(rows[AngleUnit::Degree].at(1), 124, 0.5);
  EXPECT_NEAR(rows[AngleUnit::Degree][1], rows[AngleUnit::Radian][1] * kDegreesPerRadian, 5e-5);
  // A relative error has no unit, so it has to agree to the last printed digit.
  EXPECT_EQ(rows[AngleUnit::Degree][3], rows[AngleUnit::Radian][3]) << "Error,%";
}

TEST(Minimize, ErrorsGoToEveryParameterOfTheGroupAndToTheLastFraction) {
  PlantedJob planted(MixtureJob("varx=22\n"));
  // The curves were made with 0.6, so the refinement starts from a wrong fraction.
  planted.job.molecules[0].amount = 0.5;
  EXPECT_THAT(planted.Output(kMinimize), Not(HasSubstr("Warning")));
  const Molecule &first = planted.job.molecules[0], &last = planted.job.molecules[1];
  EXPECT_NEAR(first.amount, 0.6, 3 * first.amountSigma);
  // The last fraction is 1 less the first, so an error in one is the same error in the other.
  EXPECT_DOUBLE_EQ(last.amountSigma, first.amountSigma);
  EXPECT_GT(last.zm.dihedrals[0].sigma, 0);
  // Group 3 is the angle of M and the dihedral of N, which shift together and so share one sigma.
  EXPECT_EQ(last.zm.dihedrals[0].sigma, first.zm.angles[0].sigma);
}

TEST(Minimize, RobustWeightsShedOutliers) {
  std::string report;
  const auto refine = [&](const std::string& command) {
    PlantedJob planted(StaticJob());
    planted.job.settings.MinRobMaxIter = 3;
    IntCurve& curve = planted.job.curves[{0, 0}];
    // Shifts the points 5, 14 and so on up to 77 by 0.3, a hundred times the noise.
    for (int k = 5; k < 80; k += 9) curve.sMexp[k] += 0.3;
    // The weights are passed by reference and copied when the pair is built, which is after the
    // refinement has set them.
    return std::pair(RefineFromAside(planted, command + "=GEDSMS,1-1,2-1", &report), curve.weight);
  };
  const auto [robust, weights] = refine("ROBUSTM");
  ExpectTruthWithin3Sigma(robust);
  // The points shifted above must have weight 0 and no others. The test by remainder would also
  // ask this of point 86, so the curve has to end before it.
  for (int k = 0; k < Count(weights); ++k) EXPECT_EQ(weights[k] == 0, k % 9 == 5) << k;
  const std::regex pass(R"( {5}\d  X\^2: \d\.\d{6}e[-+]\d\d \n)");
  // Counts the robust passes, as many as MinRobMaxIter allows. This has to precede the next call
  // of refine, which overwrites the report.
  EXPECT_EQ(std::distance(std::sregex_iterator(report.begin(), report.end(), pass), std::sregex_iterator()),
            3);
  EXPECT_GT(refine("MINIMIZE").first[2].sigma, 10 * robust[2].sigma);
}

TEST(Minimize, FiveRejectedStepsEndTheLeastSquaresOrCallTheGoldenSection) {
  PlantedJob planted(StaticJob());
  // With damp at 0.0 no step lowers X^2: its ratio is still 1.0 at the fifth pass, while lambda
  // has grown to 100.
  planted.Run(BaseField("damp=0.0\nMaxIter=8\nMinMethod=lsq\n"));
  EXPECT_THAT(planted.Output(kMinimize),
              ContainsRegex("  5  X\\^2: +1.0+  La = 1.0e\\+02[^\n]*\n Lambda increased too quickly"));
  EXPECT_EQ(planted.job.settings.DerErr, planted.job.settings.MinDerErr);

  // The other settings stay, so the steps are rejected again, but now the golden section steps in
  // and the run goes on to MaxIter.
  planted.Run(BaseField("MinMethod=lsqgoldsec\n"));
  const std::string passAfter = "  X\\^2: [^\n]*\n +P= 7";
  EXPECT_THAT(planted.Output(kMinimize),
              AllOf(ContainsRegex("  5" + passAfter), ContainsRegex("  7" + passAfter),
                    HasSubstr("Maximum number of iterations (8) exceeded.")));
}

TEST(Minimize, ACoarseGoldenSectionDoesNotLeaveTheMinimum) {
  PlantedJob planted(StaticJob());
  const double X2 = NumbersAfter(planted.Output(kMinimize), "Total X^2:").at(0);
  // The second run starts at the minimum found by the first. With so loose a stop it may gain
  // nothing, but it must not end higher.
  planted.Run(BaseField("MinMethod=goldsec\nStopDeltaQs=1000.0\n"));
  EXPECT_LE(NumbersAfter(planted.Output(kMinimize), "Total X^2:").at(0), X2);
}

TEST(Minimize, MakesUpNoErrors) {
  PlantedJob planted(SpectroscopyJob());
  PlantRotConstants(planted.job);
  Molecule& mol = planted.job.molecules[0];
  // Gives the bond an old sigma, so that a value left over from before could show up as a result.
  mol.zm.bonds[0].sigma = 0.01;
  mol.rot[0].measured += 1;
  const auto noNan = Not(ContainsRegex("[ -](nan|inf)[ \n]|not finite"));
  // Group 11 is an amplitude, on which rotational constants do not depend. One combination stays
  // undetermined, and the amplitude has to be shown with a dash for its error.
  EXPECT_THAT(planted.Output("MINIMIZE=MOLMW,1,2,11"),
              AllOf(HasSubstr("leave 1 combination(s)"), HasSubstr("Condition: 1.000e+30"),
                    ContainsRegex(" U [ .0-9]+ - +- "), noNan));

  // A measured value of 0 takes the constant out of the data. Three of the six are left for three
  // variables, so there is no residual to estimate errors from.
  for (RotConstant& constant : mol.isotopomers[0].rot) constant.measured = 0;
  EXPECT_THAT(planted.Output("MINIMIZE=MOLMW,1,2,3"),
              AllOf(HasSubstr("Warning! No more data points (3) than variables (3)."), Not(HasSubstr("GOF")),
                    ContainsRegex(" R [ .0-9]+ - +- "), noNan));
  // Having no error, the refinement clears the sigma instead of keeping an earlier one.
  EXPECT_EQ(mol.zm.bonds[0].sigma, 0);
}

TEST(Minimize, WhatCannotBeRefinedIsReportedAndLeftAlone) {
  const std::string theory = " Theory Init failed (ret=1)\n", data = " Experiment Init failed (ret=1)\n";
  const auto asItIs = [](Job&) {};
  // Each case holds a command, a change made to the job before it, and text that the report must
  // contain. The changes are plain function pointers, so these lambdas cannot capture anything.
  const std::tuple<std::string, void (*)(Job&), std::string> cases[] = {
      {"MINIMIZE", asItIs, "Bad MINIMIZE string. (ret=5).\n"},
      {"ROBUSTM=1-1", asItIs, "Bad ROBUSTM string. (functional type not found).\n"},
      {"MINIMIZE=gedsms", asItIs, "Unknown functional type: gedsms \n  Functional Init failed.\n"},
      {"MINIMIZE=GEDSMS,1-1,77", asItIs, "Warning! No variables has been found.\n " + theory},
      {"MINIMIZE=GEDSMS,3-1", asItIs, "Min> Incorrect GED data set number 3. (curve 3-1).\n " + data},
      {"MINIMIZE=GEDSMS,1-1,2-0", asItIs, "Min> Incorrect GED curve number 0. (curve 2-0).\n " + data},
      {"MINIMIZE=GEDSMS", asItIs, "Min> Experimental GED data not found.\n " + data},
      {"MINIMIZE=GEDIMG", asItIs, " No image file names were found.\n " + data},
      {"MINIMIZE=GEDIMG,a.tif", asItIs, " File [a.tif] was not found.\n " + data},
      {kMinimize, [](Job& job) { job.curves = {}; }, "Min> GED data is not ready.\n " + data},
      {kMinimize, [](Job& job) { job.molecules[1].gf = {}; }, "Min> GED model is not ready.\n " + theory},
      {kMinimize, [](Job& job) { job.molecules[1].terms[2].Gu = 2; },
       "conflict: Mol N, U 3 (Ptype=3)\n " + theory},
      {kMinimize,
       [](Job& job) {
         // The scale of a curve takes the group of the angle of M, and one variable cannot be of
         // two types.
         job.curves[{0, 0}].Group = 3;
       },
       "conflict: Mol M, Ang 1 (Ptype=1)\n " + theory},
      {kMinimize, [](Job& job) { job.molecules[1].terms[0].Gr = 8; },
       "(N) has inconsistent parameters: \n          r_a (group=8) and z-matrix parameter (group=1)\n"},
      {kMinimize, [](Job& job) { job.molecules[0].redCoords = {{.group = 8}}; },
       "Redundant geom.parameter (group=8) and z-matrix parameter (group=1)\n Min> Parameters initialization"},
      {kMinimize,
       [](Job& job) {
         // The square of 1e200 exceeds the range of a double, so X^2 is infinite before the first
         // step.
         job.curves[{0, 0}].sMexp[0] = 1e200;
       },
       "Min> X^2 is not finite at the start."},
  };
  for (const auto& [line, spoil, message] : cases) {
    PlantedJob planted(MixtureJob());
    spoil(planted.job);
    EXPECT_THAT(planted.Output(line), AllOf(HasSubstr(message), Not(HasSubstr("Statistics"))));
    // The comparison is exact: a refused refinement must not touch the model, not even by
    // rounding.
    EXPECT_EQ(planted.job.molecules[0].zm.bonds[0].value, 1.18);
  }
  PlantedJob planted(StaticJob());
  planted.job.settings.MaxDerErr = 1e-3;
  EXPECT_THAT(planted.Output(kMinimize),
              AllOf(HasSubstr("Warning! Maximum error for numerical derivatives=1.00e-03 \n"
                              "          but derivatives threshold value is 1.00e-04! \n"),
                    HasSubstr("Statistics")));
  planted.job.settings.MinDerErr = 1;
  EXPECT_EQ(FatalMessage([&] { planted.Output(kMinimize); }), "Derivatives error stop.");

  // One constant, fitted exactly, leaves no residual to take a scale from.
  PlantedJob single(SpectroscopyJob());
  PlantRotConstants(single.job);
  // Zeros take five of the six constants out, which leaves rot[0] of M for the single variable.
  for (RotConstant& constant : single.job.molecules[0].isotopomers[0].rot) constant.measured = 0;
  single.job.molecules[0].rot[1].measured = single.job.molecules[0].rot[2].measured = 0;
  EXPECT_EQ(FatalMessage([&] { single.Output("ROBUSTM=MOLMW,1"); }), "Median of residuals is zero.");
}

TEST(Minimize, ThreadsDoNotChangeADigit) {
  const auto refine = [](int threads) {
    PlantedJob planted(ChainJob(8, 3));
    planted.job.settings.CpuNum = threads;
    planted.job.settings.MaxIter = 3;
    // The reports are compared as text, so the elapsed times are cut out. Sums must not depend on
    // how the work is split, even with far more threads than the job can fill.
    return std::regex_replace(planted.Output(kMinimize), std::regex(R"(\(\S+ sec\))"), "");
  };
  const std::string alone = refine(1);
  EXPECT_THAT(alone, HasSubstr("Statistics"));
  for (const int threads : {2, 7, 1000}) EXPECT_EQ(refine(threads), alone) << threads;
}

}  // namespace
}  // namespace gado
