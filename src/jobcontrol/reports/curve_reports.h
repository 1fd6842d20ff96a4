#pragma once

#include <string_view>

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// Every curve point by point, with a column for each of the words INT, RINT, BGL, SMS, TSMS, DSMS, SEC and
/// IAT that the line has.
void PrintCurves(Job& job, const JobString& line);

/// Whether PRINT has a column of curves of this name.
bool IsCurveColumnWord(std::string_view word);

/// Both forms of the sector function, with their errors.
void PrintSector(Job& job, const JobString& line);

/// The regularization data of the sector function.
void PrintRegSec(Job& job, const JobString& line);

}  // namespace gado
