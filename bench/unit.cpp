#include "unit.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace gado {
namespace {

constexpr int kTerms = 500;
constexpr int kPoints = 300;

double TimeOnePass() {
  const Stopwatch watch;
  for (int term = 0; term < kTerms; ++term) {
    const double r = 1 + 14.0 * term / kTerms;
    const double l = 0.04 + 0.16 * term / kTerms;
    for (int point = 0; point < kPoints; ++point) {
      const double s = 2 + 33.0 * point / kPoints;
      benchmark::DoNotOptimize(std::sin(s * r) * std::exp(-l * l * s * s / 2));
    }
  }
  return watch.Seconds();
}

/// A slow moment would lengthen the unit and flatter every cost, so the best pass of a whole second counts.
double BestPass() {
  double best = TimeOnePass();
  for (const Stopwatch watch; watch.Seconds() < 1;) best = std::min(best, TimeOnePass());
  return best;
}

}  // namespace

double MeasureUnit() {
  static const double unit = BestPass() / (kTerms * kPoints);
  return unit;
}

void ReportUnitsPer(benchmark::State& state, double items) {
  using benchmark::Counter;
  state.counters["units"] =
      Counter(items * MeasureUnit(), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

}  // namespace gado
