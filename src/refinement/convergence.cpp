/*
 * Gives the damping factor for an iteration, judges from a fit's measures whether it may stop, and
 * prints the outcome. Nothing is kept between calls, so the measures must be updated before they
 * are judged.
 */
#include "refinement/convergence.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"

namespace gado {
namespace {

constexpr double kFirstDampFactor = 0.1;

}  // namespace

double MinDampFactor(const Settings& settings, int t, int maxIter) {
  if (settings.dampType == DampType::Constant) return settings.dampValue;
  // Also keeps maxIter = 1 away from the division by N - 1 below.
  if (t == 0) return kFirstDampFactor;
  const double N = maxIter;
  // Stops short of 1: with N = 10 the last iteration, t = 9, gets 0.91.
  if (settings.dampType == DampType::Linear) return kFirstDampFactor + t * (1 - kFirstDampFactor) / N;

  // The logarithm of the factor is a parabola in t that passes through 0 at N - 1 and at N.
  return std::pow(kFirstDampFactor, (N - t) * (N - 1 - t) / (N * (N - 1)));
}

bool MinConverged(std::span<const Measure> measures) { return std::ranges::all_of(measures, &Measure::Met); }

bool MinSettled(const Measure& measure, double twoBack) {
  if (!measure.Met()) return false;
  if (!(measure.value > 0)) return true;
  const double rate = std::max(measure.value / measure.previous, std::sqrt(measure.value / twoBack));
  // Steps shrinking by `rate` still add up to value * rate / (1 - rate). With value 0.5 and limit
  // 1, rate 0.5 passes (0.25 <= 0.5) but 0.8 fails (0.4 > 0.2).
  return rate < 1 && rate * measure.value <= (1 - rate) * measure.limit;
}

void PrnStopReason(Report& report, StopReason reason) {
  if (reason == StopReason::Converged) report.OutPrint("Optimum data are found.\n");
  if (reason == StopReason::IterationLimit) report.OutPrint("Maximum number of iterations exceeded. \n");
  if (reason == StopReason::LambdaTooLarge) report.OutPrint("No step lowers the functional any more.\n");
  report.OutPrint("\n");
}

void PrnConvergenceRow(Report& report, const char* format, const Measure& measure, int decimals) {
  report.OutPrint(format, FmtNumberShort(measure.value, decimals).c_str(),
                  FmtNumberShort(measure.limit, decimals).c_str(), YesNo(measure.Met()));
}

}  // namespace gado
