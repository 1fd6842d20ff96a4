// The pieces of a calibration: theory, derivatives, start and steps.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "diffraction/g_functions.h"
#include "diffraction/sms_theory.h"
#include "experiment/standards/fit_equations.h"
#include "experiment/standards/fit_start.h"
#include "experiment/standards/gases.h"
#include "experiment/standards/initial_background.h"
#include "experiment/standards/initial_sector.h"
#include "support/capture.h"
#include "support/standards.h"

namespace gado {
namespace {

using enum StandardGas;
using testing::AllOf;
using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::Ge;
using testing::HasSubstr;
using testing::Le;
using testing::Pointwise;

// The kind is an index into the formula items of the molecule, so the formula has to be filled in
// before an atom is added.
void AddAtom(Molecule& mol, int kind, Vec3 r) {
  mol.atoms.push_back({mol.formulaItems[kind].sym, mol.formulaItems[kind].Z, 0, r});
}

// Builds the geometry that the table of standard terms is checked against. The formula comes from
// StdMolecule, and kind 0 or 1 picks one of its two elements.
Molecule WithAtoms(StandardGas gas) {
  Molecule mol = StdMolecule(gas);
  if (gas == CCl4) {
    AddAtom(mol, 0, {});
    for (const Vec3 corner : {Vec3{1, 1, 1}, Vec3{1, -1, -1}, Vec3{-1, 1, -1}, Vec3{-1, -1, 1}}) {
      // A corner of this cube is √3 from its centre, so the division puts each outer atom 1.767
      // from the central one. Two outer atoms are then 1.767 * √(8/3), about 2.885, apart.
      AddAtom(mol, 1, 1.767 / std::sqrt(3.0) * corner);
    }
    return mol;
  }
  for (int k = 0; k < 6; ++k) {
    // The spokes are 60 degrees apart, and the side of a regular hexagon equals its radius, so
    // 1.397 is also the distance between neighbours in the inner ring. An outer atom lies 2.484 -
    // 1.397 = 1.087 beyond the inner one on its spoke.
    const Vec3 spoke = {std::cos(k * kPi / 3), std::sin(k * kPi / 3), 0};
    AddAtom(mol, 0, 1.397 * spoke);
    AddAtom(mol, 1, 2.484 * spoke);
  }
  return mol;
}

// Each pair of atoms takes the nearest distance of the table, and its g-function by its elements.
TEST(Standards, SmsIsThatOfTheWholeMolecule) {
  for (const StandardGas gas : {CCl4, C6H6}) {
    Molecule mol = WithAtoms(gas);
    for (int i = 0; i < Count(mol.atoms); ++i) {
      // With j below i each pair is met once: 10 pairs for the 5 atoms of CCl4, 66 for the 12 of
      // C6H6.
      for (int j = 0; j < i; ++j) {
        const auto miss = [&](const StdTerm& term) {
          return std::abs(term.ra - length(mol.atoms[i].r - mol.atoms[j].r));
        };
        const StdTerm nearest = std::ranges::min(StdTerms(gas), {}, miss);
        // There is a nearest term for any distance, so without this bound a pair missing from the
        // table would quietly take the term of another pair.
        EXPECT_LT(miss(nearest), 0.01);
        mol.terms.push_back({.i = i, .j = j, .ra = nearest.ra, .l = nearest.l, .a = nearest.a});
      }
    }
    IntCurve curve = SimulateStandard(gas, 0.05, kShortStandardPlate);
    InitGf(mol, curve.s);
    IatCalc(mol, AcceleratingVoltage(curve.Lambda));
    EXPECT_EQ(StdCalcSms(curve), mol.gf.GfIat);
    EXPECT_THAT(curve.sMth, Pointwise(DoubleNear(1e-12), GintMolSMSSpline(curve.s, mol)));
  }
}

/// A fit of everything to two plates, at its start.
struct StartedFit {
  StartedFit() {
    settings.StdVarLambda = true;
    table.distances = {{{SimulateStandard(CCl4, 0.0499, kLongStandardPlate)}},
                       {{SimulateStandard(C6H6, 0.0499, kShortStandardPlate)}}};
    fit = StdMinInit({out.report, settings, sector}, table, AllCurves(table)).value();
    // The tests use this value as the functional of the untouched model: trial steps are compared
    // with it, and it sets the scale of a tolerance.
    fit.X2Best = StdEvaluate(fit.model);
  }

  // The variable counts from zero here, while the normal equations count from one.
  std::vector<double> Step(int variable, double size) const {
    std::vector<double> step(fit.variables.VarCount());
    step[variable] = size;
    return step;
  }

  // Works on a copy, so the started fit stays as it was. The evaluation after the step brings
  // Icalc up to date with the moved parameters.
  StdModel Moved(int variable, double size) const {
    StdModel model = fit.model;
    StdApplyPrm(model, fit.variables, Step(variable, size));
    StdEvaluate(model);
    return model;
  }

  Capture out;
  Settings settings;
  SectorFunction sector;
  IntTable table;
  StdFit fit;
};

// The sector nodes enter the equations through their spline, also for a curve that a node lies beyond: the
// first node is just short of one curve.
TEST(StandardsFit, NormalEquationsMatchDifferences) {
  constexpr double h = 1e-6;
  const StartedFit start;
  const StdFit& fit = start.fit;
  const NormalEquations equations = StdNormalEq(fit);
  for (int v = 0; v < fit.variables.VarCount(); ++v) {
    const StdModel up = start.Moved(v, h), down = start.Moved(v, -h);
    double alpha = 0, beta = 0;
    for (int k = 0; k < 2; ++k) {
      const IntCurve& curve = fit.model.curves[k].curve;
      for (int i = 0; i < Count(curve.s); ++i) {
        // The central difference gives the derivative of a calculated intensity by variable v. Its
        // squares add up to the diagonal element of alpha, and its products with the residuals to
        // beta, over the points of both curves.
        const double D = (up.curves[k].curve.Icalc[i] - down.curves[k].curve.Icalc[i]) / (2 * h);
        alpha += D * D;
        beta += D * (curve.I[i] - curve.Icalc[i]);
      }
    }
    constexpr double tolerance = 1e-6;
    EXPECT_NEAR(equations.alpha(v + 1, v + 1) / alpha, 1, tolerance) << v;
    // The terms of beta have both signs and may nearly cancel, so its error is measured against
    // √(alpha * X2Best) and not against beta itself.
    EXPECT_NEAR(equations.beta[v + 1], beta, tolerance * std::sqrt(alpha * fit.X2Best)) << v;
  }
}

TEST(StandardsFit, ARejectedStepLeavesNoTrace) {
  StartedFit start;
  StdFit& fit = start.fit;
  const StdModel before = fit.model;
  const int node = fit.variables.sector.first + 3;
  // The step of -5 leaves the node at a floor of 1e-7, not at a negative value.
  EXPECT_EQ(start.Moved(node, -5).sector.y[3], 1e-7);

  // The other variables move a little too, so that the check at the end covers the return of
  // wavelengths and curves as well as that of one node.
  std::vector<double> worse(fit.variables.VarCount(), 1e-4);
  worse[node] = -5;
  EXPECT_GT(StdFunc(fit, worse, fit.X2Best), fit.X2Best);
  // The measure records the step that was asked for, 5, though the node itself stops at its floor.
  EXPECT_NEAR(fit.measures[kSectorMeasure].value, 5, 1e-6);
  EXPECT_EQ(fit.measures[kSectorMeasure].Delta(), 0);
  // Steps that overflow, are not a number or make a wavelength impossible have to give INFINITY. A
  // NaN would fail every comparison with the best value.
  EXPECT_EQ(StdFunc(fit, start.Step(0, 1e300), INFINITY), INFINITY);
  EXPECT_EQ(StdFunc(fit, start.Step(fit.variables.lambda.first, NAN), INFINITY), INFINITY);
  EXPECT_EQ(StdFunc(fit, start.Step(fit.variables.lambda.first + 1, -0.04), INFINITY), INFINITY);  // 140 kV
  EXPECT_EQ(StdFunc(fit, start.Step(fit.variables.lambda.first, -1), INFINITY), INFINITY);

  // The comparison is exact: taking a step back by subtraction could leave rounding errors, which
  // would add up over many rejected steps.
  EXPECT_EQ(fit.model.sector.y, before.sector.y);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(fit.model.curves[k].curve.s, before.curves[k].curve.s);
    EXPECT_EQ(fit.model.curves[k].Rf, before.curves[k].Rf);
  }
  EXPECT_EQ(StdEvaluate(fit.model), fit.X2Best);
}

TEST(StandardsFit, NodesFollowEverySixteenthPointThatHasAGapBehindIt) {
  // The radii are 1 to 34, so a node at 16.5 lies midway between the 16th and the 17th point. With
  // 16 points there is no gap behind the last one, and just the two ends are nodes.
  std::vector<double> radii(34);
  std::iota(radii.begin(), radii.end(), 1.0);
  EXPECT_THAT(SectorNodes(Values(radii).first(16)), ElementsAre(1, 16));
  EXPECT_THAT(SectorNodes(Values(radii).first(17)), ElementsAre(1, 16.5, 17));
  EXPECT_THAT(SectorNodes(radii), ElementsAre(1, 16.5, 32.5, 34));
  // Now the 16th and 17th points coincide at 16. The node moves on to the next gap, from 16 to 18,
  // and the count of sixteen starts again there, which gives 33.5 in place of 32.5.
  radii[16] = radii[15];
  EXPECT_THAT(SectorNodes(radii), ElementsAre(1, 17, 33.5, 34));
}

TEST(StandardsFit, TheTrueBackgroundGivesTheTrueSector) {
  StartedFit start;
  StdModel& model = start.fit.model;
  for (StdCurveModel& part : model.curves) {
    // The order matters: curve.s changes with the wavelength, and both the theory and the
    // background have to belong to the new values.
    SetWavelength(part.curve, 0.0499);
    StdUpdateTheory(part);
    std::ranges::transform(part.curve.s, part.curve.background.begin(), ExtraneousScattering);
  }
  StdInitSector({start.out.report, start.settings, start.sector}, model);

  std::vector<double> ratios = model.sector.y;
  for (int node = 0; node < Count(ratios); ++node) ratios[node] /= WornSector(model.sector.x[node]);
  const auto [lowest, highest] = std::ranges::minmax(ratios);
  // The sector is found up to a common factor, which drops out of the ratio of the extremes.
  EXPECT_LT(highest / lowest - 1, 6 * kShortStandardPlate.noise);
}

/// A curve whose resolution index is the straight line from `first` to `last`.
IntCurve CurveOfIndex(double first, double last, double scale) {
  IntCurve curve = SimulateStandard(CCl4, 0.05, kShortStandardPlate);
  StdCalcSms(curve);
  curve.Scale = scale;
  for (int i = 0; i < Count(curve.s); ++i) {
    // The experimental values are the theory times the wanted index, so that dividing the two
    // gives the line back. It runs from `first` at point 0 to `last` at the last point.
    curve.sMexp[i] = std::lerp(first, last, i / (Count(curve.s) - 1.0)) * curve.sMth[i];
  }
  return curve;
}

TEST(ResolutionIndex, PassesOverAZeroOfTheTheory) {
  Capture out;
  IntCurve curve = CurveOfIndex(0.9, 0.6, 0.8);
  // The experimental values there stay as they are, so a plain quotient would divide by zero.
  // Point 83 is a third of the way along the line, where 0.9 - 0.3 / 3 = 0.8 is expected.
  curve.sMth[0] = curve.sMth[83] = 0;
  const std::vector<double> index = ResolutionIndex(out.report, {}, curve, {});
  EXPECT_NEAR(index[0], 0.9, 1e-6);
  EXPECT_NEAR(index[83], 0.8, 1e-6);
  EXPECT_EQ(out.Text(), "");
}

TEST(ResolutionIndex, RepairEndsForAnyTarget) {
  const struct {
    double scale;
    const char* message;
  } cases[] = {
      {0.8, "has been improved after 11 iterations"},  // 0.6 * 0.9^11 < 0.2 < 0.6 * 0.9^10
      {1.5, "Warning! Scale for (1-1) curve is strange. (1.500000)"},
      {1.0, "is unstable"},
      {0.4, "is unstable"},
  };
  for (const auto& c : cases) {
    Capture out;
    // The index falls from 1.4 to 0.2 and so leaves the range from 0.4 to 1 at both ends. Whether
    // the repair succeeds or gives up, its result has to lie within that range.
    EXPECT_THAT(ResolutionIndex(out.report, {}, CurveOfIndex(1.4, 0.2, c.scale), {}),
                Each(AllOf(Ge(0.4), Le(1))));
    EXPECT_THAT(out.Text(), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace gado
