/*
 * Runs the job lines that give molecules their geometry or change it. Most of the reading commands
 * let ParseFieldCommand check the line and then pass the molecule and its field to a reader; a
 * line that fails there has been reported and changes nothing. SET goes through the atom checks to
 * a single z-matrix parameter, and SPESR works on the z-matrix as it stands, so both need one to
 * be there.
 */
#include "jobcontrol/commands/geometry_commands.h"

#include <span>

#include "base/fatal_error.h"
#include "jobcontrol/commands/atom_arguments.h"
#include "jobcontrol/commands/field_command.h"
#include "molecule/int_coords_field.h"
#include "molecule/parameters.h"
#include "molecule/placement.h"
#include "molecule/xyz_field.h"
#include "molecule/zmatrix_compile.h"
#include "molecule/zmatrix_field.h"

namespace gado {
namespace {

constexpr FieldSyntax kZmatrix = {
    "ZMATRIX", {"FREEZM"}, "Molecule name (%s) in ZMATRIX input field incorrect.\n", ""};
constexpr FieldSyntax kMolXyz = {
    "MOLXYZ", {"XYZGADO"}, "Incorrect molecule name (%s) in MOLXYZ input field.\n"};
constexpr FieldSyntax kVibIntc = {
    "VIBINTC", {"INTCGADO"}, "Incorrect molecule name (%s) in VIBINTC input field.\n"};
constexpr FieldSyntax kGeomPrn = {
    "GEOMPRN", {"INTCGADO"}, "Incorrect molecule name (%s) in GEOMPRN input field.\n"};

/// What SET changes, in the order of CoordType. A value that the z-matrix reader would refuse is refused
/// here too, so that every later report, and the z-matrix that GADOZM prints, stays readable.
struct SetTarget {
  PrmType type;
  const char* dependentMessage;
  const char* rangeMessage;  // takes the value as written
};
// SetCommand picks a row by the number of the CoordType, so these rows must stay in the order of
// that type.
constexpr SetTarget kSetTargets[] = {
    {PrmType::Bond, "Bad SET string. (dependent distance).\n", "Bad SET string. (bad bond length (%f)).\n"},
    {PrmType::Angle, "Bad SET string. (dependent angle).\n", "Bad SET string. (bad bond angle (%1.15f)).\n"},
    {PrmType::Dihedral, "Bad SET string. (dependent torsion).\n",
     "Bad SET string. (bad dihedral angle (%f)).\n"},
};

void SetParameter(Job& job, const JobString& line, const SetTarget& target, Molecule& mol) {
  const auto atoms = FindNamedAtoms(job.report, "SET", line, mol);
  if (!atoms) return;
  // The array is cut to the atoms that were given, so that the -1 of unused places is not looked
  // up: for a bond, {0, 1, -1, -1} becomes {0, 1}.
  const std::optional<int> index = MolFindZmPrm(mol, std::span(*atoms).first(line.ints.size()));
  // Without an index these atoms define no parameter of the z-matrix. Their distance or angle
  // follows from other parameters and cannot be set by itself.
  if (!index) return job.report.OutPrint("%s", target.dependentMessage);
  const double value = line.reals.front();
  // The value is tested as written, in the user's angle units, so it must not be converted before
  // this.
  if (!ZmValueAccepted(target.type, job.settings.AngleUnits, value)) {
    return job.report.OutPrint(target.rangeMessage, value);
  }
  // A bond length is stored as given and an angle in radians: 90 degrees become about 1.5708.
  MolSetPrm(mol, target.type, *index,
            target.type == PrmType::Bond ? value : ToRadians(job.settings.AngleUnits, value));
}

}  // namespace

void ZmatrixCommand(Job& job, const JobString& line) {
  const auto field = ParseFieldCommand(job, line, kZmatrix);
  if (!field) return;
  ReadFreeZM(job.report, job.settings, field->mol, field->source, MolParent(job.molecules, field->mol));
}

void MolXyzCommand(Job& job, const JobString& line) {
  if (const auto field = ParseFieldCommand(job, line, kMolXyz)) {
    ReadXYZ(job.report, field->mol, field->source);
  }
}

void FcXyzCommand(Job& job, const JobString& line) {
  const std::vector<std::string>& words = line.strs;
  // This command checks its own line because its errors end the job, and because it takes only
  // tags, not a file name. The count comes first since the words are indexed below.
  if (words.size() != 4) FatalError("Bad FCXYZ string. (incorrect number of tags or field types).\n");
  Molecule* mol = MolFind(job.molecules, words[0]);
  if (!mol) FatalError("Molecule name (%s) in FCXYZ input field incorrect.", words[0].c_str());
  if (words[1] != "XYZGADO") FatalError("Bad FCXYZ string. (incorrect field type=%s).", words[1].c_str());
  ReadXYZ(job.report, *mol, {job.JobFileName, words[2], words[3]}, XyzMode::CheckOnly);
}

void VibIntcCommand(Job& job, const JobString& line) {
  if (const auto field = ParseFieldCommand(job, line, kVibIntc)) {
    // The same reader and format serve GEOMPRN; only the list that is filled differs, vibCoords
    // here and redCoords there.
    ReadIntCoords(job.report, job.settings, field->mol, field->source, field->mol.vibCoords);
  }
}

void GeomPrnCommand(Job& job, const JobString& line) {
  if (const auto field = ParseFieldCommand(job, line, kGeomPrn)) {
    ReadIntCoords(job.report, job.settings, field->mol, field->source, field->mol.redCoords);
  }
}

void SetCommand(Job& job, const JobString& line) {
  Report& report = job.report;
  if (line.strs.empty()) return report.OutPrint("Bad SET string. (job type not found).\n");
  const std::optional<CoordType> type = CoordTypeNamed(line.strs[0]);
  // An unknown word ends the command without a message. The type must be known before it is
  // dereferenced, and CheckAtomArguments makes sure that strs[1], used below, exists.
  if (!type || !CheckAtomArguments(report, "SET", line, *type)) return;
  if (line.reals.empty()) return report.OutPrint("Bad SET string. (data not found).\n");
  Molecule* mol = FindNamedMolecule(job, "SET", line.strs[1]);
  if (!mol) return;
  if (!MolHasZMatrix(*mol)) {
    return report.OutPrint("SET> Molecule (%s) geometry is not ready.\n", mol->name.c_str());
  }
  // The rows count from 0 and the types from 1, so Stretch takes the first row.
  SetParameter(job, line, kSetTargets[static_cast<int>(*type) - 1], *mol);
}

void SpesrCommand(Job& job, const JobString& line) {
  Report& report = job.report;
  if (line.strs.empty()) return report.OutPrint("Bad SPESR string. (mol name not found).\n");
  Molecule* mol = FindNamedMolecule(job, "SPESR", line.strs[0]);
  if (!mol) return;
  if (!MolHasZMatrix(*mol)) {
    return report.OutPrint("Molecule (%s) geometry is not ready.\n", mol->name.c_str());
  }
  MolSpesr(report, *mol);
}

}  // namespace gado
