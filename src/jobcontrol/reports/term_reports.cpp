/*
 * Writes the interatomic terms of a molecule in several layouts. PrintVibr keeps the stored order;
 * the other reports go through ByDistance, which sorts a copy. TermColumns and ContributionColumns
 * build the columns that pairs of reports have in common, pass the text to NoteComputed and leave
 * the writing to the caller. PrintGraphTerms adds points on the zero line around the
 * contributions, so that its rows trace a stick diagram.
 */
#include "jobcontrol/reports/term_reports.h"

#include <algorithm>
#include <cmath>

#include "base/count.h"
#include "base/format.h"
#include "base/pause.h"
#include "molecule/terms.h"

namespace gado {
namespace {

/// The base line of the sticks ends this many times the longest distance out.
constexpr double kGraphEnd = 1.2;

std::vector<GedTerm> ByDistance(const Molecule& mol) {
  // Sorting a copy keeps the stored order, on which the numbers in PrintVibr depend. The sort is
  // stable, so terms at equal distance stay in that order among themselves.
  std::vector<GedTerm> terms = mol.terms;
  std::ranges::stable_sort(terms, {}, &GedTerm::ra);
  return terms;
}

/// The two labels, the numbers r_a, l, K and a. Labels that fill their column still get a blank after them.
std::string TermColumns(Report& report, const Molecule& mol, const GedTerm& term, const char* indent) {
  // A one-letter symbol is stored with a blank second character. It gets one blank more, to make
  // up for its shorter label and keep the second label in its column.
  const char* gap = mol.atoms[term.i].sym.second == ' ' ? "   " : "  ";
  const std::string pair = indent + MolAtomLabel(mol, term.i) + gap + MolAtomLabel(mol, term.j);
  // The width of 11 is a minimum: a longer pair of labels is not cut but moves the numbers to the
  // right.
  std::string columns =
      Format("%-11s %3.6f   % 2.6f   % 2.6f  % 1.6f", pair.c_str(), term.ra, term.l, term.corr, term.a);
  report.NoteComputed(columns);
  return columns;
}

// A contribution divides by the distance and reads the nuclear charges of both atoms, so both must
// be there.
bool HasContributions(const Molecule& mol) { return MolHasDistances(mol) && MolHasOwnAtoms(mol); }

void PrintContributionHead(Report& report, const Molecule& mol, int width, const char* moreColumns) {
  report.Write(" \n");
  report.Write(" %s(%1.2f%%)> List of the terms with contributions. \n", mol.name.c_str(), 100 * mol.amount);
  report.Rule(width);
  report.Write("     r_a    |  Contribution  |   At1   At2   |%s\n", moreColumns);
  report.Rule(width);
}

std::string ContributionColumns(Report& report, const Molecule& mol, const GedTerm& term, int multiplicity) {
  // An amount of 0.5, charges 6 and 8, a multiplicity of 2 and a distance of 1.2 give 0.5 * 6 * 8
  // * 2 / 1.2 = 40.
  const double contribution = mol.amount * mol.atoms[term.i].Z * mol.atoms[term.j].Z * multiplicity / term.ra;
  std::string columns = Format(" %10.6f   %12.6f     %5s %5s", term.ra, contribution,
                               MolAtomLabel(mol, term.i).c_str(), MolAtomLabel(mol, term.j).c_str());
  report.NoteComputed(columns);
  return columns;
}

/// The number of terms of the same two elements within the tolerance of this one; 1 for a negative tolerance.
int Multiplicity(const Molecule& mol, const GedTerm& term, double tolerance) {
  // From a tolerance of 0 upward the term counts itself, so the result is at least 1 for a term of
  // this molecule.
  if (tolerance < 0) return 1;
  const auto symbols = [&](int i, int j) { return std::pair(mol.atoms[i].sym, mol.atoms[j].sym); };
  const auto pair = symbols(term.i, term.j);
  return static_cast<int>(std::ranges::count_if(mol.terms, [&](const GedTerm& other) {
    // The window is centred on the given term and forms no fixed groups. For like pairs at 1.08,
    // 1.09 and 1.12 with a tolerance of 0.015, the counts are 2, 2 and 1.
    return std::abs(other.ra - term.ra) <= tolerance &&
           (symbols(other.i, other.j) == pair || symbols(other.j, other.i) == pair);
  }));
}

void PrintBasePoint(Report& report, double r) {
  report.Write(" %10.6f       %f                     \n", r, 0.0);
}

}  // namespace

void PrintVibr(Report& report, const Settings& /*settings*/, Molecule& mol) {
  constexpr int kWidth = 79;
  if (mol.terms.empty()) return;
  report.Write(" \n");
  report.Write(" %s> Vibrational info: \n", mol.name.c_str());
  report.Rule(kWidth);
  report.Write(" |  N  |    Definition    |   r_a   | Amplitudes |   Corr   |    A    |  Group  \n");
  report.Rule(kWidth);
  // The number in the first column is the term's place in mol.terms, counted from 1.
  for (int k = 0; k < Count(mol.terms); ++k) {
    const GedTerm& term = mol.terms[k];
    const std::string definition = "U(" + MolAtomLabel(mol, term.i) + "," + MolAtomLabel(mol, term.j) + ")";
    report.Write(" %4d    %-14s      %3.4f   % 2.6f   % 2.6f  % 1.6f      %-3d \n", k + 1, definition.c_str(),
                 term.ra, term.l, term.corr, term.a, term.Gu);
  }
  report.Rule(kWidth);
}

void PrintTerms(Report& report, const Settings& /*settings*/, Molecule& mol) {
  constexpr int kWidth = 73;
  // Without amplitudes, or without atoms of its own, the molecule gets no table.
  if (!mol.hasAmplitudes || !MolHasOwnAtoms(mol)) return;
  report.Write(" \n");
  report.Write(" GED terms list of molecule %s \n", mol.name.c_str());
  report.Write(" Terms sorted in order of increasing of r_a. \n");
  report.Rule(kWidth);
  report.Write("  At1  At2      r_a          l         corr         a           Gr      Gu\n");
  report.Rule(kWidth);
  for (const GedTerm& term : ByDistance(mol)) {
    report.Write(" %s  %7d %7d    \n", TermColumns(report, mol, term, " ").c_str(), term.Gr, term.Gu);
  }
  report.Rule(kWidth, "\n");
}

void PrintRSortU(Report& report, const Settings& /*settings*/, Molecule& mol) {
  if (mol.terms.empty()) return;
  constexpr int kWidth = 62;
  // The name in angle brackets opens a block that the last line closes. Rows start without an
  // indent here, and the heading begins with a semicolon.
  report.Write("\n<%s>\n", mol.name.c_str());
  report.Rule(kWidth, "", '-', ";");
  report.Write(";A1  A2      Comm(r)        U         Corr         A         G \n");
  report.Rule(kWidth, "", '-', ";");
  for (const GedTerm& term : ByDistance(mol)) {
    report.Write("%s      %-3d \n", TermColumns(report, mol, term, "").c_str(), term.Gu);
  }
  report.Rule(kWidth, "", '-', ";");
  report.Write("</%s>\n\n", mol.name.c_str());
}

void PrintFurTerms(Report& report, const Settings& /*settings*/, Molecule& mol) {
  constexpr int kWidth = 45;
  if (!HasContributions(mol)) return;
  PrintContributionHead(report, mol, kWidth, "");
  // A multiplicity of 1 shows what a single term contributes, even if others share its distance.
  for (const GedTerm& term : ByDistance(mol))
    report.Write("%s\n", ContributionColumns(report, mol, term, 1).c_str());
  report.Rule(kWidth);
}

void PrintGraphTerms(Report& report, const Settings& settings, Molecule& mol) {
  constexpr int kWidth = 66;
  if (!HasContributions(mol)) return;
  PrintContributionHead(report, mol, kWidth, "   Mol name   | Mult ");
  // The zero line starts at the origin with this row.
  report.Write("   0.000000       0.000000       ---   ---       --------     ---- \n");
  const std::vector<GedTerm> terms = ByDistance(mol);
  for (const GedTerm& term : terms) {
    PausePoint();
    const int multiplicity = Multiplicity(mol, term, settings.FurTermDif);
    // Zero, the contribution and zero again at the same distance make a vertical stick when the
    // points are joined in order. Terms that count each other still get a stick apiece, with the
    // multiplicity worked into its height.
    PrintBasePoint(report, term.ra);
    report.Write("%s        %s       %3d\n", ContributionColumns(report, mol, term, multiplicity).c_str(),
                 mol.name.c_str(), multiplicity);
    PrintBasePoint(report, term.ra);
  }
  // The terms are sorted, so the last one is the farthest: a distance of 5 ends the line at 6. The
  // test is needed because back() requires an element.
  if (!terms.empty()) PrintBasePoint(report, kGraphEnd * terms.back().ra);
  report.Rule(kWidth);
}

}  // namespace gado
