#include "molecule/registry.h"

#include <algorithm>

namespace gado {
namespace {

template <class Test>
Molecule* FindInTrees(Molecules& molecules, const Test& test) {
  for (Molecule& mol : molecules) {
    if (test(mol)) return &mol;
    if (Molecule* found = FindInTrees(mol.isotopomers, test)) return found;
    if (Molecule* found = FindInTrees(mol.ps, test)) return found;
  }
  return nullptr;
}

}  // namespace

Molecule* MolFind(Molecules& molecules, std::string_view name) {
  return FindInTrees(molecules, [&](const Molecule& mol) { return mol.name == name; });
}

Molecule* MolParent(Molecules& molecules, const Molecule& child) {
  const auto isChild = [&](const Molecule& mol) { return &mol == &child; };
  return FindInTrees(molecules, [&](const Molecule& mol) {
    return std::ranges::any_of(mol.ps, isChild) || std::ranges::any_of(mol.isotopomers, isChild);
  });
}

Molecule& MolFirstStatic(Molecule& mol) { return MolIsDynamic(mol) ? MolFirstStatic(mol.ps.front()) : mol; }

const Molecule& MolFirstStatic(const Molecule& mol) {
  return MolIsDynamic(mol) ? MolFirstStatic(mol.ps.front()) : mol;
}

void ForAllMolecules(Molecules& molecules, const std::function<void(Molecule&)>& visit) {
  for (Molecule& mol : molecules) {
    ForAllMolecules(mol.ps, visit);
    visit(mol);
  }
}

}  // namespace gado
