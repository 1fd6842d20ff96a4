/*
 * Takes the values of z-matrix parameters back from the coordinates. ZmFromXyz visits each slot
 * that has a parameter, and MeasureSlot measures it between the atoms that ZmSlotAtoms picks.
 */
#include "molecule/zmatrix_values.h"

#include "molecule/measure.h"

namespace gado {
namespace {

double MeasureSlot(const ZmLine& line, int slot, const Molecule& mol) {
  if (line.cartesian) return mol.atoms[line.atom].r[slot];
  const auto [i, j, k, l] = ZmSlotAtoms(line, slot);
  const PrmType type = line.slots[slot].type;
  if (type == PrmType::Bond) return GeomDistance(i, j, mol);
  return type == PrmType::Angle ? GeomAngle(i, j, k, mol) : GeomTorsion(i, j, k, l, mol);
}

}  // namespace

std::array<int, 4> ZmSlotAtoms(const ZmLine& line, int slot) {
  const auto& [first, second, third] = line.slots;
  const ZmSlot& own = line.slots[slot];
  if (own.type == PrmType::Bond) return {line.atom, own.atom, -1, -1};
  if (own.type == PrmType::Dihedral) return {line.atom, first.atom, second.atom, third.atom};
  // An angle has its vertex at the last reference atom whose distance is given.
  return {line.atom, second.type == PrmType::Bond ? second.atom : first.atom, own.atom, -1};
}

void ZmFromXyz(Molecule& mol) {
  for (const ZmLine& line : mol.zm.lines) {
    for (int i = 0; i < 3; ++i) {
      const ZmSlot& slot = line.slots[i];
      // With the factor -1, a measured torsion of 60 gives the parameter -60.
      if (slot.par >= 0) mol.zm.Params(slot.type)[slot.par].value = MeasureSlot(line, i, mol) / slot.coef;
    }
  }
}

}  // namespace gado
