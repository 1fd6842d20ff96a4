/*
 * Makes molecules from field text in two passes: the first counts atoms for the formula, the
 * second hands the same text to the program's own reader.
 */
#include "support/molecules.h"

#include <algorithm>
#include <stdexcept>

#include "base/tokens.h"
#include "molecule/xyz_field.h"
#include "molecule/zmatrix_field.h"
#include "support/capture.h"

namespace gado {
namespace {

void AddToFormula(Molecule& mol, AtomSymbol symbol) {
  std::vector<FormulaEntry>& entries = mol.formulaItems;
  auto entry = std::ranges::find(entries, symbol, &FormulaEntry::sym);
  // A new element goes to the end with count 0 and is counted below, so the formula keeps the
  // order of first appearance: water written as O, H, H becomes "OH2".
  if (entry == entries.end()) entry = entries.insert(entry, {symbol, AtomNumber(symbol), 0});
  ++entry->count;
  ++mol.nReal;
}

}  // namespace

Molecule MoleculeFor(const std::string& field) {
  Molecule mol;
  mol.name = "Mol";
  for (const std::string& line : Split(field, "\n")) {
    const std::vector<std::string> tokens = Split(line);
    // Leading integers are passed over; if the next token is no atom symbol, as in a line that
    // defines a parameter, the line adds nothing.
    const auto symbol = std::ranges::find_if_not(tokens, IsInt);
    if (symbol == tokens.end() || !IsAtomSymbol(*symbol)) continue;
    // Symbols with atom number 0 stay out of the formula.
    if (AtomNumber(ToSymbol(*symbol)) > 0) AddToFormula(mol, ToSymbol(*symbol));
  }
  for (const FormulaEntry& entry : mol.formulaItems) {
    mol.formula += entry.sym.Text();
    if (entry.count > 1) mol.formula += std::to_string(entry.count);
  }
  return mol;
}

Molecule ZMatrixMolecule(const std::string& field) {
  Capture out;
  Molecule mol = MoleculeFor(field);
  if (!ReadFreeZM(out.report, Settings{}, mol, out.dir.Field(field))) throw std::runtime_error(out.Text());
  return mol;
}

Molecule XyzMolecule(const std::string& field) {
  Capture out;
  Molecule mol = MoleculeFor(field);
  if (!ReadXYZ(out.report, mol, out.dir.Field(field))) throw std::runtime_error(out.Text());
  return mol;
}

}  // namespace gado
