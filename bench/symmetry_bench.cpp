#include <benchmark/benchmark.h>

#include "support/capture.h"
#include "support/symmetric_molecules.h"
#include "symmetry/element_search.h"
#include "symmetry/point_group_search.h"
#include "unit.h"

namespace gado {
namespace {

/// All atoms are alike, so every triple is a candidate for an axis. The argument is SymTol.
void SymmetryElementsOfC60(benchmark::State& state) {
  const Molecule mol = Fullerene();
  for (auto _ : state) benchmark::DoNotOptimize(SymFindElements(mol.atoms, state.range(0)));
  ReportUnitsPer(state, 1);
}
BENCHMARK(SymmetryElementsOfC60)->Arg(2)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The whole search of PRINT=SYMMETRY: the elements, then the powers and the classes of all 120 of Ih.
void PointGroupOfC60(benchmark::State& state) {
  Capture out;
  Molecule mol = Fullerene();
  for (auto _ : state) benchmark::DoNotOptimize(SymFindPointGroup(out.report, {}, mol).pointGroup);
  ReportUnitsPer(state, 1);
}
BENCHMARK(PointGroupOfC60)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gado
