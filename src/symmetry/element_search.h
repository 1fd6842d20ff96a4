#pragma once

#include <span>
#include <vector>

#include "molecule/molecule.h"

namespace gado {

/// The primary symmetry elements of one or more real atoms, in this order: the identity, the inversion
/// centre, the plane of all atoms, other planes, the axis of a linear molecule, twofold, n-fold and
/// rotation-reflection axes. An element must bring every atom within SymTol * 1e-5 Angstrom of one of exactly
/// the same mass. Atoms that coincide are fatal.
std::vector<SymElement> SymFindElements(std::span<const Atom> atoms, double SymTol);

}  // namespace gado
