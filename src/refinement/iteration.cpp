#include "refinement/iteration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/format.h"
#include "numeric/minimum.h"
#include "refinement/functional.h"
#include "refinement/normal_equations.h"
#include "refinement/variables.h"

namespace gado {
namespace {

constexpr double kFirstLambda = 0.01;

/// A long run of accepted steps must not take lambda to 0.
constexpr double kMinLambda = 1e-100;

/// After this many rejected steps in a row the derivatives are taken to lead nowhere.
constexpr int kMaxFailures = 5;

/// An X^2 that has fallen to this part of its first value is rounding.
constexpr double kNegligibleX2 = 1e-14;

/// The first two points of a golden-section search lie this part of the value to either side of it.
constexpr double kFirstGoldStep = 1e-4;

constexpr int kX2Decimals = 14;

/// One run of MinLsq.
struct Run {
  Report& report;
  Settings& settings;
  MinContext& ctx;
  bool verbose = false;
  double X2norm = 1;  // X^2 at the start
  MinOutcome outcome = {};
  Stopwatch watch = {};  // since the line of the last iteration
};

/// MaxDer, its change, the change of X^2, MaxAdd and its change.
std::array<Measure, 5> StopTests(const Settings& settings, const MinOutcome& outcome) {
  const auto test = [](double value, double limit) {
    return Measure{.value = std::abs(value), .limit = limit};
  };
  return {test(outcome.MaxDer.value, settings.StopMaxDer),
          test(outcome.MaxDer.Delta(), settings.StopDeltaMaxDer),
          test(outcome.X2Rel.Delta(), settings.StopDeltaQs), test(outcome.MaxAdd.value, settings.StopMaxAdd),
          test(outcome.MaxAdd.Delta(), settings.StopDeltaMaxAdd)};
}

StopReason ReasonToStop(const Run& run, bool converged, double X2, int t) {
  if (converged) return StopReason::Converged;
  if (X2 / run.X2norm <= kNegligibleX2) return StopReason::FunctionalTooSmall;
  return t >= run.settings.MaxIter - 1 ? StopReason::IterationLimit : StopReason::None;
}

std::string RelativeX2(const Run& run, double X2) {
  return X2 == kNoFunctional ? "not finite" : FmtNumberShort(X2 / run.X2norm, kX2Decimals);
}

std::string GoldRf(const Run& run) {
  return run.ctx.functional.curves ? Format(" Rf = %3.3f", run.ctx.TotalRf) : "";
}

void Announce(const Run& run, const std::string& line) {
  if (!run.verbose) return;
  run.report.NoteComputed(line);
  run.report.OutPrint("%s\n", line.c_str());
  run.report.Screen("%s\n", line.c_str());
}

void AnnounceIteration(Run& run, const std::string& line) {
  Announce(run, line + Format(" (%1.2f sec)", run.watch.Seconds()));
  run.watch = {};
}

void Start(Run& run) {
  Report& report = run.report;
  run.outcome.X2 = MinEvaluate(report, run.settings, run.ctx);
  if (run.outcome.X2 > 0) {
    run.X2norm = run.outcome.X2;
  } else {
    report.OutPrint("Warning! X^2 is zero.\n");
    report.OutPrint("         The theory is the same as experimental data. \n");
    report.OutPrint("         Check all input data carefully! \n");
  }
  if (!run.verbose) return;
  report.OutPrint("Initial functional: %1.3e \n", run.X2norm);
  if (run.ctx.functional.curves) report.OutPrint("Initial total R-factor: %3.3f \n", run.ctx.TotalRf);
  if (run.settings.MinOrthoParams) report.OutPrint("Minimization of orthogonal parameters is turned on!\n");
}

/// X^2 with variable i at x. The move stays if X^2 is within the bound.
double MinGoldFunc(Run& run, int i, double x, double bound) {
  if (run.settings.debug > 0) run.report.OutPrint("      x=% f ", x);
  std::vector<double> step(run.ctx.VarCount());
  step[i] = x - MinGetVarValue(run.ctx, i);
  const double X2 = MinUpDadePrm(run.report, run.settings, run.ctx, step, bound);
  if (run.settings.debug > 0) run.report.OutPrint(" ret=%1.4e \n", X2);
  return X2;
}

/// Searches along each variable in turn, from the last to the first. Takes the present X^2 and returns the
/// new.
double MinGoldSec(Run& run, double X2) {
  constexpr double kAlwaysUndo = -1;
  for (int i = run.ctx.VarCount() - 1; i >= 0; --i) {
    const double x0 = MinGetVarValue(run.ctx, i);
    const auto tryOut = [&](double x) { return MinGoldFunc(run, i, x, kAlwaysUndo); };
    const Bracket bracket = bracket_minimum(x0 - kFirstGoldStep * x0, x0 + kFirstGoldStep * x0, tryOut);
    const Sample found = golden_section(bracket, tryOut, run.settings.StopDeltaQs * run.X2norm);

    // The tolerance grows with the first X^2 and can be so coarse that the start is the better point.
    const double xmin = found.f < X2 ? found.x : x0;
    X2 = MinGoldFunc(run, i, xmin, kNoFunctional);
    Announce(run, Format("     P=%2d  X^2: %16s ", i + 1, RelativeX2(run, X2).c_str()) + GoldRf(run));
    if (run.settings.debug > 0) {
      run.report.OutPrint("     X^2 = %2.15f (Par%d  [%f]=>[%f]) \n", X2 / run.X2norm, run.ctx.Vars[i].Group,
                          x0, xmin);
    }
  }
  return X2;
}

void GoldenLoop(Run& run) {
  MinOutcome& outcome = run.outcome;
  for (int t = 0; t < run.settings.MaxIter; ++t) {
    const double X2 = MinGoldSec(run, outcome.X2);
    AnnounceIteration(run, Format("%3d  X^2: %16s ", t + 1, RelativeX2(run, X2).c_str()) + GoldRf(run));
    outcome.X2Rel.Update(X2 / run.X2norm);
    outcome.reason = ReasonToStop(run, std::abs(outcome.X2Rel.Delta()) <= run.settings.StopDeltaQs, X2, t);
    if (outcome.reason != StopReason::None) return;
    outcome.X2 = X2;
  }
}

/// How much X^2 changes with the same relative change of each variable.
void PrintSensitivities(Report& report, const MinContext& ctx, const vector& grad) {
  constexpr int kRuleLength = 39;
  std::vector<double> sensitivities;
  for (int i = 0; i < ctx.VarCount(); ++i) {
    sensitivities.push_back(std::abs(grad[i + 1] * MinGetVarValue(ctx, i)));
  }
  const double largest = max_abs(sensitivities) < 1e-13 ? 1 : max_abs(sensitivities);

  report.OutPrint("\n");
  report.OutPrint("Local first-order sensibility analysis: \n");
  report.Rule(kRuleLength, " ");
  report.OutPrint("       Group              Si            \n");
  report.Rule(kRuleLength, " ");
  for (int i = 0; i < ctx.VarCount(); ++i) {
    report.OutPrint("       %3d             %f     \n", ctx.Vars[i].Group, sensitivities[i] / largest);
  }
  report.Rule(kRuleLength, " ");
  report.OutPrint("\n");
  report.OutPrint("\n");
}

/// Solves for the step of iteration t and tries it. Returns its X^2, whether or not the step was kept.
double TryStep(Run& run, int t, double lambda) {
  MinContext& ctx = run.ctx;
  LsqStep step = ChkLinSol(run.report, run.settings, MinNormalEq(run.settings, ctx), lambda);
  run.outcome.Condition = step.Condition;
  run.outcome.MaxDer.Update(max_abs(step.grad));
  run.outcome.MaxAdd.Update(max_abs(step.da));

  const double damping = MinDampFactor(run.settings, t, run.settings.MaxIter);
  for (double& change : step.da) change *= damping;
  const double X2 = MinUpDadePrm(run.report, run.settings, ctx, step.da, run.outcome.X2);
  run.outcome.X2Rel.Update((X2 == kNoFunctional ? run.outcome.X2 : X2) / run.X2norm);
  if (t == 0 && run.settings.MinOrthoParams) ctx.Ortho = std::move(step.svd.u);

  if (t == 0 && run.verbose) PrintSensitivities(run.report, ctx, step.grad);
  std::string line = Format("%3d  X^2: %16s  La = %1.1e", t + 1, RelativeX2(run, X2).c_str(), lambda);
  if (ctx.functional.curves && X2 != kNoFunctional) {
    line += Format(" Rf = %6s", FmtNumberShort(ctx.TotalRf, 3).c_str());
  }
  AnnounceIteration(run, line);
  return X2;
}

/// After a success the next step may be bolder and its derivatives coarser; after a failure the reverse.
void Adapt(Run& run, bool accepted, double& lambda) {
  Settings& settings = run.settings;
  run.ctx.Failures = accepted ? 0 : run.ctx.Failures + 1;
  settings.DerErr = accepted ? std::min(settings.DerErr * 10, settings.MaxDerErr)
                             : std::max(settings.DerErr * 0.1, settings.MinDerErr);
  lambda = std::clamp(lambda * (accepted ? 0.1 : 10), kMinLambda, kMaxLambda);
}

void StepLoop(Run& run) {
  MinOutcome& outcome = run.outcome;
  double lambda = kFirstLambda;
  for (int t = 0; t < run.settings.MaxIter; ++t) {
    const double X2 = TryStep(run, t, lambda);
    Adapt(run, X2 < outcome.X2, lambda);
    outcome.reason = ReasonToStop(run, MinConverged(StopTests(run.settings, outcome)), outcome.X2, t);
    if (outcome.reason != StopReason::None) return;

    outcome.X2 = std::min(outcome.X2, X2);
    if (run.ctx.Failures != kMaxFailures) continue;
    if (run.settings.MinMethod == MinimizeMethod::Lsq) {
      outcome.reason = StopReason::LambdaTooLarge;
      return;
    }
    outcome.X2 = MinGoldSec(run, outcome.X2);
    run.settings.DerErr = run.settings.MinDerErr;
    run.ctx.Failures -= 2;
  }
}

}  // namespace

MinOutcome MinLsq(Report& report, Settings& settings, MinContext& ctx, Verbosity verbosity) {
  Run run = {report, settings, ctx, verbosity == Verbosity::Verbose};
  Start(run);
  run.watch = {};
  if (settings.MinMethod == MinimizeMethod::GoldSec) {
    GoldenLoop(run);
  } else {
    StepLoop(run);
  }
  ctx.Ortho.reset();
  return run.outcome;
}

void MinPrintConvergence(Report& report, const Settings& settings, const MinOutcome& outcome) {
  using enum StopReason;
  if (outcome.reason == Converged) report.OutPrint("Optimum parameters are found.\n");
  if (outcome.reason == IterationLimit) {
    report.OutPrint("Maximum number of iterations (%d) exceeded. \n", settings.MaxIter);
  }
  if (outcome.reason == FunctionalTooSmall) {
    report.OutPrint("X^2 is too small. Optimum parameters are found.\n");
  }
  if (outcome.reason == LambdaTooLarge) report.OutPrint("Lambda increased too quickly.\n");
  report.OutPrint("\n");

  constexpr const char* kRows[] = {
      "Max.  Derivative  %19s  %19s     %3s \n", "Delta Derivative  %19s  %19s     %3s \n",
      "Delta X^2         %19s  %19s     %3s \n", "Max.  Addition    %19s  %19s     %3s \n",
      "Delta Addition    %19s  %19s     %3s \n",
  };
  report.OutPrint("Item                      Value               Threshold     Converged? \n");
  const auto tests = StopTests(settings, outcome);
  for (int row = 0; row < Count(tests); ++row) PrnConvergenceRow(report, kRows[row], tests[row], kX2Decimals);
}

}  // namespace gado
