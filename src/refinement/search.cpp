/*
 * Evaluates X^2 at points of the requested ranges, on a grid or at random, and takes the model to
 * the lowest value found. Search sets up the context, then RunSearch plans, explores and concludes
 * in that order, with one Exploration carrying ranges, counts and the best point from step to
 * step. Points stay in job file units and are converted only on the way into the model. Exploring
 * ends by putting the starting model back, so the best point has to be evaluated again before its
 * values are printed.
 */
#include "refinement/search.h"

#include <algorithm>

#include "base/format.h"
#include "numeric/random.h"
#include "refinement/functional.h"
#include "refinement/search_table.h"
#include "refinement/setup.h"
#include "refinement/variables.h"

namespace gado {
namespace {

constexpr const char* kBanner =
    "SearchSearchSearchSearchSearchSearchSearchSearchSearchSearchSearchSearchSearch\n";

// Width of the text that SrchProgress writes: 6 for the percentage, 2 blanks and 15 for the rate.
// A change to that format has to change this too, as it is also the number of backspaces.
constexpr int kProgressWidth = 23;
constexpr int kPointsPerProgress = 101;

/// A search that is under way. The ranges and the points are in the units of the job file.
struct Exploration {
  SrchMode mode = SrchMode::Scan;
  std::vector<SrchGroup> ranges = {};  // one for each variable
  double total = 1;                    // the points of the grid

  long tested = 0, unusable = 0;
  double X2max = 0, X2min = kNoFunctional;
  std::vector<double> best = {};
  std::vector<double> table = {};  // X^2 at each point, only if that will be printed
};

// Puts the ranges in the order of the variables, so that index i means the same in ranges, in a
// point and in ctx.Vars. The group of each variable must be among the requested ranges; of two
// ranges with one group the first is taken.
Exploration Plan(const MinContext& ctx, const SearchRequest& request) {
  Exploration search = {request.mode};
  for (const MinVar& var : ctx.Vars) {
    search.ranges.push_back(*std::ranges::find(request.ranges, var.Group, &SrchGroup::Group));
    search.total *= search.ranges.back().Points;
  }
  return search;
}

bool PrintsTable(const Settings& settings, const Exploration& search) {
  return search.mode == SrchMode::Scan && settings.PrintScanResults;
}

// Takes the point by value because it is converted in place, while the caller's copy stays in job
// units. A point that is not finite is turned down before the model is touched.
double EvaluateAt(Report& report, const Settings& settings, MinContext& ctx, std::vector<double> point) {
  if (!all_finite(point)) return kNoFunctional;
  for (int i = 0; i < ctx.VarCount(); ++i) point[i] = FromReportUnit(settings, ctx.Vars[i].Type, point[i]);
  MinSetVars(ctx, std::move(point));
  return MinEvaluate(report, settings, ctx);
}

void Record(const Settings& settings, Exploration& search, const std::vector<double>& point, double X2) {
  ++search.tested;
  // An unusable point goes in too, so that the position in the table still tells the grid point.
  if (PrintsTable(settings, search)) search.table.push_back(X2);
  if (X2 == kNoFunctional) {
    ++search.unusable;
    return;
  }
  search.X2max = std::max(search.X2max, X2);
  // Strictly less, so the first of several equal minima is kept.
  if (X2 < search.X2min) {
    search.X2min = X2;
    search.best = point;
  }
}

/// `lap` has run since the last display.
void SrchProgress(Report& report, double percent, Stopwatch& lap) {
  // 101 points in 0.5 seconds give 202.0 pts/sec. The lower bound keeps a lap of no measurable
  // time from dividing by zero.
  const std::string rate = Format("%5.1f pts/sec", kPointsPerProgress / std::max(lap.Seconds(), 1e-6));
  report.Screen("%s%6s  %15s", std::string(kProgressWidth, '\b').c_str(), Format("%3.1f%%", percent).c_str(),
                rate.c_str());
  lap = {};
}

void Explore(Report& report, const Settings& settings, MinContext& ctx, Exploration& search, int seed) {
  const bool scanning = search.mode == SrchMode::Scan;
  const SavedModel start(ctx);
  ScanGrid grid(search.ranges);
  Random random(seed);
  std::vector<double> point(ctx.VarCount());
  const Stopwatch watch;
  Stopwatch lap;
  // The body runs before the first test, so at least one point is tried. Random mode has no end of
  // its own and stops only when the time is used up.
  do {
    for (int i = 0; i < Count(point); ++i) {
      point[i] = scanning ? grid.Value(i) : search.ranges[i].At(random.random_uniform());
    }
    const double X2 = EvaluateAt(report, settings, ctx, point);
    if (X2 == kNoFunctional) start.Restore(ctx);
    Record(settings, search, point, X2);

    const double timeUsed = watch.Seconds() / settings.SrchTime;
    // Tested after Record, so the point that overran the time still counts.
    if (timeUsed > 1) {
      report.OutPrint("Time %d seconds.\n", settings.SrchTime);
      break;
    }
    if (settings.ShowScanInfo && search.tested % kPointsPerProgress == 0) {
      SrchProgress(report, 100 * (scanning ? static_cast<double>(search.tested) / search.total : timeUsed),
                   lap);
    }
  } while (!scanning || grid.Advance());
  // Pseudoconformers move by differences, whose rounding would otherwise add up over the whole search.
  start.Restore(ctx);
}

/// In percent of the largest.
double SrchScaleX2(const Exploration& search, double X2) {
  // With a largest value of 8, an X^2 of 2 becomes 25. If the largest is 0 the value stays as it
  // is, which avoids a division by zero.
  return search.X2max > 0 ? X2 / search.X2max * 100 : X2;
}

void PrintOptimum(Report& report, const Settings& settings, const MinContext& ctx) {
  constexpr int kRuleLength = 37;
  if (ctx.functional.curves) report.OutPrint("Total Rf_min: %f \n", ctx.TotalRf);
  report.OutPrint("\n");
  report.OutPrint("Optimal parameters:\n");
  report.Rule(kRuleLength);
  report.OutPrint(" Nparam       Group          Value   \n");
  report.Rule(kRuleLength);
  for (int i = 0; i < ctx.VarCount(); ++i) {
    const double value = ToReportUnit(settings, ctx.Vars[i].Type, MinGetVarValue(ctx, i));
    report.OutPrint(" %3d          %3d        %-12s \n", i + 1, ctx.Vars[i].Group,
                    FmtNumberShort(value, 6).c_str());
  }
  report.Rule(kRuleLength);
}

/// Reports what was found and takes the model there.
bool Conclude(Report& report, const Settings& settings, MinContext& ctx, Exploration& search) {
  for (double& X2 : search.table) X2 = SrchScaleX2(search, X2);
  if (PrintsTable(settings, search)) SrchPrnResults(report, search.ranges, search.table);
  report.OutPrint("Total %ld points tested. \n", search.tested);
  if (search.unusable > 0) {
    report.OutPrint("Warning! %ld of them have no geometry or no finite X^2.\n", search.unusable);
  }
  if (search.best.empty()) return false;
  report.OutPrint("Original X^2 max: %f \n", search.X2max);
  report.OutPrint("X^2 has been scaled to range 100.0 - 0.0 \n");
  report.OutPrint("\n");
  report.OutPrint("X^2 min: %f \n", SrchScaleX2(search, search.X2min));
  // Explore has put the starting model back, and PrintOptimum reads the values from the context.
  EvaluateAt(report, settings, ctx, search.best);
  PrintOptimum(report, settings, ctx);
  return true;
}

bool RunSearch(Report& report, const Settings& settings, MinContext& ctx, const SearchRequest& request) {
  MinPrintExpData(report, ctx);
  MinPrintVars(report, settings, ctx);
  Exploration search = Plan(ctx, request);
  if (search.mode == SrchMode::Scan) {
    report.OutPrint("Approximate points amount: %1.6e \n", search.total);
    // Only the X^2 of a point that goes into the table is kept.
    const double kept = PrintsTable(settings, search) ? search.total : 0;
    report.OutPrint("Extra memory need: %1.4f Mb \n", sizeof(double) * kept / (1 << 20));
  }
  Explore(report, settings, ctx, search, request.seed);
  report.Screen("\nDone! \n");
  return Conclude(report, settings, ctx, search);
}

}  // namespace

bool Search(Report& report, const Settings& settings, Molecules& molecules, IntTable& table,
            std::span<const std::string> loadedImages, SearchRequest request) {
  report.Screen("SEARCH engine started... \n");
  // Blanks for the first backspaces of SrchProgress to go back over.
  if (settings.ShowScanInfo) report.Screen("%*s", kProgressWidth, "");
  report.OutPrint("\n");
  report.OutPrint(kBanner);

  // Plan looks up a range by the group of each variable, so the line has to name the groups of the
  // ranges and no others.
  request.line.ints.clear();
  for (const SrchGroup& range : request.ranges) request.line.ints.push_back(range.Group);
  MinContext ctx(molecules, table);
  const bool ready = MinSetUp(report, settings, ctx, request.line, loadedImages, "SEARCH>");
  if (!ready) report.OutPrint("Search> Init failed (ret=%d)\n", 1);
  const bool found = ready && RunSearch(report, settings, ctx, request);

  report.OutPrint(kBanner);
  if (!found) report.Screen("Err\n");
  return found;
}

}  // namespace gado
