/*
 * Turns the cards and variables of a z-matrix field into a z-matrix with placed atoms. The field
 * is first built as a separate trial record, which goes through numbering, compilation, range
 * checks, conversion to radians and a placement. The molecule is written only after the trial has
 * passed and its elements agree with atoms that were there before. Most faults print a message and
 * reject the field, but some end the job. Values stay in the unit of the settings until the range
 * checks are over, and are in radians from then on.
 */
#include "molecule/zmatrix_compile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "base/count.h"
#include "base/fatal_error.h"
#include "molecule/atom_checks.h"
#include "molecule/placement.h"
#include "molecule/zmatrix_debug.h"
#include "molecule/zmatrix_lines.h"

namespace gado {
namespace {

bool CheckNamesUnique(Report& report, const std::vector<ZmVar>& vars) {
  std::map<std::string, std::vector<int>> linesOf;
  for (int i = 0; i < Count(vars); ++i) linesOf[vars[i].Name].push_back(i + 1);
  for (const ZmVar& var : vars) {
    const std::vector<int>& lines = linesOf[var.Name];
    if (Count(lines) == 1) continue;
    report.OutPrint("  Name [%s] is not unique. (%d,%d lines of second half Zm)\n", var.Name.c_str(),
                    lines[0], lines[1]);
    return false;
  }
  return true;
}

/// The errors that are propagated from a sigma must stay finite.
bool CheckSigmas(Report& report, const std::vector<ZmVar>& vars) {
  // The sigmas are compared as written, before angles are converted, so the limit applies to
  // degrees or radians alike.
  const auto bad =
      std::ranges::find_if(vars, [](const ZmVar& var) { return std::abs(var.Sigma) > kMaxCoordinate; });
  if (bad != vars.end()) report.OutPrint("  Bad sigma of %s (%g)\n", bad->Name.c_str(), bad->Sigma);
  return bad == vars.end();
}

bool CheckAtomCounts(Report& report, const Molecule& mol, const std::vector<ZmCard>& cards) {
  constexpr const char* kWrongCounts = "  Incorrect number of atoms in Zm.\n";
  std::vector<AtomSymbol> symbols(cards.size());
  std::ranges::transform(cards, symbols.begin(), &ZmCard::AtSymb);
  if (!CheckFormulaCounts(report, mol, symbols, kWrongCounts)) {
    report.OutPrint("%s", kWrongCounts);
    return false;
  }
  // A molecule without atoms takes any count that the formula allows. For one that has them the
  // equal sizes matter later, when elements and masses are matched by position.
  if (!mol.atoms.empty() && mol.atoms.size() != cards.size()) {
    report.OutPrint("  Number of atoms in z-matrix (%d) do not correspond to initialized early number (%d)\n",
                    Count(cards), Count(mol.atoms));
    return false;
  }
  // This comes last, so a single card ends the job only if it agrees with the formula and the
  // atoms; otherwise the field is just rejected.
  if (Count(cards) == 1) FatalError("Incorrect number of internal coordinates.");
  return true;
}

/// The atom of each card. The first card decides whether the numbers on the cards count.
std::optional<std::vector<int>> NumberAtoms(Report& report, const std::vector<ZmCard>& cards) {
  // There must be at least one card, which RFZM sees to. If the first has no number, those on
  // later cards are ignored; if it has one, a later card with 0 is refused.
  const bool numbered = cards.front().Num > 0;
  std::vector<int> atoms;
  for (int k = 0; k < Count(cards); ++k) {
    const int number = numbered ? cards[k].Num : k + 1;
    if (number < 1 || number > Count(cards)) {
      report.OutPrint("  Atom in %d line have incorrect number (%d).\n", k + 1, number);
      return std::nullopt;
    }
    atoms.push_back(number - 1);
  }
  // With the range already checked, distinct numbers mean that each atom has exactly one card.
  if (!CheckAtomsDistinct(report, atoms)) return std::nullopt;
  return atoms;
}

bool CheckSubtypes(Report& report, const std::vector<ZmCard>& cards) {
  for (int k = 0; k < Count(cards); ++k) {
    if (cards[k].Typ >= -4 && cards[k].Typ <= 4) continue;
    report.OutPrint("  String %d in Zm have incorrect type(%d).\n", k + 1, cards[k].Typ);
    return false;
  }
  return true;
}

// A field counts as mixed when at least one line is Cartesian and at least one is not.
const char* KindOfZMatrix(const ZMatrix& zm) {
  const auto cartesian = std::ranges::count(zm.lines, true, &ZmLine::cartesian);
  if (cartesian == 0) return "  Pure internal coordinates z-matrix has been detected.\n";
  if (cartesian == Count(zm.lines)) return "  Only cartesian coordinates are used.\n";
  return "  Mixed internal-cartesian coordinates z-matrix has been detected.\n";
}

/// The lines and parameters of the field, with the values as written.
std::optional<ZMatrix> CompileField(Report& report, int debug, const std::string& name,
                                    const ZmField& field) {
  // The compilation gets the atom of each card, so the numbering must be settled first. Types
  // outside -4 to 4 are also turned away before it.
  const auto atoms = NumberAtoms(report, field.cards);
  if (!atoms || !CheckSubtypes(report, field.cards)) return std::nullopt;
  TraceZmExpectedCounts(report, debug, field);
  const auto draft = ZmCompileLines(report, field, *atoms);
  if (!draft) return std::nullopt;

  report.OutPrint("%s", KindOfZMatrix(draft->zm));
  TraceZmDraft(report, debug, name, field, *draft);
  for (int i = 0; i < Count(field.vars); ++i) {
    // A negative `par` marks a variable that no line took up. It is left out with a warning, and
    // the field still passes.
    if (draft->use[i].par >= 0) continue;
    report.OutPrint("  Warning! Variable \"%s\" not used in Zm. (Ignored) \n", field.vars[i].Name.c_str());
  }
  return draft->zm;
}

/// Gives a record that has the z-matrix of these cards its atoms, not yet placed.
bool MakeAtoms(Report& report, const std::vector<ZmCard>& cards, Molecule& trial) {
  trial.atoms.resize(cards.size());
  for (int k = 0; k < Count(cards); ++k) {
    // Cards come in the order of the lines, atoms in the order of their numbers, and
    // `zm.lines[k].atom` leads from one to the other. The trial must therefore have its z-matrix
    // before this runs.
    Atom& atom = trial.atoms[trial.zm.lines[k].atom];
    atom = DefaultAtom(cards[k].AtSymb);
    // A mass of 0 on the card stands for none given and leaves the default.
    if (cards[k].Mass != 0) atom.mass = cards[k].Mass;
  }
  return std::ranges::all_of(trial.atoms, [&](const Atom& atom) {
    if (atom.Z == 0) report.OutPrint("  Anknown Z-Matrix Atom %c%c ", atom.sym.first, atom.sym.second);
    // The element is tested first, so an unknown atom gets one message and its mass is not looked
    // at. The search ends at the first bad atom.
    return atom.Z != 0 && CheckMass(report, atom.mass);
  });
}

/// What the reader says of a value that it does not accept, with the name and the value as written.
struct RangeMessage {
  PrmType type;
  const char* message;
};
// The order here is the order of the messages. Parameters of a type that is not listed are not
// checked.
constexpr RangeMessage kRangeMessages[] = {{PrmType::Bond, "  Bad bond length %s (%f)\n"},
                                           {PrmType::Angle, "  Bad bond angle %s (%1.15f)\n"},
                                           {PrmType::Dihedral, "  Bad dihedral angle %s (%f)\n"}};

/// Every class is looked at whole, so that one reading shows all that is wrong.
bool CheckRanges(Report& report, AngleUnit unit, const ZMatrix& zm) {
  bool passed = true;
  for (const auto& [type, message] : kRangeMessages) {
    for (const ZmParam& param : zm.Params(type)) {
      if (ZmValueAccepted(type, unit, param.value)) continue;
      report.OutPrint(message, param.name.c_str(), param.value);
      passed = false;
    }
  }
  return passed;
}

// Lengths are left alone. A sigma is scaled like its value: 90 degrees with a sigma of 1 become
// about 1.5708 and 0.01745. A second call would scale them again, so this runs once for each
// trial.
void ConvertToRadians(AngleUnit unit, ZMatrix& zm) {
  for (const PrmType type : {PrmType::Angle, PrmType::Dihedral}) {
    for (ZmParam& param : zm.Params(type)) {
      param.value = ToRadians(unit, param.value);
      param.sigma = ToRadians(unit, param.sigma);
    }
  }
}

bool CheckRealAtoms(Report& report, int debug, const std::vector<Atom>& atoms, int nReal) {
  // Only a positive Z counts as real, so dummies make the list of atoms longer without changing
  // this number.
  if (std::ranges::count_if(atoms, [](const Atom& atom) { return atom.Z > 0; }) != nReal) {
    report.OutPrint("  Incorrect number of real atoms.\n");
    return false;
  }
  if (debug > 0) {
    report.OutPrint("  Total number of atoms: %d \n", Count(atoms));
    report.OutPrint("  Number of 'real' atoms: %d \n", nReal);
  }
  return true;
}

void Place(Report& report, int debug, const char* what, Molecule& mol) {
  if (debug > 0) report.OutPrint("  RFZM> %s starting...\n", what);
  // The flag tells MolSpesr that the positions no longer match the z-matrix, so it is set before
  // the call.
  mol.coordsOutdated = true;
  MolSpesr(report, mol);
  if (debug > 0) report.OutPrint("  RFZM> %s done.\n", what);
}

/// Of the faults of a placement this one only rejects the field; the others end the job.
bool CheckTriangles(Report& report, Molecule& trial) {
  const auto fault = Spesr(trial.zm, trial.atoms);
  // Other faults pass here on purpose: the placement that follows meets them again and ends the
  // job.
  if (!fault || fault->kind != PlacementFault::Kind::NoTriangle) return true;
  report.OutPrint("  The distances in %d line of Zm form no triangle.\n", fault->line + 1);
  return false;
}

bool CheckSameElements(Report& report, const std::vector<Atom>& atoms, const std::vector<Atom>& before) {
  bool same = true;
  // `atoms` must be at least as long as `before`, which the count check ensures. With no earlier
  // atoms the loop does nothing and the field passes. All differences are reported before the
  // field is rejected.
  for (int i = 0; i < Count(before); ++i) {
    if (atoms[i].Z == before[i].Z) continue;
    report.OutPrint("  Different atom %d in z-matrix (%c%c) and initialized before (%c%c).\n", i + 1,
                    atoms[i].sym.first, atoms[i].sym.second, before[i].sym.first, before[i].sym.second);
    same = false;
  }
  return same;
}

/// A record with just the z-matrix and the placed atoms of the field.
std::optional<Molecule> BuildTrial(Report& report, const Settings& settings, const Molecule& mol,
                                   const ZmField& field) {
  const auto zm = CompileField(report, settings.debug, mol.name, field);
  if (!zm) return std::nullopt;
  Molecule trial;
  trial.zm = *zm;
  // The ranges are tested on the values as written, so this must come before the conversion: 109.5
  // degrees is accepted here, but 1.911 would be compared with 180 after it.
  if (!MakeAtoms(report, field.cards, trial) || !CheckRanges(report, settings.AngleUnits, trial.zm) ||
      !CheckRealAtoms(report, settings.debug, trial.atoms, mol.nReal)) {
    return std::nullopt;
  }
  ConvertToRadians(settings.AngleUnits, trial.zm);
  // Testing the triangles before the placement turns a bad set of distances into a rejected field
  // and not the end of the job.
  if (!CheckTriangles(report, trial)) return std::nullopt;
  Place(report, settings.debug, "TMP Mol Spesr", trial);
  return trial;
}

}  // namespace

// An angle may reach both ends, 0 and 180 degrees, whereas a dihedral must stay strictly between
// -360 and 360. A length of 0 is refused. A NaN fails each of these comparisons, and other types
// take any value.
bool ZmValueAccepted(PrmType type, AngleUnit unit, double value) {
  const double straight = unit == AngleUnit::Degree ? 180 : kPi;
  if (type == PrmType::Bond) return value > 0;
  if (type == PrmType::Angle) return value >= 0 && value <= straight;
  return type != PrmType::Dihedral || std::abs(value) < 2 * straight;
}

bool RFZM(Report& report, const Settings& settings, Molecule& mol, const ZmField& field) {
  TraceZmInput(report, settings.debug, mol.name, field);
  if (field.cards.empty()) {
    report.OutPrint("  No atoms found in Zm.\n");
    return false;
  }
  // The checks run from left to right and stop at the first failure. They need only the field and
  // the molecule as it stands, so they come before the costlier trial.
  if (!CheckTakesOwnData(report, mol, "geometry") || !CheckNamesUnique(report, field.vars) ||
      !CheckSigmas(report, field.vars) || !CheckAtomCounts(report, mol, field.cards)) {
    return false;
  }
  const std::optional<Molecule> trial = BuildTrial(report, settings, mol, field);
  // Up to this line the molecule is untouched, so each return of false above leaves it as it was.
  if (!trial || !CheckSameElements(report, trial->atoms, mol.atoms)) return false;

  if (mol.atoms.empty()) mol.atoms = trial->atoms;
  // Atoms that were there before keep everything but their mass at this point; their new positions
  // come from the placement below. For atoms just copied from the trial this changes nothing.
  for (int i = 0; i < Count(mol.atoms); ++i) mol.atoms[i].mass = trial->atoms[i].mass;
  mol.zm = trial->zm;
  // The molecule is placed from its own new z-matrix, so this must follow the assignment of `zm`.
  Place(report, settings.debug, "Spesr", mol);
  return true;
}

}  // namespace gado
