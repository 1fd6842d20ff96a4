#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// IMAGE=TYPE,name,...
void ImageCommand(Job& job, const JobString& line);

/// WEDGE=AUTO,name,density,...  WEDGE=MANUAL,name,tag1,tag2  WEDGE=INPUT,tag1,tag2
void WedgeCommand(Job& job, const JobString& line);

}  // namespace gado
