#pragma once

#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"

// Averages of two or more curves of one distance. The average starts as the first curve; each further one
// is scaled onto it, splined at its points, and enters with the weight 1/2, so the last curve counts most.
// Only the range of s that all share is kept. The result is the one curve of a new last distance, with a
// scale group of its own.

namespace gado {

/// Averages the total intensities.
void IntAverage(Report& report, const Settings& settings, const Molecules& molecules, IntTable& table,
                const std::vector<CurveRef>& list);

/// Averages the experimental sM(s), and reports the R-factor of each curve against the result.
void SmsAverage(Report& report, const Molecules& molecules, IntTable& table,
                const std::vector<CurveRef>& list);

}  // namespace gado
