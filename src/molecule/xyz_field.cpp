/*
 * Reads Cartesian coordinates in stages: every line becomes a card, the cards are matched to atom
 * numbers, the symbols are compared with the formula, and only then is the molecule written. Each
 * stage reports its own fault and ends the reading, and the later ones rely on what the earlier
 * ones proved. Card order and atom order may differ; the vector of atom positions made from the
 * numbers links the two.
 */
#include "molecule/xyz_field.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/count.h"
#include "base/tokens.h"
#include "molecule/atom_checks.h"
#include "molecule/placement.h"
#include "molecule/zmatrix_values.h"

namespace gado {
namespace {

using Cards = std::vector<XyzCard>;

/// Up to three reals are x, y and z; of four, the first is the mass.
Atom MakeAtom(AtomSymbol symbol, const std::vector<double>& reals) {
  Atom atom = DefaultAtom(symbol);
  // `first` is also the shift between the lists: with four reals, reals[1] to reals[3] go to r[0]
  // to r[2]. With three or fewer the default mass stays.
  const int first = Count(reals) == 4 ? 1 : 0;
  if (first > 0) atom.mass = reals.front();
  for (int i = first; i < Count(reals); ++i) atom.r[i - first] = reals[i];
  return atom;
}

bool CheckCard(Report& report, const XyzCard& card, const std::string& line) {
  if (card.error != XyzCard::Error::None) {
    report.OutPrint(" Err(%d) card> %s \n", static_cast<int>(card.error), line.c_str());
    return false;
  }
  if (!IsWithinRange(card.atom.r)) {
    report.OutPrint(" Coordinates out of range in card> %s \n", line.c_str());
    return false;
  }
  return CheckMass(report, card.atom.mass);
}

std::optional<Cards> ReadCards(Report& report, const FieldSource& source) {
  Cards cards;
  FieldReader field(report, source);
  for (std::string line; field.ReadFieldLine(line);) {
    if (IsComment(line)) continue;
    cards.push_back(XyzParseCard(line));
    if (!CheckCard(report, cards.back(), line)) return std::nullopt;
  }
  field.Close();
  if (!cards.empty()) return cards;
  report.OutPrint("  No atoms found.\n");
  return std::nullopt;
}

bool IsNumbered(const Cards& cards) {
  // One numbered card is enough to make the numbers count for the whole field. A card without one
  // then has 0, which the numbering refuses.
  return std::ranges::any_of(cards, [](const XyzCard& card) { return card.N > 0; });
}

/// The atom that each card describes.
std::optional<std::vector<int>> NumberAtoms(Report& report, const Cards& cards) {
  const bool numbered = IsNumbered(cards);
  std::vector<int> atoms;
  for (int k = 0; k < Count(cards); ++k) {
    const int number = numbered ? cards[k].N : k + 1;
    if (number >= 1 && number <= Count(cards)) {
      atoms.push_back(number - 1);
    } else {
      // The loop goes on after a bad number, so that one reading shows them all. The list is then
      // shorter than the cards, which rejects the field below.
      report.OutPrint("  Incorrect atom number %d in card %d \n", number, k + 1);
    }
  }
  // As many distinct numbers as cards, each from 1 to that count, use every atom exactly once.
  // Storing depends on this to leave no atom unfilled.
  if (atoms.size() != cards.size() || !CheckAtomsDistinct(report, atoms)) return std::nullopt;
  return atoms;
}

bool CheckFormula(Report& report, const Molecule& mol, const Cards& cards) {
  std::vector<AtomSymbol> symbols;
  for (const XyzCard& card : cards) symbols.push_back(card.atom.sym);
  if (!CheckFormulaCounts(report, mol, symbols, " Incorrect number of atoms in XYZ field.\n")) return false;

  for (int k = 0; k < Count(cards); ++k) {
    const Atom& atom = cards[k].atom;
    // Dummy atoms pass whether or not the formula names them.
    if (atom.Z == kDummyAtom || std::ranges::count(mol.formulaItems, atom.sym, &FormulaEntry::sym) > 0) {
      continue;
    }
    report.OutPrint("  Atom %s in card %d is not in the formula.\n", atom.sym.Text().c_str(), k + 1);
    return false;
  }
  return true;
}

bool CheckSameAtoms(Report& report, const Molecule& mol, const Cards& cards, const std::vector<int>& atoms) {
  if (cards.size() != mol.atoms.size()) {
    report.OutPrint("  Incorrect number (%d) of atoms in XYZ field (%d expected). \n", Count(cards),
                    Count(mol.atoms));
    return false;
  }
  for (int k = 0; k < Count(cards); ++k) {
    const AtomSymbol sym = cards[k].atom.sym;
    if (sym == mol.atoms[atoms[k]].sym) continue;
    if (IsNumbered(cards)) {
      report.OutPrint(" Atom %d (card %d) name (%c%c) incorrect.\n", atoms[k] + 1, k + 1, sym.first,
                      sym.second);
    } else {
      report.OutPrint(" Atom %d name (%c%c) incorrect.\n", k + 1, sym.first, sym.second);
    }
    return false;
  }
  return true;
}

bool Store(Report& report, Molecule& mol, const Cards& cards, const std::vector<int>& atoms) {
  if (!CheckTakesOwnData(report, mol, "geometry")) return false;
  // Taken before the resize, after which a molecule that had no atoms could no longer be told from
  // one that had.
  const bool hadAtoms = !mol.atoms.empty();
  if (hadAtoms && !CheckSameAtoms(report, mol, cards, atoms)) return false;

  mol.atoms.resize(cards.size());
  // The whole atom is replaced, mass included. If card 1 carries number 3, it fills atoms[2].
  for (int k = 0; k < Count(cards); ++k) mol.atoms[atoms[k]] = cards[k].atom;
  mol.hasCoords = true;
  // The coordinates just stored are the current ones, so no placement from the z-matrix is due.
  mol.coordsOutdated = false;
  if (hadAtoms) {
    // This has to follow the loop above, because the parameters are taken from the new
    // coordinates. The r_a values are only marked here and are computed later.
    ZmFromXyz(mol);
    mol.distancesOutdated = true;
    report.OutPrint(" Z-matrix parameters have been updated.\n");
  }
  return true;
}

}  // namespace

XyzCard XyzParseCard(std::string_view line) {
  using enum XyzCard::Error;
  const std::vector<std::string> tokens = Split(line, kWhiteSpace);
  if (tokens.empty()) return {Empty};
  const std::optional<int> number = ToInt(tokens.front());
  const int symbolAt = number ? 1 : 0;
  if (symbolAt == Count(tokens)) return {NoSymbol};
  // The code tells whether a number came first: "7 ?" gives BadSymbol, while "?" alone gives
  // BadStart.
  if (!IsAtomSymbol(tokens[symbolAt])) return {number ? BadSymbol : BadStart};

  std::vector<double> reals;
  for (int i = symbolAt + 1; i < Count(tokens); ++i) {
    const std::optional<double> real = ToReal(tokens[i]);
    // The test for a real comes before the count, so a fifth token that is a word gives NotReal
    // and not FifthReal.
    if (!real) return {NotReal};
    if (Count(reals) == 4) return {FifthReal};
    reals.push_back(*real);
  }
  return {None, number.value_or(0), MakeAtom(ToSymbol(tokens[symbolAt]), reals)};
}

bool ReadXYZ(Report& report, Molecule& mol, const FieldSource& source, XyzMode mode) {
  return ReadInFrame(report, "Reading xyz field of " + mol.name, [&] {
    const auto cards = ReadCards(report, source);
    if (!cards) return false;
    const auto atoms = NumberAtoms(report, *cards);
    if (!atoms || !CheckFormula(report, mol, *cards)) return false;
    // CheckOnly stops short of the checks made while storing, so a field that passes it can still
    // be refused for a molecule with other atoms.
    return mode == XyzMode::CheckOnly || Store(report, mol, *cards, *atoms);
  });
}

}  // namespace gado
