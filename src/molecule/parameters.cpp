/*
 * Reads and changes single parameters of a molecule through one lookup, PlaceOf, which turns a
 * type and index into pointers to the value and its error. The accessors first ask
 * LiesInPseudoconformers whether the molecule itself or its pseudoconformers hold the parameter.
 * Writing a z-matrix parameter moves no atom but sets coordsOutdated, and the placement that
 * MolCalcRotConsts starts acts on that flag. The searches by group or by atoms walk the same
 * records without changing them.
 */
#include "molecule/parameters.h"

#include <algorithm>
#include <utility>

#include "base/count.h"
#include "base/fatal_error.h"
#include "molecule/inertia.h"
#include "molecule/placement.h"
#include "molecule/zmatrix_values.h"

namespace gado {
namespace {

bool LiesInPseudoconformers(const Molecule& mol, PrmType type) {
  return MolIsDynamic(mol) && type != PrmType::Xmol && type != PrmType::PotCoeff;
}

/// Where one record keeps a parameter. `Number` is double or const double.
template <class Number>
struct Place {
  // Both stay null where the record lacks the parameter; for a term just sigma does. Callers test
  // the pointer before they use it.
  Number* value = nullptr;
  Number* sigma = nullptr;
};

// The double parentheses in decltype make the constness of mol carry over, so a const molecule
// yields pointers to const double and one body serves both reading and writing.
template <class Mol>
auto PlaceOf(Mol& mol, PrmType type, int index) {
  using Found = Place<std::remove_reference_t<decltype((mol.amount))>>;
  const auto within = [&](const auto& list) { return index >= 0 && index < Count(list); };
  if (type == PrmType::Xmol) return Found{&mol.amount, &mol.amountSigma};
  if (type == PrmType::PotCoeff) {
    // An empty list ends the job even on a mere query, whereas a bad index into a filled list
    // falls through to the null place.
    if (mol.potCoefs.empty()) FatalError("Mol have no ptl.");
    if (within(mol.potCoefs)) return Found{&mol.potCoefs[index].value, &mol.potCoefs[index].sigma};
  }
  if (type == PrmType::Ra && within(mol.terms)) return Found{&mol.terms[index].ra};
  if (type == PrmType::Amplitude && within(mol.terms)) return Found{&mol.terms[index].l};
  if (IsZmClass(type) && within(mol.zm.Params(type))) {
    auto& param = mol.zm.Params(type)[index];
    return Found{&param.value, &param.sigma};
  }
  return Found{};
}

// Pseudoconformers are represented by the first one, so a group set only in a later one is not
// visited. Coefficient groups count for dynamic molecules alone.
template <class Visit>
void ForEachGroup(const Molecules& molecules, Visit visit) {
  for (const Molecule& mol : molecules) {
    visit(mol.varx);
    if (MolIsDynamic(mol)) {
      for (const PotCoef& coef : mol.potCoefs) visit(coef.group);
    }
    const Molecule& first = MolFirstStatic(mol);
    for (const PrmType type : kZmClasses) {
      for (const ZmParam& param : first.zm.Params(type)) visit(param.group);
    }
    for (const GedTerm& term : first.terms) {
      visit(term.Gr);
      visit(term.Gu);
    }
  }
}

/// Whether a slot of an internal line is found by this chain of atoms, read from either end. The dihedral of
/// a line that closes a ring with two distances is not.
bool SlotSpans(const ZmLine& line, int slot, std::span<const int> atoms) {
  if (line.slots[slot].type == PrmType::Dihedral && line.agn != 0) return false;
  const std::array<int, 4> own = ZmSlotAtoms(line, slot);
  // The chain stops at the first -1: own = {4, 2, -1, -1} gives 4-2, which matches atoms {4, 2}
  // and {2, 4} but not {4, 2, 1}.
  const std::span chain(own.begin(), std::ranges::find(own, -1));
  return std::ranges::equal(chain, atoms) ||
         std::equal(chain.rbegin(), chain.rend(), atoms.begin(), atoms.end());
}

}  // namespace

void MolAddPrm(Molecule& mol, PrmType type, int index, double delta) {
  if (LiesInPseudoconformers(mol, type)) {
    for (Molecule& pseudoconformer : mol.ps) MolAddPrm(pseudoconformer, type, index, delta);
  } else if (double* value = PlaceOf(mol, type, index).value) {
    *value += delta;
    // Without this mark the next placement would return early and keep the old coordinates. Radii
    // and amplitudes of terms do not enter the placement, so they leave it alone.
    if (IsZmClass(type)) mol.coordsOutdated = true;
  }
}

double MolSetPrm(Molecule& mol, PrmType type, int index, double value) {
  const double old = MolQueryPrm(mol, type, index);
  if (LiesInPseudoconformers(mol, type)) {
    // Passing on the difference keeps the spread: with bonds of 1.50 and 1.52, setting 1.60 adds
    // 0.10 to both and gives 1.60 and 1.62.
    MolAddPrm(mol, type, index, value - old);
  } else if (double* place = PlaceOf(mol, type, index).value) {
    *place = value;
    if (IsZmClass(type)) mol.coordsOutdated = true;
  }
  return old;
}

double MolQueryPrm(const Molecule& mol, PrmType type, int index) {
  const Molecule& owner = LiesInPseudoconformers(mol, type) ? MolFirstStatic(mol) : mol;
  const double* value = PlaceOf(owner, type, index).value;
  return value ? *value : 0;
}

double MolSetSigma(Molecule& mol, PrmType type, int index, double sigma) {
  if (LiesInPseudoconformers(mol, type)) {
    for (Molecule& pseudoconformer : mol.ps) MolSetSigma(pseudoconformer, type, index, sigma);
    return 0;
  }
  double* place = PlaceOf(mol, type, index).sigma;
  return place ? std::exchange(*place, sigma) : 0;
}

int MolMaxGroup(const Molecules& molecules) {
  int largest = 0;
  // Starting from 0 means that negative groups never win.
  ForEachGroup(molecules, [&](int group) { largest = std::max(largest, group); });
  return largest;
}

bool MolGroupUsed(const Molecules& molecules, int group) {
  bool used = false;
  ForEachGroup(molecules, [&](int other) { used = used || other == group; });
  return used;
}

std::optional<int> MolFindZmPrm(const Molecule& mol, std::span<const int> atoms) {
  for (const ZmLine& line : mol.zm.lines) {
    if (line.cartesian) continue;
    for (int slot = 0; slot < Count(line.slots); ++slot) {
      // A negative par marks a slot without a parameter. The first match in line order wins, and
      // its index is meaningful only together with the class.
      if (line.slots[slot].par >= 0 && SlotSpans(line, slot, atoms)) return line.slots[slot].par;
    }
  }
  return std::nullopt;
}

void MolCalcRotConsts(Report& report, Molecule& mol) {
  const auto compute = [&](Molecule& record) {
    // The atoms must be current before the inertia is taken. A geometry that cannot be placed ends
    // the job here.
    MolSpesrAll(report, record);
    const auto constants = MolInertia(record.atoms);
    for (int axis = 0; axis < Count(constants); ++axis) record.rot[axis].calculated = constants[axis];
  };
  compute(mol);
  for (Molecule& isotopomer : mol.isotopomers) {
    if (MolHasPlacedAtoms(isotopomer)) {
      compute(isotopomer);
    } else {
      // Clearing keeps constants of an earlier call from passing for present ones.
      for (RotConstant& constant : isotopomer.rot) constant.calculated = 0;
    }
  }
}

}  // namespace gado
