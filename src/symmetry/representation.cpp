/*
 * Reduces the vibrations of a nonlinear molecule to the species of its point group. SymGvib
 * obtains the current symmetry, works out a character for each operation, and weighs these against
 * the rows of the character table through the columns that SymAssignCharColumns finds. Characters
 * and columns are parallel lists in the order of AllElements and must stay so. Ammonia, of the
 * group C3v, has the characters 6, 0 and 2 for identity, rotations and planes, which gives two A1
 * and two E.
 */
#include "symmetry/representation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"
#include "symmetry/irreps.h"
#include "symmetry/point_group_search.h"

namespace gado {
namespace {

// A plain cast cuts towards zero and would turn -0.9999999 into 0; the floor makes it -1.
int RoundHalfUp(double x) { return static_cast<int>(std::floor(x + 0.5)); }

void RequireClasses(const std::vector<SymElement>& elements, const char* message) {
  for (int e = 0; e < Count(elements); ++e) {
    if (elements[e].classNo < 1) FatalError(message, e + 1);
  }
}

/// The trace of the operation over the displacements of the atoms, less translations and rotations.
int VibCharacter(const SymElement& element) {
  int unmoved = 0;
  for (int a = 0; a < Count(element.perm); ++a) unmoved += element.perm[a] == a;
  const auto twoCosine = [&] { return 2 * std::cos(2 * kPi * element.power / element.order); };
  switch (element.elemType) {
    case ElemType::Identity:
    case ElemType::C2:
    case ElemType::Cn:
      // Translations and rotations each have the trace 1 + 2cos, hence the 2 taken off. For
      // ammonia the identity gives (4 - 2) * 3 = 6, and C3, which leaves one atom in place, (1 -
      // 2) * 0 = 0.
      return RoundHalfUp((unmoved - 2) * (twoCosine() + 1));
    case ElemType::Inversion:
    case ElemType::Sn:
      // Under an improper operation the traces of translations and rotations are opposite and
      // cancel, so nothing is taken off.
      return RoundHalfUp(unmoved * (twoCosine() - 1));
    case ElemType::Plane:
    case ElemType::AtomsPlane:
      return unmoved;
    case ElemType::Cinf:
      break;
  }
  return 0;
}

/// How often the row is held in the representation. Dividing by the row's own square, not by the order of
/// the group, counts a pair of complex representations once.
int Multiplicity(const Irrep& irrep, const std::vector<int>& characters, const std::vector<int>& columns) {
  double overlap = 0, square = 0;
  for (int e = 0; e < Count(characters); ++e) {
    const int entry = irrep.characters[columns[e]];
    overlap += entry * characters[e];
    square += entry * entry;
  }
  // For C3 and the characters 3, 0, 0 the first row of E gives 6 / 6 = 1 and the second 0 / 2 = 0,
  // so SymGvib lists E once.
  return RoundHalfUp(overlap / square);
}

}  // namespace

std::vector<int> SymAssignCharColumns(const MolSymmetry& symmetry) {
  RequireClasses(symmetry.primaryElems, "Icorrect class number of %d element.");
  RequireClasses(symmetry.secondaryElems, "Icorrect class number of %d additional element.");
  const std::vector<SymElement> elements = AllElements(symmetry);
  const std::span<const SymClass> heads = GroupOf(symmetry).classes;

  // Classes that look alike, such as the three axes of D2, take their columns in the order found.
  std::vector<int> unused(heads.size()), columnOfClass, columns;
  std::iota(unused.begin(), unused.end(), 0);
  for (const SymElement& element : elements) {
    if (element.classNo > Count(columnOfClass)) {
      const auto size = std::ranges::count(elements, element.classNo, &SymElement::classNo);
      const auto column = std::ranges::find_if(
          unused, [&](int j) { return heads[j].type == element.elemType && heads[j].size == size; });
      if (column == unused.end()) FatalError("Sym> Failed to find the class %d in table.", element.classNo);
      // Class numbers have to rise in the order in which they first appear. One that ran ahead
      // would fill the slots of the skipped classes with its own column. The erase must follow, as
      // it invalidates the iterator.
      columnOfClass.resize(element.classNo, *column);
      unused.erase(column);
    }
    columns.push_back(columnOfClass[element.classNo - 1]);
  }
  return columns;
}

std::vector<VibSpecies> SymGvib(Report& report, const Settings& settings, Molecule& mol) {
  const MolSymmetry& symmetry = KnownSymmetry(report, settings, mol);
  // VibCharacter takes off three rotations, which a linear molecule or an atom does not have.
  if (IsContinuous(GroupOf(symmetry))) return {};
  const std::vector<int> columns = SymAssignCharColumns(symmetry);

  std::vector<int> characters;
  for (const SymElement& element : AllElements(symmetry)) characters.push_back(VibCharacter(element));
  if (settings.debug > 0) {
    report.OutPrint("Characters of reducible representations:\n");
    for (const int character : characters) report.OutPrint("%d \n", character);
  }

  std::vector<VibSpecies> gvib;
  for (const Irrep& irrep : GroupOf(symmetry).irreps) {
    const int count = Multiplicity(irrep, characters, columns);
    if (count > 0) gvib.push_back({irrep.code, count});
  }
  if (settings.debug > 0) PrintGvib(report, gvib);
  return gvib;
}

void PrintGvib(Report& report, const std::vector<VibSpecies>& gvib) {
  report.OutPrint("Gvib =");
  for (int s = 0; s < Count(gvib); ++s) {
    if (s > 0) report.OutPrint("+");
    report.OutPrint("%d*[%s]", gvib[s].count, SymIrrepName(gvib[s].code).c_str());
  }
  report.OutPrint("\n");
}

}  // namespace gado
