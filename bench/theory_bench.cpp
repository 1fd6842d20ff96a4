/*
 * Times two whole commands on a phosgene job with one simulated curve, and the kernel of a single
 * scattering term on bare arrays. The commands are reported as plain time, the kernel in units per
 * point. Loading and simulation stay outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include "diffraction/g_functions.h"
#include "diffraction/radial_distribution.h"
#include "diffraction/sms_kernel.h"
#include "support/loaded_job.h"
#include "support/phosgene.h"
#include "unit.h"

namespace gado {
namespace {

const Plate kPlate = {.from = 2, .to = 31.9, .step = 0.1, .noise = 0.003};  // 300 points

void GfCommand(benchmark::State& state) {
  LoadedJob loaded(PhosgeneJob());
  loaded.AddCurve(kPlate);
  Job& job = loaded.job;
  for (auto _ : state) {
    GfCalculate(job.report, job.settings, job.curves, job.molecules, job.molecules[0], 0.05);
  }
}
BENCHMARK(GfCommand)->Unit(benchmark::kMillisecond);

/// The argument is the last r in Angstrom.
void FurCommand(benchmark::State& state) {
  LoadedJob loaded(PhosgeneJob());
  loaded.AddCurve(kPlate);
  // Run once before the timing, so that the loop below measures Fur and not the GF command.
  loaded.Run("GF=COCl2,AUTO,0.05\n");
  Job& job = loaded.job;
  job.settings.FurRto = state.range(0);
  for (auto _ : state) Fur(job.report, job.settings, job.molecules, job.curves, {{0, 0}});
}
BENCHMARK(FurCommand)->Arg(4)->Arg(30)->Unit(benchmark::kMillisecond);

/// Units per point of one term.
void SmsKernel(benchmark::State& state, bool derivatives) {
  std::vector<double> s(300), g(s.size(), 0.3), value(s.size()), byRa(s.size()), byL(s.size());
  // The same grid as kPlate: point 299 lies at 2 + 29.9 = 31.9.
  for (int p = 0; p < Count(s); ++p) s[p] = 2 + 0.1 * p;
  const GedTerm term = {.ra = 2.5, .l = 0.07, .a = 1};
  for (auto _ : state) {
    if (derivatives) {
      TermSmsDerivatives(term, 1, s, g, {value, byRa, byL});
    } else {
      AddTermSms(term, 1, s, g, value);
    }
  }
  ReportUnitsPer(state, Count(s));
}
// The two rows compare the value alone with the value and its two derivatives.
BENCHMARK_CAPTURE(SmsKernel, value, false)->UseRealTime();
BENCHMARK_CAPTURE(SmsKernel, derivatives, true)->UseRealTime();

}  // namespace
}  // namespace gado
