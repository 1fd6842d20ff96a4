#include "numeric/integration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"

namespace gado {
namespace {

/// The trapezoid rule for f, and for |f| as a measure of its rounding.
struct Trapezoids {
  int count = 0;
  double integral = 0, magnitude = 0;
};

/// The next stage: one trapezoid at first, then twice as many each time.
Trapezoids trapezoid_refine(const Function& f, double a, double b, const Trapezoids& coarse) {
  if (coarse.count == 0) {
    const double fa = f(a), fb = f(b);
    return {1, (b - a) * (fa + fb) / 2, std::abs(b - a) * (std::abs(fa) + std::abs(fb)) / 2};
  }
  const double width = (b - a) / coarse.count;
  double sum = 0, magnitudes = 0;
  for (int i = 0; i < coarse.count; ++i) {
    const double value = f(a + (i + 0.5) * width);
    sum += value;
    magnitudes += std::abs(value);
  }
  return {2 * coarse.count, (coarse.integral + width * sum) / 2,
          (coarse.magnitude + std::abs(width) * magnitudes) / 2};
}

}  // namespace

double romberg(const Function& f, double a, double b) {
  constexpr int kMaxStages = 20, kOrder = 5;
  std::vector<double> squaredSteps, integrals;
  Trapezoids rule;
  for (int stage = 1; stage <= kMaxStages && std::isfinite(rule.integral); ++stage) {
    rule = trapezoid_refine(f, a, b, rule);
    squaredSteps.push_back(std::ldexp(4.0, -2 * stage));
    integrals.push_back(rule.integral);
    if (stage < kOrder) continue;
    const auto [value, error] = polint(Values(squaredSteps).last(kOrder), Values(integrals).last(kOrder), 0);
    if (std::isfinite(value) &&
        std::abs(error) <= std::max(1e-6 * std::abs(value), 8 * kEps * rule.magnitude)) {
      return value;
    }
  }
  FatalError("Romberg integration failed.");
}

Estimate polint(Values xa, Values ya, double x) {
  const int n = Count(xa);
  const auto distance = [x](double abscissa) { return std::abs(abscissa - x); };
  int path = static_cast<int>(std::ranges::min_element(xa, {}, distance) - xa.begin());

  // After each round, through[i] belongs to the polynomial through the points i..i + degree. The estimate
  // follows them from the nearest point, widening to whichever side keeps it central.
  std::vector<double> through(ya.begin(), ya.end());
  Estimate estimate{through[path], 0};
  for (int degree = 1; degree < n; ++degree) {
    for (int i = 0; i + degree < n; ++i) {
      const double span = xa[i + degree] - xa[i];
      if (span == 0) FatalError("Error in polint");
      through[i] += (through[i + 1] - through[i]) * (x - xa[i]) / span;
    }
    if (2 * path >= n - degree) --path;
    estimate = {through[path], through[path] - estimate.value};
  }
  return estimate;
}

}  // namespace gado
