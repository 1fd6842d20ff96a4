#include "experiment/standards/fit_iteration.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fatal_error.h"
#include "base/format.h"
#include "base/pause.h"
#include "base/powers.h"
#include "experiment/standards/fit_equations.h"
#include "experiment/standards/fit_start.h"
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

/// Once the wavelengths are free, Levenberg and Marquardt's lambda falls after each step that lowers the
/// functional, but not below this; otherwise it never falls.
constexpr double kSmallestLambda = 1e-6;

/// Beyond this many of its errors the data reject a held wavelength beyond doubt. With the wavelength free
/// the sector function is much less certain (on benzene, nodes 10 to 30 % off where they were 1 to 4 %), so
/// the fit frees it only then.
constexpr double kRejectingErrors = 5;

/// A wavelength nearer than this part to where the data would have it leaves every distance within its
/// usual precision: a thousandth of an Angstrom in 5 Angstrom.
constexpr double kNegligibleShift = 2e-4;

/// For solving equations besides those of the step that is taken, to which the solver's tables belong.
Settings Quiet(const Settings& settings) {
  Settings quiet = settings;
  quiet.debug = 0;
  return quiet;
}

/// What the iterations hand on to each other.
struct Course {
  double lambda = 1;  // of Levenberg and Marquardt
  double PrevX2Rel = 0;
  Measure DeltaX2Rel = {.limit = kStopDeltaQs};  // the fall of the functional, percent
  // The length in each class of the whole step that the equations ask for at the present parameters, with
  // lambda at 0: what the fit has still to go. The fit has converged only when that is short.
  std::array<Measure, kStdMeasureCount> ahead;
};

void EvaluateStart(Report& report, StdFit& fit, Course& course) {
  const std::vector<double> noStep(fit.variables.VarCount());
  fit.X2Best = StdFunc(fit, noStep, std::numeric_limits<double>::infinity());
  if (!std::isfinite(fit.X2Best)) FatalError("MinStd> The initial functional value is not finite.");
  report.OutPrint("   Initial functional value: %1.8e \n", fit.X2Best);
  course.PrevX2Rel = fit.X2Best;  // so the first iteration is judged by what it has gained
  for (int m = 0; m < kStdMeasureCount; ++m) course.ahead[m].limit = fit.measures[m].limit;
}

/// Measures that whole step from the present parameters, class by class.
void LookAhead(Report& report, const Settings& settings, const StdFit& fit, const NormalEquations& equations,
               Course& course) {
  const vector whole = ChkLinSol(report, Quiet(settings), equations, 0).da;
  const auto length = [&](StdVariables::Range range) {
    double sum = 0;
    for (int k = 1; k <= range.count; ++k) sum += Square(whole[range.first + k]);
    return std::sqrt(sum);
  };
  course.ahead[kScaleMeasure].Update(length(fit.variables.scale));
  course.ahead[kLambdaMeasure].Update(length(fit.variables.lambda));
  course.ahead[kSectorMeasure].Update(length(fit.variables.sector));
  course.ahead[kBackgroundMeasure].Update(length(fit.variables.background));
}

/// The model is a product of sector and background, and so the valley in which the one trades with the
/// other, and with the wavelength, is curved: a straight step of the equations leaves it, and is taken back
/// or cut short. So the step is bent along the valley by half the second-order change that the equations
/// give for the curvature of the model along it, as long as that bend is small beside the step.
void Bend(Report& report, const Settings& settings, const StdFit& fit, const NormalEquations& equations,
          double lambda, vector& da) {
  constexpr double kDifference = 0.1;  // of the step, for the curvature
  constexpr double kMostBend = 0.75;   // twice the bend against the step, in the metric of the equations
  std::vector<std::vector<double>> away = StdBending(fit, da, kDifference);
  if (away.empty()) return;
  for (std::vector<double>& values : away) {
    for (double& value : values) value = -value;
  }
  NormalEquations bent = equations;
  bent.beta = StdNormalEq(fit, &away).beta;
  const vector bend = ChkLinSol(report, Quiet(settings), std::move(bent), lambda).da;
  double bendLength = 0, stepLength = 0;
  for (int i = 1; i <= da.size(); ++i) {
    bendLength += equations.alpha(i, i) * Square(bend[i]);
    stepLength += equations.alpha(i, i) * Square(da[i]);
  }
  if (!(2 * std::sqrt(bendLength) <= kMostBend * std::sqrt(stepLength))) return;
  for (int i = 1; i <= da.size(); ++i) da[i] += 0.5 * bend[i];
}

/// Returns the functional after the step, whether that is kept or not.
/// A lambda that never falls holds the faint outer nodes of the sector back from the noise, at the price of
/// a small bias; but after a hundred iterations it leaves a wavelength that was 0.3 % off still most of that
/// way from its optimum. So once the wavelengths are free, the fit lets lambda fall. Even then the steps of
/// the equations fall short along the flat valley in which the wavelength trades with sector and background,
/// by the same part each time, so that the fit would crawl; a step that helps is taken again while it does.
double TryStep(Report& report, const Settings& settings, StdFit& fit, NormalEquations equations,
               Course& course) {
  vector da = ChkLinSol(report, settings, equations, course.lambda).da;
  if (fit.variables.lambda.count > 0) Bend(report, settings, fit, equations, course.lambda, da);
  double X2 = StdFunc(fit, da, fit.X2Best);
  if (X2 < fit.X2Best) {
    fit.X2Best = X2;
    if (fit.variables.lambda.count > 0) {
      X2 = StdExtendStep(fit, da);
      course.lambda = std::max(course.lambda / 10, kSmallestLambda);
    }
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

/// Each iteration first asks whether the parameters already stand where the equations lead, after an
/// iteration that has changed the functional by little; only then has the fit converged.
StopReason Iterate(Report& report, const Settings& settings, StdFit& fit, Course& course) {
  for (int iteration = 0;; ++iteration) {
    NormalEquations equations = StdNormalEq(fit);
    LookAhead(report, settings, fit, equations, course);
    if (iteration > 0 && MinConverged(course.ahead) && course.DeltaX2Rel.Met()) return StopReason::Converged;
    if (iteration == settings.StdMaxIter) return StopReason::IterationLimit;
    if (course.lambda > kMaxLambda) return StopReason::LambdaTooLarge;
    PausePoint();
    const Stopwatch watch;
    const double X2 = TryStep(report, settings, fit, std::move(equations), course);
    PrintIteration(
        report, fit,
        Format("%4d X^2=%1.8e La=%1.1e (%1.2f sec)\n", iteration + 1, X2, course.lambda, watch.Seconds()));
  }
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

void StdPrnConv(Report& report, const Course& course, StopReason reason) {
  PrnStopReason(report, reason);
  report.OutPrint("Item                 Value        Threshold     Converged? \n");
  PrnConvergenceRow(report, "Delta X^2, %%  %-13s  %-13s     %s \n", course.DeltaX2Rel, kTableDecimals);
  for (int m = 0; m < kStdMeasureCount; ++m) {
    PrnConvergenceRow(report, kConvergenceRows[m], course.ahead[m], kTableDecimals);
  }
}

}  // namespace

bool StdHeldWavelengthsRejected(Report& report, const Settings& settings, const StdFit& fit) {
  if (fit.variables.lambda.count > 0) return false;
  StdFit free = fit;
  free.variables = WithWavelengths(fit.variables, Count(fit.model.curves));
  const int n = free.variables.VarCount();
  if (fit.DataCount <= n) return false;
  const NormalEquations equations = StdNormalEq(free);
  const LsqStep whole = ChkLinSol(report, Quiet(settings), equations, kForCovariance);
  // The errors are those that the fit with the wavelengths free would give, from the functional that its
  // equations expect it to reach; if they expect none left, from the functional as it is.
  const double expected = fit.X2Best - dot(equations.beta, whole.da);
  const double variance = (expected > 0 ? expected : fit.X2Best) / (fit.DataCount - n);
  bool rejected = false;
  for (int k = 0; k < Count(fit.model.curves); ++k) {
    const StdCurveModel& part = fit.model.curves[k];
    const int v = free.variables.lambda.first + k + 1;
    const double shift = whole.da[v], error = std::sqrt(variance * whole.inverse(v, v));
    if (!(std::abs(shift) > kRejectingErrors * error &&
          std::abs(shift) > kNegligibleShift * part.curve.Lambda)) {
      continue;
    }
    report.OutPrint(
        "   Warning! With its wavelength free the model moves (%d-%d) from Lam=%f by %+.4f %% (%.1f errors).\n",
        part.ref.dist + 1, part.ref.curve + 1, part.curve.Lambda, 100 * shift / part.curve.Lambda,
        std::abs(shift) / error);
    rejected = true;
  }
  if (rejected) report.OutPrint("            The fit goes on with the wavelengths free.\n");
  return rejected;
}

void StdFreeWavelengths(StdFit& fit) {
  fit.variables = WithWavelengths(fit.variables, Count(fit.model.curves));
  fit.StdSecError.clear();
}

void StdMin(Report& report, const Settings& settings, StdFit& fit) {
  Course course;
  EvaluateStart(report, fit, course);
  const StopReason reason = Iterate(report, settings, fit, course);

  const LsqStep last = ChkLinSol(report, settings, StdNormalEq(fit), kForCovariance);
  FindSectorErrors(report, fit, last.inverse);
  if (settings.StdPrintCorrs) PrintCorrelations(report, last.inverse);
  StdPrnConv(report, course, reason);
  report.OutPrint("\n");
  report.OutPrint("Condition: %1.4e \n", last.Condition);
}

}  // namespace gado
