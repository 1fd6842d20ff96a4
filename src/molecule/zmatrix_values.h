#pragma once

#include <array>

#include "molecule/molecule.h"

namespace gado {

/// The atoms whose distance, angle or dihedral a slot of an internal line holds: the line's own atom first,
/// then -1 in the places that are left over.
std::array<int, 4> ZmSlotAtoms(const ZmLine& line, int slot);

/// Sets every parameter of the z-matrix to what the coordinates show. One that several lines share gets the
/// value of the last of them.
void ZmFromXyz(Molecule& mol);

}  // namespace gado
