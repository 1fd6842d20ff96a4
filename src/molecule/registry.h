#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "molecule/molecule.h"

namespace gado {

/// The molecules of the job, in the order of the key "molecules". Each is the root of a tree of
/// isotopomers and pseudoconformers.
using Molecules = std::vector<Molecule>;

/// The first record of that name, or null. Each molecule is searched whole before the next: itself, its
/// isotopomers, its pseudoconformers.
Molecule* MolFind(Molecules& molecules, std::string_view name);

/// The record that holds this pseudoconformer or isotopomer; null for a job molecule.
Molecule* MolParent(Molecules& molecules, const Molecule& child);

/// The record that stands for the molecule's geometry: itself or, if it is dynamic, its first static
/// pseudoconformer. A dynamic molecule always has one.
Molecule& MolFirstStatic(Molecule& mol);
const Molecule& MolFirstStatic(const Molecule& mol);

/// Visits the records that have a geometry: a static molecule itself, or each pseudoconformer of a dynamic
/// one. `Mol` is Molecule or const Molecule.
template <class Mol, class Visit>
void ForEachStatic(Mol& mol, Visit&& visit) {
  if (!MolIsDynamic(mol)) return visit(mol);
  for (Mol& pseudoconformer : mol.ps) ForEachStatic(pseudoconformer, visit);
}

/// What the word "all" means in a report: every molecule after its pseudoconformers, and no isotopomer.
void ForAllMolecules(Molecules& molecules, const std::function<void(Molecule&)>& visit);

/// Gives the last molecule of a mixture what the others leave of 1. Fractions that are no such thing, by
/// more than rounding, end the job.
void MolNormAmounts(Molecules& molecules);

/// Does away with the molecules. A static one that names pseudoconformers ends the job here at the latest,
/// since its results are not of the model that its field seems to describe.
void MolFreeAll(Molecules& molecules);

}  // namespace gado
