#pragma once

#include "jobcontrol/job.h"

namespace gado {

/// Carries out the commands of the job file from top to bottom, until STOP or the end of the file.
void Main(Job& job);

}  // namespace gado
