/*
 * Times the refresh of a dynamic molecule after a change of one parameter: the change, the
 * populations and then the scattering terms. The job is parsed once, before the loop.
 */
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
  std::string text = DynamicPeroxide({0, 90, 180}, "pcnum=19") +
                     WithField("POTENTIAL=M,FUNC", "v", "Fourier1\nV1=-25.0\nV2=-15.0\n");
  // The six lines cover every pair of the four atoms, once for each of the three names.
  for (const std::string name : {"P1", "P2", "P3"}) {
    text += WithField("AMPLITUDES=" + name + ",FREEU", "u" + name,
                      "O1 O2 - 0.05 0.0\nO1 H3 - 0.07 0.0\nO2 H4 - 0.07 0.0\n"
                      "O1 H4 - 0.1 0.0\nO2 H3 - 0.1 0.0\nH3 H4 - 0.15 0.0\n");
  }
  LoadedJob loaded(text);
  Molecule& mol = loaded.job.molecules[0];
  for (auto _ : state) {
    // The step is not zero, yet a million passes add up to only 1e-6.
    MolAddPrm(mol, PrmType::Bond, 0, 1e-12);
    PcBoltzmann(loaded.job.settings, mol);
    MolCalcGedTerms(loaded.job.report, mol);
  }
  ReportUnitsPer(state, mol.pcnum);
}
BENCHMARK(RefreshOfADynamicMolecule)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gado
