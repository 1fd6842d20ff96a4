#pragma once

#include <span>
#include <string>

#include "base/report.h"
#include "base/settings.h"
#include "base/tokens.h"
#include "diffraction/curves.h"
#include "molecule/registry.h"

namespace gado {

enum class Weighting { AsGiven, Robust };

/// The commands MINIMIZE and ROBUSTM. The line has the functional as its first string, the names of images as
/// its other strings, the groups to refine as its integers, and the curves. False if the refinement could not
/// begin.
bool MinFunctional(Report& report, Settings& settings, Molecules& molecules, IntTable& table,
                   std::span<const std::string> loadedImages, const JobString& line, Weighting weighting);

}  // namespace gado
