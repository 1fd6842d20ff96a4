/*
 * Determines the point group of a molecule and keeps the result in the molecule for reuse.
 * SymFindPointGroup takes the primary elements from SymFindElements, matches their numbers against
 * the table of groups, adds the missing inverses and powers as secondary elements and then sorts
 * all of them into classes. Without a matching group the last two steps are skipped, and the
 * record holds the primary elements alone. From the matching on, operations are combined and
 * compared as permutations of the real atoms, not as axes in space. KnownSymmetry searches again
 * only if the atoms or the tolerance have changed.
 */
#include "symmetry/point_group_search.h"

#include <algorithm>
#include <optional>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/format.h"
#include "molecule/placement.h"
#include "symmetry/element_search.h"
#include "symmetry/permutation.h"

namespace gado {
namespace {

using enum ElemType;

/// The codes that the message gives for a molecule that cannot be searched.
constexpr int kNoRealAtomCode = 2, kNoGeometryCode = 3;

// The total matters as well as the single counts: an identity, a C2 and two planes satisfy a group
// that lists just the identity and one C2, but 4 elements against 2 rule it out. The identity is
// among the elements, so a group must list it too.
bool HasElementsOf(const PointGroup& group, const std::vector<SymElement>& elements) {
  int total = 0;
  for (const ElemKind& kind : group.kinds) {
    const auto ofKind = [&](const SymElement& e) { return e.elemType == kind.type && e.order == kind.order; };
    if (std::ranges::count_if(elements, ofKind) != kind.count) return false;
    total += kind.count;
  }
  return total == Count(elements);
}

std::optional<int> IdentifyGroup(const std::vector<SymElement>& elements) {
  for (int g = 0; g < Count(PointGroups()); ++g) {
    if (HasElementsOf(PointGroups()[g], elements)) return g;
  }
  return std::nullopt;
}

/// The element of the same type and permutation, or null.
SymElement* SymFindByTypePerm(MolSymmetry& symmetry, const SymElement& wanted) {
  // The type is needed beside the permutation, since the plane of all atoms moves no atom and so
  // has the permutation of the identity.
  for (auto* list : {&symmetry.primaryElems, &symmetry.secondaryElems}) {
    for (SymElement& element : *list) {
      if (element.elemType == wanted.elemType && element.perm == wanted.perm) return &element;
    }
  }
  return nullptr;
}

// The first name given to an operation stays; a later one with the same type and permutation is
// dropped.
void SymAddSecondary(MolSymmetry& symmetry, const SymElement& element) {
  if (!SymFindByTypePerm(symmetry, element)) symmetry.secondaryElems.push_back(element);
}

/// Gives a power of an n-fold axis its simplest name: the square of C6 is C3.
SymElement ReducedRotation(SymElement element) {
  if (element.order % element.power == 0) {
    element.order /= element.power;
    element.power = 1;
  }
  // For the fourth power of C6, 6 is no multiple of 4, but halving both numbers gives the square
  // of C3.
  while (element.order % 2 == 0 && element.power % 2 == 0) {
    element.order /= 2;
    element.power /= 2;
  }
  // The lookup compares types, so the square of C4 must become a C2 to be recognised as a twofold
  // axis already found.
  if (element.order == 2) element.elemType = C2;
  return element;
}

void AddPowersOf(MolSymmetry& symmetry, const SymElement& axis) {
  SymElement element{axis.elemType, axis.perm, axis.order};
  for (int k = 2; k < axis.order; ++k) {
    // Runs for every k, even where nothing is added, because each power is built from the one
    // before.
    element.perm = FollowedBy(element.perm, axis.perm);
    element.power = axis.power * k;
    if (axis.elemType == Cn) {
      SymAddSecondary(symmetry, ReducedRotation(element));
    } else if (k % 2 != 0 && axis.order % k != 0) {
      // The other powers of a rotation-reflection are rotations, or primary elements in their own right.
      SymAddSecondary(symmetry, element);
    }
  }
}

/// Completes the group with the inverses and powers of its axes.
void SymAddPowers(MolSymmetry& symmetry) {
  // The axes are copied, because AddPowersOf appends to the secondary elements and could move them
  // while they are being read.
  std::vector<SymElement> axes;
  for (const SymElement& element : symmetry.primaryElems) {
    if (element.elemType != Cn && element.elemType != Sn) continue;
    axes.push_back(element);
    // Inverses go in before the powers, so the fifth power of C6 is later found to be present as
    // C6^(-1).
    SymAddSecondary(symmetry, {element.elemType, InversePerm(element.perm), element.order, -1});
  }
  // A rotation-reflection of odd order n has the period 2n; its inverse supplies the powers beyond n.
  for (const SymElement& inverse : symmetry.secondaryElems) {
    // S5 itself supplies the third power, its inverse the power -3, which is the seventh of the
    // period of ten.
    if (inverse.elemType == Sn) axes.push_back(inverse);
  }
  for (const SymElement& axis : axes) AddPowersOf(symmetry, axis);
}

void PrintPermutation(Report& report, const char* indent, const Permutation& perm) {
  for (int a = 0; a < Count(perm); ++a) report.OutPrint("%s%d-%d \n", indent, a + 1, perm[a] + 1);
}

void PrintElements(Report& report, const MolSymmetry& symmetry) {
  for (const SymElement& element : AllElements(symmetry)) {
    report.OutPrint("%s \n", SymElementName(element).c_str());
    PrintPermutation(report, " ", element.perm);
  }
}

/// Gives the class number to all conjugates of the member. False if the group lacks one of them.
bool FormClass(Report& report, MolSymmetry& symmetry, const SymElement& member, int classNo) {
  SymElement conjugate = member;
  // AllElements returns a copy, so the numbers written below do not disturb the loop.
  for (const SymElement& g : AllElements(symmetry)) {
    // Undoes g, applies the member and then g again. With the identity as g this is the member
    // itself, which thus gets its number as well.
    conjugate.perm = FollowedBy(FollowedBy(InversePerm(g.perm), member.perm), g.perm);
    SymElement* known = SymFindByTypePerm(symmetry, conjugate);
    if (!known) {
      report.OutPrint("Sym> Failed to find class for element %s \n", SymElementName(conjugate).c_str());
      PrintPermutation(report, "", conjugate.perm);
      report.OutPrint("Catastrophe in forming elements classes!\n");
      return false;
    }
    known->classNo = classNo;
  }
  return true;
}

/// Classes are numbered in the order of their first members.
void SymFormClasses(Report& report, MolSymmetry& symmetry) {
  int classes = 0;
  for (auto* list : {&symmetry.primaryElems, &symmetry.secondaryElems}) {
    for (const SymElement& element : *list) {
      // A class number of 0 marks an element not yet reached. In ammonia the identity gets 1, the
      // three planes 2, and C3 gets 3 together with its inverse, which a plane turns it into.
      if (element.classNo == 0 && !FormClass(report, symmetry, element, ++classes)) return;
    }
  }
}

}  // namespace

// The order of the remaining atoms is kept. Permutations and stored positions count in this list,
// not in `mol.atoms`.
std::vector<Atom> RealAtoms(const Molecule& mol) {
  std::vector<Atom> atoms = mol.atoms;
  std::erase_if(atoms, [](const Atom& atom) { return atom.Z == kDummyAtom; });
  return atoms;
}

const MolSymmetry& SymFindPointGroup(Report& report, const Settings& settings, Molecule& mol) {
  MolSpesr(report, mol);
  const std::vector<Atom> atoms = RealAtoms(mol);
  if (atoms.empty()) {
    // The code tells a molecule whose `nReal` counts no real atom from one that counts some but
    // lists none.
    FatalError("Symmetry determination error. ret=%d \n", mol.nReal < 1 ? kNoRealAtomCode : kNoGeometryCode);
  }

  MolSymmetry symmetry;
  symmetry.primaryElems = SymFindElements(atoms, settings.SymTol);
  // Positions, masses and tolerance are what KnownSymmetry compares later. They are stored even if
  // no group matches, so a failed match is not repeated for unchanged atoms.
  for (const Atom& atom : atoms) {
    symmetry.positions.push_back(atom.r);
    symmetry.masses.push_back(atom.mass);
  }
  symmetry.tolerance = settings.SymTol;
  if (const std::optional<int> group = IdentifyGroup(symmetry.primaryElems)) {
    symmetry.pointGroup = *group;
    // Must precede the classes, as FormClass fails on a conjugate that is not in the lists.
    SymAddPowers(symmetry);
    if (settings.debug > 0) PrintElements(report, symmetry);
    SymFormClasses(report, symmetry);
  } else {
    report.OutPrint("  The set of symmetry operations do not correspond to any point group.\n");
  }
  // The new record replaces the old one, so references into the elements of an earlier result end
  // here.
  return mol.symmetry.emplace(std::move(symmetry));
}

const MolSymmetry& KnownSymmetry(Report& report, const Settings& settings, Molecule& mol) {
  if (!mol.symmetry) return SymFindPointGroup(report, settings, mol);
  MolSpesr(report, mol);
  const MolSymmetry& known = *mol.symmetry;
  const std::vector<Atom> atoms = RealAtoms(mol);
  // The comparison is exact: the slightest shift of an atom, or another order of unlike atoms,
  // leads to a new search.
  const bool same = known.tolerance == settings.SymTol && Count(known.positions) == Count(atoms) &&
                    std::ranges::equal(atoms, known.positions, {}, &Atom::r) &&
                    std::ranges::equal(atoms, known.masses, {}, &Atom::mass);
  return same ? known : SymFindPointGroup(report, settings, mol);
}

std::vector<SymElement> AllElements(const MolSymmetry& symmetry) {
  std::vector<SymElement> elements = symmetry.primaryElems;
  elements.insert(elements.end(), symmetry.secondaryElems.begin(), symmetry.secondaryElems.end());
  return elements;
}

std::string SymElementName(const SymElement& element) {
  // Only Cn and Sn show a power, as in (C3)^(-1).
  const std::string power = element.power == 1 ? "" : Format("^(%d)", element.power);
  switch (element.elemType) {
    case Inversion:
      return "(i)";
    case Plane:
      return "(P)";
    case AtomsPlane:
      return "(Pwm)";
    case Cinf:
      return "(Cinf)";
    case C2:
      return "(C2)";
    case Cn:
      return Format("(C%d)", element.order) + power;
    case Sn:
      return Format("(S%d)", element.order) + power;
    case Identity:
      return "(E)";
  }
  return "(?)";
}

}  // namespace gado
