/*
 * Searches and walks the trees of molecules, and settles the amounts of a mixture. Lookups by name
 * and by address share one depth-first search. They return pointers into the vectors of records,
 * which become invalid when such a vector is reallocated or cleared.
 */
#include "molecule/registry.h"

#include <algorithm>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"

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
  // Compares addresses, so `child` must be the record in the tree and not a copy of it.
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

void MolNormAmounts(Molecules& molecules) {
  if (Count(molecules) < 2) return;
  double sum = 0;
  for (int k = 0; k < Count(molecules) - 1; ++k) {
    Molecule& mol = molecules[k];
    // Written as a negation so that NaN is refused too. The margin lets rounding through, and the
    // clamp then brings such a value back into 0 to 1.
    if (!(mol.amount >= -kEps && mol.amount <= 1 + kEps)) {
      FatalError("Bad concentration (%1.6e) of molecule [%s] in mixture!", mol.amount, mol.name.c_str());
    }
    mol.amount = std::clamp(mol.amount, 0.0, 1.0);
    sum += mol.amount;
  }
  // Each addition rounds: 0.33 + 0.56 + 0.11 comes out above 1.
  if (sum > 1 + Count(molecules) * kEps) FatalError("Bad concentration (%1.6e) for last molecule!", 1 - sum);
  // Whatever amount the last molecule had is overwritten: with 0.3 and 0.5 before it, it gets 0.2.
  // A sum slightly above 1 gives 0, not a negative amount.
  molecules.back().amount = std::max(1 - sum, 0.0);
}

void MolFreeAll(Molecules& molecules) {
  const auto isMixedUp = [](const Molecule& mol) { return !MolIsDynamic(mol) && !mol.psconfs.empty(); };
  if (const Molecule* mol = FindInTrees(molecules, isMixedUp)) {
    FatalError("%s have psconfs?! \n", mol->name.c_str());
  }
  molecules.clear();
}

}  // namespace gado
