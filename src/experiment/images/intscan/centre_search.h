#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "experiment/images/raster.h"
#include "numeric/polygon.h"

namespace gado {

/// A first diffraction centre, good to about a hundredth of the image: of 101 x 101 candidates the one
/// around which three circles are most evenly dark. Pixels of the value 0 do not count; (0, 0) if no
/// circle meets another.
Corner SearchCentre(Report& report, const Settings& settings, const Raster& pixels);

}  // namespace gado
