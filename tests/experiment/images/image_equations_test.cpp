#include "experiment/images/intscan/image_equations.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "experiment/images/intscan/pixel_weights.h"
#include "simulation/scan.h"
#include "support/capture.h"

namespace gado {
namespace {

/// A fit some way from its optimum. The grid reaches beyond the corners and the beam stop is masked, so no
/// pixel enters or leaves when a centre moves, unless `IntRto` ends the grid on the plate. The sector stands
/// well before the plate.
ImageFit RoughFit(double IntRto = 42) {
  const Exposure plate = {
      .columns = 60, .rows = 50, .centre = {31, 24}, .sectorCentre = {31.3, 23.8}, .intensity = [](double R) {
        return 0.6 + 0.1 * std::sin(R / 4);
      }};
  Pic pic;
  pic.ImageWidth = plate.columns;
  pic.ImageLength = plate.rows;
  pic.XResolution = pic.YResolution = 25.4;
  pic.Pixels = SimulatePlate({.dpi = 25.4}, plate);
  pic.NozToPlate = 250;
  pic.SecToPlate = 100;
  pic.fog = 0.03;
  pic.UseSector = true;
  pic.IntStepType = StepType::Rconst;
  pic.IntStep = 2;
  pic.IntRfr = 4;
  pic.IntRto = IntRto;
  pic.rXs = 31.4;

  Capture out;
  const Settings settings;
  SectorFunction sector;
  SecCheck(settings, sector, SectorKind::R3Div, std::vector<double>{1, 20, 50}, std::vector{1.0, 1.2, 0.9});
  ImageFit fit =
      IntScanInit(out.report, settings, sector, pic, TakeDensities(out.report, settings, {}, pic), {30, 24});
  for (int k = 0; k < fit.model.GridCount(); ++k) fit.model.Intensity[k] = 0.5 + 0.1 * std::sin(k / 2.0);
  return fit;
}

/// -1/2 of the derivative of X^2, by differences.
template <class Move>
double Descent(const ImageFit& fit, Move move) {
  constexpr double kStep = 1e-5;
  PlateModel ahead = fit.model, behind = fit.model;
  move(ahead, kStep);
  move(behind, -kStep);
  return (IntChi2(fit, behind).X2 - IntChi2(fit, ahead).X2) / (4 * kStep);
}

TEST(ImageEquations, TheGradientByTheCentresAgreesWithDifferences) {
  ImageFit fit = RoughFit();
  const vector apart = ImageEquations(fit, {true, true, true}, false).beta;
  EXPECT_NEAR(apart[1], Descent(fit, [](PlateModel& m, double h) { m.centre.x += h; }), 1e-6);
  EXPECT_NEAR(apart[2], Descent(fit, [](PlateModel& m, double h) { m.centre.y += h; }), 1e-6);
  EXPECT_NEAR(apart[3], Descent(fit, [](PlateModel& m, double h) { m.sectorCentre.x += h; }), 1e-6);
  EXPECT_NEAR(apart[4], Descent(fit, [](PlateModel& m, double h) { m.sectorCentre.y += h; }), 1e-6);
  EXPECT_NEAR(ImageEquations(fit, {.centre = true}, false).beta[1], apart[1] + apart[3], 1e-9);
}

/// The change of the model at each used pixel of a row for a change of one parameter, by differences.
template <class Move>
std::vector<double> ModelDerivatives(const PlateModel& model, const ImageFit& fit, int row, Move move) {
  constexpr double kStep = 1e-4;
  PlateModel ahead = model, behind = model;
  move(ahead, kStep);
  move(behind, -kStep);
  std::vector<double> up, D;
  ModelPass(ahead, fit.scale, fit.plate).ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
    up.push_back(pixel.M);
  });
  ModelPass(behind, fit.scale, fit.plate).ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
    D.push_back((up[D.size()] - pixel.M) / (2 * kStep));
  });
  return D;
}

TEST(ImageEquations, WithTheBackgroundTheyAreThoseOfTheModelsOwnDerivatives) {
  ImageFit fit = RoughFit();
  PlateModel& model = fit.model;
  const AsymBgl& bgl = model.bgl;
  for (int knot = 0; knot < bgl.Knots(); ++knot) model.bgl.BglT[knot] = std::sin(knot);
  const int B = model.BorderCount(), K = model.GridCount();

  // A knot reaches all over the plate, and so does an intensity, through the curvature of the spline.
  NormalEquations dense(B + K);
  for (int row = 0; row < 50; ++row) {
    std::vector<std::vector<double>> byParameter(B + K);
    for (int knot = 0; knot < bgl.Knots(); ++knot) {
      std::vector<double> change(bgl.Knots());
      byParameter[4 + knot] = ModelDerivatives(model, fit, row, [&](PlateModel& m, double h) {
        change[knot] = h;
        MoveKnots(m.bgl, change);
      });
    }
    for (int k = 0; k < K; ++k) {
      byParameter[B + k] =
          ModelDerivatives(model, fit, row, [k](PlateModel& m, double h) { m.Intensity[k] += h; });
    }
    int used = 0;
    ModelPass(model, fit.scale, fit.plate).ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
      std::vector<double> D(B + K);
      for (int a = 4; a < B + K; ++a) D[a] = byParameter[a][used];
      fit.states[row][pixel.column].Weight = 1 + row % 3;
      AddPoint(dense, D, pixel.D - pixel.M, 1 + row % 3);
      ++used;
    });
  }
  const BorderedEquations equations = ImageEquations(fit, {.background = true}, false);
  for (int i = 5; i <= B + K; ++i) {
    EXPECT_NEAR(equations.beta[i], dense.beta[i], 1e-7) << i;
    for (int j = i; j <= B + K; ++j) {
      const double sum = i > B ? equations.dense(i - B, j - B) : equations.Border(i, j);
      EXPECT_NEAR(sum, dense.alpha(i, j), 1e-7) << i << " " << j;
      // The solver factors the block from its lower triangle.
      if (i > B) {
        EXPECT_EQ(equations.dense(j - B, i - B), sum) << i << " " << j;
      }
    }
  }
}

TEST(PixelWeights, ASpeckThatAMoveOfTheCentreBringsIntoTheFitIsWeighedAsTheOthersWere) {
  ImageFit fit = RoughFit(20);
  IntResetWeights(fit);  // which takes the spread of the residuals
  IntRobustWeights(fit, Settings().IntScanRobNum);
  PlateModel moved = fit.model;
  moved.centre.x += 0.7;
  moved.sectorCentre.x += 0.7;

  // The first pixel of the moved model that the weights have not seen becomes a speck of dust.
  const auto darkest = std::ranges::max_element(fit.plate.Density);
  Pixel* speck = nullptr;
  for (int row = 0; row < fit.plate.pixels.Rows() && speck == nullptr; ++row) {
    ModelPass(moved, fit.scale, fit.plate).ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
      if (speck == nullptr && fit.states[row][pixel.column].Weight == kNotWeighed) {
        speck = &fit.plate.pixels(row, pixel.column);
      }
    });
  }
  ASSERT_NE(speck, nullptr);
  const Misfit clean = IntChi2(fit, moved);
  *speck = static_cast<Pixel>(darkest - fit.plate.Density.begin());
  const Misfit dusty = IntChi2(fit, moved);

  EXPECT_GT(*darkest, 2.0);
  EXPECT_GT(clean.used, IntChi2(fit, fit.model).used);
  EXPECT_LE(dusty.X2, clean.X2);  // less the clean pixel that it was
  EXPECT_EQ(dusty.removed, clean.removed + 1);
}

TEST(AsymBgl, AKnotStaysWithinItsBoundsAfterAnyStep) {
  AsymBgl bgl = {0.04, {0, 1}, {0}, {0, 0}};
  EXPECT_DOUBLE_EQ(MoveKnots(bgl, std::vector{1e5, -1e5}), std::hypot(0.02, 0.02));
  EXPECT_EQ(KnotValue(bgl, 0), 0.04);
  EXPECT_EQ(KnotValue(bgl, 1), 0);
  EXPECT_EQ(KnotSlope(bgl, 0) + KnotSlope(bgl, 1), 0);
  EXPECT_TRUE(AtBound(bgl, 0, 1));
  EXPECT_FALSE(AtBound(bgl, 0, -1));
  EXPECT_TRUE(AtBound(bgl, 1, -1));
  EXPECT_DOUBLE_EQ(MoveKnots(bgl, std::vector{-0.01, 0.01}), std::hypot(0.01, 0.01));
  EXPECT_DOUBLE_EQ(KnotValue(bgl, 1), 0.01);
}

}  // namespace
}  // namespace gado
