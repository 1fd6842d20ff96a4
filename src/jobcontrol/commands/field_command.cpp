/*
 * Checks the arguments that several commands share and turns them into a molecule and the field to
 * read for it.
 */
#include "jobcontrol/commands/field_command.h"

#include <algorithm>

namespace gado {

std::optional<MoleculeField> ParseFieldCommand(Job& job, const JobString& line, const FieldSyntax& syntax) {
  const std::vector<std::string>& words = line.strs;
  if (words.size() != 3 && words.size() != 4) {
    job.report.OutPrint("Bad %s string. (incorrect syntax).\n", syntax.keyword);
    return std::nullopt;
  }
  Molecule* mol = MolFind(job.molecules, words[0]);
  if (!mol) {
    job.report.OutPrint(syntax.badMolecule, words[0].c_str());
    return std::nullopt;
  }
  if (std::ranges::find(syntax.types, words[1]) == syntax.types.end()) {
    job.report.OutPrint("Bad %s string. (incorrect field type=%s).%s", syntax.keyword, words[1].c_str(),
                        syntax.badTypeEnd);
    return std::nullopt;
  }
  // M,T,f reads from the file f, while M,T,a,b reads the tags a and b in the job file. The result
  // refers to the job's own molecule, so it must be used before that list changes.
  if (words.size() == 3) return MoleculeField{*mol, words[1], {words[2]}};
  return MoleculeField{*mol, words[1], {job.JobFileName, words[2], words[3]}};
}

}  // namespace gado
