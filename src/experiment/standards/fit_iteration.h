#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "experiment/standards/fit_model.h"

namespace gado {

/// Runs a fit of one variable or more until it has settled or StdMaxIter is reached. Finds the errors of the
/// sector nodes, and reports the course and the outcome.
void StdMin(Report& report, const Settings& settings, StdFit& fit);

/// After a fit that has held the wavelengths: whether the data reject one of them, that is whether the whole
/// step of the equations with the wavelengths free would move it by more than five of its errors, and by
/// enough to matter. Says which in the report.
bool StdHeldWavelengthsRejected(Report& report, const Settings& settings, const StdFit& fit);

/// Makes the wavelengths variables of the fit too, for it to go on.
void StdFreeWavelengths(StdFit& fit);

}  // namespace gado
