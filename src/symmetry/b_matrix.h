#pragma once

#include <span>
#include <vector>

#include "molecule/molecule.h"
#include "numeric/matrix.h"

namespace gado {

/// The molecule's `vibCoords` with the atoms counted as in RealAtoms. A dummy atom has no mass and no force
/// constants, so a coordinate that names one is fatal.
std::vector<IntCoord> CoordsOverRealAtoms(const Molecule& mol);

/// Wilson's B matrix, from 0: the derivatives of the internal coordinates (Angstrom and radians, as
/// GeomValue measures them) by the Cartesian ones. A coordinate that has none, such as a straight bend,
/// is fatal.
Matrix Bvib(std::span<const Atom> atoms, std::span<const IntCoord> coords);

}  // namespace gado
