#pragma once

#include "base/report.h"
#include "experiment/images/density.h"
#include "experiment/images/pic.h"
#include "molecule/registry.h"

namespace gado {

/// Divides the theoretical molecular intensity out of the densities of a plate, D s / (s + sM(s)), and
/// writes what is left into the report and as bgl_test.tif. The densities and sM(s) of the first call stay
/// with the image and serve later calls, whatever becomes of the calibration and the molecules.
void ImgBglSurface(Report& report, const WedgeCalib& calib, Molecules& molecules, Pic& pic);

}  // namespace gado
