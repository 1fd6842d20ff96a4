/*
 * Picks the radii, and where possible the matching values of s, at which the curve is estimated.
 * The limits IntRfr and IntRto are radii in both cases: the grid is either even in s, with the
 * radii computed from it, or even in the radius, with s computed only if the nozzle distance is
 * set. The ends move inwards to whole multiples of IntStep. The radii are checked last, after any
 * conversion, because an even grid in s need not give usable radii.
 */
#include "experiment/images/intscan/curve_grid.h"

#include <algorithm>
#include <cmath>

#include "base/count.h"
#include "base/fatal_error.h"
#include "experiment/images/plate_geometry.h"

namespace gado {
namespace {

/// The errors of the end points are drawn from two neighbours.
constexpr int kMinPoints = 3;

/// The covariance matrix grows with the square of the count; this one takes 128 MB.
constexpr int kMaxPoints = 4000;

struct Range {
  double first = 0, last = 0;
};

/// The model has no value at the very centre, so 0 is not among them.
Range MultiplesWithin(double from, double to, double step) {
  // For 0.23 to 1.07 by 0.1 the multiples run from the 3rd to the 10th, so the range is 0.3 to
  // 1.0.
  return {std::max(std::ceil(from / step), 1.0) * step, std::floor(to / step) * step};
}

// The half makes the quotient round to the nearest whole number, as division may leave it just
// below one: 0.3 to 1.0 by 0.1 gives 7 steps and 8 points.
std::vector<double> EvenPoints(Range range, double step) {
  const double count = std::floor((range.last - range.first) / step + 0.5) + 1;
  // Written as a negation so that NaN, which a step of 0 leads to, is refused too. The test comes
  // before the cast to int, which has no defined result for a count out of range.
  if (!(count >= kMinPoints && count <= kMaxPoints)) {
    FatalError("IntScan> The curve must have %d to %d points. Check IntRfr, IntRto and IntStep. \n",
               kMinPoints, kMaxPoints);
  }
  std::vector<double> points(static_cast<int>(count));
  // Each point is computed from the first, so rounding errors do not add up along the grid.
  for (int k = 0; k < Count(points); ++k) points[k] = range.first + k * step;
  return points;
}

CurveGrid EvenInS(Report& report, const Pic& pic) {
  report.OutPrint("   Constant S-step curve type.\n");
  RequireNozzleDistance(pic);
  const Range range = MultiplesWithin(RadiusToS(pic, *pic.IntRfr), RadiusToS(pic, *pic.IntRto), pic.IntStep);
  report.OutPrint("   S_min: %10f A(-1) \n", range.first);
  report.OutPrint("   S_max: %10f A(-1) \n", range.last);
  report.OutPrint("   S_step:%10f A(-1) \n", pic.IntStep);
  CurveGrid grid;
  grid.GridS = EvenPoints(range, pic.IntStep);
  for (const double s : grid.GridS) grid.GridR.push_back(SToRadius(pic, s));
  return grid;
}

CurveGrid EvenInR(Report& report, const Pic& pic) {
  report.OutPrint("   Constant R-step curve type.\n");
  const Range range = MultiplesWithin(*pic.IntRfr, *pic.IntRto, pic.IntStep);
  report.OutPrint("   R_min: %10f mm. \n", range.first);
  report.OutPrint("   R_max: %10f mm. \n", range.last);
  report.OutPrint("   R_step:%10f mm. \n", pic.IntStep);
  CurveGrid grid;
  grid.GridR = EvenPoints(range, pic.IntStep);
  if (pic.NozToPlate > 0) {
    for (const double R : grid.GridR) grid.GridS.push_back(RadiusToS(pic, R));
  }
  return grid;
}

}  // namespace

CurveGrid MakeCurveGrid(Report& report, const Pic& pic) {
  const CurveGrid grid = pic.IntStepType == StepType::Sconst ? EvenInS(report, pic) : EvenInR(report, pic);
  const std::vector<double>& R = grid.GridR;
  // R[0] here and R[K - 2] below exist because EvenPoints accepts no fewer than three points.
  if (!all_finite(R) || !all_finite(grid.GridS) || !is_ascending(R) || R[0] <= 0) {
    FatalError(
        "IntScan> The points of the curve cannot be placed. Check IntLambda, NozToPlate and IntRto. \n");
  }
  const int K = Count(R);
  // Even steps in s are not even in the radius, hence the first and the last step are both
  // reported.
  report.OutPrint("   R_step (first):%10f mm \n", R[1] - R[0]);
  report.OutPrint("   R_step (last): %10f mm \n", R[K - 1] - R[K - 2]);
  report.OutPrint("   Total number of points will be estimated: %d\n", K);
  return grid;
}

}  // namespace gado
