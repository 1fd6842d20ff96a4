#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "refinement/context.h"

namespace gado {

/// Reports X^2, the R-factors, the variables with their errors and correlations and the confidence ellipsoid
/// at the present parameters, and stores the errors in the molecules. `condition` is that of the last step.
void MinStatistics(Report& report, const Settings& settings, MinContext& ctx, double condition);

}  // namespace gado
