#pragma once

#include "numeric/function.h"

// Minimum search along one variable. A value that is NaN counts as higher than any other, so both
// searches turn away from where the function cannot be evaluated.

namespace gado {

/// An abscissa with the function's value there.
struct Sample {
  double x = 0, f = 0;
};

/// b lies between a and c and is the lowest of the three. For a function that never stops falling `found`
/// is false and b is the lowest point seen.
struct Bracket {
  Sample a, b, c;
  bool found = true;
};

/// Walks downhill from two distinct abscissae, in growing steps, until the function rises again.
Bracket bracket_minimum(double ax, double bx, const Function& f);

/// Closes in on a bracketed minimum until its place is known to the relative tolerance, or as well as
/// the arithmetic allows.
Sample golden_section(const Bracket& bracket, const Function& f, double tolerance);

}  // namespace gado
