/*
 * Works on tabulated curves: a median, an interval search that remembers its last hit, and the
 * scale factor between two curves sampled at different x.
 */
#include "numeric/tables.h"

#include <algorithm>
#include <cmath>

#include "base/count.h"
#include "numeric/spline.h"

namespace gado {

double median_nonzero(std::vector<double> values) {
  // A NaN has no place in an ordering, so it must go before nth_element.
  std::erase_if(values, [](double value) { return std::isnan(value); });
  if (std::ranges::none_of(values, [](double value) { return value < 0; })) std::erase(values, 0.0);
  if (values.size() < 2) return 0;

  const auto middle = values.begin() + std::ssize(values) / 2;
  std::ranges::nth_element(values, middle);
  if (values.size() % 2 == 1) return *middle;
  // nth_element leaves the smaller half in front of middle, so its maximum is the lower middle
  // value: {4, 1, 3, 2} gives (2 + 3) / 2.
  return (*std::max_element(values.begin(), middle) + *middle) * 0.5;
}

int locate_index(double x, int& guess, Values table) {
  if (table.empty() || !(table.front() <= x && x < table.back())) return guess = -1;
  if (guess >= 0 && guess < Count(table) - 1 && table[guess] <= x && x < table[guess + 1]) return guess;
  return guess = static_cast<int>(std::ranges::upper_bound(table, x) - table.begin()) - 1;
}

CurveScale Average(Values xA, Values yA, Values xB, Values yB) {
  using enum CurveScale::Failure;
  if (xA.empty() || xB.empty() || xB.front() > xA.back() || xB.back() < xA.front()) return {NoOverlap};
  if (xB.size() < 2) return {NoSignal};

  const CubicSpline b = spline_prepare(xB, yB);
  double overlap = 0, norm = 0;
  for (int i = 0; i < Count(xA); ++i) {
    if (xA[i] < xB.front() || xA[i] >= xB.back()) continue;
    const double value = splint_ran(b, xA[i]);
    overlap += yA[i] * value;
    norm += value * value;
  }
  // Also catches 0 / 0, when no point of A lies within B or the spline is 0 at all of them.
  if (!std::isfinite(overlap / norm)) return {NoSignal};
  return {None, overlap / norm};
}

}  // namespace gado
