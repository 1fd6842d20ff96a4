/*
 * Reads the three types of field that list GED terms, one line per pair of atoms, and stores them
 * in a molecule. One path serves all types, and a table of parser and message texts tells them
 * apart. Lines are parsed and checked by themselves, then renumbered, then compared with the
 * molecule's atoms or used to create them. The terms are replaced only after all of that, so a
 * refused field leaves the earlier ones. The two amplitude types then recompute the terms and let
 * a dynamic parent go on to its extra pseudoconformers.
 */
#include "molecule/term_field.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/count.h"
#include "base/tokens.h"
#include "molecule/atom_checks.h"
#include "molecule/placement.h"
#include "molecule/pseudoconformers.h"
#include "molecule/term_lines.h"
#include "molecule/terms.h"

namespace gado {
namespace {

/// What sets one type of field apart: its lines and the wording of its messages. Null is no message.
struct TermFormat {
  // Reports failure inside the `TermLine`, not by stopping the reading, so that `CheckLines` can
  // complain about a wrong count first.
  TermLine (*parse)(const std::string&);
  const char* data = "amplitudes";
  const char* indent = "  ";
  // Used as a format string with the code as its argument, so each variant must keep exactly one
  // %d. The same holds for `unknownAtom` and its %s.
  const char* badRenum = "  Invalid RENUM command (ret=%d)";
  const char* renumbered = "Ok \n";
  const char* unknownAtom = nullptr;
  const char* afterWrongCount = "  Or may be blank lines present?\n";
  const char* afterBadNumeration = nullptr;
  const char* afterBadTerm = nullptr;
};

// Members that are not named here keep the defaults above. A null has to be written out where the
// default is a text, as for `afterWrongCount`.
constexpr TermFormat kGtrm = {.parse = GtrmParseLine,
                              .data = "GED terms",
                              .indent = "",
                              .badRenum = "Invalid RENUM command (ret=%d)\n",
                              .afterWrongCount = nullptr};
constexpr TermFormat kFreeu = {
    .parse = FreeuParseLine, .renumbered = "  ...Ok \n", .afterBadTerm = "...Err\n\n"};
constexpr TermFormat kShrinku = {.parse = ShrinkuParseLine,
                                 .unknownAtom = "  Incorrect SHRINK string. Unknown atom %s \n",
                                 .afterBadNumeration = "     Check z-matrix or furmula.\n"};

// The renumberings are only collected during reading and applied by `Renumber`, so a RENUM line
// also affects the terms that stand above it.
struct TermField {
  std::vector<TermLine> lines;
  std::vector<Renumbering> pairs;
};

/// Ends a complaint with the format's own last line.
bool Reject(Report& report, const char* lastLine) {
  if (lastLine) report.OutPrint("%s", lastLine);
  return false;
}

std::optional<TermField> ReadLines(Report& report, const TermFormat& format, const FieldSource& source) {
  FieldReader reader(report, source);
  if (!reader.IsOpen()) return std::nullopt;
  TermField field;
  // Blank lines are not skipped. Each goes to the parser and counts as a term, which is why the
  // message about a wrong count mentions them.
  for (std::string line; reader.ReadFieldLine(line);) {
    if (IsComment(line)) continue;
    if (!line.starts_with("RENUM")) {
      field.lines.push_back(format.parse(line));
    } else if (const int code = RENUM(report, line, field.pairs)) {
      report.OutPrint(format.badRenum, code);
      return std::nullopt;
    }
  }
  return field;
}

bool CheckLines(Report& report, const TermFormat& format, const std::vector<TermLine>& lines, int expected) {
  // The count is tested before the contents: a surplus or missing line is reported as such, even
  // if some line could not be parsed either.
  if (Count(lines) != expected) {
    report.OutPrint("%sIncorrect number of terms. Expected %d, but found %d. \n", format.indent, expected,
                    Count(lines));
    return Reject(report, format.afterWrongCount);
  }
  // The error code itself serves as the predicate, so this finds the first line whose code is not
  // 0.
  const auto bad = std::ranges::find_if(lines, &TermLine::error);
  if (bad == lines.end()) return true;
  if (format.unknownAtom && !bad->badLabel.empty()) {
    report.OutPrint(format.unknownAtom, bad->badLabel.c_str());
  } else {
    report.OutPrint("%sIncorrect GED term string (ret=%d).\n", format.indent, bad->error);
  }
  return Reject(report, format.afterBadTerm);
}

/// Powers of an amplitude and their products with the other values must stay finite.
bool CheckValues(Report& report, const TermFormat& format, const std::vector<TermLine>& lines) {
  for (int k = 0; k < Count(lines); ++k) {
    const GedTerm& term = lines[k].term;
    for (const double value : {term.ra, term.l, term.corr, term.a}) {
      // NaN fails this comparison as well, and is therefore reported as out of range.
      if (std::abs(value) <= kMaxCoordinate) continue;
      report.OutPrint("%sValue (%g) in GED term %d is out of range.\n", format.indent, value, k + 1);
      return Reject(report, format.afterBadTerm);
    }
  }
  return true;
}

void Renumber(Report& report, const TermFormat& format, TermField& field) {
  if (field.pairs.empty()) return;
  report.OutPrint("%sGterm> Perfom atom renumeration....", format.indent);
  for (TermLine& line : field.lines) {
    for (AtomLabel& atom : line.atoms) {
      // Each number is looked up once, by its value in the field, and the result is not looked up
      // again. The pairs 1 to 2 and 2 to 1 thus swap two atoms. If a number has several pairs, the
      // first applies.
      const auto pair = std::ranges::find(field.pairs, atom.number, &Renumbering::from);
      if (pair != field.pairs.end()) atom.number = pair->to;
    }
  }
  report.OutPrint("%s", format.renumbered);
}

bool RejectName(Report& report, const TermFormat& format, const AtomLabel& label) {
  report.OutPrint("%sAtom %d name (%c%c) incorrect.\n", format.indent, label.number, label.sym.first,
                  label.sym.second);
  return Reject(report, format.afterBadTerm);
}

bool FitsAtoms(Report& report, const TermFormat& format, const TermLine& line,
               const std::vector<Atom>& atoms) {
  // Both numbers must be in range before the symbols are compared, since the last loop uses them
  // as indices into `atoms`.
  for (const AtomLabel& label : line.atoms) {
    if (label.number >= 1 && label.number <= Count(atoms)) continue;
    report.OutPrint("%sAtom number (%d) incorrect.\n", format.indent, label.number);
    return Reject(report, format.afterBadTerm);
  }
  if (const auto& [first, second] = line.atoms; first.number == second.number) {
    report.OutPrint("%sAtom pare (%d-%d) incorrect.\n", format.indent, first.number, second.number);
    return Reject(report, format.afterBadTerm);
  }
  for (const AtomLabel& label : line.atoms) {
    if (label.sym != atoms[label.number - 1].sym) return RejectName(report, format, label);
  }
  return true;
}

bool IsNumberedFromOneTo(const std::vector<TermLine>& lines, int count) {
  int smallest = 1, largest = 1;
  for (const TermLine& line : lines) {
    smallest = std::min({smallest, line.atoms[0].number, line.atoms[1].number});
    largest = std::max({largest, line.atoms[0].number, line.atoms[1].number});
  }
  return smallest == 1 && largest == count;
}

/// Gives a molecule without atoms those that the lines name.
bool TakeAtoms(Report& report, const TermFormat& format, const std::vector<TermLine>& lines, Molecule& mol) {
  if (!IsNumberedFromOneTo(lines, mol.nReal)) {
    report.OutPrint("%sIncorrect atoms numeration.\n", format.indent);
    return Reject(report, format.afterBadNumeration);
  }
  // No line names the only atom of a noble gas.
  std::vector<Atom> atoms(mol.nReal, DefaultAtom(mol.formulaItems.front().sym));
  for (const TermLine& line : lines) {
    for (const AtomLabel& label : line.atoms) {
      // The symbol must be that of a known element, because there are no atoms yet with which to
      // compare it.
      if (AtomNumber(label.sym) < 1) return RejectName(report, format, label);
      atoms[label.number - 1] = DefaultAtom(label.sym);
    }
  }
  // The atoms reach the molecule only when all labels have been accepted, so a refused field
  // leaves it without atoms, as before.
  mol.atoms = std::move(atoms);
  return true;
}

void StoreTerms(Report& report, const Settings& settings, const std::vector<TermLine>& lines, Molecule& mol) {
  mol.terms.clear();
  for (const TermLine& line : lines) {
    GedTerm& term = mol.terms.emplace_back(line.term);
    // Fields count atoms from 1, the terms from 0: a line for atoms 1 and 3 is stored with i = 0
    // and j = 2.
    term.i = line.atoms[0].number - 1;
    term.j = line.atoms[1].number - 1;
  }
  mol.hasAmplitudes = true;
  if (settings.debug > 0) report.OutPrint("Build amplitudes fast access matrix.\n");
  // Built last, from the finished list. An index made for the earlier terms would point at the
  // wrong pairs.
  GtermBuildIndex(mol);
}

bool ReadTerms(Report& report, const Settings& settings, const TermFormat& format, Molecule& mol,
               const FieldSource& source) {
  if (!CheckTakesOwnData(report, mol, format.data, format.indent)) return false;
  auto field = ReadLines(report, format, source);
  // The tests run from left to right and stop at the first failure, so `field` is not used when
  // reading gave nothing, and only one complaint is printed.
  if (!field || !CheckLines(report, format, field->lines, MolTermCount(mol)) ||
      !CheckValues(report, format, field->lines)) {
    return false;
  }
  // Has to precede the comparison with the atoms, which is about the molecule's numbers and not
  // those of the field.
  Renumber(report, format, *field);
  const auto fits = [&](const TermLine& line) { return FitsAtoms(report, format, line, mol.atoms); };
  // A molecule that has atoms must agree with the lines; one without takes its atoms from them.
  if (mol.atoms.empty() ? !TakeAtoms(report, format, field->lines, mol)
                        : !std::ranges::all_of(field->lines, fits)) {
    return false;
  }
  StoreTerms(report, settings, field->lines, mol);
  return true;
}

bool ReadAmplitudes(Report& report, const Settings& settings, const TermFormat& format, Molecule& mol,
                    const FieldSource& source, Molecule* parent) {
  return ReadInFrame(report, "Reading GED amplitudes field of " + mol.name, [&] {
    if (!ReadTerms(report, settings, format, mol, source)) return false;
    // Set before the call below, because new amplitudes make distances derived from the old ones
    // obsolete.
    mol.distancesOutdated = true;
    MolCalcGedTerms(report, mol);
    // The parent of an isotopomer is the molecule it belongs to, and its amplitudes say nothing
    // about whether that molecule's named pseudoconformers are complete.
    if (mol.kind != MolKind::Isotopomer) GdynAfterAmplitudes(report, parent);
    return true;
  });
}

}  // namespace

bool ReadGedTerms(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  ReportTitle(report, "Reading GED terms field of " + mol.name);
  const bool accepted = ReadTerms(report, settings, kGtrm, mol, source);
  // Set only on acceptance, because the distances come with the terms themselves. After a refusal
  // the flag keeps its earlier state.
  if (accepted) mol.hasDistances = true;
  return ReportOutcome(report, accepted);
}

bool ReadAmplFree(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source,
                  Molecule* parent) {
  return ReadAmplitudes(report, settings, kFreeu, mol, source, parent);
}

bool ReadAmplShrink(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source,
                    Molecule* parent) {
  return ReadAmplitudes(report, settings, kShrinku, mol, source, parent);
}

}  // namespace gado
