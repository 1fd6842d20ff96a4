/*
 * Checks the curve references of the line before the calibration on standard curves gets them.
 */
#include "jobcontrol/commands/standard_command.h"

#include "experiment/standards/calibration.h"

namespace gado {

void StandardCommand(Job& job, const JobString& line) {
  CheckCurveRefs("STANDART", job.curves, line);
  StdJob(job.report, job.settings, job.curves, job.sector, line.curves);
}

}  // namespace gado
