#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// PRINT=STDPARAMS: the distances, amplitudes and asymmetries of the built-in standard gases.
void PrintStdParams(Job& job, const JobString& line);

}  // namespace gado
