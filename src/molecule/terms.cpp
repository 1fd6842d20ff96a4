/*
 * Keeps the r_a of each term in step with the atom positions and finds terms by atom pair through
 * a square index. Placement runs first, then r_a is refreshed where the flags ask for it, and
 * readiness is judged from the result. The index holds positions in `terms`, so it must be rebuilt
 * when terms are added, removed or reordered.
 */
#include "molecule/terms.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"
#include "molecule/measure.h"
#include "molecule/placement.h"
#include "molecule/potential.h"

namespace gado {
namespace {

std::size_t PairOffset(const Molecule& mol, int i, int j) { return i * mol.atoms.size() + j; }

void RefreshDistances(Molecule& mol) {
  // Without coordinates or amplitudes the outdated flag stays set, so a later call still does the
  // work once both are there.
  if (!mol.hasCoords || !mol.distancesOutdated || !mol.hasAmplitudes) return;
  // A distance of 1.40 with a correction of 0.01 gives an r_a of 1.39.
  for (GedTerm& term : mol.terms) term.ra = GeomDistance(term.i, term.j, mol) - term.corr;
  mol.hasDistances = true;
  mol.distancesOutdated = false;
}

}  // namespace

void GtermBuildIndex(Molecule& mol) {
  mol.termIndex.assign(mol.atoms.size() * mol.atoms.size(), -1);
  for (int k = 0; k < Count(mol.terms); ++k) {
    const GedTerm& term = mol.terms[k];
    if (MolIsDummy(mol, term.i) || MolIsDummy(mol, term.j)) continue;
    // Both orders of a pair get the same position, so callers need not sort the two atoms. If a
    // pair has two terms, the later one wins.
    mol.termIndex[PairOffset(mol, term.i, term.j)] = mol.termIndex[PairOffset(mol, term.j, term.i)] = k;
  }
  for (int i = 0; i < Count(mol.atoms); ++i) {
    for (int j = i + 1; j < Count(mol.atoms); ++j) {
      if (MolIsDummy(mol, i) || MolIsDummy(mol, j) || GtermIndex(mol, i, j) >= 0) continue;
      const AtomSymbol first = mol.atoms[i].sym, second = mol.atoms[j].sym;
      FatalError("Amplitude for term %c%c%d-%c%c%d not found. (%s)", first.first, first.second, i + 1,
                 second.first, second.second, j + 1, mol.name.c_str());
    }
  }
}

int GtermIndex(const Molecule& mol, int i, int j) {
  return mol.termIndex.empty() ? -1 : mol.termIndex[PairOffset(mol, i, j)];
}

void MolCalcGedTerms(Report& report, Molecule& mol) {
  MolSpesrAll(report, mol);
  ForEachStatic(mol, RefreshDistances);
}

bool MolHasDistances(const Molecule& mol) {
  // A record with no terms passes the second test, so there the flag alone decides.
  return mol.hasDistances &&
         std::ranges::none_of(mol.terms, [](const GedTerm& term) { return std::abs(term.ra) < kEps; });
}

void TermChk(const Molecule& mol) {
  ForEachStatic(mol, [](const Molecule& record) {
    const char* name = record.name.c_str();
    if (!record.hasAmplitudes) FatalError("TermChk> Error: Vibro info for (%s) is not ready.", name);
    if (!MolHasDistances(record)) FatalError("TermChk> Error: Geometry info for (%s) is not ready.", name);
  });
}

bool MolGedModelReady(Report& report, Molecule& mol) {
  // `ps` goes to the overload for lists, which comes back here for its members; an empty list is
  // not ready.
  if (MolIsDynamic(mol)) return MolGedModelReady(report, mol.ps) && MolHasPotential(mol);
  MolCalcGedTerms(report, mol);
  return MolHasDistances(mol) && mol.hasAmplitudes && MolHasGf(mol);
}

bool MolGedModelReady(Report& report, Molecules& molecules) {
  // The search stops at the first molecule that is not ready, so this call does not refresh the
  // terms of those after it.
  return !molecules.empty() &&
         std::ranges::all_of(molecules, [&](Molecule& mol) { return MolGedModelReady(report, mol); });
}

double MolMaxTermR(const Molecule& mol) {
  double largest = 0;
  ForEachStatic(mol, [&](const Molecule& record) {
    if (!record.hasDistances) return;
    for (const GedTerm& term : record.terms) largest = std::max(largest, term.ra);
  });
  return largest;
}

double GtermCorr(const Molecule& mol, int i, int j) {
  const int term = GtermIndex(mol, i, j);
  return term < 0 ? 0 : mol.terms[term].corr;
}

double GtermAmpl(const Molecule& mol, int i, int j) {
  if (!mol.hasAmplitudes) FatalError("Amplitudes for %s not found!", mol.name.c_str());
  const int term = GtermIndex(mol, i, j);
  return term < 0 ? 0 : mol.terms[term].l;
}

}  // namespace gado
