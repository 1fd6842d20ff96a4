#pragma once

#include <span>

#include "base/report.h"
#include "base/settings.h"

// How the iterations of every fit are damped, and when they end.

namespace gado {

/// The factor on the step of iteration t = 0..maxIter-1, after the key "damp": a constant, or rising from
/// 0.1 towards 1 along a straight line or an S-shaped curve.
double MinDampFactor(const Settings& settings, int t, int maxIter);

enum class StopReason { None, Converged, IterationLimit, FunctionalTooSmall, LambdaTooLarge };

/// One of the quantities by which a fit tells that it has settled.
struct Measure {
  double value = 0, previous = 0;
  double limit = 0;

  void Update(double newValue) {
    previous = value;
    value = newValue;
  }
  double Delta() const { return value - previous; }
  bool Met() const { return !(value > limit); }
};

/// Whether every measure is within its limit.
bool MinConverged(std::span<const Measure> measures);

/// Whether a measure is within its limit, and its steps shrink fast enough that the rest of the way, were
/// they to go on shrinking at the same rate, is within it too: a fit that creeps along a shallow valley
/// makes short steps that hardly shrink, far from its optimum. The rate is the slower of that over the last
/// step and that over the last two; `twoBack` is the step before the previous one.
bool MinSettled(const Measure& measure, double twoBack);

/// Why an image fit or a standards fit has ended, and a blank line.
void PrnStopReason(Report& report, StopReason reason);

/// A row of a convergence table. The format takes three texts: the value and the limit, with so many
/// decimals, and "Yes" or "No".
void PrnConvergenceRow(Report& report, const char* format, const Measure& measure, int decimals);

}  // namespace gado
