#pragma once

#include "numeric/derivative.h"
#include "numeric/function.h"
#include "numeric/matrix.h"

namespace gado {

/// The integral of f from a to b, to one part in a million or, where the parts of the integrand cancel,
/// to rounding. An integral that does not settle ends the job.
///
/// The first steps are coarse and can take a fast oscillation for a slow one: integrate that piece by piece.
double romberg(const Function& f, double a, double b);

/// The polynomial through the points at x, by Neville's scheme. The error is the last correction.
Estimate polint(Values xa, Values ya, double x);

}  // namespace gado
