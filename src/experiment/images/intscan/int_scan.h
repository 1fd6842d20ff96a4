#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/sector.h"
#include "experiment/images/density.h"
#include "experiment/images/pic.h"

namespace gado {

/// Turns a scanned plate into an intensity curve in the report, by fitting a model of the whole plate to
/// every usable pixel. The image keeps the fitted centres, and a later fit starts from them.
void IntScan(Report& report, const Settings& settings, const WedgeCalib& calib, const SectorFunction& sector,
             Pic& pic);

}  // namespace gado
