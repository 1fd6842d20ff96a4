// Whole calibrations on planted curves.

#include "experiment/standards/calibration.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/format.h"
#include "base/powers.h"
#include "experiment/standards/wavelength.h"
#include "support/capture.h"
#include "support/program.h"
#include "support/standards.h"

namespace gado {
namespace {

using enum StandardGas;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

constexpr double kLambdaTolerance = 5e-4, kShapeTolerance = 0.05;

struct Calibration {
  void Add(StandardGas gas, double lambda, const Plate& plate) {
    table.distances.push_back({{SimulateStandard(gas, lambda, plate)}});
  }
  void Run() { StdJob(out.report, settings, table, sector, AllCurves(table)); }

  void ExpectWavelength(double lambda, double tolerance = kLambdaTolerance) const {
    for (const CurveRef ref : AllCurves(table)) EXPECT_NEAR(table[ref].Lambda / lambda, 1, tolerance);
  }

  /// The largest relative error of a node, once the common factor is taken out.
  double ShapeError() const {
    std::vector<double> ratios = sector.SecR3Div.y;
    for (int node = 0; node < Count(ratios); ++node) ratios[node] /= WornSector(sector.SecR3Div.x[node]);
    const double mean = std::accumulate(ratios.begin(), ratios.end(), 0.0) / Count(ratios);
    for (double& ratio : ratios) ratio = ratio / mean - 1;
    return max_abs(ratios);
  }

  Capture out;
  Settings settings;
  IntTable table;
  SectorFunction sector;
};

CubicSpline TrueSector() {
  std::vector<double> r, values;
  for (int mm = 2; mm <= 80; ++mm) {
    r.push_back(mm);
    values.push_back(WornSector(mm));
  }
  return spline_prepare(r, values);
}

class EitherGas : public testing::TestWithParam<StandardGas> {};

// Only the height of the rings tells the sector from the background, and the smoothing spline takes a few
// percent of that height into its line. How much depends on the noise of a plate: about one in five ends
// between 5 and 9 %. So the shape is judged over several plates.
TEST_P(EitherGas, FindsWavelengthAndSector) {
  constexpr int kPlates = 4;
  double shapeError = 0;
  for (int seed = 1; seed <= kPlates; ++seed) {
    const double lambda = seed % 2 == 0 ? kShorterLambda : kLongerLambda;
    Plate plate = kShortStandardPlate;
    plate.seed = seed;
    Calibration calibration;
    calibration.Add(GetParam(), lambda, plate);
    calibration.Run();
    calibration.ExpectWavelength(lambda);
    const IntCurve& curve = calibration.table[{0, 0}];
    EXPECT_NEAR(curve.s.back() * curve.Lambda, plate.to * plate.Lambda, 1e-12);
    EXPECT_THAT(calibration.out.Text(), Not(HasSubstr("Warn")));
    shapeError += calibration.ShapeError() / kPlates;
  }
  EXPECT_LT(shapeError, kShapeTolerance);
}

TEST_P(EitherGas, GivenSectorFunctionIsConfirmed) {
  Calibration calibration;
  const CubicSpline truth = TrueSector();
  SecCheck(calibration.settings, calibration.sector, SectorKind::R3Div, truth.x, truth.y);
  calibration.Add(GetParam(), kShorterLambda, kLongStandardPlate);
  calibration.Run();
  calibration.ExpectWavelength(kShorterLambda);
  EXPECT_LT(calibration.ShapeError(), 0.005);

  const IntCurve& curve = calibration.table[{0, 0}];
  for (int i = 0; i < Count(curve.s); i += 10) {
    EXPECT_NEAR(curve.background[i], ExtraneousScattering(curve.s[i]), 0.02) << curve.s[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Calibration, EitherGas, testing::Values(CCl4, C6H6),
                         [](const auto& info) { return StandardName(info.param); });

// Two plates of different gases share the sector function. With the wavelengths free the fit goes all the way
// to the optimum of both plates together. Without noise that is the truth. With it, the optimum of these
// plates lies 0.05 % from the truth in both wavelengths, one each way, and 10 % in the shape of S: a wider
// sector with more background on one plate gives the intensities of a longer wavelength on the other. So
// there the fit has only to get there, which interpolated wavelength derivatives never let it do.
TEST(Calibration, TwoDistancesShareOneSectorFunction) {
  const struct {
    bool varyLambda, noise;
    int iterations;
  } cases[] = {{false, true, 100}, {true, false, 100}, {true, true, 1000}};
  for (const auto& c : cases) {
    Calibration calibration;
    calibration.settings.StdVarLambda = c.varyLambda;
    calibration.settings.StdMaxIter = c.iterations;
    Plate longPlate = kLongStandardPlate, shortPlate = kShortStandardPlate;
    if (!c.noise) longPlate.noise = shortPlate.noise = 0;
    calibration.Add(CCl4, kShorterLambda, longPlate);
    calibration.Add(C6H6, kShorterLambda, shortPlate);
    calibration.Run();
    if (c.varyLambda) {
      EXPECT_THAT(calibration.out.Text(), HasSubstr("Optimum data are found."));
    }
    if (c.varyLambda && c.noise) continue;
    calibration.ExpectWavelength(kShorterLambda);
    EXPECT_LT(calibration.ShapeError(), kShapeTolerance);
  }
}

TEST(Calibration, RegularizationDrawsTheSectorToItsData) {
  Calibration calibration;
  calibration.sector.Reg = TrueSector();
  calibration.settings.StdSecRegNum = 1000;
  calibration.Add(CCl4, kLongerLambda, kShortStandardPlate);
  calibration.Run();
  calibration.ExpectWavelength(kLongerLambda);
  EXPECT_LT(calibration.ShapeError(), 0.005);
}

// The damping of the refinement has no say in this fit: wavelength steps cut short by it leave the wavelength
// short of its optimum when the iterations run out.
TEST(Calibration, TheFitAloneCanFindTheWavelength) {
  std::vector<double> found;
  for (const DampType damping : {DampType::Sigma, DampType::Constant}) {
    Calibration calibration;
    Settings& settings = calibration.settings;
    settings.StdFindLambda = settings.StdVarSector = false;
    settings.StdVarLambda = true;
    settings.dampType = damping;
    settings.dampValue = 0.1;
    const CubicSpline truth = TrueSector();
    SecCheck(settings, calibration.sector, SectorKind::R3Div, truth.x, truth.y);
    calibration.Add(CCl4, 0.0498, kShortStandardPlate);
    calibration.Run();
    calibration.ExpectWavelength(0.0498);
    found.push_back(calibration.table[{0, 0}].Lambda);
  }
  EXPECT_EQ(found[0], found[1]);
}

// The background line takes up most of a change of the wavelength of benzene on a long plate, so that a
// cycle of the search brings the wavelength only a few percent of the way to where the cycles stand still.
// Cycles that merely went on would stop short of there, each on the side it came from. The search goes all
// the way, and from either side to the same wavelength.
TEST(Calibration, TheSearchEndsWhereItsCyclesStandStill) {
  Plate plate = {.from = 2, .to = 14, .step = 0.05, .scale = 400, .noise = 5e-4, .NtoP = 500, .Lambda = 0.05};
  std::vector<double> found;
  for (const double nominal : {0.97, 1.03}) {
    const double truth = plate.Lambda / nominal;
    Calibration calibration;
    calibration.settings.StdVarSector = calibration.settings.StdVarBgl = calibration.settings.StdVarScale =
        false;
    calibration.Add(C6H6, truth, plate);
    calibration.Run();
    const std::string report = calibration.out.Text();
    EXPECT_THAT(report, Not(HasSubstr("still moves")));
    EXPECT_TRUE(NumbersAfter(report, Format("        %3d  ", 30)).empty());
    found.push_back(calibration.table[{0, 0}].Lambda / truth - 1);
  }
  // the cycles alone: -0.031 % and +0.014 %
  EXPECT_NEAR(found[0], found[1], 2e-4);
  for (const double error : found) EXPECT_LT(std::abs(error), kLambdaTolerance);
}

// Without noise, the background line of the search can take up a change of the wavelength of benzene on a
// long plate: from 3 % low the search stood still 0.27 % below the planted wavelength, from above 0.04 %
// above it, and the fit with the wavelength held kept that. The data reject such a wavelength by many of its
// errors, and the fit then goes on with it free. With the usual noise the search is within the errors of
// the data, and the wavelength stays held.
TEST(Calibration, TheFitFreesAWavelengthThatTheDataReject) {
  constexpr double kTruth = 0.0487;
  const struct {
    double noise, nominal;  // over the true wavelength
    bool freed;
  } cases[] = {{0, 0.97, true}, {0, 1.003, true}, {0, 1.03, true}, {5e-4, 1.003, false}};
  for (const auto& c : cases) {
    const Plate plate = {.from = 2,
                         .to = 14,
                         .step = 0.05,
                         .scale = 400,
                         .noise = c.noise,
                         .NtoP = 500,
                         .Lambda = c.nominal * kTruth};
    Calibration calibration;
    calibration.Add(C6H6, kTruth, plate);
    calibration.Run();
    const std::string report = calibration.out.Text();
    const std::string where = Format("noise %g, nominal %g", c.noise, c.nominal);
    EXPECT_EQ(report.find("Warning! With its wavelength free the model moves (1-1)") != std::string::npos,
              c.freed)
        << where;
    if (!c.freed) continue;
    EXPECT_THAT(From(report, "The fit goes on with the wavelengths free."),
                HasSubstr("Initial functional value:"))
        << where;
    calibration.ExpectWavelength(kTruth, 1e-4);
  }
}

/// A row of the convergence table, without its line end.
std::string TableRow(const std::string& report, const char* row) {
  const std::string rest = From(report, row);
  return rest.substr(0, rest.find('\n'));
}

// The first step of a fit is measured against the functional at the start: it has gained much, so the fit
// goes on, however short its steps may look.
TEST(Calibration, TheFirstStepIsJudgedByWhatItGained) {
  Calibration calibration;
  calibration.settings.StdMaxIter = 1;
  calibration.Add(C6H6, kShorterLambda, kShortStandardPlate);
  calibration.Run();
  const std::string report = calibration.out.Text();
  const double X0 = NumbersAfter(report, "Initial functional value:").at(0);
  const double X1 = NumbersAfter(report, "   1 X^2=").at(0);
  const std::string row = TableRow(report, "Delta X^2, %");
  const double gain = NumbersAfter(row, "%").at(0);
  EXPECT_NEAR(gain, 100 * (X0 - X1) / X1, 1e-6 * gain);
  EXPECT_GT(gain, 1);
  EXPECT_THAT(row, EndsWith("No "));
  EXPECT_THAT(report, HasSubstr("Maximum number of iterations exceeded."));
}

// With the wavelength free in the fit alone, the fit goes on to the planted wavelength and says so. Stopped
// early, it says how far it has still to go: the whole step that its equations ask for, which is about the
// distance to the planted wavelength.
TEST(Calibration, TheFitFindsTheWavelengthAndSaysHowFarItHasStillToGo) {
  const double truth = kShortStandardPlate.Lambda / 1.003;
  const struct {
    int iterations;
    const char* stop;
  } cases[] = {{20, "Optimum data are found."}, {3, "Maximum number of iterations exceeded."}};
  for (const auto& c : cases) {
    Calibration calibration;
    Settings& settings = calibration.settings;
    settings.StdFindLambda = false;
    settings.StdVarLambda = true;
    settings.StdMaxIter = c.iterations;
    calibration.Add(C6H6, truth, kShortStandardPlate);
    calibration.Run();
    const std::string report = calibration.out.Text();
    EXPECT_THAT(report, HasSubstr(c.stop));
    const double distance = std::abs(calibration.table[{0, 0}].Lambda - truth);
    const std::string row = TableRow(report, "LamVecNorm");
    if (c.iterations == 20) {
      EXPECT_LT(distance / truth, 2e-5);
      EXPECT_THAT(row, EndsWith("Yes "));
    } else {
      EXPECT_GT(distance, 2e-5);
      EXPECT_NEAR(NumbersAfter(row, "LamVecNorm").at(0) / distance, 1, 0.3);
      EXPECT_THAT(row, EndsWith("No "));
    }
  }
}

// On a long plate the wavelength trades with sector and background along a flat, curved valley, where
// straight steps of the equations fall short: a hundred of them went only part of the way from 0.3 % off. Now
// the fit reaches the optimum from a nominal wavelength 0.3 % or 3 % off to either side, the same from each.
TEST(Calibration, TheFitGoesDownTheFlatValleyOfALongPlate) {
  constexpr double kTruth = 0.0487;
  const Plate plate = {
      .from = 2, .to = 14, .step = 0.05, .scale = 400, .noise = 5e-4, .NtoP = 500, .Lambda = kTruth};
  const struct {
    StandardGas gas;
    std::vector<double> nominal;  // over the true wavelength
  } cases[] = {{C6H6, {1.003}}, {CCl4, {0.97, 1.003, 1.03}}};
  for (const auto& c : cases) {
    const IntCurve planted = SimulateStandard(c.gas, kTruth, plate);
    std::vector<double> found;
    for (const double nominal : c.nominal) {
      Calibration calibration;
      calibration.settings.StdFindLambda = false;
      calibration.settings.StdVarLambda = true;
      calibration.table.distances.push_back({{planted}});
      SetWavelength(calibration.table[{0, 0}], nominal * kTruth);
      calibration.Run();
      EXPECT_THAT(calibration.out.Text(), HasSubstr("Optimum data are found."))
          << StandardName(c.gas) << " " << nominal;
      calibration.ExpectWavelength(kTruth, 1e-3);
      found.push_back(calibration.table[{0, 0}].Lambda);
    }
    for (const double lambda : found) EXPECT_NEAR(lambda / found[0], 1, 2e-5) << StandardName(c.gas);
  }
}

// With the wavelength free, phases 1 and 2 only bring it near: the fit then takes it to the optimum of the
// whole model, and the final table keeps that. Searched once more through the background line, it moved by
// 0.003 to 0.023 % on these plates.
TEST(Calibration, TheFinalTableKeepsTheFittedWavelength) {
  constexpr double kTruth = 0.0487;
  for (int seed = 1; seed <= 4; ++seed) {
    const Plate plate = {.from = 2,
                         .to = 14,
                         .step = 0.05,
                         .scale = 400,
                         .noise = 5e-4,
                         .seed = seed,
                         .NtoP = 500,
                         .Lambda = kTruth};
    const IntCurve planted = SimulateStandard(C6H6, kTruth, plate);
    std::vector<double> found;
    for (const bool searchFirst : {true, false}) {
      Calibration calibration;
      calibration.settings.StdFindLambda = searchFirst;
      calibration.settings.StdVarLambda = true;
      calibration.settings.StdMaxIter = 1000;
      calibration.table.distances.push_back({{planted}});
      SetWavelength(calibration.table[{0, 0}], 1.003 * kTruth);
      calibration.Run();
      EXPECT_THAT(calibration.out.Text(), HasSubstr("Optimum data are found.")) << seed << searchFirst;
      found.push_back(calibration.table[{0, 0}].Lambda);
    }
    EXPECT_NEAR(found[0] / found[1], 1, 2e-5) << seed;
  }
}

TEST(Calibration, BothFormsOfTheSectorAgreeBetweenFewNodes) {
  Plate plate = kShortStandardPlate;
  plate.step = 0.25;
  Calibration calibration;
  calibration.settings.StdSectorR0 = 50;
  calibration.Add(CCl4, kShorterLambda, plate);
  calibration.Run();
  calibration.ExpectWavelength(kShorterLambda);
  const SectorFunction& sector = calibration.sector;
  for (double r = sector.SecTotal.x.front(); r < sector.SecTotal.x.back(); r += 1) {
    const double fitted = SecValue(sector, r, SectorKind::R3Div) * Cube(r / 50);
    EXPECT_NEAR(SecValue(sector, r, SectorKind::Total) / fitted, 1, 0.002) << r;
  }
}

}  // namespace
}  // namespace gado
