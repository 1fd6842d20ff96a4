#include "numeric/derivative.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/fatal_error.h"

namespace gado {

Estimate dfridr(const Function& f, double x, double h, double target) {
  constexpr int kSteps = 10;
  constexpr double kShrink = 1.4;
  if (h == 0) FatalError("h must be nonzero in dfridr.");
  const auto difference = [&](double step) {
    const double ahead = f(x + step);
    return (ahead - f(x - step)) / (2 * step);
  };

  // Element k of a row is the difference at that row's step with k powers of the squared step eliminated.
  std::array<double, kSteps> row = {difference(h)};
  Estimate best{std::numeric_limits<double>::quiet_NaN(), 1e30};
  for (int order = 1; order < kSteps; ++order) {
    const std::array<double, kSteps> coarser = row;
    h *= 1 / kShrink;
    row[0] = difference(h);
    double weight = 1;
    for (int k = 1; k <= order; ++k) {
      weight *= kShrink * kShrink;
      row[k] = (row[k - 1] * weight - coarser[k - 1]) / (weight - 1);
      const double error = std::max(std::abs(row[k] - row[k - 1]), std::abs(row[k] - coarser[k - 1]));
      if (error <= best.error) best = {row[k], error};
    }
    if (best.error <= target || std::abs(row[order] - coarser[order - 1]) >= 2 * best.error) break;
  }
  return best;
}

}  // namespace gado
