#include "experiment/images/intscan/image_equations.h"

#include <gmock/gmock.h>

#include "experiment/images/intscan/pixel_weights.h"
#include "simulation/scan.h"
#include "support/capture.h"

namespace gado {
namespace {

/// A fit some way from its optimum. The grid reaches beyond the corners and the beam stop is masked, so no
/// pixel enters or leaves when a centre moves. The sector stands well before the plate.
ImageFit RoughFit() {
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
  pic.IntRto = 42;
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

TEST(ImageEquations, TheRowsOfTheKnotsAreThoseOfTheDenseSums) {
  ImageFit fit = RoughFit();
  PlateModel& model = fit.model;
  const AsymBgl& bgl = model.bgl;
  model.sectorCentre = model.centre;
  model.sector = {};
  for (int knot = 0; knot < bgl.Knots(); ++knot) model.bgl.BglT[knot] = std::sin(knot);
  const int B = model.BorderCount(), K = model.GridCount();

  // With the centres together an intensity has the derivative of a hat function.
  NormalEquations dense(B + K);
  const double width = bgl.BglKnotX[1], height = bgl.BglKnotY[1];
  for (int row = 0; row < 50; ++row) {
    ModelPass(model, fit.scale, fit.plate).ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
      std::vector<double> D(B + K);
      for (int knot = 0; knot < bgl.Knots(); ++knot) {
        const double dx = pixel.column + 0.5 - knot % bgl.BglNx() * width,
                     dy = row + 0.5 - knot / bgl.BglNx() * height;
        if (dx < -width || dx >= width || dy < -height || dy >= height) continue;
        D[4 + knot] = (1 - std::hypot(dx, dy) / std::hypot(width, height)) * KnotSlope(bgl, knot);
      }
      for (int k = 0; k < K; ++k) D[B + k] = std::max(1 - std::abs(pixel.R - model.grid.GridR[k]) / 2, 0.0);
      fit.states[row][pixel.column].Weight = 1 + row % 3;
      AddPoint(dense, D, pixel.D - pixel.M, 1 + row % 3);
    });
  }
  const BorderedEquations equations = ImageEquations(fit, {.background = true}, false);
  for (int i = 1; i <= B + K; ++i) {
    EXPECT_NEAR(equations.beta[i], dense.beta[i], 1e-9) << i;
    EXPECT_NEAR(i > B ? equations.band.b[i - B] : equations.Border(i, i), dense.alpha(i, i), 1e-9) << i;
    for (int j = i + 1; i <= B && j <= B + K; ++j) {
      EXPECT_NEAR(equations.Border(i, j), dense.alpha(i, j), 1e-9) << i << " " << j;
    }
  }
}

TEST(AsymBgl, AKnotStaysWithinItsBoundsAfterAnyStep) {
  AsymBgl bgl = {0.04, {0, 1}, {0}, {0, 0}};
  EXPECT_DOUBLE_EQ(MoveKnots(bgl, std::vector{1e5, -1e5}), std::hypot(0.02, 0.02));
  EXPECT_EQ(KnotValue(bgl, 0), 0.04);
  EXPECT_EQ(KnotValue(bgl, 1), 0);
  EXPECT_EQ(KnotSlope(bgl, 0) + KnotSlope(bgl, 1), 0);
}

}  // namespace
}  // namespace gado
