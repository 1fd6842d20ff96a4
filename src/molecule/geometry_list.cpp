/*
 * Derives the bonded structure from the coordinates alone. Pairs of close atoms become bonds, two
 * bonds that share an atom become a bend, and a bend with one more bond becomes a torsion or an
 * out-of-plane angle. Each search works on the lists of the earlier ones, so their order is fixed.
 * A list that outgrows the limit makes the whole result empty.
 */
#include "molecule/geometry_list.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "base/constants.h"
#include "base/count.h"
#include "base/pause.h"
#include "molecule/measure.h"
#include "molecule/placement.h"

namespace gado {
namespace {

using Items = std::vector<GeomItem>;

constexpr double kBondSlack = 0.15;
constexpr double kMaxOutOfPlane = 10 * kRadiansPerDegree;

/// No real structure comes near it, but the torsions of a heap of atoms grow as the fourth power of their
/// number. The search for one kind of item stops once it has more.
constexpr int kMaxItems = 100'000;

// Still true at exactly kMaxItems, so a search that was cut short leaves a list for which this is
// false. FindAll recognises an incomplete list by that.
bool HasRoom(const Items& items) { return Count(items) <= kMaxItems; }

GeomItem Measured(CoordType type, const std::array<int, 4>& atoms, const Molecule& mol) {
  return {type, atoms, GeomValue(type, atoms, mol)};
}

/// The other end of a bond that has this atom at one.
std::optional<int> Partner(const GeomItem& bond, int atom) {
  if (bond.atoms[0] == atom) return bond.atoms[1];
  if (bond.atoms[1] == atom) return bond.atoms[0];
  return std::nullopt;
}

/// The same, if that other end is no atom of the bend.
std::optional<int> PartnerOutside(const GeomItem& bond, int atom, const GeomItem& bend) {
  // The unused fourth atom of a bend is -1 and matches no partner. In a ring of three atoms the
  // closing bond leads back into the bend and is dropped here.
  const std::optional<int> partner = Partner(bond, atom);
  return partner && std::ranges::count(bend.atoms, *partner) == 0 ? partner : std::nullopt;
}

Items FindBonds(const Molecule& mol) {
  Items bonds;
  for (int i = 0; i < Count(mol.atoms) && HasRoom(bonds); ++i) {
    PausePoint();
    // Starting at i + 1 takes each pair once, with the lower number first.
    for (int j = i + 1; j < Count(mol.atoms); ++j) {
      const double radii = CovalentRadius(mol.atoms[i].Z) + CovalentRadius(mol.atoms[j].Z);
      const GeomItem pair = Measured(CoordType::Stretch, {i, j, -1, -1}, mol);
      // The slack is a fraction of the sum: radii that add up to 2.00 bond up to 2.30.
      if (pair.value <= radii + kBondSlack * radii) bonds.push_back(pair);
    }
  }
  return bonds;
}

Items FindBends(const Molecule& mol, const Items& bonds) {
  Items bends;
  for (int first = 0; first < Count(bonds) && HasRoom(bends); ++first) {
    PausePoint();
    const int i = bonds[first].atoms[0], j = bonds[first].atoms[1];
    // Each pair of bonds meets once. Two different bonds share at most one atom, so at most one of
    // the two cases applies. Bonds 0-1 and 0-2 share atom 0 and give the bend 1-0-2, with the
    // common atom in the middle, where GeomAngle expects it.
    for (int second = first + 1; second < Count(bonds); ++second) {
      if (const auto k = Partner(bonds[second], i)) {
        bends.push_back(Measured(CoordType::Bend, {j, i, *k, -1}, mol));
      }
      if (const auto k = Partner(bonds[second], j)) {
        bends.push_back(Measured(CoordType::Bend, {i, j, *k, -1}, mol));
      }
    }
  }
  return bends;
}

Items FindTorsions(const Molecule& mol, const Items& bonds, const Items& bends) {
  Items torsions;
  std::set<std::array<int, 4>> chains;  // each from the end that sorts first
  const auto add = [&](int i, int j, int k, int l) {
    // The chain 0-1-2-3 turns up twice, from bend 0-1-2 with bond 2-3 and from bend 1-2-3 with
    // bond 0-1. Both readings give the same key, so it is listed once. A dihedral angle is the
    // same from either end.
    const bool isNew = chains.insert(std::min(std::array{i, j, k, l}, std::array{l, k, j, i})).second;
    if (isNew) torsions.push_back(Measured(CoordType::Torsion, {i, j, k, l}, mol));
  };
  for (const GeomItem& bend : bends) {
    if (!HasRoom(torsions)) break;
    PausePoint();
    const int i = bend.atoms[0], j = bend.atoms[1], k = bend.atoms[2];
    for (const GeomItem& bond : bonds) {
      if (const auto before = PartnerOutside(bond, i, bend)) add(*before, i, j, k);
      if (const auto after = PartnerOutside(bond, k, bend)) add(i, j, k, *after);
    }
  }
  return torsions;
}

Items FindOutOfPlane(const Molecule& mol, const Items& bonds, const Items& bends) {
  std::vector<int> bondsOf(mol.atoms.size());
  for (const GeomItem& bond : bonds) {
    ++bondsOf[bond.atoms[0]];
    ++bondsOf[bond.atoms[1]];
  }
  Items angles;
  for (const GeomItem& bend : bends) {
    PausePoint();
    const int j = bend.atoms[0], centre = bend.atoms[1], l = bend.atoms[2];
    for (const GeomItem& bond : bonds) {
      const std::optional<int> atom = PartnerOutside(bond, centre, bend);
      // The bond to the centre is already one, so a count above 1 means that the atom is not
      // terminal. For H2CO, each of the three outer atoms is measured against the plane of the
      // other two and the carbon.
      if (!atom || bondsOf[*atom] > 1) continue;
      const GeomItem angle = Measured(CoordType::OutOfPlane, {*atom, j, centre, l}, mol);
      if (std::abs(angle.value) <= kMaxOutOfPlane) angles.push_back(angle);
    }
  }
  return angles;
}

/// Nothing if there are too many.
std::optional<Items> FindAll(const Molecule& mol) {
  const Items bonds = FindBonds(mol);
  const Items bends = FindBends(mol, bonds);
  // Tested before the torsions are sought, since they would be built from incomplete lists.
  if (!HasRoom(bonds) || !HasRoom(bends)) return std::nullopt;
  const Items torsions = FindTorsions(mol, bonds, bends);
  if (!HasRoom(torsions)) return std::nullopt;

  Items all;
  for (const Items& items : {bonds, bends, torsions, FindOutOfPlane(mol, bonds, bends)}) {
    all.insert(all.end(), items.begin(), items.end());
  }
  return all;
}

}  // namespace

std::vector<GeomItem> GeomPrn(Report& report, Molecule& mol) {
  // Leaves before MolSpesr and the search, as atoms without coordinates have no distances to
  // judge.
  if (!mol.hasCoords) return {};
  MolSpesr(report, mol);
  const std::optional<Items> items = FindAll(mol);
  if (!items) {
    report.OutPrint("%s> Too many bonds to list their angles. Do atoms overlap?\n", mol.name.c_str());
  }
  return items.value_or(Items{});
}

}  // namespace gado
