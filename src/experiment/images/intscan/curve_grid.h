#pragma once

#include <vector>

#include "base/report.h"
#include "experiment/images/pic.h"

namespace gado {

/// The points of the curve that is drawn from a plate: at least three, with ascending radii above 0.
struct CurveGrid {
  std::vector<double> GridR;  // mm
  std::vector<double> GridS;  // 1/Angstrom; empty without a nozzle-to-plate distance
};

/// The multiples of IntStep, in s or in the radius, between IntRfr and IntRto, which must be set. Fatal if
/// they are too few or too many.
CurveGrid MakeCurveGrid(Report& report, const Pic& pic);

}  // namespace gado
