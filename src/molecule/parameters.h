#pragma once

#include <optional>
#include <span>

#include "base/report.h"
#include "molecule/registry.h"

// A parameter is addressed by its type and its index in that type. The mole fraction and the coefficients
// of the potential belong to a dynamic molecule itself, all else to its pseudoconformers. A parameter that
// a record does not have reads as 0 and cannot be changed. No access allocates.

namespace gado {

/// A change of a z-matrix parameter marks the coordinates as outdated. All pseudoconformers move alike.
void MolAddPrm(Molecule& mol, PrmType type, int index, double delta);

/// Returns the old value. Of a dynamic molecule the first pseudoconformer gets the value, and the others
/// keep their differences from it.
double MolSetPrm(Molecule& mol, PrmType type, int index, double value);

/// A dynamic molecule answers from its first pseudoconformer.
double MolQueryPrm(const Molecule& mol, PrmType type, int index);

/// Returns the old error, or 0 where pseudoconformers got the new one. Terms keep no errors.
double MolSetSigma(Molecule& mol, PrmType type, int index, double sigma);

/// The largest refinement group in the molecules; 0 if none is above 0.
int MolMaxGroup(const Molecules& molecules);

/// Whether the group refines a mole fraction, potential coefficient, z-matrix parameter or term.
bool MolGroupUsed(const Molecules& molecules, int group);

/// The z-matrix parameter that is the bond between two atoms, the angle between three (the vertex in the
/// middle) or the dihedral of four, as an index in its class. The atoms may be given from either end.
std::optional<int> MolFindZmPrm(const Molecule& mol, std::span<const int> atoms);

/// Computes the rotational constants of the molecule and of its isotopomers from the present parameters.
/// An isotopomer without a geometry of its own is left out, with constants of 0.
void MolCalcRotConsts(Report& report, Molecule& mol);

}  // namespace gado
