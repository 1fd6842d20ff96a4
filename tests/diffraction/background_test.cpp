/*
 * Draws background lines through planted intensity curves, whose scale and background are known
 * beforehand, and measures how far the results stray from what was planted. The steps of a test
 * share one curve and one set of settings: drawing changes the curve in place, and the scale fit
 * or the improvement by ISpline then works on what the drawing left, so the order of the calls
 * matters. Other tests spoil the input and check the fatal message or the warning.
 */
#include "diffraction/background.h"

#include <gmock/gmock.h>

#include <cmath>

#include "numeric/function.h"
#include "support/capture.h"
#include "support/planted_curve.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::HasSubstr;

/// The largest difference between the values at the points of the curve and a function of s.
double Departure(const IntCurve& curve, Values values, const Function& truth) {
  double largest = 0;
  for (int k = 0; k < Count(values); ++k) {
    largest = std::max(largest, std::abs(values[k] - truth(curve.s[k])));
  }
  return largest;
}

double RelativeDeparture(const IntCurve& curve) {
  std::vector<double> ratio;
  for (int k = 0; k < Count(curve.s); ++k) {
    ratio.push_back(curve.background[k] / PlantedBackground(curve.s[k]));
  }
  return Departure(curve, ratio, [](double) { return 1; });
}

struct Background : testing::Test {
  // The kind stays in the settings after the call, so it also holds for an ISpline that follows in
  // the same test.
  void Draw(BglApprox kind, int order) {
    settings.GedBglApproxType = kind;
    BglLine(out.report, settings, curve, {}, order, BglOutput::Shown);
  }

  Capture out;
  Settings settings;
  IntCurve curve = PlantedCurve(0.8, 0.001);
};

TEST_F(Background, EachApproximationFindsThePlantedLineUnderNoise) {
  for (const auto& [kind, order] :
       {std::pair{BglApprox::Spline, 2}, {BglApprox::Polynom, 6}, {BglApprox::ChebPolynom, 6}}) {
    Draw(kind, order);
    EXPECT_LT(RelativeDeparture(curve), 0.01) << static_cast<int>(kind);
    IntScaleFit(curve);
    EXPECT_NEAR(curve.Scale, 0.8, 0.008);
  }
  EXPECT_THAT(out.Text(), HasSubstr("   Multiplicative background line.   Cubic spline approximation: \n"));
}

TEST_F(Background, PolynomialsAreReproducedAndPrintedInPowersOfS) {
  const auto quintic = [](double s) { return 5 - 0.25 * s + 0.01 * s * s + 2e-6 * std::pow(s, 5); };
  for (int k = 0; k < Count(curve.s); ++k) curve.I[k] = quintic(curve.s[k]);
  // With the molecular part at zero the intensity is all background, and as the quintic carries no
  // noise, a polynomial of order 5 has to return it almost to rounding.
  curve.sMth.assign(curve.s.size(), 0);
  Draw(BglApprox::Polynom, 5);
  EXPECT_LT(Departure(curve, curve.background, quintic), 1e-9);
  EXPECT_THAT(out.Text(), HasSubstr("   a + b*s^1 + c*s^2 + d*s^3 + e*s^4 + f*s^5  \n"
                                    "   a =  5.000000 \n   b = -0.250000 \n   c =  0.010000 \n"));
}

TEST_F(Background, WhatGivesNoLineIsFatal) {
  const auto message = [&](BglApprox kind, int order) { return FatalMessage([&] { Draw(kind, order); }); };
  EXPECT_THAT(message(BglApprox::Polynom, 26), HasSubstr("Polynom power 26 is not from 0 to 25"));
  EXPECT_THAT(message(BglApprox::ChebPolynom, -1), HasSubstr("Polynom power -1"));
  curve.Scale = 1;
  // Makes the factor 1 + Scale * sMth / s vanish at the first point: 1 + 1 * (-2) / 2 = 0.
  // Dividing the intensity by it gives no finite value, hence s=2.000000 in the message.
  curve.sMth[0] = -curve.s[0];
  EXPECT_THAT(message(BglApprox::Spline, 3), HasSubstr("not finite at s=2.000000"));
  IntAllocCurve(curve, {1, 2, 3});
  EXPECT_EQ(message(BglApprox::Spline, 3), "Bgl> (1-1): Number of points=3 \n");
  EXPECT_EQ(message(BglApprox::Polynom, 1), "Zero background line!");
  IntAllocCurve(curve, {1, 3, 2, 4});
  EXPECT_THAT(message(BglApprox::Spline, 3), HasSubstr("do not ascend"));
}

TEST_F(Background, TheImprovementTakesOutWhatAStiffLineHasLeft) {
  curve = PlantedCurve(0.8, 0.0001);
  const auto truth = [](double s) { return 0.8 * PlantedSms(s); };
  Draw(BglApprox::Polynom, 3);
  const double before = Departure(curve, curve.sMexp, truth);
  const std::vector<double> line = curve.background;
  ISpline(out.report, settings, curve, {}, 3);
  EXPECT_LT(Departure(curve, curve.sMexp, truth), before / 5);
  EXPECT_EQ(curve.background, line);
  EXPECT_LE(NumbersAfter(out.Text(), "ISpline>  L =")[0], settings.Nibgl);

  settings.GedBglApproxType = BglApprox::Spline;
  ISpline(out.report, settings, curve, {}, 2);
  EXPECT_LT(RelativeDeparture(curve), 0.01);
  for (int k = 0; k < Count(curve.s); ++k) {
    // The intensity is the line times 1 + sM / s, so dividing by that factor gives the line that
    // the improved sMexp implies.
    const double improved = curve.I[k] / (1 + curve.sMexp[k] / curve.s[k]);
    EXPECT_NEAR(improved / PlantedBackground(curve.s[k]), 1, 0.01);
  }
}

TEST_F(Background, TheImprovementPassesPointsOfWeightZeroBy) {
  curve = PlantedCurve(0.8, 0.0001);
  const auto truth = [](double s) { return 0.8 * PlantedSms(s); };
  for (const int k : {40, 90}) {
    // Raising an intensity by 5 per cent shifts its sMexp by about 0.05 * s. Weight 0 must keep
    // that error from bending the line at the other points, which are the ones that the departure
    // below looks at.
    curve.I[k] *= 1.05;
    curve.weight[k] = 0;
  }
  Draw(BglApprox::Polynom, 3);
  const auto departure = [&] {
    double largest = 0;
    for (int k = 0; k < Count(curve.s); ++k) {
      if (curve.weight[k] > 0) largest = std::max(largest, std::abs(curve.sMexp[k] - truth(curve.s[k])));
    }
    return largest;
  };
  const double before = departure();
  ISpline(out.report, settings, curve, {}, 3);
  EXPECT_LT(departure(), before / 5);
  EXPECT_THAT(out.Text(), testing::Not(HasSubstr("Do not use this line!")));
}

// Weights are in the unit of the intensities' variances: a curve given in another unit must be improved
// alike.
TEST_F(Background, TheImprovementDoesNotDependOnTheUnitOfTheWeights) {
  curve = PlantedCurve(0.8, 0.0001);
  Draw(BglApprox::Polynom, 3);
  const IntCurve drawn = curve;
  std::vector<std::vector<double>> improved;
  for (const double unit : {1e-60, 1e-6, 1.0, 1e6, 1e60}) {
    // Each unit starts from the same drawn curve, as ISpline changes sMexp in place.
    curve = drawn;
    for (double& weight : curve.weight) weight *= unit;
    ISpline(out.report, settings, curve, {}, 3);
    improved.push_back(curve.sMexp);
  }
  for (const std::vector<double>& sMexp : improved) EXPECT_EQ(sMexp, improved[2]);
  // The equality above would also hold if ISpline did nothing at all; this rules that out.
  EXPECT_NE(improved[2], drawn.sMexp);
}

// A theory far beyond the experiment leaves a residual that no level of the search can smooth.
TEST_F(Background, AnImprovementThatDoesNotSettleLeavesThePlainLine) {
  for (double& value : curve.sMth) value *= 1e30;
  Draw(BglApprox::Spline, 2);
  const std::vector<double> plain = curve.sMexp;
  ISpline(out.report, settings, curve, {}, 2);
  EXPECT_EQ(curve.sMexp, plain);
  EXPECT_THAT(out.Text(), HasSubstr("Do not use this line!"));
  EXPECT_THAT(out.Screen(), testing::EndsWith("Err\n"));
}

TEST_F(Background, TheSectorLineFindsThePlantedScaleAndLine) {
  const SectorFunction sector = PlantedSector();
  curve = PlantedSectorCurve(2.5, 0.001);
  BglSector(out.report, sector, curve, {}, 2, BglOutput::Shown);
  EXPECT_NEAR(curve.t, 2.5, 0.025);
  EXPECT_EQ(curve.Scale, 1);
  EXPECT_LT(Departure(curve, curve.background, PlantedExtraneous), 0.01);

  curve.Lambda = 1;
  EXPECT_THAT(FatalMessage([&] { BglSector(out.report, sector, curve, {}, 2, BglOutput::Quiet); }),
              HasSubstr("sector function is not finite"));
}

TEST_F(Background, AnticorrelatedCurvesKeepTheirScale) {
  // Takes the theory away from sMexp so that the two run against each other and a fitted factor
  // would be negative. The fit must then leave Scale exactly as it was.
  add_scaled(curve.sMexp, -1, curve.sMth);
  IntScaleFit(curve);
  EXPECT_EQ(curve.Scale, 0.8);
}

}  // namespace
}  // namespace gado
