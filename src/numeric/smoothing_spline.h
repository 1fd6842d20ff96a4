#pragma once

#include <vector>

#include "base/report.h"
#include "numeric/matrix.h"

namespace gado {

/// From knot i to the next the spline is a[i] + b[i] t + c[i] t^2 + d[i] t^3 with t = x - x[i]. a and c
/// have a value for every knot, b and d for every interval.
struct SmoothingSpline {
  std::vector<double> a, b, c, d;
};

/// Reinsch's smoothing spline: the least curved one whose squared residuals, each divided by dy^2, add up
/// to no more than the level S. S = 0 interpolates and a large S gives the best straight line. The dy may
/// differ by any amount; an infinite one is a point of weight 0, which the spline passes by as if it were
/// not there. Needs at least two points of a weight above 0, with x ascending.
SmoothingSpline Spline(Report& report, Values x, Values y, Values dy, double S);

/// How often the second derivative changes its sign, sampled 100 times in every interval but the last.
int count_inflections(Values x, const SmoothingSpline& spline);

/// The values with the first and the last, where a spline is least certain, replaced by the straight
/// continuation of their neighbours. Needs at least four points.
std::vector<double> with_straight_ends(Values x, std::vector<double> y);

struct SmoothedCurve {
  std::vector<double> y;
  int inflections = 0;
};

/// The least smoothing that leaves at most `limit` inflection points, with straight ends.
/// An empty dy counts as all 1. `show` turns the bar and warns of a limit that cannot be met.
SmoothedCurve spline_approx(Report& report, Values x, Values y, Values dy, int limit, bool show);

}  // namespace gado
