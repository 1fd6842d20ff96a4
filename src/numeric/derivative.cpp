#include "numeric/derivative.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "base/fatal_error.h"

namespace gado {
namespace {

constexpr int kSteps = 10;
constexpr double kShrink = 1.4;

/// The tableaus of many quantities. Element k of the row holds, for each of them, the difference at the
/// present step with k powers of the squared step eliminated.
struct Tableaus {
  std::vector<std::vector<double>> row;
  std::vector<double> best, error;
};

/// Goes on to the differences of the next smaller step. False when nothing more is to be gained.
bool Extrapolate(Tableaus& tableaus, std::vector<double> differences, double target) {
  auto& [row, best, error] = tableaus;
  const std::vector<std::vector<double>> coarser = std::exchange(row, {});
  row.push_back(std::move(differences));
  double weight = 1, worst = 0;
  for (const std::vector<double>& before : coarser) {
    weight *= kShrink * kShrink;
    std::vector<double> next = row.back();
    for (std::size_t i = 0; i < next.size(); ++i) {
      const double lower = next[i];
      next[i] = (lower * weight - before[i]) / (weight - 1);
      const double change = std::max(std::abs(next[i] - lower), std::abs(next[i] - before[i]));
      worst = std::max(worst, change);
      if (change > error[i]) continue;
      error[i] = change;
      best[i] = next[i];
    }
    row.push_back(std::move(next));
  }
  for (std::size_t i = 0; i < best.size(); ++i) {
    if (std::abs(row.back()[i] - coarser.back()[i]) >= 2 * error[i]) return false;
  }
  return worst > target;
}

}  // namespace

Estimate dfridr(const Function& f, double x, double h, double target) {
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

std::vector<double> dfridr_all(const std::function<std::vector<double>(double)>& f, double x, double h,
                               double target) {
  const auto differences = [&](double step) {
    std::vector<double> ahead = f(x + step);
    const std::vector<double> behind = f(x - step);
    for (std::size_t i = 0; i < ahead.size(); ++i) ahead[i] = (ahead[i] - behind[i]) / (2 * step);
    return ahead;
  };

  const std::vector<double> first = differences(h);
  Tableaus tableaus = {{first}, first, std::vector<double>(first.size(), 1e30)};
  for (int order = 1; order < kSteps; ++order) {
    h *= 1 / kShrink;
    if (!Extrapolate(tableaus, differences(h), target)) break;
  }
  return tableaus.best;
}

}  // namespace gado
