#include "symmetry/b_matrix.h"

#include <array>
#include <cmath>

#include "base/count.h"
#include "base/fatal_error.h"
#include "molecule/measure.h"

namespace gado {
namespace {

/// One vector for each atom of a coordinate: its position, or the gradient by that position.
using AtomVectors = std::array<Vec3, 4>;

[[noreturn]] void FailBvib() { FatalError("Bvib critical error!\n"); }

/// a x b, for two vectors that must span a plane by more than rounding does.
Vec3 Normal(Vec3 a, Vec3 b) {
  constexpr double kMinSine = 1e-7;
  const Vec3 normal = cross(a, b);
  if (length(normal) <= kMinSine * length(a) * length(b)) FailBvib();
  return normal;
}

AtomVectors StretchGradient(const AtomVectors& r) {
  const Vec3 e = unit(r[1] - r[0]);
  return {-e, e};
}

/// The angle opens when an end atom moves in the plane, across its bond and away from the other.
AtomVectors BendGradient(const AtomVectors& r) {
  const Vec3 a = r[0] - r[1], b = r[2] - r[1], normal = unit(Normal(a, b));
  const Vec3 first = cross(a, normal) / dot(a, a), last = cross(normal, b) / dot(b, b);
  return {first, -(first + last), last};
}

/// The end atoms move across their planes; the inner two so that the whole neither shifts nor turns.
AtomVectors TorsionGradient(const AtomVectors& r) {
  const Vec3 a = r[1] - r[0], b = r[2] - r[1], c = r[3] - r[2];
  const Vec3 p = Normal(a, b), q = Normal(b, c);
  const Vec3 first = -length(b) / dot(p, p) * p, last = length(b) / dot(q, q) * q;
  const Vec3 lever = (dot(c, b) * last - dot(a, b) * first) / dot(b, b);
  return {first, lever - first, -lever - last, last};
}

/// The angle is 90 degrees less that between the bond and the normal n = u x v of the plane.
AtomVectors OutOfPlaneGradient(const AtomVectors& r) {
  const Vec3 u = r[1] - r[2], v = r[3] - r[2];
  const AtomVectors tilt = BendGradient({r[0] - r[2], Vec3{}, Normal(u, v)});
  const Vec3 byBond = -tilt[0], byNormal = -tilt[2];
  const Vec3 byU = cross(v, byNormal), byV = cross(byNormal, u);
  return {byBond, byU, -(byBond + byU + byV), byV};
}

AtomVectors Gradient(CoordType type, const AtomVectors& r) {
  if (type == CoordType::Stretch) return StretchGradient(r);
  if (type == CoordType::Bend) return BendGradient(r);
  return type == CoordType::Torsion ? TorsionGradient(r) : OutOfPlaneGradient(r);
}

}  // namespace

std::vector<IntCoord> CoordsOverRealAtoms(const Molecule& mol) {
  std::vector<int> realIndex;
  for (int a = 0, real = 0; a < Count(mol.atoms); ++a) realIndex.push_back(MolIsDummy(mol, a) ? -1 : real++);

  std::vector<IntCoord> coords = mol.vibCoords;
  for (int i = 0; i < Count(coords); ++i) {
    for (int& atom : std::span(coords[i].atoms).first(CoordAtomCount(coords[i].type))) {
      if (atom >= Count(realIndex) || realIndex[atom] < 0) {
        FatalError("  Atom %d of internal coordinate %d is not a real atom.", atom + 1, i + 1);
      }
      atom = realIndex[atom];
    }
  }
  return coords;
}

Matrix Bvib(std::span<const Atom> atoms, std::span<const IntCoord> coords) {
  Matrix b(0, Count(coords) - 1, 0, 3 * Count(atoms) - 1);
  for (int i = 0; i < Count(coords); ++i) {
    const IntCoord& coord = coords[i];
    AtomVectors positions;
    for (int k = 0; k < CoordAtomCount(coord.type); ++k) positions[k] = atoms[coord.atoms[k]].r;
    const AtomVectors gradient = Gradient(coord.type, positions);
    for (int k = 0; k < CoordAtomCount(coord.type); ++k) {
      for (int x = 0; x < 3; ++x) b(i, 3 * coord.atoms[k] + x) += gradient[k][x];
    }
  }
  if (!all_finite(b.values())) FailBvib();
  return b;
}

}  // namespace gado
