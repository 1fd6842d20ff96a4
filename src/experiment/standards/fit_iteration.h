#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "experiment/standards/fit_model.h"

namespace gado {

/// Runs a fit of one variable or more until it has settled or StdMaxIter is reached. Finds the errors of the
/// sector nodes, and reports the course and the outcome.
void StdMin(Report& report, const Settings& settings, StdFit& fit);

}  // namespace gado
