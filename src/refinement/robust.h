#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "refinement/context.h"

namespace gado {

/// Refines quietly MinRobMaxIter times, and after each replaces the weight of every point and rotational
/// constant by Tukey's bisquare weight of its residual. The weights stay for the rest of the job.
void MinRobust(Report& report, Settings& settings, MinContext& ctx);

}  // namespace gado
