/*
 * Prints two views of a molecule's z-matrix: a table of the named parameters with their sigmas,
 * and the atom lines followed by the values of the names. The two share PrintNamedParams, and the
 * angle unit is handed down through the calls to NumberText, where stored radians are converted.
 * PrintParams fixes that unit to degrees, while PrintZMatrix takes it from the settings. Neither
 * writes anything for a molecule without a z-matrix or without atoms of its own.
 */
#include "jobcontrol/reports/zmatrix_reports.h"

#include <algorithm>
#include <string>

#include "base/count.h"
#include "base/format.h"

namespace gado {
namespace {

constexpr int kParamsWidth = 55, kZMatrixWidth = 58;
constexpr int kLiteralWidth = 13;

/// The length of the longest name, where a literal value counts as `literalWidth`.
int LongestName(const ZMatrix& zm, int literalWidth = 0) {
  int longest = 0;
  for (const PrmType type : kZmClasses) {
    for (const ZmParam& param : zm.Params(type)) {
      longest = std::max(longest, param.name.empty() ? literalWidth : Count(param.name));
    }
  }
  return longest;
}

/// A value or a sigma of this class, angles in `unit`.
std::string NumberText(PrmType type, AngleUnit unit, double number) {
  // Going from radians to degrees is a plain factor, so a sigma converts just as its value does:
  // 0.01 radian becomes about 0.573 degrees.
  return FmtNumberShort(IsAngular(type) ? FromRadians(unit, number) : number, 8);
}

std::string SlotText(Report& report, const ZMatrix& zm, AngleUnit unit, const ZmSlot& slot, int numberWidth,
                     int nameWidth) {
  const ZmParam& param = zm.Params(slot.type)[slot.par];
  const std::string reference = slot.type == PrmType::Cart ? "" : std::to_string(slot.atom + 1);
  if (param.name.empty()) {
    std::string text =
        Format(" %*s %12s", numberWidth, reference.c_str(), NumberText(slot.type, unit, param.value).c_str());
    // Only literal values are noted, with the same text that the caller then writes, leading
    // blanks included. Names go out without a note.
    report.NoteComputed(text);
    return text;
  }
  const std::string name = Format("%s%s", slot.coef < 0 ? "-" : "", param.name.c_str());
  return Format(" %*s %*s", numberWidth, reference.c_str(), nameWidth + 1, name.c_str());
}

void PrintAtomLines(Report& report, AngleUnit unit, const Molecule& mol) {
  const int numberWidth = DigitCount(Count(mol.atoms)), nameWidth = LongestName(mol.zm, kLiteralWidth);
  for (const ZmLine& line : mol.zm.lines) {
    const AtomSymbol sym = mol.atoms[line.atom].sym;
    report.Write(" %*d %c%c", numberWidth, line.atom + 1, sym.first, sym.second);
    for (const ZmSlot& slot : line.slots) {
      if (slot.par >= 0) {
        report.Write("%s", SlotText(report, mol.zm, unit, slot, numberWidth, nameWidth).c_str());
      }
    }
    if (line.agn != 0 && line.slots[1].par >= 0) {
      // Without a third slot, blanks as wide as a named one keep the last number in its column.
      // With 9 atoms and a nameWidth of 13 these are 1 + 13 + 3 = 17.
      const int missingPair = line.slots[2].par < 0 ? numberWidth + nameWidth + 3 : 0;
      report.Write("%*s % d", missingPair, "", line.agn);
    }
    report.Write("\n");
  }
}

enum class Sigmas { Shown, LeftOut };

void PrintNamedParams(Report& report, AngleUnit unit, const ZMatrix& zm, Sigmas sigmas) {
  const int width = LongestName(zm);
  for (const PrmType type : kZmClassesCartFirst) {
    for (const ZmParam& param : zm.Params(type)) {
      if (param.name.empty()) continue;
      report.Write(" %*s    %12s", width, param.name.c_str(), NumberText(type, unit, param.value).c_str());
      if (sigmas == Sigmas::Shown) report.Write("    %12s", NumberText(type, unit, param.sigma).c_str());
      if (param.group != 0) report.Write("% 10d", param.group);
      report.Write("\n");
    }
  }
}

}  // namespace

void PrintParams(Report& report, const Settings& /*settings*/, Molecule& mol) {
  if (!MolHasZMatrix(mol) || !MolHasOwnAtoms(mol)) return;
  const int nameWidth = LongestName(mol.zm);
  report.Write(" \n");
  // The amount is a fraction and is shown in percent: 0.25 prints as 25.00.
  report.Write(" %s(%3.2f)> Z-matrix parameters (Angstroms and Degrees):\n", mol.name.c_str(),
               100 * mol.amount);
  report.Rule(kParamsWidth);
  // The heading moves right by one for each letter beyond five, so names of up to 8 letters give 3
  // blanks. Without the lower bound of 0, a negative width would make printf pad on the other
  // side, and -5 would still print 5 blanks.
  report.Write("%*s Name |     c-Value     |      St.Dev     |    Group    \n", std::max(nameWidth - 5, 0),
               "");
  report.Rule(kParamsWidth);
  PrintNamedParams(report, AngleUnit::Degree, mol.zm, Sigmas::Shown);
  report.Rule(kParamsWidth);
}

/// In the units in which a ZMATRIX field of the same job is read, so that the lines can be pasted back.
void PrintZMatrix(Report& report, const Settings& settings, Molecule& mol) {
  if (!MolHasZMatrix(mol) || !MolHasOwnAtoms(mol)) return;
  report.Write(" \n %s> GADO Z-Matrix\n", mol.name.c_str());
  report.Rule(kZMatrixWidth);
  PrintAtomLines(report, settings.AngleUnits, mol);
  // The heading needs its own test, since PrintNamedParams writes nothing when all parameters are
  // literal.
  if (LongestName(mol.zm) > 0) report.Write(" \n Variables:\n");
  PrintNamedParams(report, settings.AngleUnits, mol.zm, Sigmas::LeftOut);
  report.Rule(kZMatrixWidth, "\n");
}

}  // namespace gado
