/*
 * Checks the arguments of a command that names a molecule and some of its atoms. The steps build
 * on each other: the word gives the coordinate type, the type fixes how many atom numbers are
 * needed, and the molecule then limits their range.
 */
#include "jobcontrol/commands/atom_arguments.h"

#include "base/count.h"
#include "base/key_word.h"
#include "molecule/measure.h"

namespace gado {
namespace {

constexpr KeyWord<CoordType> kCoordTypes[] = {
    {"BOND", CoordType::Stretch}, {"ANGLE", CoordType::Bend}, {"TORSION", CoordType::Torsion}};

}  // namespace

std::optional<CoordType> CoordTypeNamed(std::string_view word) { return FindWord(kCoordTypes, word); }

bool CheckAtomArguments(Report& report, const char* keyword, const JobString& line, CoordType type) {
  if (line.strs.size() < 2) {
    report.OutPrint("Bad %s string. (molecule name not found).\n", keyword);
    return false;
  }
  if (Count(line.ints) != CoordAtomCount(type)) {
    report.OutPrint("Bad %s string. (incorrect atoms number).\n", keyword);
    return false;
  }
  return true;
}

Molecule* FindNamedMolecule(Job& job, const char* keyword, const std::string& name) {
  Molecule* mol = MolFind(job.molecules, name);
  if (!mol) job.report.OutPrint("Bad %s string. (incorrect molecule name (%s)).\n", keyword, name.c_str());
  return mol;
}

std::optional<std::array<int, 4>> FindNamedAtoms(Report& report, const char* keyword, const JobString& line,
                                                 const Molecule& mol) {
  // Atoms 2 and 3 of a bond come back as {1, 2, -1, -1}. There is room for four, so the count must
  // have been checked before the loop writes here.
  std::array<int, 4> atoms = {-1, -1, -1, -1};
  for (int i = 0; i < Count(line.ints); ++i) {
    const int number = line.ints[i];
    if (number < 1 || number > Count(mol.atoms)) {
      report.OutPrint("Bad %s string. (incorrect atom number (%d)).\n", keyword, number);
      return std::nullopt;
    }
    atoms[i] = number - 1;
  }
  return atoms;
}

}  // namespace gado
