#include <benchmark/benchmark.h>

#include "refinement/functional.h"
#include "refinement/normal_equations.h"
#include "refinement/setup.h"
#include "support/chain.h"
#include "support/loaded_job.h"
#include "unit.h"

namespace gado {
namespace {

/// One whole iteration of MINIMIZE on two curves: derivatives, normal equations, step, the functional there
/// and the undoing of the step. Units per term, point and pseudoconformer; that they stay level over the rows
/// shows that the cost is proportional to each.
void Iteration(benchmark::State& state) {
  const auto argument = [&](int k) { return static_cast<int>(state.range(k)); };
  LoadedJob loaded(ChainJob(argument(0), argument(2)));
  const double step = 60.0 / argument(1);
  for (const int seed : {1, 2}) {
    loaded.AddCurve({.from = 2, .to = 32 - step, .step = step, .noise = 0.003, .seed = seed});
  }
  Job& job = loaded.job;
  job.settings.CpuNum = argument(3);
  MinContext ctx(job.molecules, job.curves);
  if (!MinSetUp(job.report, job.settings, ctx, *ParseJobString("MINIMIZE=GEDSMS,1-1,2-1"), {}, "")) {
    return state.SkipWithError("no refinement");
  }
  MinEvaluate(job.report, job.settings, ctx);

  for (auto _ : state) {
    const LsqStep solved = ChkLinSol(job.report, job.settings, MinNormalEq(job.settings, ctx), 0.01);
    MinUpDadePrm(job.report, job.settings, ctx, solved.da, 0);
  }
  const int terms = Count(MolFirstStatic(job.molecules[0]).terms);
  state.counters["terms"] = terms;
  state.counters["variables"] = ctx.VarCount();
  ReportUnitsPer(state, 1.0 * terms * Count(ctx.points.s) * argument(2));
}
BENCHMARK(Iteration)
    ->ArgNames({"carbons", "points", "pseudoconformers", "threads"})
    ->Args({20, 600, 1, 1})
    ->Args({20, 600, 1, 8})
    ->Args({40, 600, 1, 1})
    ->Args({20, 1200, 1, 1})
    ->Args({20, 600, 4, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gado
