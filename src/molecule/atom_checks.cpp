/*
 * Checks on the atoms and masses given for a molecule, each of which returns true if all is well
 * and otherwise prints the reason to the report and returns false. CheckFormulaCounts compares the
 * given symbols with the formula through TallyElements, which sums both sides by element. The
 * callers decide what a failure leads to.
 */
#include "molecule/atom_checks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gado {
namespace {

/// So that sums of masses and moments of inertia stay finite.
constexpr double kMaxMass = 1e30;

struct Tally {
  AtomSymbol sym;
  int expected = 0, found = 0;
};

/// One row for each element, also where the formula names it twice, as CH3CH3 does.
std::vector<Tally> TallyElements(const Molecule& mol, std::span<const AtomSymbol> symbols) {
  std::vector<Tally> rows;
  for (const FormulaEntry& entry : mol.formulaItems) {
    auto row = std::ranges::find(rows, entry.sym, &Tally::sym);
    // The insertion is at the end, so rows keep the order of first mention, and it returns a valid
    // iterator even if the vector moves. CH3CH3 ends with C at 1 + 1 = 2 and H at 3 + 3 = 6.
    if (row == rows.end()) row = rows.insert(row, {entry.sym});
    row->expected += entry.count;
  }
  for (Tally& row : rows) {
    // Dummy atoms aren't counted, so a row for one stays at 0 found.
    if (AtomNumber(row.sym) != kDummyAtom) row.found = static_cast<int>(std::ranges::count(symbols, row.sym));
  }
  return rows;
}

}  // namespace

bool CheckTakesOwnData(Report& report, const Molecule& mol, const char* data, const char* indent) {
  if (!MolIsDynamic(mol)) return true;
  report.OutPrint("%s%s is dynamic: give the %s to its pseudoconformers.\n", indent, mol.name.c_str(), data);
  return false;
}

bool CheckFormulaCounts(Report& report, const Molecule& mol, std::span<const AtomSymbol> symbols,
                        const char* heading) {
  const std::vector<Tally> rows = TallyElements(mol, symbols);
  if (std::ranges::all_of(rows, [](const Tally& row) { return row.found == row.expected; })) return true;
  report.OutPrint("\n");
  report.OutPrint("%s", heading);
  // The number of leading blanks in the heading becomes the width of an empty string, which
  // indents the table's head alike.
  report.OutPrint("%*sAtSymb/Expected/Found \n", static_cast<int>(std::strspn(heading, " ")), "");
  for (const auto& [sym, expected, found] : rows) {
    report.OutPrint("   %c%c      %d       %d \n", sym.first, sym.second, expected, found);
  }
  return false;
}

bool CheckAtomsDistinct(Report& report, std::span<const int> atoms) {
  // There is one mark for each entry, so every index must be below the length of the list. For 0,
  // 2, 0 the third entry meets a set mark, and atom 1 is reported.
  std::vector<bool> seen(atoms.size());
  for (const int atom : atoms) {
    if (seen[atom]) {
      report.OutPrint("  Atom number %d is given twice.\n", atom + 1);
      return false;
    }
    seen[atom] = true;
  }
  return true;
}

bool CheckMass(Report& report, double mass) {
  // A NaN fails both comparisons and is refused too.
  const bool good = mass >= 0 && mass <= kMaxMass;
  if (!good) report.OutPrint(" Atom mass (%f) incorrect. \n", mass);
  return good;
}

}  // namespace gado
