#pragma once

#include <vector>

#include "base/report.h"

namespace gado {

/// One step of a photometric wedge: its known optical density, and the density that the scan shows.
struct WedgePoint {
  double DStandard = 0, DImage = 0;
};

/// Turns the densities of a scan into true ones. In any order; empty while the job has no calibration.
using WedgeCalib = std::vector<WedgePoint>;

/// log10(M / (M - value)) for a pixel value, or a mean of such, below the largest value M.
double OpticalDensity(double value, int maxValue);

/// The density of each pixel value from 0 to `maxValue`, calibrated by a natural spline through the wedge
/// points, with the fog still in it. The largest value counts as the one below it. A value darker than the
/// darkest wedge step has the density 0, as has the value 0. The steps are noted in the report, `indent`
/// blanks from the margin. Fatal if the points cannot carry a spline.
std::vector<double> DensityTable(Report& report, const WedgeCalib& calib, int maxValue, int indent);

}  // namespace gado
