#pragma once

#include <array>

#include "molecule/molecule.h"

// Measurements on the coordinates as they stand; MolSpesr brings them up to date. Lengths are in Angstrom,
// angles in radians. An angle that the atoms do not define is 0.

namespace gado {

inline double GeomDistance(int i, int j, const Molecule& mol) {
  return length(mol.atoms[i].r - mol.atoms[j].r);
}

/// The angle at j, from 0 to pi.
double GeomAngle(int i, int j, int k, const Molecule& mol);

/// The dihedral angle of the chain i-j-k-l, from -pi to pi: positive when, seen along j to k, the far bond
/// is turned clockwise from the near one. A trans chain gives +pi.
double GeomTorsion(int i, int j, int k, int l, const Molecule& mol);

/// The angle between the bond k-i and the plane j-k-l, from -pi/2 to pi/2: positive on the side into which
/// (j - k) x (l - k) points.
double GeomOopAngle(int i, int j, int k, int l, const Molecule& mol);

/// How many atoms define a coordinate of this type.
constexpr int CoordAtomCount(CoordType type) {
  return type == CoordType::Stretch ? 2 : type == CoordType::Bend ? 3 : 4;
}

/// The one of the four measurements that the type names, on the atoms in the order of its arguments.
double GeomValue(CoordType type, const std::array<int, 4>& atoms, const Molecule& mol);

}  // namespace gado
