/*
 * Models the background as a spline surface whose knot values are bounded by a logistic function
 * of a free variable t. The derivatives are by t, while steps are taken in the values and
 * converted back to t. A surface from BglSurface is a snapshot and has to be built again after
 * MoveKnots.
 */
#include "experiment/images/intscan/asym_bgl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fatal_error.h"
#include "base/powers.h"

namespace gado {
namespace {

constexpr double kKnotsPerMm = 0.1;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// Along one side. Every step decomposes a matrix with a row for each knot.
constexpr int kMaxKnots = 50;

std::vector<double> EvenKnots(int given, double length) {
  // A given number below 2 selects the default: 85 mm gives floor(8.5) = 8 knots, 85 / 7 = 12.1 mm
  // apart, and a short side still gets 2.
  const double count = given > 1 ? given : std::max(std::floor(length * kKnotsPerMm), 2.0);
  if (count > kMaxKnots) {
    FatalError("IntScan> More than %d background knots along a side. Set ImgNbglX and ImgNbglY. \n",
               kMaxKnots);
  }
  std::vector<double> knots(static_cast<int>(count));
  for (int k = 0; k < Count(knots); ++k) knots[k] = k * length / (count - 1);
  return knots;
}

/// In this form an exponential that overflows gives 0.
double Logistic(double t) { return 1 / (1 + std::exp(-t)); }

}  // namespace

AsymBgl MakeAsymBgl(const Pic& pic, const PixelScale& scale, double BglMax) {
  AsymBgl bgl;
  bgl.BglMax = BglMax;
  bgl.BglKnotX = EvenKnots(pic.ImgNbglX, pic.ImageWidth / scale.PixPerMmX);
  bgl.BglKnotY = EvenKnots(pic.ImgNbglY, pic.ImageLength / scale.PixPerMmY);
  // The new t are 0, where the logistic is 1/2.
  bgl.BglT.resize(bgl.BglKnotX.size() * bgl.BglKnotY.size());
  return bgl;
}

double KnotValue(const AsymBgl& bgl, int knot) { return bgl.BglMax * Logistic(bgl.BglT[knot]); }

// The derivative of L(t) is L(t) (1 - L(t)), and 1 - L(t) equals L(-t), which loses no digits for
// large t and becomes 0 at a bound.
double KnotSlope(const AsymBgl& bgl, int knot) { return KnotValue(bgl, knot) * Logistic(-bgl.BglT[knot]); }

double MoveKnots(AsymBgl& bgl, Values changes) {
  double squares = 0;
  for (int knot = 0; knot < bgl.Knots(); ++knot) {
    const double before = KnotValue(bgl, knot);
    // With BglMax = 2, a knot at 1.5 that is to change by 0.8 stops at 2, and only the 0.5 really
    // moved counts in the returned length. From an infinite t the value is still exact, so a later
    // step can bring the knot back.
    const double after = std::clamp(before + changes[knot], 0.0, bgl.BglMax);
    bgl.BglT[knot] = std::log(after / (bgl.BglMax - after));  // infinite at a bound
    squares += Square(after - before);
  }
  return std::sqrt(squares);
}

bool AtBound(const AsymBgl& bgl, int knot, double pull) {
  return (pull < 0 && bgl.BglT[knot] == -kInfinity) || (pull > 0 && bgl.BglT[knot] == kInfinity);
}

SplineGrid BglSurface(const AsymBgl& bgl) {
  Matrix values(0, bgl.BglNx() - 1, 0, bgl.BglNy() - 1);
  for (int knot = 0; knot < bgl.Knots(); ++knot) {
    // In BglT x runs fastest: with 4 knots along x, knot 6 is at x index 2 and y index 1.
    values(knot % bgl.BglNx(), knot / bgl.BglNx()) = KnotValue(bgl, knot);
  }
  return spline_prepare_rows(bgl.BglKnotX, bgl.BglKnotY, values);
}

}  // namespace gado
