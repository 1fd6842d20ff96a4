/*
 * Runs one refinement from the command's line to its statistics. The context is built on the
 * caller's molecules and curves, set up, and evaluated once, and the iterations begin only if that
 * X^2 is finite. Robust weighting comes before the verbose run, so that the final parameters and
 * the statistics rest on the new weights.
 */
#include "refinement/minimize.h"

#include "refinement/functional.h"
#include "refinement/iteration.h"
#include "refinement/robust.h"
#include "refinement/setup.h"
#include "refinement/statistics.h"

namespace gado {
namespace {

constexpr const char* kBanner =
    "MinimizeMinimizeMinimizeMinimizeMinimizeMinimizeMinimizeMinimizeMinimizeMinimi\n";

bool CanStart(Report& report, const Settings& settings, MinContext& ctx) {
  if (MinEvaluate(report, settings, ctx) != kNoFunctional) return true;
  report.OutPrint("Min> X^2 is not finite at the start. Look for a distance of 0 or a huge value.\n");
  return false;
}

}  // namespace

bool MinFunctional(Report& report, Settings& settings, Molecules& molecules, IntTable& table,
                   std::span<const std::string> loadedImages, const JobString& line, Weighting weighting) {
  report.Screen("Functional minimization... \n");
  report.OutPrint("\n");
  report.OutPrint(kBanner);
  MinContext ctx(molecules, table);
  // The order matters: CanStart evaluates the context that MinSetUp has filled, and is skipped if
  // the setup fails.
  if (!MinSetUp(report, settings, ctx, line, loadedImages, "") || !CanStart(report, settings, ctx)) {
    report.Screen("Err\n");
    return false;
  }
  MinPrintExpData(report, ctx);
  MinPrintVars(report, settings, ctx);

  if (weighting == Weighting::Robust) MinRobust(report, settings, ctx);
  const MinOutcome outcome = MinLsq(report, settings, ctx, Verbosity::Verbose);
  MinPrintConvergence(report, settings, outcome);
  MinStatistics(report, settings, ctx, outcome.Condition);

  report.OutPrint(kBanner);
  report.OutPrint("\n");
  report.Screen("Done.\n");
  return true;
}

}  // namespace gado
