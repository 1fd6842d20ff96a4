/*
 * Computes the centre of mass, the principal moments and axes, and from them the rotational
 * constants. The inertia tensor about the centre is decomposed, its moments are sorted and those
 * due to rounding set to 0, and the axes are made into a frame of fixed handedness. MolInertia can
 * then move the atoms into that frame.
 */
#include "molecule/inertia.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "numeric/svd.h"

namespace gado {
namespace {

/// A moment below this part of the largest is that of a linear molecule whose coordinates were rounded.
constexpr double kVanishingPart = 1e-8;

/// What rounding can leave of the moments of a single atom.
constexpr double kVanishingMoment = 1e-20;

Matrix InertiaTensor(std::span<const Atom> atoms, Vec3 centre) {
  Matrix tensor(1, 3, 1, 3);
  for (const Atom& atom : atoms) {
    const Vec3 arm = atom.r - centre;
    for (int i = 0; i < 3; ++i) {
      // Each pass fills one diagonal element and the mirrored pair of the other two axes. For i =
      // 0, j is 1 and k is 2, which gives elements (1,1), (2,3) and (3,2), counted from 1 in the
      // matrix.
      const int j = (i + 1) % 3, k = (i + 2) % 3;
      tensor(i + 1, i + 1) += atom.mass * (arm[j] * arm[j] + arm[k] * arm[k]);
      tensor(j + 1, k + 1) -= atom.mass * arm[j] * arm[k];
      tensor(k + 1, j + 1) = tensor(j + 1, k + 1);
    }
  }
  return tensor;
}

/// The numbers of three singular values, smallest first.
std::array<int, 3> AscendingOrder(const vector& w) {
  int small = 1, middle = 2, great = 3;
  if (w[small] > w[middle]) std::swap(small, middle);
  if (w[small] > w[great]) std::swap(small, great);
  if (w[middle] > w[great]) std::swap(middle, great);
  return {small, middle, great};
}

}  // namespace

Vec3 CentreOfMass(std::span<const Atom> atoms) {
  double mass = 0;
  Vec3 sum;
  for (const Atom& atom : atoms) {
    mass += atom.mass;
    sum += atom.mass * atom.r;
  }
  // Written as a negation so that a sum that is not a number is refused too. An empty set of atoms
  // also ends here.
  if (!(mass > 0)) FatalError("Incorrect molecular weight");
  return sum / mass;
}

PrincipalAxes FindPrincipalAxes(std::span<const Atom> atoms) {
  PrincipalAxes frame;
  frame.centre = CentreOfMass(atoms);
  // The tensor is symmetric with no negative eigenvalue when the masses are positive, so its
  // singular values are the moments and the columns of v the axes.
  const Svd svd = svdcmp(InertiaTensor(atoms, frame.centre), "rot");
  const std::array<int, 3> order = AscendingOrder(svd.w);
  const double vanishing = std::max(kVanishingPart * svd.w[order[2]], kVanishingMoment);
  for (int axis = 0; axis < 3; ++axis) {
    const int column = order[axis];
    frame.moments[axis] = svd.w[column] < vanishing ? 0 : svd.w[column];
    frame.axes[axis] = {svd.v(1, column), svd.v(2, column), svd.v(3, column)};
  }
  auto& [a, b, c] = frame.axes;
  // The decomposition leaves the signs of the axes open. ToFrame takes c, b, a as x, y, z, which
  // is right-handed when c points along b x a; otherwise c is turned round.
  if (dot(c, cross(b, a)) < 0) c = -c;
  return frame;
}

std::array<double, 3> MolInertia(std::span<Atom> atoms, bool toAxes) {
  const PrincipalAxes frame = FindPrincipalAxes(atoms);
  if (toAxes) {
    for (Atom& atom : atoms) atom.r = frame.ToFrame(atom.r);
  }
  std::array<double, 3> constants = {};
  // A moment of 50.5376 gives 10000 MHz. Moving the atoms does not change the moments, so the
  // result is the same with or without `toAxes`.
  std::ranges::transform(frame.moments, constants.begin(),
                         [](double moment) { return moment > 0 ? kRotConstantFactor / moment : 0; });
  return constants;
}

}  // namespace gado
