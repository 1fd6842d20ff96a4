/*
 * Writes the entry of one molecule: name, formula, amount, model and rotational constants.
 * PrintMoleculeInfo tells dynamic molecules from static ones, and for a dynamic one adds the model
 * and, from debug level 2 on, the pseudoconformers with their populations. PrintRotation serves
 * both the molecule and its isotopomers, which differ only in the indent.
 */
#include "jobcontrol/reports/molecule_info.h"

#include "base/count.h"
#include "base/format.h"
#include "molecule/formula.h"
#include "molecule/populations.h"

namespace gado {
namespace {

// A kind other than the two Fourier forms is reported as unknown and does not stop the report.
const char* PotKindText(PotKind kind) {
  if (kind == PotKind::Fur1) return "Fourier1";
  return kind == PotKind::Fur2 ? "Fourier2" : "unknown";
}

void PrintDynamicModel(Report& report, const Molecule& mol) {
  std::string names;
  // The comma goes in front of a name and only when one is there already: a and b give "a,b", and
  // an empty list prints as [].
  for (const std::string& name : mol.psconfs) names += (names.empty() ? "" : ",") + name;
  report.Write("    GED model: dynamic\n");
  report.Write("    Base pseudoconformers: [%s] \n", names.c_str());
  report.Write("    Total pseudoconformers: %d \n", mol.pcnum);
  // DynRelaxPln counts coefficients, and the constant term is one of them: 3 coefficients make a
  // polynomial of power 2.
  report.Write("    Relax. polynom power: %d (%d coeff) \n", mol.DynRelaxPln - 1, mol.DynRelaxPln);
  report.Write("    Number of coefficients in pot.func: %d \n", mol.PotCoefNum);
  report.Write("    Potential curve type: %s \n", PotKindText(mol.PotType));
  report.Write("    AllSingularity: %d \n", mol.allsing);
}

void PrintNameAndFormula(Report& report, const Molecule& child) {
  report.Write("     [%s]\n", child.name.c_str());
  // Reads the stored formula of the child, whereas the molecule itself has its formula built by
  // FormulaText.
  report.Write("      Brutto: %s \n", child.formula.c_str());
}

void PrintPopulations(Report& report, const Settings& settings, Molecule& mol) {
  report.Write("     Pseudoconformers information:\n");
  // Must stay ahead of the loop, so that the amounts printed as X are those it leaves behind for
  // the present settings.
  PcBoltzmann(settings, mol);
  for (const Molecule& pseudoconformer : mol.ps) {
    PrintNameAndFormula(report, pseudoconformer);
    report.Write("      Singularity: %d \n", pseudoconformer.sing);
    report.Write("      X: %f \n", pseudoconformer.amount);
  }
}

void PrintRotation(Report& report, const Molecule& mol, const char* indent) {
  for (int axis = 0; axis < Count(mol.rot); ++axis) {
    const RotConstant& constant = mol.rot[axis];
    // Adding the index to 'A' names the constants A, B and C for 0, 1 and 2. De is the correction
    // as stored, not the difference between theory and experiment.
    report.Write("%s      Teo%c=%16s Exp%c=%12s(%1.3e)  De=%12s \n", indent, 'A' + axis,
                 FmtNumberShort(constant.calculated, 10).c_str(), 'A' + axis,
                 FmtNumberShort(constant.measured, 6).c_str(), constant.Error(),
                 FmtNumberShort(constant.correction, 6).c_str());
  }
}

}  // namespace

void PrintMoleculeInfo(Report& report, const Settings& settings, Molecule& mol) {
  report.Write("   [%s]\n", mol.name.c_str());
  report.Write("    Brutto: %s\n", FormulaText(mol).c_str());
  report.Write("    Amount: %f \n", mol.amount);
  if (MolIsDynamic(mol)) {
    PrintDynamicModel(report, mol);
    // Without pseudoconformers neither the heading nor the computation of populations is wanted.
    if (settings.debug > 1 && !mol.ps.empty()) PrintPopulations(report, settings, mol);
  } else {
    report.Write("    GED model: static \n");
  }
  report.Write("    MW information:\n");
  report.Write("     Rotation constants(MHz):\n");
  PrintRotation(report, mol, "");
  if (!mol.isotopomers.empty()) report.Write("     Isotopomers information:\n");
  for (const Molecule& isotopomer : mol.isotopomers) {
    PrintNameAndFormula(report, isotopomer);
    PrintRotation(report, isotopomer, "  ");
  }
}

}  // namespace gado
