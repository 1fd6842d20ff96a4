#include "molecule/formula.h"

#include <algorithm>
#include <string_view>

#include "base/fatal_error.h"

namespace gado {
namespace {

/// Far beyond what evaporates, and small enough for tables over all pairs of atoms.
constexpr int kMaxAtoms = 10000;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Takes a symbol off the front of the text.
AtomSymbol TakeSymbol(std::string_view& text) {
  const auto refuse = [](const std::string& what) {
    FatalError("Incorrect atom symbol (%s)! \n", what.c_str());
  };
  if (!IsUpper(text[0])) refuse({text[0]});
  const char next = text.size() > 1 ? text[1] : '0';
  if (!IsLower(next) && !IsUpper(next) && !IsDigit(next)) refuse({next});
  const AtomSymbol symbol{text[0], IsLower(next) ? next : ' '};
  if (AtomNumber(symbol) == 0) refuse(symbol.Text());
  text.remove_prefix(symbol.Text().size());
  return symbol;
}

/// Takes the count after a symbol off the front of the text.
int TakeCount(std::string_view& text) {
  if (text.empty() || !IsDigit(text[0])) return 1;
  int count = 0;
  for (; !text.empty() && IsDigit(text[0]); text.remove_prefix(1)) {
    count = std::min(10 * count + (text[0] - '0'), kMaxAtoms + 1);
  }
  return count;
}

}  // namespace

void MolParseFormula(Molecule& mol) {
  mol.formulaItems.clear();
  mol.nReal = 0;
  for (std::string_view text = mol.formula; !text.empty() && mol.nReal <= kMaxAtoms;) {
    const AtomSymbol symbol = TakeSymbol(text);
    const int count = TakeCount(text);
    mol.formulaItems.push_back({symbol, AtomNumber(symbol), count});
    mol.nReal += count;
  }
  if (mol.nReal < 1 || mol.nReal > kMaxAtoms) {
    FatalError("Molecular formula of %s incorrect!", mol.name.c_str());
  }
}

std::string FormulaText(const Molecule& mol) {
  std::string text;
  for (const FormulaEntry& entry : mol.formulaItems) {
    text += entry.sym.Text();
    if (entry.count != 1) text += std::to_string(entry.count);
  }
  return text;
}

}  // namespace gado
