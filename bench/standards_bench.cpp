#include <benchmark/benchmark.h>

#include "experiment/standards/calibration.h"
#include "support/capture.h"
#include "support/standards.h"
#include "unit.h"

// One curve of 250 points through all three phases of a calibration. "units" are per point of the curve.

namespace gado {
namespace {

void Standart(benchmark::State& state, StandardGas gas, bool varyLambda) {
  Capture out;
  Settings settings;
  settings.StdVarLambda = varyLambda;
  const IntCurve curve = SimulateStandard(gas, kShorterLambda, kShortStandardPlate);
  for (auto _ : state) {
    IntTable table = {{{{curve}}}};
    SectorFunction sector;
    StdJob(out.report, settings, table, sector, {{0, 0}});
    if (!SecReady(sector)) state.SkipWithError("The calibration ended early.");
  }
  ReportUnitsPer(state, Count(curve.s));
}
BENCHMARK_CAPTURE(Standart, CCl4, StandardGas::CCl4, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Standart, C6H6, StandardGas::C6H6, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Standart, CCl4_varied_lambda, StandardGas::CCl4, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gado
