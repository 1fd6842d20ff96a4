#pragma once

#include "base/report.h"
#include "molecule/registry.h"

// The GED terms of a molecule. What is asked of a dynamic molecule is done to each pseudoconformer.

namespace gado {

/// The number of pairs of real atoms.
inline int MolTermCount(const Molecule& mol) { return mol.nReal * (mol.nReal - 1) / 2; }

/// Rebuilds `termIndex`. A pair of real atoms without a term ends the job.
void GtermBuildIndex(Molecule& mol);

/// The position in `terms` of the term of two atoms; -1 where they have none.
int GtermIndex(const Molecule& mol, int i, int j);

/// Places the atoms anew if a parameter has changed and, if they have moved, sets each r_a to the distance
/// less the correction. Allocates nothing.
void MolCalcGedTerms(Report& report, Molecule& mol);

/// Whether the terms of a static molecule have an r_a to compute with; 0 is none.
bool MolHasDistances(const Molecule& mol);

/// Ends the job if amplitudes or distances are missing.
void TermChk(const Molecule& mol);

/// Whether sM(s) can be computed: there are distances, amplitudes, g-functions and, for a dynamic molecule,
/// a potential. Brings the terms up to date on the way. A job without molecules is not ready.
bool MolGedModelReady(Report& report, Molecule& mol);
bool MolGedModelReady(Report& report, Molecules& molecules);

/// The largest r_a; 0 without distances.
double MolMaxTermR(const Molecule& mol);

/// The correction of two atoms; 0 where they have no term.
double GtermCorr(const Molecule& mol, int i, int j);

/// The amplitude of two atoms; 0 where they have no term. A molecule without amplitudes ends the job.
double GtermAmpl(const Molecule& mol, int i, int j);

}  // namespace gado
