#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// PRINT=IMGINFO: the tags of each image; its strips from debug level 2 on, and its pixels from level 3.
void PrintImgInfo(Job& job, const JobString& line);

}  // namespace gado
