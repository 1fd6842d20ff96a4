#pragma once

#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"
#include "diffraction/sector.h"

namespace gado {

/// The command STANDART, on one or more curves of the table. Each gets the wavelength at which its standard
/// fits it, with every s to match, and the sector function that is fitted to all of them replaces `sector`.
/// A curve that cannot be calibrated ends the command after a line in the report.
void StdJob(Report& report, const Settings& settings, IntTable& table, SectorFunction& sector,
            const std::vector<CurveRef>& named);

}  // namespace gado
