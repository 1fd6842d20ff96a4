#pragma once

#include <vector>

#include "numeric/matrix.h"

// The smoothing spline for one Lagrange multiplier p, the step inside the search for the multiplier that
// meets a level.

namespace gado {

/// The jump of the slope of the broken line through (x, v) at each knot, the slope being 0 outside. For
/// a v that is 0 at both ends this is Q v; at the inner knots it is Q^T v.
std::vector<double> SlopeJumps(Values x, Values v);

/// The spline of one multiplier: its coefficients c and residuals r = y - a. The weighted squared
/// residuals add up to e p^2, and their derivative by p is 2 p h.
struct Trial {
  double p = 0, e = 0, h = 0;
  std::vector<double> c, r;
};

/// yJumps is Q^T y, which is the same for every multiplier; dy are the standard deviations and weights
/// 1/dy^2, which may be 0. At least two points need a weight.
Trial TryMultiplier(Values x, Values yJumps, Values dy, Values weights, double p);

}  // namespace gado
