/*
 * Finds a starting background for one curve and turns it into Chebyshev coefficients. With a
 * sector function the line that StdBackground draws is used as it is. Without one, the ratio of
 * experimental to theoretical sM(s) is smoothed to an index, forced into its permitted range if
 * need be, and converted to a background. Both ways end in a spline through the points, from which
 * the series is sampled.
 */
#include "experiment/standards/initial_background.h"

#include <algorithm>
#include <cmath>

#include "base/fatal_error.h"
#include "diffraction/camera.h"
#include "numeric/chebyshev.h"
#include "numeric/smoothing_spline.h"

namespace gado {
namespace {

// Since the background is (1 - index) / index, these bounds keep it between 0 and 1.5.
constexpr double kLowestIndex = 0.4, kHighestIndex = 1;

/// Where the theory crosses 0 the ratio says nothing. Such a point counts as if its |sM(s)| were this.
constexpr double kSmallestSms = 1e-5;

/// Each pass of the repair goes this part of the way to the target.
constexpr double kRepairStep = 0.1;

/// A target at the very end of the range is never quite reached, but by now only rounding is left.
constexpr int kMaxRepairPasses = 400;

bool IsSoundIndex(double index) { return index >= kLowestIndex && index <= kHighestIndex; }

std::vector<double> SmoothedIndex(Report& report, const Settings& settings, const IntCurve& curve) {
  std::vector<double> ratio, sigma;
  for (int i = 0; i < Count(curve.s); ++i) {
    const double size = std::abs(curve.sMth[i]);
    ratio.push_back(size < kSmallestSms ? curve.Scale : curve.sMexp[i] / curve.sMth[i]);
    // Division by sMth magnifies an error by 1 / |sMth|, so points with weak theory weigh little
    // in the smoothing: a size of 0.5 gives sigma 2, and one below the floor gives 1e5.
    sigma.push_back(1 / std::max(size, kSmallestSms));
  }
  const std::vector<double> index = spline_approx(report, curve.s, ratio, sigma, kStdInflections, false).y;
  if (!all_finite(index)) FatalError("StdMinInit> Bgl init error.");
  if (settings.debug > 1) {
    report.OutPrint("  Index of resolution (s-Initial-Weight-Smoothed):\n");
    for (int i = 0; i < Count(index); ++i) {
      report.OutPrint("%f  %f  %f  %f \n", curve.s[i], ratio[i], sigma[i], index[i]);
    }
  }
  return index;
}

/// Returns the number of passes.
int RepairIndex(std::vector<double>& index, double scale) {
  // A scale outside the range can't serve as target, so a value a little inside the nearer end
  // replaces it. All points move, not just the bad ones, and each pass leaves 0.9 of the distance.
  // With scale 0.8 an index of 1.1 is 0.3 away and needs four passes to come within 0.2, ending
  // near 0.997.
  const double target = scale > kHighestIndex ? 0.9 : scale < kLowestIndex ? 0.5 : scale;
  int passes = 0;
  for (; passes < kMaxRepairPasses && !std::ranges::all_of(index, IsSoundIndex); ++passes) {
    for (double& value : index) value += kRepairStep * (target - value);
  }
  for (double& value : index) value = std::clamp(value, kLowestIndex, kHighestIndex);
  return passes;
}

void BackgroundFromIndex(const StdSetup& setup, IntCurve& curve, CurveRef ref) {
  // The scale must be fitted first: it stands in for the ratio where the theory vanishes, and it
  // steers the repair.
  IntScaleFit(curve);
  curve.background = ResolutionIndex(setup.report, setup.settings, curve, ref);
  // The inverse of index = 1 / (1 + b): 0.8 becomes 0.25.
  for (double& value : curve.background) value = (1 - value) / value;
}

}  // namespace

std::vector<double> ResolutionIndex(Report& report, const Settings& settings, const IntCurve& curve,
                                    CurveRef ref) {
  const int d = ref.dist + 1, c = ref.curve + 1;
  std::vector<double> index = SmoothedIndex(report, settings, curve);
  if (!IsSoundIndex(curve.Scale)) {
    report.OutPrint("   Warning! Scale for (%d-%d) curve is strange. (%f) \n", d, c, curve.Scale);
  }
  if (std::ranges::all_of(index, IsSoundIndex)) return index;

  report.OutPrint("   Warning! Resolution index for (%d-%d) curve is unstable. \n", d, c);
  report.OutPrint("            Using curve with different s-range can improve situation.\n");
  report.OutPrint("            Trying to improve approximation for resolution index.\n");
  const int passes = RepairIndex(index, curve.Scale);
  report.OutPrint("            Index of resolution has been improved after %d iterations.\n", passes);
  return index;
}

void StdInitBackground(const StdSetup& setup, StdCurveModel& part) {
  Report& report = setup.report;
  IntCurve& curve = part.curve;
  const int d = part.ref.dist + 1, c = part.ref.curve + 1, power = setup.settings.StdBglPolPow;
  report.OutPrint("   (%d-%d) bgl. polynom power=%d \n", d, c, power);
  // The series has power + 1 coefficients, so the curve needs at least that many points.
  if (power < 1 || power >= Count(curve.s)) FatalError("Curve (%d-%d) too small. \n", d, c);

  if (SecReady(setup.sector)) {
    report.OutPrint("   (%d-%d) initial background> Sector function will be used.\n", d, c);
  } else {
    report.OutPrint("   (%d-%d) initial background> Resolution index will be used.\n", d, c);
  }
  // Runs even when the resolution index is used, because that index is made from the sMexp and
  // sMth of this call.
  StdBackground(setup, curve, part.ref);
  if (!SecReady(setup.sector)) BackgroundFromIndex(setup, curve, part.ref);

  const CubicSpline line = spline_prepare(curve.s, curve.background);
  // The series runs over the plate radius, which stays the same for a point when the wavelength
  // changes, whereas its s does not. The spline is over s, so each radius is converted first.
  const auto StdCurveAtR = [&](double R) { return splint_ran(line, SAtRadius(curve.NtoP, curve.Lambda, R)); };
  part.StdBglCoef = cheb_coeffs(part.StdPlateR.front(), part.StdPlateR.back(), power + 1, StdCurveAtR);
}

}  // namespace gado
