#pragma once

#include <optional>
#include <vector>

#include "experiment/standards/fit_model.h"
#include "experiment/standards/wavelength.h"

namespace gado {

/// Sets up the fit on copies of these curves, one or more, as phase 2 has left them. Nothing, after a line
/// in the report, if the points of one have no place on the sector.
std::optional<StdFit> StdMinInit(const StdSetup& setup, const IntTable& table,
                                 const std::vector<CurveRef>& refs);

/// The same variables with one wavelength for each of the curves besides.
StdVariables WithWavelengths(const StdVariables& held, int curves);

}  // namespace gado
