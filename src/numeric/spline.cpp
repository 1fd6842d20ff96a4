/*
 * Builds cubic splines from the second derivatives at their knots and evaluates them.
 * spline_prepare solves a tridiagonal system once; the readers then find an interval, turn x into
 * a Place and hand that to Value or Slope. NaturalSplineMap instead keeps the elimination for
 * fixed knots, and applies ChordTurns and Solve in one order for the map and in the other for its
 * transpose. On a grid, the rows are splined along x2 first, and their values at one x2 then give
 * a spline along x1.
 */
#include "numeric/spline.h"

#include <algorithm>

#include "base/count.h"
#include "base/fatal_error.h"

namespace gado {
namespace {

/// The interval with x[i] <= at < x[i + 1], or the nearest one.
int FindInterval(const CubicSpline& spline, double at) {
  const auto& x = spline.x;
  // Leaving the first and last knot out of the search bounds the result to 0..n - 2. With knots 0,
  // 1, 3, a place of -5 gives 0, while 1 and 9 both give 1.
  return static_cast<int>(std::upper_bound(x.begin() + 1, x.end() - 1, at) - x.begin()) - 1;
}

int KeepInterval(const CubicSpline& spline, double at, int& interval) {
  // `interval` is used as an index before any search, so it must already be valid for this spline.
  // Places beyond the end knots fail the test and are searched anew each time.
  if (!(spline.x[interval] <= at && at < spline.x[interval + 1])) interval = FindInterval(spline, at);
  return interval;
}

/// A place in an interval of the length h, as the weights a and b of its two ends.
struct Place {
  Place(const CubicSpline& spline, int interval, double at, const char* routine)
      : i(interval), h(spline.x[i + 1] - spline.x[i]) {
    if (h == 0) FatalError("%s> H error.", routine);
    // a + b is 1, also outside the interval, where one of them turns negative. Between knots 2 and
    // 6, the place 3 has a = 0.75 and b = 0.25.
    a = (spline.x[i + 1] - at) / h;
    b = (at - spline.x[i]) / h;
  }

  // The order matters: h is initialised from i, and Value and Slope unpack the members by
  // position.
  int i;
  double h, a = 0, b = 0;
};

// The cubic terms vanish where a or b is 1, so the curve meets its knots. With h = 2, both y 0 and
// both y2 1, the middle gives -0.75 * 4 / 6 = -0.5.
double Value(const CubicSpline& spline, const Place& place) {
  const auto [i, h, a, b] = place;
  return a * spline.y[i] + b * spline.y[i + 1] +
         ((a * a * a - a) * spline.y2[i] + (b * b * b - b) * spline.y2[i + 1]) * (h * h) / 6;
}

double Slope(const CubicSpline& spline, const Place& place) {
  const auto [i, h, a, b] = place;
  return (spline.y[i + 1] - spline.y[i]) / h +
         ((3 * b * b - 1) * spline.y2[i + 1] - (3 * a * a - 1) * spline.y2[i]) * h / 6;
}

/// below y2[i - 1] + 2 y2[i] + above y2[i + 1] = right
struct KnotEquation {
  double below = 0, above = 0, right = 0;
};

/// At an inner knot the slope is continuous; at an end it is given, or y2 is 0.
KnotEquation EquationAt(int i, Values x, Values y, std::optional<double> firstSlope,
                        std::optional<double> lastSlope) {
  const auto chord = [&](int k) { return (y[k + 1] - y[k]) / (x[k + 1] - x[k]); };
  if (i == 0) {
    // An empty equation reads 2 y2 = 0, which is the natural end.
    if (!firstSlope) return {};
    return {0, 1, 6 * (chord(0) - *firstSlope) / (x[1] - x[0])};
  }
  if (i == Count(x) - 1) {
    if (!lastSlope) return {};
    return {1, 0, 6 * (*lastSlope - chord(i - 1)) / (x[i] - x[i - 1])};
  }
  const double span = x[i + 1] - x[i - 1];
  const double below = (x[i] - x[i - 1]) / span;
  // Scaled by 6 / span, so that the diagonal is 2 and the two neighbours' factors add up to 1.
  // Knots 0, 1, 3 give 1/3 and 2/3 at the middle one.
  return {below, 1 - below, 6 * (chord(i) - chord(i - 1)) / span};
}

/// The change of the chord's slope at each knot; at an end, the slope of the one chord, outward.
/// At the inner knots this is the D y of `NaturalSplineMap`; of a vector that is 0 at both ends, D^T.
std::vector<double> ChordTurns(Values steps, Values y) {
  const int n = Count(y);
  std::vector<double> turns(n);
  for (int i = 0; i + 1 < n; ++i) {
    const double chord = (y[i + 1] - y[i]) / steps[i];
    // Steps 1, 2 and values 0, 1, 5 have the chords 1 and 2, and so the turns 1, 1, -2.
    turns[i] += chord;
    turns[i + 1] -= chord;
  }
  return turns;
}

}  // namespace

CubicSpline spline_prepare(Values x, Values y, std::optional<double> firstSlope,
                           std::optional<double> lastSlope) {
  const int n = Count(x);
  if (n < 2) FatalError("spline_prepare> A spline needs at least 2 points.");
  CubicSpline spline{{x.begin(), x.end()}, {y.begin(), y.end()}, std::vector<double>(n)};

  // After the elimination each equation reads y2[i] + coupling[i] y2[i + 1] = spline.y2[i].
  std::vector<double> coupling(n);
  for (int i = 0; i < n; ++i) {
    const auto [below, above, right] = EquationAt(i, x, y, firstSlope, lastSlope);
    const int before = std::max(i - 1, 0);
    const double pivot = 2 - below * coupling[before];
    spline.y2[i] = (right - below * spline.y2[before]) / pivot;
    coupling[i] = above / pivot;
  }
  for (int i = n - 2; i >= 0; --i) spline.y2[i] -= coupling[i] * spline.y2[i + 1];
  return spline;
}

double splint_ran(const CubicSpline& spline, double x) {
  return Value(spline, {spline, FindInterval(spline, x), x, "splint_ran"});
}

double spld1y(const CubicSpline& spline, double x) {
  return Slope(spline, {spline, FindInterval(spline, x), x, "spld1y"});
}

double splint_sec(const CubicSpline& spline, double x, int& interval) {
  return Value(spline, {spline, KeepInterval(spline, x, interval), x, "splint_sec"});
}

double spld1y_sec(const CubicSpline& spline, double x, int& interval) {
  return Slope(spline, {spline, KeepInterval(spline, x, interval), x, "spld1y_sec"});
}

std::vector<double> spline_values(const CubicSpline& spline, Values x) {
  std::vector<double> values(x.size());
  int interval = 0;
  for (int i = 0; i < Count(x); ++i) values[i] = splint_sec(spline, x[i], interval);
  return values;
}

std::vector<CubicPiece> spline_pieces(const CubicSpline& spline) {
  const auto& [x, y, y2] = spline;
  std::vector<CubicPiece> pieces;
  for (int i = 0; i + 1 < Count(x); ++i) {
    const Place start(spline, i, x[i], "spline_pieces");
    // The Taylor coefficients at the left knot. For y = 0, 1, 0 at 0, 1, 2 the y2 are 0, -3, 0,
    // and the first piece is 1.5 t - 0.5 t^3.
    pieces.push_back({x[i], y[i], Slope(spline, start), y2[i] / 2, (y2[i + 1] - y2[i]) / (6 * start.h)});
  }
  return pieces;
}

double spline_integral(const CubicSpline& spline) {
  const auto& [x, y, y2] = spline;
  double sum = 0;
  for (int i = 0; i + 1 < Count(x); ++i) {
    const double h = x[i + 1] - x[i];
    // The trapezoid, corrected for curvature: y = 0, 1 with y2 = 0, -3 and h = 1 gives 0.5 + 3 /
    // 24 = 0.625.
    sum += h * (y[i] + y[i + 1]) / 2 - h * h * h * (y2[i] + y2[i + 1]) / 24;
  }
  return sum;
}

NaturalSplineMap::NaturalSplineMap(Values knots) : pivot_(knots.size()), coupling_(knots.size()) {
  if (knots.size() < 2) FatalError("spline_prepare> A spline needs at least 2 points.");
  // Must come before the elimination, because size() counts these steps.
  for (std::size_t i = 0; i + 1 < knots.size(); ++i) step_.push_back(knots[i + 1] - knots[i]);
  // At inner knot i: step[i - 1] / 6 M[i - 1] + (step[i - 1] + step[i]) / 3 M[i] + step[i] / 6 M[i + 1].
  for (int i = 1; i + 1 < size(); ++i) {
    // M is 0 at the end knot, so its term drops out. Unlike in EquationAt the rows are not scaled
    // by their span, which keeps A symmetric, as Transposed requires.
    const double below = i > 1 ? step_[i - 1] / 6 : 0;
    pivot_[i] = (step_[i - 1] + step_[i]) / 3 - below * coupling_[i - 1];
    coupling_[i] = step_[i] / 6 / pivot_[i];
  }
}

void NaturalSplineMap::Solve(std::span<double> inner) const {
  const int n = size();
  // Each end is cleared before the pass that reads it, so whatever the caller left there has no
  // influence. With two knots nothing else remains to be done.
  inner[0] = 0;
  for (int i = 1; i + 1 < n; ++i) inner[i] = (inner[i] - step_[i - 1] / 6 * inner[i - 1]) / pivot_[i];
  inner[n - 1] = 0;
  for (int i = n - 2; i >= 1; --i) inner[i] -= coupling_[i] * inner[i + 1];
}

std::vector<double> NaturalSplineMap::SecondDerivatives(Values y) const {
  std::vector<double> M = ChordTurns(step_, y);
  Solve(M);
  return M;
}

std::vector<double> NaturalSplineMap::ByKnot(int k) const {
  std::vector<double> unit(size());
  unit[k] = 1;
  return SecondDerivatives(unit);
}

std::vector<double> NaturalSplineMap::Transposed(Values u) const {
  std::vector<double> inner(u.begin(), u.end());
  // As A is symmetric, G^T is D^T A^-1: solve first, then take the turns. Solve also leaves the
  // zero ends that ChordTurns needs to act as D^T.
  Solve(inner);
  return ChordTurns(step_, inner);
}

SplineGrid spline_prepare_rows(Values x1, Values x2, const Matrix& y) {
  SplineGrid grid{{x1.begin(), x1.end()}, {}};
  for (int i = y.firstRow(); i <= y.lastRow(); ++i) grid.rows.push_back(spline_prepare(x2, y.row(i)));
  return grid;
}

CubicSpline spline2d_along(const SplineGrid& grid, double x2) {
  std::vector<double> values;
  values.reserve(grid.rows.size());
  for (const CubicSpline& row : grid.rows) values.push_back(splint_ran(row, x2));
  // Each call solves a new system along x1, so keep the result when reading many x1 at the same
  // x2.
  return spline_prepare(grid.x1, values);
}

}  // namespace gado
