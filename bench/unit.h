#pragma once

#include <benchmark/benchmark.h>

namespace gado {

/// Seconds that one scalar sine and one scalar exponential of a scattering term take on this machine.
/// Costs stated in this unit hold from one machine to the next.
double MeasureUnit();

/// Adds the column "units": the wall time of one iteration of the benchmark, in units per item.
/// The benchmark must be registered with UseRealTime().
void ReportUnitsPer(benchmark::State& state, double items);

}  // namespace gado
