/*
 * Fits and sums Chebyshev series. The evaluating functions first map x onto [-1, 1] with Reduced,
 * and both count the first coefficient by half, as cheb_coeffs produces it.
 */
#include "numeric/chebyshev.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"

namespace gado {
namespace {

/// x mapped from [a, b] onto [-1, 1].
double Reduced(double a, double b, double x) {
  const double slack = 16 * kEps * std::max(std::abs(a), std::abs(b));
  // The comparison is negated so that a NaN, which fails both tests, is refused as well.
  if (a == b || !(x >= std::min(a, b) - slack && x <= std::max(a, b) + slack)) {
    FatalError("chebev> x=%1.10f not in range (%1.10f,%1.10f)", x, a, b);
  }
  return (2 * x - a - b) / (b - a);
}

}  // namespace

std::vector<double> cheb_coeffs(double a, double b, int n, const Function& f) {
  std::vector<double> c(n);
  for (int node = 0; node < n; ++node) {
    const double angle = kPi * (node + 0.5) / n;
    const double value = f((b + a) / 2 + (b - a) / 2 * std::cos(angle));
    for (int j = 0; j < n; ++j) c[j] += 2 * value * std::cos(j * angle) / n;
  }
  return c;
}

double chebev(double a, double b, Values c, double x) {
  const double y = Reduced(a, b, x);
  double sum = 0, before = 0;  // Clenshaw's recurrence
  for (int j = Count(c) - 1; j > 0; --j) before = std::exchange(sum, 2 * y * sum - before + c[j]);
  return y * sum - before + c[0] / 2;
}

void cheb_basis(double a, double b, std::span<double> t, double x) {
  const double y = Reduced(a, b, x);
  // Starting with T1 in place of the term before T0 makes the first step give 2y - y = y, which is
  // T1.
  double current = 1, before = y;
  for (double& value : t) {
    value = current;
    before = std::exchange(current, 2 * y * current - before);
  }
  // Needs at least one element in t.
  t[0] = 0.5;
}

}  // namespace gado
