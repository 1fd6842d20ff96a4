#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// GEDTERMS=mol,GTRM,tag1,tag2 or a file name in place of the tags
void GedTermsCommand(Job& job, const JobString& line);

/// AMPLITUDES=mol,FREEU|SHRINKU,tag1,tag2 or a file name in place of the tags
void AmplitudesCommand(Job& job, const JobString& line);

/// POTENTIAL=mol,PTL1|FUNC,tag1,tag2
void PotentialCommand(Job& job, const JobString& line);

}  // namespace gado
