/*
 * Times three kinds of background line, the ISpline call and the sector line on planted curves.
 * The inputs are built before the loop over the state, so the time covers the background call
 * alone, and one curve object serves all passes of a run.
 */
#include <benchmark/benchmark.h>

#include "diffraction/background.h"
#include "support/capture.h"
#include "support/planted_curve.h"

// Each background line for a curve of 300 points with 0.1 % noise.

namespace gado {
namespace {

constexpr double kNoise = 0.001;

void Bgl(benchmark::State& state, BglApprox kind, int order) {
  Capture out;
  Settings settings;
  settings.GedBglApproxType = kind;
  IntCurve curve = PlantedCurve(1, kNoise);
  for (auto _ : state) BglLine(out.report, settings, curve, {}, order, BglOutput::Quiet);
}
// The spline is run with order 2, the two polynomial kinds with order 6.
BENCHMARK_CAPTURE(Bgl, spline, BglApprox::Spline, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Bgl, polynom, BglApprox::Polynom, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Bgl, chebpolynom, BglApprox::ChebPolynom, 6)->Unit(benchmark::kMillisecond);

void Ibgl(benchmark::State& state) {
  Capture out;
  const Settings settings;
  IntCurve curve = PlantedCurve(1, kNoise);
  for (auto _ : state) ISpline(out.report, settings, curve, {}, 2);
}
BENCHMARK(Ibgl)->Unit(benchmark::kMillisecond);

void Sbgl(benchmark::State& state) {
  Capture out;
  const SectorFunction sector = PlantedSector();
  IntCurve curve = PlantedSectorCurve(2.5, kNoise);
  for (auto _ : state) BglSector(out.report, sector, curve, {}, 2, BglOutput::Quiet);
}
BENCHMARK(Sbgl)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gado
