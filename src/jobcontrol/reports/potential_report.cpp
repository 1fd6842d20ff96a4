/*
 * Writes the potential of one molecule in up to two blocks: the kind of function with its
 * coefficients, then a table of energy points. PrintPotential decides on the blocks separately, so
 * a molecule may get both, one or neither.
 */
#include "jobcontrol/reports/potential_report.h"

#include "molecule/potential.h"

namespace gado {
namespace {

constexpr int kPotentialWidth = 51;

void PrintCoefficients(Report& report, const Molecule& mol) {
  report.Write(" \n");
  report.Write(" %s> Potential approximation:\n", mol.name.c_str());
  report.Rule(kPotentialWidth);
  // A spline is reported by its type alone; coefficients are written for the Fourier kinds.
  if (mol.PotType == PotKind::Spline) {
    report.Write(" Function type: [Spline] \n");
  } else {
    report.Write(" Function type: [%s] \n", mol.PotType == PotKind::Fur1 ? "Fourier1" : "Fourier2");
    PrintPotCoefs(report, mol);
  }
  report.Rule(kPotentialWidth, "\n");
}

void PrintEnergyPoints(Report& report, const Molecule& mol) {
  report.Write(" %s> Potential points (kJ/mol):\n", mol.name.c_str());
  report.Rule(kPotentialWidth, " ");
  report.Write("        X     |  Input values  |  Estimated values   \n");
  report.Rule(kPotentialWidth, " ");
  for (const EnergyPoint& point : mol.energyPoints) {
    // The last column evaluates the function at the x of the input point, for comparison with the
    // value beside it.
    report.Write(" %10.6f     %10.6f         %10.6f  \n", point.x, point.E, PotValue(mol, point.x));
  }
  report.Rule(kPotentialWidth, " \n");
  report.Write(" \n");
}

}  // namespace

void PrintPotential(Report& report, const Settings& /*settings*/, Molecule& mol) {
  if (MolHasPotential(mol)) PrintCoefficients(report, mol);
  if (!mol.energyPoints.empty()) PrintEnergyPoints(report, mol);
}

}  // namespace gado
