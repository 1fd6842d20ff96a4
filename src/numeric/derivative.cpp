#include "numeric/derivative.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/count.h"
#include "base/fatal_error.h"

namespace gado {
namespace {

constexpr int kSteps = 10;
constexpr double kShrink = 1.4;
constexpr double kShrinkSquared = 1.96;  // as written, not as 1.4 * 1.4 rounds

/// The extrapolation of one quantity's central differences to a step of 0.
struct Tableau {
  explicit Tableau(double difference) : row{difference}, best{difference, 1e30} {}

  /// Element k is the difference at the present step with k powers of the squared step eliminated.
  std::array<double, kSteps> row;
  int order = 0;  // the last element in use
  Estimate best;
  double worstError = 0;   // of the present row
  bool worsening = false;  // rounding has taken over, so smaller steps are of no use
};

/// Goes on to the difference at the next smaller step.
void Extrapolate(Tableau& tableau, double difference) {
  auto& [row, order, best, worstError, worsening] = tableau;
  double coarser = std::exchange(row[0], difference), weight = 1;
  worstError = 0;
  ++order;
  for (int k = 1; k <= order; ++k) {
    weight *= kShrinkSquared;
    const double value = (row[k - 1] * weight - coarser) / (weight - 1);
    const double error = std::max(std::abs(value - row[k - 1]), std::abs(value - coarser));
    if (error <= best.error) best = {value, error};
    worstError = std::max(worstError, error);
    if (k == order) worsening = std::abs(value - coarser) >= 2 * best.error;
    coarser = std::exchange(row[k], value);
  }
}

}  // namespace

Estimate dfridr(const Function& f, double x, double h, double target) {
  if (h == 0) FatalError("h must be nonzero in dfridr.");
  const auto difference = [&](double step) {
    const double ahead = f(x + step);
    return (ahead - f(x - step)) / (2 * step);
  };

  Tableau tableau(difference(h));
  for (int step = 1; step < kSteps; ++step) {
    h *= 1 / kShrink;
    Extrapolate(tableau, difference(h));
    if (tableau.best.error <= target || tableau.worsening) break;
  }
  return tableau.best;
}

std::vector<double> dfridr_all(const std::function<std::vector<double>(double)>& f, double x, double h,
                               double target) {
  const auto differences = [&](double step) {
    std::vector<double> ahead = f(x + step);
    const std::vector<double> behind = f(x - step);
    for (int i = 0; i < Count(ahead); ++i) ahead[i] = (ahead[i] - behind[i]) / (2 * step);
    return ahead;
  };

  std::vector<double> values = differences(h);
  std::vector<Tableau> tableaus(values.begin(), values.end());
  const auto onTarget = [target](const Tableau& tableau) { return tableau.worstError <= target; };
  for (int step = 1; step < kSteps; ++step) {
    h *= 1 / kShrink;
    values = differences(h);
    for (int i = 0; i < Count(values); ++i) Extrapolate(tableaus[i], values[i]);
    if (std::ranges::all_of(tableaus, onTarget) || std::ranges::any_of(tableaus, &Tableau::worsening)) break;
  }
  for (int i = 0; i < Count(values); ++i) values[i] = tableaus[i].best.value;
  return values;
}

}  // namespace gado
