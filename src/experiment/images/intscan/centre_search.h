#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "experiment/images/raster.h"
#include "numeric/polygon.h"

namespace gado {

/// A first diffraction centre: the place around which three circles are most evenly dark, first of 101 x 101
/// candidates over the image, then on ever finer steps around the best few of them, down to a pixel. Pixels
/// of the value 0 do not count; (0, 0) if no circle meets another.
Corner SearchCentre(Report& report, const Settings& settings, const Raster& pixels);

}  // namespace gado
