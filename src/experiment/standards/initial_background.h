#pragma once

#include <vector>

#include "experiment/standards/fit_model.h"
#include "experiment/standards/wavelength.h"

namespace gado {

/// The resolution index 1 / (1 + b) at each point: the smoothed ratio of the experimental to the theoretical
/// sM(s), which extraneous scattering lowers. If it leaves 0.4 to 1 anywhere, it is drawn towards the
/// curve's scale until it does not, with a warning.
std::vector<double> ResolutionIndex(Report& report, const Settings& settings, const IntCurve& curve,
                                    CurveRef ref);

/// Starts the curve's `background` and its series: from the sector function if there is one, else from the
/// resolution index.
void StdInitBackground(const StdSetup& setup, StdCurveModel& part);

}  // namespace gado
