/*
 * Turns the text of three job lines into calls of the readers that fill a molecule. GEDTERMS and
 * AMPLITUDES leave the parsing to a shared helper, steered by a small syntax table each, and stop
 * when it yields no field. POTENTIAL checks its own words in order: count, molecule, molecule
 * kind, then field type.
 */
#include "jobcontrol/commands/term_commands.h"

#include "base/fatal_error.h"
#include "jobcontrol/commands/field_command.h"
#include "molecule/potential_field.h"
#include "molecule/term_field.h"

namespace gado {
namespace {

constexpr FieldSyntax kGedTerms = {
    "GEDTERMS", {"GTRM"}, "Incorrect molecule name (%s) in GEDTERMS input field.\n"};
constexpr FieldSyntax kAmplitudes = {
    "AMPLITUDES", {"SHRINKU", "FREEU"}, "Molecule name (%s) in AMPLITUDES input field incorrect.\n"};

}  // namespace

void GedTermsCommand(Job& job, const JobString& line) {
  const auto field = ParseFieldCommand(job, line, kGedTerms);
  if (field) ReadGedTerms(job.report, job.settings, field->mol, field->source);
}

void AmplitudesCommand(Job& job, const JobString& line) {
  const auto field = ParseFieldCommand(job, line, kAmplitudes);
  if (!field) return;
  // Every type but FREEU lands in the SHRINKU reader, so a third type in kAmplitudes would need a
  // branch of its own here.
  const auto read = field->type == "FREEU" ? ReadAmplFree : ReadAmplShrink;
  read(job.report, job.settings, field->mol, field->source, MolParent(job.molecules, field->mol));
}

void PotentialCommand(Job& job, const JobString& line) {
  // The count comes first because strs[0] to strs[3] are read below with no further test.
  if (line.strs.size() != 4) FatalError("Bad POTENTIAL string. (incorrect number of tags or field types).\n");
  const std::string &name = line.strs[0], &type = line.strs[1];
  Molecule* mol = MolFind(job.molecules, name);
  if (!mol) FatalError("Molecule name (%s) in POTENTIAL input field incorrect.\n", name.c_str());
  if (mol->kind != MolKind::JobMolecule) {
    FatalError("Molecule name (%s) in POTENTIAL has incorrect type! \n", name.c_str());
  }
  if (type != "PTL1" && type != "FUNC") {
    FatalError("Bad POTENTIAL string. (incorrect field type=%s).\n", type.c_str());
  }
  const auto read = type == "PTL1" ? ReadPotential : ReadPotFunction;
  read(job.report, job.settings, *mol, {job.JobFileName, line.strs[2], line.strs[3]});
}

}  // namespace gado
