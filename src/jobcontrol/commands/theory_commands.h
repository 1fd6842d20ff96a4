#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// GF=mol,AUTO,lambda
void GfCommand(Job& job, const JobString& line);

/// FUR=d-c,...
void FurCommand(Job& job, const JobString& line);

/// AUTOGROUP=AMPLITUDES
void AutoGroupCommand(Job& job, const JobString& line);

}  // namespace gado
