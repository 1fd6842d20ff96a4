/*
 * Reports the point group, the symmetry coordinates and the cartesian force fields of a molecule.
 * The two quadratic reports start through BeginQuadraticField, which either writes the heading or
 * explains that there is no data; the cubic one makes its own test and shares the heading. The
 * force fields are written as triangles, on the understanding that the order of the indices does
 * not matter. Most numbers shown count from 1 while the loops count from 0.
 */
#include "jobcontrol/reports/symmetry_reports.h"

#include <algorithm>

#include "base/count.h"
#include "base/format.h"
#include "base/pause.h"
#include "symmetry/irreps.h"
#include "symmetry/point_group_search.h"

namespace gado {
namespace {

constexpr int kForceFieldRule = 74;

void PrintForceFieldHead(Report& report, const Molecule& mol, const char* title) {
  report.Write(" \n");
  report.Rule(kForceFieldRule);
  report.Write(" %s> %s\n", mol.name.c_str(), title);
  report.Rule(kForceFieldRule);
}

/// False, after a message, without a quadratic force field.
bool BeginQuadraticField(Report& report, const Molecule& mol, const char* title) {
  if (mol.cartFc2.empty()) {
    report.Write("%s> Could't print force field, data not found.\n", mol.name.c_str());
    return false;
  }
  PrintForceFieldHead(report, mol, title);
  return true;
}

// Writes the elements with j <= i <= k in groups of five columns. For k = 6 the first group has
// columns 1 to 5 and rows 1 to 7, the second has columns 6 and 7 and rows 6 and 7.
void PrintCubicSlice(Report& report, const CubicForceField& field, int k) {
  constexpr int kColumns = 5;
  report.Write(" K= %3d block:\n", k + 1);
  for (int first = 0; first <= k; first += kColumns) {
    const int last = std::min(first + kColumns - 1, k);
    report.Write(" ");
    for (int j = first; j <= last; ++j) report.Write("          %4d", j + 1);
    report.Write("\n");
    // Rows before first would lie wholly above the diagonal in this group of columns.
    for (int i = first; i <= k; ++i) {
      report.Write("%6d", i + 1);
      for (int j = first; j <= std::min(last, i); ++j) report.Write(" % 1.6e", field(k, i, j));
      report.Write("\n");
    }
  }
}

}  // namespace

void PrintSymmetry(Report& report, const Settings& settings, Molecule& mol) {
  // This test and the next come before the search, which is run on placed atoms of a molecule that
  // is not dynamic.
  if (MolIsDynamic(mol)) {
    return report.Write(" %s is dynamic: its pseudoconformers have the symmetry.\n\n", mol.name.c_str());
  }
  if (!MolHasPlacedAtoms(mol)) {
    report.Write(" Symmetry information for molecule %s is inaccessible\n", mol.name.c_str());
    return report.Write("          since geometry was not initialized.\n\n");
  }
  const MolSymmetry& symmetry = SymFindPointGroup(report, settings, mol);
  const int primaries = Count(symmetry.primaryElems);
  report.Write(" %s> Symmetry elements information:\n", mol.name.c_str());
  report.Rule(52);
  report.Write("    N   |   Element   |   Error   | Class | Prim/Sec \n");
  report.Rule(52);
  int number = 0;
  for (const SymElement& element : AllElements(symmetry)) {
    // The letter rests on AllElements giving the primary elements first: with 3 primaries, numbers
    // 1 to 3 get P and the rest S.
    const char list = ++number <= primaries ? 'P' : 'S';
    report.Write(" %5d   %12s    %1.2e  %4d       %c\n", number, SymElementName(element).c_str(),
                 element.maxDev, element.classNo, list);
  }
  report.Rule(52);
  // After the loop number holds the total, so the difference is the count of secondary elements.
  report.Write(" Total %d primary and %d secondary symmetry elements.\n", primaries, number - primaries);
  report.Write(" Point group: %s \n\n", GroupOf(symmetry).groupName);
}

void PrintSymCoords(Report& report, const Settings& /*settings*/, Molecule& mol) {
  constexpr int kPerLine = 10;
  // Both sets of coordinates must be present, or nothing is written.
  if (mol.symCoords.empty() || mol.vibCoords.empty()) return;
  const int n = Count(mol.symCoords), width = DigitCount(n);
  report.Write(" \n");
  report.Write(" %s> Symmetry coordinates: \n", mol.name.c_str());
  report.Rule(65, " ");
  for (int i = 0; i < n; ++i) {
    const SymCoord& coord = mol.symCoords[i];
    report.Write(" %*d %4s %1.8e", width, i + 1, SymIrrepName(coord.code).c_str(), coord.norm);
    // The table is square, so a coordinate needs as many coefficients as there are coordinates.
    for (int j = 0; j < n; ++j) {
      // Breaks the line before the 11th, 21st and later coefficients; j > 0 keeps the first one
      // beside the norm.
      if (j > 0 && j % kPerLine == 0) report.Write("\n%*s", width + 20, "");
      // The cast cuts off any fraction, so coefficients appear as whole numbers.
      report.Write(" % d", static_cast<int>(coord.coefs[j]));
    }
    report.Write("\n");
  }
  report.Rule(65, " ");
}

void PrintMatrixF2c(Report& report, const Settings& /*settings*/, Molecule& mol) {
  constexpr int kColumns = 9;
  const char* title = "Harmonic force field in cartesian coordinates.                        ";
  if (!BeginQuadraticField(report, mol, title)) return;
  // With 12 rows the first block shows columns 1 to 9 of rows 1 to 12, and the second shows
  // columns 10 to 12 of rows 10 to 12.
  for (int first = 0; first < mol.cartFc2.rows(); first += kColumns) {
    if (first > 0) report.Write(" \n");
    for (int i = first; i < mol.cartFc2.rows(); ++i) {
      // A row ends at the diagonal or at the block's ninth column, whichever comes first.
      const int last = std::min(first + kColumns - 1, i);
      for (int j = first; j <= last; ++j) report.Write(" % 1.6f", mol.cartFc2(i, j));
      report.Write(" \n");
    }
  }
  report.Rule(kForceFieldRule);
}

void PrintShrinkF2c(Report& report, const Settings& /*settings*/, Molecule& mol) {
  constexpr int kPerLine = 5;
  const char* title = "Qudratic force field in cartesian coordinates. SHRINK-like format     ";
  if (!BeginQuadraticField(report, mol, title)) return;
  // The counter runs on across rows, so line breaks ignore where a matrix row ends. A 3 by 3
  // matrix has 6 such elements: five on the first line and one on the second.
  for (int i = 0, written = 0; i < mol.cartFc2.rows(); ++i) {
    for (int j = 0; j <= i; ++j) {
      report.Write("  % 2.8f", mol.cartFc2(i, j));
      if (++written % kPerLine == 0) report.Write(" \n");
    }
  }
  report.Write(" \n");
  report.Rule(kForceFieldRule);
}

void PrintF3cGauss(Report& report, const Settings& /*settings*/, Molecule& mol) {
  if (mol.cartFc3.size == 0) {
    return report.Write("%s> Could't print cubic force field, data not found.\n", mol.name.c_str());
  }
  PrintForceFieldHead(report, mol, "Cubic force field in cartesian coordinates. Gaussian-like format.");
  // Slice k stops at k in both other indices, so elements that differ only in the order of their
  // indices are written once.
  for (int k = 0; k < mol.cartFc3.size; ++k) {
    PausePoint();
    PrintCubicSlice(report, mol.cartFc3, k);
  }
  report.Rule(kForceFieldRule);
}

}  // namespace gado
