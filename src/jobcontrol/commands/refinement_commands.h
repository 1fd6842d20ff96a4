#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// MINIMIZE=functional,d-c...,groups...,images...
void MinimizeCommand(Job& job, const JobString& line);

/// ROBUSTM, with the same arguments
void RobustCommand(Job& job, const JobString& line);

/// SEARCH=SCAN|RAND,functional,tag1,tag2,d-c...,images...
void SearchCommand(Job& job, const JobString& line);

}  // namespace gado
