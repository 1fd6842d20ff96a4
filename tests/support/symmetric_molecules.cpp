/*
 * Builds molecules of a wanted symmetry from one point per set of equal atoms. Turn supplies
 * operations, AddOrbit applies them until no new place appears, and Tumble moves the result out of
 * its standard pose without changing its shape.
 */
#include "support/symmetric_molecules.h"

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "base/count.h"
#include "numeric/random.h"

namespace gado {

using std::numbers::phi;

Move Turn(double n, Vec3 axis) {
  return [angle = 2 * kPi / n, u = unit(axis)](Vec3 r) {
    return std::cos(angle) * r + std::sin(angle) * cross(u, r) + (1 - std::cos(angle)) * dot(u, r) * u;
  };
}

std::vector<Move> IcosahedralTurns() { return {Turn(5, {0, 1, phi}), Turn(3, {1, 1, 1})}; }

void AddOrbit(Molecule& mol, const std::vector<Move>& generators, double mass, Vec3 point) {
  const int first = Count(mol.atoms);
  mol.atoms.push_back({{'C'}, 6, mass, point});
  // The bound grows with the list, so images of images are taken too: a quarter turn makes four
  // atoms of one, and the fourth one's image is the first again. Generators of an infinite group
  // would keep the loop going.
  for (int a = first; a < Count(mol.atoms); ++a) {
    for (const Move& move : generators) {
      const Vec3 image = move(mol.atoms[a].r);
      if (std::ranges::none_of(mol.atoms, [&](const Atom& atom) { return length(atom.r - image) < 1e-9; })) {
        mol.atoms.push_back({{'C'}, 6, mass, image});
      }
    }
  }
  mol.nReal += Count(mol.atoms) - first;
}

void Tumble(Molecule& mol, int seed) {
  Random random(seed);
  const auto next = [&] { return 2 * random.random_uniform() - 1; };
  const Vec3 axis = {next(), next(), next()}, shift = {5 * next(), 5 * next(), 5 * next()};
  const Move turn = Turn(1 / next(), axis);
  for (Atom& atom : mol.atoms) atom.r = turn(atom.r) + shift;
}

Molecule Fullerene() {
  Molecule mol;
  AddOrbit(mol, IcosahedralTurns(), 12, 0.715 * Vec3{0, 1, 3 * phi});
  return mol;
}

}  // namespace gado
