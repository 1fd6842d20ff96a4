/*
 * Runs the job lines for force fields, symmetry coordinates, vibrations and thermodynamics. The
 * reading commands share ParseFieldCommand and differ in their FieldSyntax and reader. The two
 * calculating commands, CALCTHERMO and VIBPBM, put the type before the molecule, so MoleculeOfLine
 * takes their lines apart instead.
 */
#include "jobcontrol/commands/symmetry_commands.h"

#include "jobcontrol/commands/field_command.h"
#include "symmetry/force_fields.h"
#include "symmetry/symmetry_coordinates.h"
#include "symmetry/thermodynamics.h"
#include "symmetry/vibrations.h"

namespace gado {
namespace {

constexpr FieldSyntax kF2c = {
    "F2C", {"ARCHGAUSSIAN", "FREEFC"}, "Incorrect molecule name (%s) in F2C input field.\n"};
constexpr FieldSyntax kF3c = {"F3C", {"ARCHGAUSSIAN"}, "Incorrect molecule name (%s) in F3C input field.\n"};
constexpr FieldSyntax kThermoFreq = {
    "THERMOFREQ", {"SIMPFREQ"}, "Incorrect molecule name (%s) in THERMOFREQ command.\n"};
constexpr FieldSyntax kSymCoords = {
    "SYMCOORDS", {"MATRIX"}, "Incorrect molecule name (%s) in SYMCOORDS input field.\n"};

/// The molecule of a line KEYWORD=TYPE,mol, or null. A line of another type is passed over in silence.
Molecule* MoleculeOfLine(Job& job, const JobString& line, const char* keyword, const char* type,
                         const char* badMolecule) {
  if (line.strs.empty()) {
    job.report.OutPrint("Incorrect %s syntax.\n", keyword);
    return nullptr;
  }
  // Null stands for a bad line, an unknown molecule or another type. The first two have been
  // reported by then, so callers just return on null.
  if (line.strs[0] != type) return nullptr;
  if (line.strs.size() < 2) {
    job.report.OutPrint("Incorrect %s=%s syntax.\n", keyword, type);
    return nullptr;
  }
  Molecule* mol = MolFind(job.molecules, line.strs[1]);
  // The message is used as a format and must take exactly one string, the name.
  if (!mol) job.report.OutPrint(badMolecule, line.strs[1].c_str());
  return mol;
}

}  // namespace

void F2cCommand(Job& job, const JobString& line) {
  if (const auto field = ParseFieldCommand(job, line, kF2c)) {
    // ParseFieldCommand has already checked the type against kF2c, so what is not FREEFC here is
    // ARCHGAUSSIAN. Both readers need the same signature for this choice.
    const auto read = field->type == "FREEFC" ? ReadF2cFree : ReadF2cArch;
    read(job.report, job.settings, field->mol, field->source);
  }
}

void F3cCommand(Job& job, const JobString& line) {
  if (const auto field = ParseFieldCommand(job, line, kF3c)) {
    ReadF3cArch(job.report, job.settings, field->mol, field->source);
  }
}

void ThermoFreqCommand(Job& job, const JobString& line) {
  if (const auto field = ParseFieldCommand(job, line, kThermoFreq)) {
    ReadThermoFreq(job.report, job.settings, field->mol, field->source);
  }
}

void SymCoordsCommand(Job& job, const JobString& line) {
  if (const auto field = ParseFieldCommand(job, line, kSymCoords)) {
    ReadSymCoords(job.report, job.settings, field->mol, field->source);
  }
}

void CalcThermoCommand(Job& job, const JobString& line) {
  Molecule* mol = MoleculeOfLine(job, line, "CALCTHERMO", "STAT",
                                 "Molecule name (%s) in CALCTHERMO input field incorrect.\n");
  if (!mol) return;
  // Tested before the geometry, so that the user of a dynamic molecule is told to name a
  // pseudoconformer and not that the geometry is missing.
  if (MolIsDynamic(*mol)) {
    return job.report.OutPrint("%s is dynamic: name one of its pseudoconformers in CALCTHERMO.\n",
                               mol->name.c_str());
  }
  // The calculation is started only with placed atoms, so the geometry has to be given earlier in
  // the job.
  if (!MolHasPlacedAtoms(*mol)) {
    return job.report.OutPrint("Molecule (%s) geometry is not ready.\n", mol->name.c_str());
  }
  CalcThermo(job.report, job.settings, *mol);
}

void VibPbmCommand(Job& job, const JobString& line) {
  Molecule* mol =
      MoleculeOfLine(job, line, "VIBPBM", "DIRECT", "Molecule name (%s) in VIBPBM command incorrect.\n");
  // No geometry is tested here, unlike in CALCTHERMO; VibDirect gets the molecule as it is.
  if (mol) VibDirect(job.report, job.settings, *mol);
}

}  // namespace gado
