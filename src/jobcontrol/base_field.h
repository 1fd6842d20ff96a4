#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// BASE=BASE,tag1,tag2: changes the settings that the field names, and makes the objects that it lists.
void BaseCommand(Job& job, const JobString& line);

}  // namespace gado
