#include <benchmark/benchmark.h>

#include "molecule/parameters.h"
#include "molecule/populations.h"
#include "molecule/terms.h"
#include "support/dynamic_job.h"
#include "support/loaded_job.h"
#include "support/program.h"
#include "unit.h"

namespace gado {
namespace {

/// What a refinement does to a dynamic molecule at each trial point, per pseudoconformer.
void RefreshOfADynamicMolecule(benchmark::State& state) {
  LoadedJob loaded(DynamicPeroxide({0, 90, 180}, "pcnum=19") +
                   WithField("POTENTIAL=M,FUNC", "v", "Fourier1\nV1=-25.0\nV2=-15.0\n"));
  Molecule& mol = loaded.job.molecules[0];
  for (Molecule& pseudoconformer : mol.ps) InitTerms(pseudoconformer);
  for (auto _ : state) {
    MolAddPrm(mol, PrmType::Bond, 0, 1e-12);
    PcBoltzmann(loaded.job.settings, mol);
    MolCalcGedTerms(loaded.job.report, mol);
  }
  ReportUnitsPer(state, mol.pcnum);
}
BENCHMARK(RefreshOfADynamicMolecule)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gado
