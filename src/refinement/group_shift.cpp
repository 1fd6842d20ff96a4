/*
 * Scans the z-matrix classes in turn and hands each matching parameter's index to MolAddPrm,
 * matching by equal class or by both classes being angular.
 */
#include "refinement/group_shift.h"

#include "base/count.h"
#include "molecule/parameters.h"

namespace gado {

void MinAddToGroup(Molecule& mol, int group, PrmType type, double delta) {
  for (const PrmType zmClass : kZmClasses) {
    if (zmClass != type && !(IsAngular(zmClass) && IsAngular(type))) continue;
    const std::vector<ZmParam>& params = mol.zm.Params(zmClass);
    for (int i = 0; i < Count(params); ++i) {
      if (params[i].group == group) MolAddPrm(mol, zmClass, i, delta);
    }
  }
}

}  // namespace gado
