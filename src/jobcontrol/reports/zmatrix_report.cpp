/*
 * Prints the z-matrix of one molecule as text, first a line for each atom and then the values of
 * the named parameters. PrintAtomLines turns each used slot into text through SlotText, which
 * gives a name where the parameter has one and a number where it has none; PrintVariables then
 * lists what those names stand for. Both parts get their numbers from ValueText, which turns
 * angles from radians into degrees.
 */
#include "jobcontrol/reports/zmatrix_report.h"

#include <algorithm>
#include <string>

#include "base/count.h"
#include "base/format.h"

namespace gado {
namespace {

constexpr int kRuleWidth = 58;
constexpr int kLiteralWidth = 13;

/// The length of the longest name, where a literal value counts as `literalWidth`.
int LongestName(const ZMatrix& zm, int literalWidth) {
  int longest = 0;
  for (const PrmType type : kZmClasses) {
    for (const ZmParam& param : zm.Params(type)) {
      longest = std::max(longest, param.name.empty() ? literalWidth : Count(param.name));
    }
  }
  return longest;
}

std::string ValueText(PrmType type, const ZmParam& param) {
  return FmtNumberShort(IsAngular(type) ? param.value * kDegreesPerRadian : param.value, 8);
}

// The atom number counts from 1. A Cartesian slot has no reference atom, but blanks of the same
// width keep the columns. A name gets one place more than the longest one, for the minus sign of a
// negative coefficient.
std::string SlotText(const ZMatrix& zm, const ZmSlot& slot, int numberWidth, int nameWidth) {
  const ZmParam& param = zm.Params(slot.type)[slot.par];
  const std::string reference = slot.type == PrmType::Cart ? "" : std::to_string(slot.atom + 1);
  if (param.name.empty()) {
    return Format(" %*s %12s", numberWidth, reference.c_str(), ValueText(slot.type, param).c_str());
  }
  const std::string name = Format("%s%s", slot.coef < 0 ? "-" : "", param.name.c_str());
  return Format(" %*s %*s", numberWidth, reference.c_str(), nameWidth + 1, name.c_str());
}

void PrintAtomLines(Report& report, const Molecule& mol) {
  const int numberWidth = DigitCount(Count(mol.atoms)), nameWidth = LongestName(mol.zm, kLiteralWidth);
  for (const ZmLine& line : mol.zm.lines) {
    const AtomSymbol sym = mol.atoms[line.atom].sym;
    report.Write(" %*d %c%c", numberWidth, line.atom + 1, sym.first, sym.second);
    for (const ZmSlot& slot : line.slots) {
      if (slot.par >= 0) report.Write("%s", SlotText(mol.zm, slot, numberWidth, nameWidth).c_str());
    }
    if (line.agn != 0 && line.slots[1].par >= 0) {
      // Blanks stand in for an absent third slot, as wide as a named one: 1 + numberWidth + 1 +
      // (nameWidth + 1). With 12 atoms and a nameWidth of 13 this is 2 + 13 + 3 = 18.
      const int missingPair = line.slots[2].par < 0 ? numberWidth + nameWidth + 3 : 0;
      report.Write("%*s % d", missingPair, "", line.agn);
    }
    report.Write("\n");
  }
}

void PrintVariables(Report& report, const ZMatrix& zm) {
  // 0 means that no parameter has a name, and then the heading is left out.
  const int width = LongestName(zm, 0);
  if (width > 0) report.Write(" \n Variables:\n");
  for (const PrmType type : {PrmType::Cart, PrmType::Bond, PrmType::Angle, PrmType::Dihedral}) {
    for (const ZmParam& param : zm.Params(type)) {
      if (param.name.empty()) continue;
      report.Write(" %*s    %12s", width, param.name.c_str(), ValueText(type, param).c_str());
      if (param.group != 0) report.Write("% 10d", param.group);
      report.Write("\n");
    }
  }
}

}  // namespace

void PrintZMatrix(Report& report, const Settings& /*settings*/, Molecule& mol) {
  if (!MolHasZMatrix(mol) || !MolHasOwnAtoms(mol)) return;
  report.Write(" \n %s> GADO Z-Matrix\n", mol.name.c_str());
  report.Rule(kRuleWidth);
  PrintAtomLines(report, mol);
  PrintVariables(report, mol.zm);
  report.Rule(kRuleWidth, "\n");
}

}  // namespace gado
