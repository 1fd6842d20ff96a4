#include "molecule/measure.h"

#include <cmath>

#include "base/constants.h"

// Angles are taken from their sine and cosine together. The cosine alone would lose half the digits near 0
// and pi, just where the angles of planar and linear molecules lie.

namespace gado {
namespace {

/// Atoms that leave a plane by less than this angle lie in it, so rounding gives their angle no sign.
constexpr double kPlanar = 1e-14;

/// Two bonds within this angle of one line span no plane.
constexpr double kStraight = 1e-12;

double WithoutNoise(double sine) { return std::abs(sine) < kPlanar ? 0 : sine; }

/// The cross product; 0 for two bonds in one line, which would otherwise get a plane from rounding alone.
Vec3 Normal(Vec3 a, Vec3 b) {
  const Vec3 normal = cross(a, b);
  return dot(normal, normal) < kStraight * kStraight * dot(a, a) * dot(b, b) ? Vec3{} : normal;
}

}  // namespace

double GeomAngle(int i, int j, int k, const Molecule& mol) {
  const Vec3 a = mol.atoms[i].r - mol.atoms[j].r;
  const Vec3 b = mol.atoms[k].r - mol.atoms[j].r;
  if (a == Vec3{} || b == Vec3{}) return 0;
  return std::atan2(length(cross(a, b)), dot(a, b));
}

double GeomTorsion(int i, int j, int k, int l, const Molecule& mol) {
  const Vec3 a = mol.atoms[j].r - mol.atoms[i].r;
  const Vec3 b = mol.atoms[k].r - mol.atoms[j].r;
  const Vec3 c = mol.atoms[l].r - mol.atoms[k].r;
  const Vec3 p = Normal(a, b), q = Normal(b, c);
  const double norm = std::sqrt(dot(p, p) * dot(q, q));
  if (norm < kEps) return 0;
  return std::atan2(WithoutNoise(length(b) * dot(a, q) / norm), dot(p, q) / norm);
}

double GeomOopAngle(int i, int j, int k, int l, const Molecule& mol) {
  const Vec3 centre = mol.atoms[k].r;
  const Vec3 bond = mol.atoms[i].r - centre;
  const Vec3 normal = Normal(mol.atoms[j].r - centre, mol.atoms[l].r - centre);
  const double norm = std::sqrt(dot(bond, bond) * dot(normal, normal));
  if (norm < kEps) return 0;
  return std::atan2(WithoutNoise(dot(bond, normal) / norm), length(cross(bond, normal)) / norm);
}

double GeomValue(CoordType type, const std::array<int, 4>& atoms, const Molecule& mol) {
  const auto [i, j, k, l] = atoms;
  if (type == CoordType::Stretch) return GeomDistance(i, j, mol);
  if (type == CoordType::Bend) return GeomAngle(i, j, k, mol);
  return type == CoordType::Torsion ? GeomTorsion(i, j, k, l, mol) : GeomOopAngle(i, j, k, l, mol);
}

}  // namespace gado
