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

}  // namespace

double MeasureUnit() {
  double best = TimeOnePass();
  for (int pass = 0; pass < 20; ++pass) best = std::min(best, TimeOnePass());
  return best / (kTerms * kPoints);
}

void ReportUnitsPer(benchmark::State& state, double items) {
  using benchmark::Counter;
  state.counters["units"] =
      Counter(items * MeasureUnit(), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

}  // namespace gado
