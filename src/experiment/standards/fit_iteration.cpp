#include "experiment/standards/fit_iteration.h"

#include <cmath>
#include <limits>

#include "base/fatal_error.h"
#include "base/format.h"
#include "base/pause.h"
#include "experiment/standards/fit_equations.h"
#include "refinement/covariance.h"

namespace gado {
namespace {

/// The fit goes on while an iteration lowers the functional by more than this, in percent.
constexpr double kStopDeltaQs = 1;

constexpr int kTableDecimals = 10;

/// In the order of StdMeasure.
constexpr const char* kStepLines[] = {
    "     ScaVecLen=% 1.6e  Delta=% 1.6e \n",
    "     LamVecLen=% 1.6e  Delta=% 1.6e \n",
    "     SecVecLen=% 1.6e  Delta=% 1.6e \n",
    "     BglVecLen=% 1.6e  Delta=% 1.6e \n",
};
constexpr const char* kConvergenceRows[] = {
    "ScaVecNorm    %-13s  %-13s     %s \n",
    "LamVecNorm    %-13s  %-13s     %s \n",
    "SecVecNorm    %-13s  %-13s     %s \n",
    "BglVecNorm    %-13s  %-13s     %s \n",
};

/// What the iterations hand on to each other.
struct Course {
  double lambda = 1;  // of Levenberg and Marquardt; it is never lowered
  double PrevX2Rel = 0;
  Measure DeltaX2Rel = {.limit = kStopDeltaQs};  // the fall of the functional, percent
};

void EvaluateStart(Report& report, StdFit& fit) {
  const std::vector<double> noStep(fit.variables.VarCount());
  fit.X2Best = StdFunc(fit, noStep, std::numeric_limits<double>::infinity());
  if (!std::isfinite(fit.X2Best)) FatalError("MinStd> The initial functional value is not finite.");
  report.OutPrint("   Initial functional value: %1.8e \n", fit.X2Best);
}

/// Returns the functional after the step, whether that is kept or not.
double TryStep(Report& report, const Settings& settings, StdFit& fit, Course& course, int iteration) {
  vector da = ChkLinSol(report, settings, StdNormalEq(fit), course.lambda).da;
  const double damping = MinDampFactor(settings, iteration, settings.StdMaxIter);
  for (int k = 1; k <= fit.variables.lambda.count; ++k) da[fit.variables.lambda.first + k] *= damping;

  const double X2 = StdFunc(fit, da, fit.X2Best);
  if (X2 < fit.X2Best) {
    fit.X2Best = X2;
  } else {
    course.lambda *= 10;
  }
  if (std::isfinite(X2)) {
    course.DeltaX2Rel.Update(X2 > 0 ? 100 * (course.PrevX2Rel - X2) / X2 : 0);
    course.PrevX2Rel = X2;
  } else {
    report.OutPrint("     Warning! The functional is not finite. The step is taken back.\n");
  }
  return X2;
}

void PrintIteration(Report& report, const StdFit& fit, const std::string& summary) {
  for (const StdCurveModel& part : fit.model.curves) {
    report.OutPrint("     (%d-%d): [ %s ]: Lam=%f t=%f \n", part.ref.dist + 1, part.ref.curve + 1,
                    StandardName(part.curve.Std), part.curve.Lambda, part.StdT);
  }
  for (int m = 0; m < kStdMeasureCount; ++m) {
    report.OutPrint(kStepLines[m], fit.measures[m].value, fit.measures[m].Delta());
  }
  report.NoteComputed(summary);
  report.OutPrint("%s", summary.c_str());
  report.Screen("%s", summary.c_str());
}

StopReason Iterate(Report& report, const Settings& settings, StdFit& fit, Course& course) {
  for (int iteration = 0; iteration < settings.StdMaxIter; ++iteration) {
    if (course.lambda > kMaxLambda) return StopReason::LambdaTooLarge;
    PausePoint();
    const Stopwatch watch;
    const double X2 = TryStep(report, settings, fit, course, iteration);
    PrintIteration(
        report, fit,
        Format("%4d X^2=%1.8e La=%1.1e (%1.2f sec)\n", iteration + 1, X2, course.lambda, watch.Seconds()));
    if (std::isfinite(X2) && MinConverged(fit.measures) && course.DeltaX2Rel.Met()) {
      return StopReason::Converged;
    }
  }
  return StopReason::IterationLimit;
}

void FindSectorErrors(Report& report, StdFit& fit, const Matrix& inverse) {
  const std::optional<double> variance = UnitVariance(report, fit.X2Best, fit.DataCount, inverse.rows());
  if (!variance) return;
  const Matrix covariance = Covariance(inverse, *variance);
  for (int node = 1; node <= fit.variables.sector.count; ++node) {
    fit.StdSecError.push_back(StandardDeviation(covariance, fit.variables.sector.first + node));
  }
}

void PrintCorrelations(Report& report, const Matrix& inverse) {
  constexpr int kRuleLength = 77;
  report.Write(" \n Correlations matrix: \n");
  report.Rule(kRuleLength);
  PrnCorrelations(report, inverse);
  report.Rule(kRuleLength);
  report.Write(" \n");
}

void StdPrnConv(Report& report, const StdFit& fit, const Course& course, StopReason reason) {
  PrnStopReason(report, reason);
  report.OutPrint("Item                 Value        Threshold     Converged? \n");
  PrnConvergenceRow(report, "Delta X^2, %%  %-13s  %-13s     %s \n", course.DeltaX2Rel, kTableDecimals);
  for (int m = 0; m < kStdMeasureCount; ++m) {
    PrnConvergenceRow(report, kConvergenceRows[m], fit.measures[m], kTableDecimals);
  }
}

}  // namespace

void StdMin(Report& report, const Settings& settings, StdFit& fit) {
  EvaluateStart(report, fit);
  Course course;
  const StopReason reason = Iterate(report, settings, fit, course);

  const LsqStep last = ChkLinSol(report, settings, StdNormalEq(fit), kForCovariance);
  FindSectorErrors(report, fit, last.inverse);
  if (settings.StdPrintCorrs) PrintCorrelations(report, last.inverse);
  StdPrnConv(report, fit, course, reason);
  report.OutPrint("\n");
  report.OutPrint("Condition: %1.4e \n", last.Condition);
}

}  // namespace gado
