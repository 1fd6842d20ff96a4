/*
 * Writes a molecule's z-matrix parameters as a table and its potential as coefficients and points.
 * PrintParams measures the longest name over all parameter classes before it writes a row, so that
 * its four runs of PrintParamRows share one layout. PrintPotential puts together two blocks that
 * do not depend on each other. The molecule is read and left unchanged by the code here.
 */
#include "jobcontrol/reports/parameter_reports.h"

#include <algorithm>

#include "base/count.h"
#include "base/format.h"
#include "molecule/potential.h"

namespace gado {
namespace {

constexpr int kParamsWidth = 55, kPotentialWidth = 51;

// The result is 0 when no parameter has a name.
int LongestName(const ZMatrix& zm) {
  int longest = 0;
  for (const PrmType type : kZmClasses) {
    for (const ZmParam& param : zm.Params(type)) longest = std::max(longest, Count(param.name));
  }
  return longest;
}

void PrintParamRows(Report& report, const std::vector<ZmParam>& params, double unit, int nameWidth) {
  // A parameter without a name gets no row at all.
  for (const ZmParam& param : params) {
    if (param.name.empty()) continue;
    // Value and error take the same factor: 1 leaves lengths as they are, while kDegreesPerRadian
    // turns a stored angle of 0.5 into about 28.65.
    report.Write(" %*s    %12s    %12s", nameWidth, param.name.c_str(),
                 FmtNumberShort(param.value * unit, 8).c_str(),
                 FmtNumberShort(param.sigma * unit, 8).c_str());
    // Group 0 leaves the last column blank.
    if (param.group != 0) report.Write("% 10d", param.group);
    report.Write("\n");
  }
}

void PrintCoefficients(Report& report, const Molecule& mol) {
  report.Write(" \n");
  report.Write(" %s> Potential approximation:\n", mol.name.c_str());
  report.Rule(kPotentialWidth);
  if (mol.PotType == PotKind::Spline) {
    report.Write(" Function type: [Spline] \n");
  } else {
    report.Write(" Function type: [%s] \n", mol.PotType == PotKind::Fur1 ? "Fourier1" : "Fourier2");
    report.Write("  Parameters (kJ/mol): \n");
    for (int k = 0; k < Count(mol.potCoefs); ++k) {
      report.Write("   V%d=% 1.14e %10d \n", k, mol.potCoefs[k].value, mol.potCoefs[k].group);
    }
  }
  report.Rule(kPotentialWidth, "\n");
}

void PrintEnergyPoints(Report& report, const Molecule& mol) {
  report.Write(" %s> Potential points (kJ/mol):\n", mol.name.c_str());
  report.Rule(kPotentialWidth, " ");
  report.Write("        X     |  Input values  |  Estimated values   \n");
  report.Rule(kPotentialWidth, " ");
  for (const EnergyPoint& point : mol.energyPoints) {
    // The estimate is computed at the point's own x, so both energies in a row belong to the same
    // place.
    report.Write(" %10.6f     %10.6f         %10.6f  \n", point.x, point.E, PotValue(mol, point.x));
  }
  report.Rule(kPotentialWidth, " \n");
  report.Write(" \n");
}

}  // namespace

void PrintParams(Report& report, const Settings& /*settings*/, Molecule& mol) {
  if (!MolHasZMatrix(mol) || !MolHasOwnAtoms(mol)) return;
  const int nameWidth = LongestName(mol.zm);
  report.Write(" \n");
  // The amount is a fraction shown in percent: 0.25 prints as 25.00.
  report.Write(" %s(%3.2f)> Z-matrix parameters (Angstroms and Degrees):\n", mol.name.c_str(),
               100 * mol.amount);
  report.Rule(kParamsWidth);
  // The empty string padded to nameWidth - 5 moves the heading along with the name column: names
  // of 8 characters give 3 blanks. The lower bound of 0 matters because printf takes a negative
  // width as left alignment and would still pad.
  report.Write("%*s Name |     c-Value     |      St.Dev     |    Group    \n", std::max(nameWidth - 5, 0),
               "");
  report.Rule(kParamsWidth);
  PrintParamRows(report, mol.zm.carts, 1, nameWidth);
  PrintParamRows(report, mol.zm.bonds, 1, nameWidth);
  PrintParamRows(report, mol.zm.angles, kDegreesPerRadian, nameWidth);
  PrintParamRows(report, mol.zm.dihedrals, kDegreesPerRadian, nameWidth);
  report.Rule(kParamsWidth);
}

void PrintPotential(Report& report, const Settings& /*settings*/, Molecule& mol) {
  if (MolHasPotential(mol)) PrintCoefficients(report, mol);
  if (!mol.energyPoints.empty()) PrintEnergyPoints(report, mol);
}

}  // namespace gado
