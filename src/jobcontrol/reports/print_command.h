#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// PRINT=word,...: writes the report that the word names. An unknown word writes nothing.
void PrintCommand(Job& job, const JobString& line);

}  // namespace gado
