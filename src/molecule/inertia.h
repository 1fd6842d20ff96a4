#pragma once

#include <array>
#include <span>

#include "molecule/molecule.h"

namespace gado {

/// A rotational constant in MHz times its moment of inertia in atomic mass units times square Angstrom.
inline constexpr double kRotConstantFactor = 505376;

/// Fatal unless the masses add up to more than 0.
Vec3 CentreOfMass(std::span<const Atom> atoms);

/// The principal axes a, b, c of a set of atoms.
struct PrincipalAxes {
  Vec3 centre;
  std::array<double, 3> moments = {};  // ascending; exactly 0 about the axis of a linear molecule
  std::array<Vec3, 3> axes;            // unit vectors

  /// A point in the frame whose x, y and z are the axes c, b and a. That frame is right-handed, so a chiral
  /// molecule does not become its mirror image.
  Vec3 ToFrame(Vec3 point) const {
    const Vec3 arm = point - centre;
    return {dot(axes[2], arm), dot(axes[1], arm), dot(axes[0], arm)};
  }
};

PrincipalAxes FindPrincipalAxes(std::span<const Atom> atoms);

/// The rotational constants A, B, C in MHz; a vanishing moment gives 0. With `toAxes` the atoms are also
/// moved into the frame of their principal axes.
std::array<double, 3> MolInertia(std::span<Atom> atoms, bool toAxes = false);

}  // namespace gado
