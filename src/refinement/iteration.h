#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "refinement/context.h"
#include "refinement/convergence.h"

namespace gado {

/// How the iterations of a refinement have ended.
struct MinOutcome {
  double X2 = 0;  // the best before the last iteration
  StopReason reason = StopReason::None;
  double Condition = 0;  // of the last step

  Measure MaxDer;  // the largest derivative of X^2
  Measure X2Rel;   // X^2 over its value at the start
  Measure MaxAdd;  // the largest change of a variable, before damping
};

enum class Verbosity { Quiet, Verbose };

/// Iterates by the method of the settings, from parameters whose X^2 is finite. The molecules and curves are
/// left with the best parameters found. Adapts the setting DerErr.
MinOutcome MinLsq(Report& report, Settings& settings, MinContext& ctx, Verbosity verbosity);

/// Why the iterations have ended, and the table of the five stop tests.
void MinPrintConvergence(Report& report, const Settings& settings, const MinOutcome& outcome);

}  // namespace gado
