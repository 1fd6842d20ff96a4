#pragma once

#include <vector>

#include "base/count.h"
#include "experiment/images/plate_geometry.h"
#include "numeric/matrix.h"
#include "numeric/spline.h"

namespace gado {

/// A smooth density that stray light and scattered electrons add to the rings: a spline surface through
/// knots that are spread evenly over the image. Without knots there is none.
struct AsymBgl {
  double BglMax = 0;                       // the value of a knot stays between 0 and this density
  std::vector<double> BglKnotX, BglKnotY;  // mm
  std::vector<double> BglT;  // a knot has the value BglMax e^t / (1 + e^t); row by row, as the pixels

  int BglNx() const { return Count(BglKnotX); }
  int BglNy() const { return Count(BglKnotY); }
  int Knots() const { return Count(BglT); }
};

/// Half of `BglMax` everywhere, with ImgNbglX x ImgNbglY knots or one to the centimetre. Fatal for too many.
AsymBgl MakeAsymBgl(const Pic& pic, const PixelScale& scale, double BglMax);

/// The density at a knot, and its derivative by the knot's t.
double KnotValue(const AsymBgl& bgl, int knot);
double KnotSlope(const AsymBgl& bgl, int knot);

/// Adds the changes to the values of the knots, up to their bounds, and gives each knot the t of its new
/// value. Returns the length of the change of the values. The step is taken in the values, in which the
/// model is linear, so that a full step along the shallow valley that the surface shares with the curve
/// lands where the normal equations say; a step in t would bend away as the logistic flattens.
double MoveKnots(AsymBgl& bgl, Values changes);

/// Whether the knot is at the bound towards which `pull` points.
bool AtBound(const AsymBgl& bgl, int knot, double pull);

/// The surface through the knots, with x as its first variable.
SplineGrid BglSurface(const AsymBgl& bgl);

}  // namespace gado
