/*
 * Checks the table that turns a pixel value into an optical density, first without a calibration
 * and then with a wedge whose standards were passed through a simulated scanner. Each table is
 * indexed by pixel value, from 0 to the given maximum.
 */
#include "experiment/images/density.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "simulation/scan.h"
#include "support/capture.h"

namespace gado {
namespace {

using testing::HasSubstr;

TEST(Density, IsTheLogarithmOfTheOpacityAndStaysFinite) {
  Capture out;
  const std::vector<double> densities = DensityTable(out.report, {}, 255, 2);
  EXPECT_EQ(densities[0], 0);
  // The transmission is 1 - 204 / 255 = 0.2, whose negative logarithm is log10(5). At 255 it would
  // be zero and the density infinite, so the last entry stays at log10(255).
  EXPECT_DOUBLE_EQ(densities[204], std::log10(5));
  EXPECT_DOUBLE_EQ(densities[255], std::log10(255));
  EXPECT_THAT(out.Text(), HasSubstr("\n   WARNING! Calibrate curve not found! \n"
                                    "            -> Using D-values as is. \n"));
}

TEST(Density, ACalibrationInAnyOrderUndoesTheResponse) {
  const Scanner scanner = {.saturation = 3.0};
  WedgeCalib calib;
  for (const double standard : {2.0, 1.8, 0.0, 0.2, 1.0, 0.4, 0.6, 0.8, 1.2, 1.6, 1.4}) {
    calib.push_back({standard, ScannedDensity(scanner, standard)});
  }
  Capture out;
  const std::vector<double> densities = DensityTable(out.report, calib, 65535, 2);
  const auto calibrated = [&](double truth) {
    // This is the inverse of the table's index: the scanned density gives a transmission, and the
    // rest up to 1 is scaled to 65535 and rounded.
    return densities[std::lround(65535 * (1 - std::pow(10, -ScannedDensity(scanner, truth))))];
  };
  for (const double truth : {0.3, 0.55, 0.9, 1.5}) EXPECT_NEAR(calibrated(truth), truth, 5e-4);
  EXPECT_EQ(calibrated(2.01), 0) << "beyond the wedge";
  EXPECT_THAT(out.Text(), testing::Not(HasSubstr("WARNING")));
}

TEST(Density, ACalibrationThatIsNoRisingCurveGetsAMessage) {
  Capture out;
  const auto calibrate = [&](const WedgeCalib& calib) {
    return FatalMessage([&] { DensityTable(out.report, calib, 255, 2); });
  };
  EXPECT_EQ(calibrate({{0.5, 0.4}}), "Insufficient number of calibration points!");
  // The equal image values are not neighbours in the input, so comparing adjacent points before
  // sorting would miss them.
  EXPECT_THAT(calibrate({{0.5, 0.4}, {0.1, 0.1}, {0.7, 0.4}}), HasSubstr("same D-image value 0.400000"));
  // An empty message means that nothing fatal happened: a falling curve is only reported.
  EXPECT_EQ(calibrate({{0.1, 0.9}, {1.0, 0.1}}), "");
  EXPECT_THAT(out.Text(), HasSubstr("D-Standard does not rise with D-Image"));
}

}  // namespace
}  // namespace gado
