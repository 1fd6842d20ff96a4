#pragma once

#include "molecule/molecule.h"

namespace gado {

/// Adds `delta` to the z-matrix parameters of a static record that are in the group and of the type's class.
/// Angles and dihedrals count as one class; other types than those of the z-matrix move nothing. Allocates
/// nothing.
void MinAddToGroup(Molecule& mol, int group, PrmType type, double delta);

}  // namespace gado
