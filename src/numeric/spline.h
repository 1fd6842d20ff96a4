#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/count.h"
#include "numeric/matrix.h"

namespace gado {

/// An interpolating cubic spline: knots in ascending order with the second derivative at each. Outside
/// the knots the cubic of the nearest interval goes on.
struct CubicSpline {
  std::vector<double> x, y, y2;
};

/// The spline through at least two points (fewer end the job). An end without a slope is natural: its
/// second derivative is 0.
CubicSpline spline_prepare(Values x, Values y, std::optional<double> firstSlope = {},
                           std::optional<double> lastSlope = {});

/// Value and first derivative. An interval of no length ends the job.
double splint_ran(const CubicSpline& spline, double x);
double spld1y(const CubicSpline& spline, double x);

/// The same for a series of nearby x. `interval` starts at 0 and remembers where the last x lay.
double splint_sec(const CubicSpline& spline, double x, int& interval);
double spld1y_sec(const CubicSpline& spline, double x, int& interval);

/// The value at each x, fastest where neighbours lie close.
std::vector<double> spline_values(const CubicSpline& spline, Values x);

/// One interval of a spline as a polynomial in the distance from its left knot.
struct CubicPiece {
  double from = 0;
  double c0 = 0, c1 = 0, c2 = 0, c3 = 0;

  double value(double x) const {
    const double t = x - from;
    return c0 + t * (c1 + t * (c2 + t * c3));
  }
  double slope(double x) const {
    const double t = x - from;
    return c1 + t * (2 * c2 + t * (3 * c3));
  }
};

/// For loops over millions of nearby x, which cannot afford a call and a division for each.
std::vector<CubicPiece> spline_pieces(const CubicSpline& spline);

/// The piece for x, found by walking from `interval`, which starts at 0 and receives its index.
inline const CubicPiece& piece_at(std::span<const CubicPiece> pieces, double x, int& interval) {
  while (interval > 0 && x < pieces[interval].from) --interval;
  while (interval + 1 < std::ssize(pieces) && x >= pieces[interval + 1].from) ++interval;
  return pieces[interval];
}

/// The integral from the first knot to the last, in closed form.
double spline_integral(const CubicSpline& spline);

/// The second derivatives of the natural spline on fixed knots as a linear map of its values, M = G y.
/// G = A^-1 D is full, but A, the continuity of the slope at the inner knots, is symmetric and
/// tridiagonal, and D takes the differences of the chords: so G and its transpose are applied to a vector
/// at O(n), where a product with G itself would cost O(n^2).
class NaturalSplineMap {
 public:
  /// At least two knots, each above the one before.
  explicit NaturalSplineMap(Values knots);

  int size() const { return Count(step_) + 1; }

  /// G y: the second derivatives at the knots of the natural spline through the values y.
  std::vector<double> SecondDerivatives(Values y) const;
  /// Column k of G: the second derivatives of the spline that is 1 at knot k and 0 at the others.
  std::vector<double> ByKnot(int k) const;
  /// G^T u: what a sum of u times the second derivatives owes to each value.
  std::vector<double> Transposed(Values u) const;

 private:
  /// A^-1 in place on the inner knots; the two ends are set to 0.
  void Solve(std::span<double> inner) const;

  std::vector<double> step_;              // the lengths of the intervals
  std::vector<double> pivot_, coupling_;  // of the elimination of A, by inner knot
};

/// A function of two variables on a grid: for each x1 a natural spline along x2.
struct SplineGrid {
  std::vector<double> x1;
  std::vector<CubicSpline> rows;
};

/// `y` has a row for each x1 and a column for each x2.
SplineGrid spline_prepare_rows(Values x1, Values x2, const Matrix& y);

/// The natural spline along x1 at a fixed x2.
CubicSpline spline2d_along(const SplineGrid& grid, double x2);

}  // namespace gado
