/*
 * Checks the arguments of three scattering theory lines and passes the job's report, settings,
 * molecules and curves on to the computation. An unknown molecule in GF, or AUTOGROUP without a
 * word, is only reported and the job goes on.
 */
#include "jobcontrol/commands/theory_commands.h"

#include "base/fatal_error.h"
#include "diffraction/amplitude_groups.h"
#include "diffraction/g_functions.h"
#include "diffraction/radial_distribution.h"

namespace gado {

void GfCommand(Job& job, const JobString& line) {
  if (line.strs.size() != 2) FatalError("Bad GF string. (incorrect number of tags or field types).\n");
  Molecule* mol = MolFind(job.molecules, line.strs[0]);
  if (!mol) {
    return job.report.OutPrint("Molecule name (%s) in GF input field incorrect.\n", line.strs[0].c_str());
  }
  if (line.strs[1] != "AUTO") {
    FatalError("Bad GF string. (incorrect field type=%s, must be AUTO).\n", line.strs[1].c_str());
  }
  // This test has to stand before reals[0] is read; the first number is the one that GfCalculate
  // receives.
  if (line.reals.empty()) FatalError("Bad GF string. (lamda not found).\n");
  GfCalculate(job.report, job.settings, job.curves, job.molecules, *mol, line.reals[0]);
}

void FurCommand(Job& job, const JobString& line) {
  CheckCurveRefs("FUR", job.curves, line);
  // Curve references are the whole input of FUR: Fur receives line.curves and nothing else from
  // the line.
  if (!line.strs.empty()) FatalError("Bad FUR string. (strings found).\n");
  Fur(job.report, job.settings, job.molecules, job.curves, line.curves);
}

void AutoGroupCommand(Job& job, const JobString& line) {
  if (line.strs.empty()) return job.report.OutPrint("Bad AUTOGROUP string. (job type not found).\n");
  if (line.strs[0] == "AMPLITUDES") AutoAmplGroup(job.report, job.settings, job.molecules, job.curves);
}

}  // namespace gado
