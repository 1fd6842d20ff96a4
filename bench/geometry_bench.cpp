/*
 * Times the placement of atoms from a Z-matrix, reported per atom, and the errors of a whole
 * geometry listing, reported per pass. Both work on one chain built before the loop.
 */
#include <benchmark/benchmark.h>

#include "base/count.h"
#include "base/format.h"
#include "molecule/geometry_list.h"
#include "molecule/placement.h"
#include "refinement/dependent_errors.h"
#include "support/capture.h"
#include "support/molecules.h"
#include "unit.h"

namespace gado {
namespace {

/// A helix of 100 carbon atoms in which every dihedral is a group of its own.
Molecule Helix() {
  std::string zmatrix = "C\nC 1 rcc\nC 2 rcc 1 accc\nrcc 1.53 0.002 1\naccc 112.0 0.3 2\n";
  // Atom 4 adds "C 3 rcc 2 accc 1 tau4" and "tau4 165.0 2.0 4"; the group numbers 4 to 100 cannot
  // clash with 1 and 2 above.
  for (int atom = 4; atom <= 100; ++atom) {
    zmatrix += Format("C %d rcc %d accc %d tau%d\ntau%d 165.0 2.0 %d\n", atom - 1, atom - 2, atom - 3, atom,
                      atom, atom);
  }
  return ZMatrixMolecule(zmatrix);
}

void PlacementPerAtom(benchmark::State& state) {
  Molecule mol = Helix();
  for (auto _ : state) benchmark::DoNotOptimize(Spesr(mol.zm, mol.atoms));
  ReportUnitsPer(state, Count(mol.atoms));
}
BENCHMARK(PlacementPerAtom)->UseRealTime();

void ErrorsOfAllGeometry(benchmark::State& state) {
  Capture out;
  Molecule mol = Helix();
  // GeomPrn runs inside the loop, so the listing is part of the time.
  for (auto _ : state) benchmark::DoNotOptimize(DepSigma(out.report, mol, GeomPrn(out.report, mol)));
  ReportUnitsPer(state, 1);
}
BENCHMARK(ErrorsOfAllGeometry)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gado
