#pragma once

#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "experiment/images/density.h"
#include "experiment/images/pic.h"
#include "experiment/images/wedge_area.h"

namespace gado {

/// What the job tells about the steps of a wedge. Centres and corners are given for all steps or for none.
struct WedgeLayout {
  std::vector<double> DStandard;
  std::vector<Corner> centres = {};      // without them: evenly along the middle row
  std::vector<Quadrangle> corners = {};  // without them: a small diamond around each centre
};

/// Measures the density of each step on the image of the wedge, over an area that may grow first. Writes
/// histogram.dat and the areas as w_wedge.tif. A saturated step is reported and gives no point.
WedgeCalib WedgeProcess(Report& report, const Settings& settings, Pic& pic, const WedgeLayout& layout);

}  // namespace gado
