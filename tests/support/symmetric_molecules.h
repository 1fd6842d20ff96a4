#pragma once

#include <functional>
#include <vector>

#include "molecule/molecule.h"

namespace gado {

/// A symmetry operation about the origin.
using Move = std::function<Vec3(Vec3)>;

/// The n-th part of a full turn about an axis.
Move Turn(double n, Vec3 axis = {0, 0, 1});

/// Two turns that generate the rotations of the icosahedron with a vertex at (0, 1, golden ratio).
std::vector<Move> IcosahedralTurns();

/// Adds an atom of this mass at the point and at every other place to which the operations take it.
void AddOrbit(Molecule& mol, const std::vector<Move>& generators, double mass, Vec3 point);

/// Turns and shifts the molecule at random.
void Tumble(Molecule& mol, int seed);

/// C60.
Molecule Fullerene();

}  // namespace gado
