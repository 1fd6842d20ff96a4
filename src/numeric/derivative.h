#pragma once

#include <functional>
#include <vector>

#include "numeric/function.h"

namespace gado {

/// A computed value with an estimate of its error.
struct Estimate {
  double value = 0, error = 0;
};

/// f'(x) by Ridders' extrapolation of central differences, starting with the step h. Ends as soon as the
/// error is within `target` or stops falling. The value is NaN where f is.
Estimate dfridr(const Function& f, double x, double h, double target);

/// The derivatives of many quantities that are computed together, from one series of steps. Ends as soon as
/// all are within `target` or the error of one stops falling.
std::vector<double> dfridr_all(const std::function<std::vector<double>(double)>& f, double x, double h,
                               double target);

}  // namespace gado
