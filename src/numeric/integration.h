#pragma once

#include <limits>

#include "numeric/derivative.h"
#include "numeric/function.h"
#include "numeric/matrix.h"

namespace gado {

/// The integral of f from a to b, to one part in a million or, where the parts of the integrand cancel,
/// to rounding. An integral that does not settle ends the job.
///
/// Coarse steps can sample a fast oscillation as a slow one, which settles to a wrong value. For such an
/// integrand give `maxStep`, less than half its shortest period: no result is trusted with longer steps.
double romberg(const Function& f, double a, double b,
               double maxStep = std::numeric_limits<double>::infinity());

/// The polynomial through the points at x, by Neville's scheme. The error is the last correction.
Estimate polint(Values xa, Values ya, double x);

}  // namespace gado
