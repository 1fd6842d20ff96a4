#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// PRINT=INFO: the files, molecules, settings and nodes of the job.
void PrintInfo(Job& job, const JobString& line);

}  // namespace gado
