#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "base/tokens.h"
#include "diffraction/curves.h"
#include "molecule/registry.h"
#include "refinement/search_field.h"

namespace gado {

enum class SrchMode { Scan, Rand };

struct SearchRequest {
  SrchMode mode = SrchMode::Scan;
  std::vector<SrchGroup> ranges;
  JobString line;  // as for MinFunctional; the groups are those of the ranges
  int seed = 0;    // of SrchMode::Rand
};

/// The command SEARCH: computes X^2 on the grid of the ranges or at random points within them, until the grid
/// or the time SrchTime is used up. The molecules and curves are left at the best point. False if there is
/// none.
bool Search(Report& report, const Settings& settings, Molecules& molecules, IntTable& table,
            std::span<const std::string> loadedImages, SearchRequest request);

}  // namespace gado
