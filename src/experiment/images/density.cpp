/*
 * Turns pixel values into optical densities by way of a table, so that the logarithm and the
 * spline are evaluated once for each possible value and not for each pixel. The table is first
 * filled from the scan's own scale. If there are wedge points, its entries are then replaced
 * through a spline that leads from measured to standard densities.
 */
#include "experiment/images/density.h"

#include <algorithm>
#include <cmath>

#include "base/fatal_error.h"
#include "numeric/spline.h"

namespace gado {
namespace {

/// Far below the 7e-6 between two neighbouring values of 16 bits.
constexpr double kSameDensity = 1e-9;

/// A wedge may lie in the scanner either way round, so the points are sorted.
CubicSpline CalibrationSpline(WedgeCalib points) {
  if (points.size() < 2) FatalError("Insufficient number of calibration points!");
  // The spline needs rising abscissas, and sorting also makes equal ones neighbours, so comparing
  // with the previous point finds every duplicate.
  std::ranges::sort(points, {}, &WedgePoint::DImage);
  std::vector<double> measured, standard;
  for (const WedgePoint& point : points) {
    if (!measured.empty() && point.DImage - measured.back() < kSameDensity) {
      FatalError("Two calibration points have the same D-image value %f. \n", point.DImage);
    }
    measured.push_back(point.DImage);
    standard.push_back(point.DStandard);
  }
  return spline_prepare(measured, standard);
}

void Calibrate(const CubicSpline& curve, std::vector<double>& densities) {
  for (double& density : densities) {
    if (density > 0) density = density > curve.x.back() ? 0 : splint_ran(curve, density);
  }
}

}  // namespace

// A tenth of the range left gives density 1: 255 / (255 - 229.5) = 10. At `maxValue` itself the
// divisor is 0.
double OpticalDensity(double value, int maxValue) { return std::log10(maxValue / (maxValue - value)); }

std::vector<double> DensityTable(Report& report, const WedgeCalib& calib, int maxValue, int indent) {
  const Stopwatch densityWatch;
  report.OutPrint("%*sCalculating blackness densities...", indent, "");
  std::vector<double> densities(maxValue + 1);
  for (int value = 0; value <= maxValue; ++value) {
    // Keeps the last entry finite: with a maximum of 255, the values 254 and 255 both get
    // log10(255) = 2.41.
    densities[value] = OpticalDensity(std::min(value, maxValue - 1), maxValue);
  }
  report.OutPrint("ok (%1.2f sec)\n", densityWatch.Seconds());

  if (calib.empty()) {
    report.OutPrint("%*sWARNING! Calibrate curve not found! \n", indent, "");
    report.OutPrint("%*s         -> Using D-values as is. \n", indent, "");
    return densities;
  }
  const Stopwatch calibrationWatch;
  report.OutPrint("%*sCalibration...", indent, "");
  const CubicSpline curve = CalibrationSpline(calib);
  Calibrate(curve, densities);
  report.OutPrint("ok (%1.2f sec)\n", calibrationWatch.Seconds());
  // The knots are ordered by D-Image, so this tests whether D-Standard ever falls along them;
  // equal neighbours pass. The table has already been calibrated with the curve and is returned
  // despite the warning.
  if (!std::ranges::is_sorted(curve.y)) {
    report.OutPrint("%*sWARNING! D-Standard does not rise with D-Image. Check the order of the steps. \n",
                    indent, "");
  }
  return densities;
}

}  // namespace gado
