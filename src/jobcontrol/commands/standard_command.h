#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// STANDART=d-c...: calibrates wavelength and sector function on curves of a standard gas.
void StandardCommand(Job& job, const JobString& line);

}  // namespace gado
