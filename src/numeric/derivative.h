#pragma once

#include "numeric/function.h"

namespace gado {

/// A computed value with an estimate of its error.
struct Estimate {
  double value = 0, error = 0;
};

/// f'(x) by Ridders' extrapolation of central differences, starting with the step h. Ends as soon as the
/// error is within `target` or stops falling. The value is NaN where f is.
Estimate dfridr(const Function& f, double x, double h, double target);

}  // namespace gado
