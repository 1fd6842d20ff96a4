#pragma once

#include <initializer_list>
#include <string_view>

#include "base/tokens.h"
#include "jobcontrol/job.h"
#include "numeric/matrix.h"

namespace gado {

struct PointSet {
  Values x, y;
};

/// Draws up to three sets with "#", "*" and "@" on a grid of Wplot + 1 by Hplot + 1 characters that just
/// holds them all. Where two sets meet, the earlier shows.
void PlotGraph(Report& report, const Settings& settings, std::initializer_list<PointSet> sets);

/// PLOT=word[,molecule]
void PlotCommand(Job& job, const JobString& line);

/// Whether PLOT draws a graph of this name.
bool IsPlotWord(std::string_view word);

}  // namespace gado
