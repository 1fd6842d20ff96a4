/*
 * Draws graphs out of characters. PlotCommand chooses by the first string of the line between the
 * curves of the job and the potentials of named molecules, and both ways end in PlotGraph. That
 * function goes through its sets twice: the first pass stretches the two axes over all points, the
 * second turns points into cells. The passes cannot be merged, because a cell depends on the final
 * range.
 */
#include "jobcontrol/reports/plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "base/count.h"
#include "jobcontrol/reports/print_command.h"
#include "molecule/potential.h"

namespace gado {
namespace {

/// One direction of a graph, with the cells 0..last.
struct Axis {
  int last = 0;
  // The range starts inside out, so the first value included becomes both ends. The member low
  // must stay declared before high, which is initialized from it.
  double low = std::numeric_limits<double>::infinity(), high = -low;

  void Include(Values values) {
    for (const double value : values) {
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }

  /// The nearest cell, the lower of two; none on an axis without extent.
  std::optional<int> Cell(double value) const {
    // With last = 10 and a range of 0 to 4, the value 1 lies at 2.5 and goes to cell 2, while 1.2
    // lies at 3 and stays there. When all values are equal this is 0/0, and the test for a finite
    // number catches it before the cast.
    const double position = last * (value - low) / (high - low);
    if (!std::isfinite(position)) return std::nullopt;
    return static_cast<int>(std::ceil(position - 0.5));
  }
};

void PlotPotential(Report& report, const Settings& settings, const Molecule& mol) {
  if (mol.energyPoints.empty()) return;
  report.OutPrint("\n");
  report.OutPrint("%s> Potential. (# - Input values; * - approx/optimized) \n", mol.name.c_str());
  std::vector<double> x, energy, curveX, curve;
  for (const EnergyPoint& point : mol.energyPoints) {
    x.push_back(point.x);
    energy.push_back(point.E);
  }
  // The curve covers just the span of the input points.
  const auto [low, high] = std::ranges::minmax(x);
  for (int j = 0; j < settings.Wplot; ++j) {
    // Wplot = 5 over 0 to 180 gives 0, 45, 90, 135 and 180. The lower bound on the divisor avoids
    // 0/0 when Wplot is 1.
    curveX.push_back(low + j * (high - low) / std::max(settings.Wplot - 1, 1));
    curve.push_back(PotValue(mol, curveX.back()));
  }
  // The input points go first so that their marks stay visible on top of the curve.
  PlotGraph(report, settings, {{x, energy}, {curveX, curve}});
}

void PlotSms(Report& report, const Settings& settings, const IntTable& table) {
  for (const CurveRef ref : AllCurves(table)) {
    report.OutPrint(" Curve (%d-%d): \n", ref.dist + 1, ref.curve + 1);
    PlotGraph(report, settings, {{table[ref].s, table[ref].sMexp}});
  }
}

}  // namespace

void PlotGraph(Report& report, const Settings& settings, std::initializer_list<PointSet> sets) {
  Axis across{settings.Wplot}, up{settings.Hplot};
  for (const PointSet& set : sets) {
    across.Include(set.x);
    up.Include(set.y);
  }
  // Both directions need one character more than their last cell, as cells count from 0.
  std::vector<std::string> rows(up.last + 1, std::string(across.last + 1, ' '));
  constexpr std::string_view kMarks = "#*@";  // one for each set, in order
  int index = 0;
  for (const PointSet& set : sets) {
    const char mark = kMarks[index++];
    for (int k = 0; k < Count(set.x); ++k) {
      const auto column = across.Cell(set.x[k]), row = up.Cell(set.y[k]);
      // A cell is written only while it is blank, which is what lets the earlier set win.
      if (column && row && rows[*row][*column] == ' ') rows[*row][*column] = mark;
    }
  }
  report.Rule(across.last + 1);
  // Row 0 holds the lowest values, so the rows are written from the last one down.
  for (int row = up.last; row >= 0; --row) report.Write(" %s\n", rows[row].c_str());
  report.Rule(across.last + 1);
}

// These words must match the ones PlotCommand compares with.
bool IsPlotWord(std::string_view word) { return word == "SMS" || word == "POTENTIAL"; }

void PlotCommand(Job& job, const JobString& line) {
  if (line.strs.empty()) return job.report.OutPrint("Bad PLOT string. (print job type not found).\n");
  if (line.strs[0] == "SMS") return PlotSms(job.report, job.settings, job.curves);
  if (line.strs[0] == "POTENTIAL") {
    ForNamedMolecules(job, line, "PLOT=POTENTIAL",
                      [&](const Molecule& mol) { PlotPotential(job.report, job.settings, mol); });
  }
}

}  // namespace gado
