/*
 * Works out and reports what the data say about the variables at the current point: variance,
 * errors, correlations and a confidence ellipsoid. MinStatistics evaluates the model first,
 * because the summary and the normal equations are taken from the context. The inverse of the
 * normal matrix then serves the errors, the correlations and the stored covariance. Numbers that
 * can't be had are optional values, printed as a dash or left out. Matrices and vectors of the
 * equations count from 1 and variables from 0, hence the i + 1.
 */
#include "refinement/statistics.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "numeric/quantiles.h"
#include "refinement/covariance.h"
#include "refinement/functional.h"
#include "refinement/normal_equations.h"
#include "refinement/variables.h"

namespace gado {
namespace {

constexpr int kRuleLength = 77;

/// In place of a number that does not exist.
constexpr const char* kNoNumber = "-";

/// What the data say about the variables at the minimum.
struct Estimates {
  LsqStep step;
  int nu = 0;                 // degrees of freedom
  std::optional<double> Ssq;  // the variance of a point of weight 1

  /// None for a variable that nothing depends on, and for all without degrees of freedom.
  std::optional<double> Sigma(int i) const {
    // With Ssq = 4 and a spread of 0.1, sigma is 0.2. A spread of exactly 0 comes from the zeros
    // that SolveForCovariance sets, so it means that no error is known, not that the error is 0.
    const double spread = StandardDeviation(step.inverse, i + 1);
    if (!Ssq || spread == 0) return std::nullopt;
    return std::sqrt(*Ssq) * spread;
  }
};

/// Beside hundreds of points on curves the rotational constants are not counted.
int DataCount(const MinContext& ctx) {
  return ctx.functional.curves ? Count(ctx.points.s) : Count(ctx.MwTerms);
}

void PrintSummary(Report& report, const MinContext& ctx, double X2, std::optional<double> Ssq,
                  double condition) {
  report.OutPrint("\n");
  report.OutPrint("Statistics:\n");
  if (ctx.functional.curves) report.OutPrint("  GED   X^2: %2.15f \n", ctx.X2Ged);
  if (ctx.functional.rotConstants) report.OutPrint("  MW    X^2: %2.15f \n", ctx.X2Mw);
  report.OutPrint("  Total X^2: %2.15f (%1.2e)\n", X2, X2);
  if (Ssq) report.Write("   GOF=S=%f\n   Ssq=%f\n", std::sqrt(*Ssq), *Ssq);
  report.OutPrint("  Condition: %1.3e\n", condition);
  report.OutPrint("\n");
  for (const MinCurveRef& entry : ctx.Curves) {
    report.OutPrint("Rf(%d-%d)=%3.3f \n", entry.ref.dist + 1, entry.ref.curve + 1, entry.Rf);
  }
  if (ctx.functional.curves) report.OutPrint("Total Rf: %3.3f  \n", ctx.TotalRf);
  report.OutPrint("\n");
}

/// The last mole fraction is 1 less the others, and so has the covariances of minus their sum.
void DeriveLastFraction(const MinContext& ctx, int last, Matrix& inverse) {
  const auto isFree = [&](int i) { return i != last && ctx.Vars[i - 1].Type == PrmType::Xmol; };
  // Row and column `last` must be zero on entry, as SolveForCovariance leaves them, because the
  // rows are added to what is there. The diagonal element is still 0 after this loop.
  for (int i = 1; i <= ctx.VarCount(); ++i) {
    if (isFree(i)) add_scaled(inverse.row(last), -1, inverse.row(i));
  }
  // Mirrors the row into the column and takes the variance as minus the sum of the covariances
  // with the free fractions. For two of them with variances 4 and 1 and covariance -1, the row
  // gets -3 and 0, and the variance is 3 = 4 + 1 - 2.
  for (int i = 1; i <= ctx.VarCount(); ++i) {
    inverse(i, last) = inverse(last, i);
    if (isFree(i)) inverse(last, last) -= inverse(last, i);
  }
}

/// The inverse of the normal matrix, with exact zeros for the variables that nothing depends on.
LsqStep SolveForCovariance(Report& report, const Settings& settings, const MinContext& ctx) {
  const NormalEquations equations = MinNormalEq(settings, ctx);
  LsqStep step = ChkLinSol(report, settings, equations, kForCovariance);
  long undetermined = std::ranges::count(step.svd.w, 0.0);
  for (int i = 1; i <= ctx.VarCount(); ++i) {
    if (equations.alpha(i, i) != 0) continue;
    // Clears row and column whatever the solution has put there; Sigma takes the zero variance as
    // no error known.
    for (int j = 1; j <= ctx.VarCount(); ++j) step.inverse(i, j) = step.inverse(j, i) = 0;
    if (!IsLastFraction(ctx, ctx.Vars[i - 1])) continue;
    DeriveLastFraction(ctx, i, step.inverse);
    // The last fraction follows from the others, so the zero singular value it causes is no lack
    // of data.
    --undetermined;
  }
  if (undetermined > 0) {
    report.OutPrint("Warning! The data leave %ld combination(s) of the variables undetermined.\n",
                    undetermined);
    report.OutPrint("         The errors below do not allow for that.\n");
  }
  return step;
}

void PrintParameter(Report& report, const Settings& settings, const MinContext& ctx,
                    const Estimates& estimates, int i) {
  const MinVar& var = ctx.Vars[i];
  const auto shown = [&](double value) { return FmtNumberShort(ToReportUnit(settings, var.Type, value), 6); };
  const double value = MinGetVarValue(ctx, i);
  const std::optional<double> sigma = estimates.Sigma(i);

  std::string error = kNoNumber, percent = kNoNumber, Pr = kNoNumber;
  if (sigma) error = shown(3 * *sigma);
  // The ratio needs no conversion of units, but does not exist for a value of 0.
  if (sigma && value != 0) percent = FmtNumberShort(std::abs(100 * 3 * *sigma / value), 5);
  // t / sqrt(nu + t^2) for Student's t = |value| / sigma
  if (sigma) {
    // Multiplied through by sigma, this is |value| / sqrt(nu sigma^2 + value^2). With nu = 16,
    // sigma = 0.1 and value = 0.3 it is 0.3 / hypot(0.4, 0.3) = 0.6.
    Pr = Format("%1.4f",
                value == 0 ? 0 : std::abs(value) / std::hypot(std::sqrt(estimates.nu) * *sigma, value));
  }
  report.NoteComputed(Pr);
  report.OutPrint("%4d %8s %11s %11s%10s%10s %9s  %6s\n", var.Group, VarTypeName(var.Type),
                  shown(var.Initial).c_str(), shown(value).c_str(), error.c_str(), percent.c_str(),
                  FmtNumberShort(estimates.step.grad[i + 1], 5).c_str(), Pr.c_str());
}

void PrintParameters(Report& report, const Settings& settings, const MinContext& ctx,
                     const Estimates& estimates) {
  report.OutPrint("\n");
  report.OutPrint("Estimated parameters info: \n");
  report.Rule(kRuleLength);
  report.OutPrint(" Group   Def.   Old Value     Value     3*Sigma    Error,%%  d(X^2)/dA    Pr  \n");
  report.Rule(kRuleLength);
  for (int i = 0; i < ctx.VarCount(); ++i) PrintParameter(report, settings, ctx, estimates, i);
  report.Rule(kRuleLength);
  report.OutPrint("\n");
}

struct CorrelatedPair {
  int rowGroup = 0, colGroup = 0;
  double correlation = 0;
};

constexpr double kCorrelationLevels[] = {0.5, 0.6, 0.7, 0.8, 0.9};

/// The strongest first.
std::vector<CorrelatedPair> SignificantCorrelations(const MinContext& ctx, const Matrix& inverse) {
  std::vector<CorrelatedPair> pairs;
  for (int row = 0; row < ctx.VarCount(); ++row) {
    // Only below the diagonal, so a pair comes once and no variable is paired with itself.
    for (int col = 0; col < row; ++col) {
      // A correlation that can't be computed counts as 0 and drops out at the first level.
      const double value = Correlation(inverse, row + 1, col + 1).value_or(0);
      if (std::abs(value) > kCorrelationLevels[0]) {
        pairs.push_back({ctx.Vars[row].Group, ctx.Vars[col].Group, value});
      }
    }
  }
  // Sorted by the negated size, so a strong negative correlation ranks with a strong positive one.
  // Equal ones keep their row order.
  std::ranges::stable_sort(pairs, {}, [](const CorrelatedPair& pair) { return -std::abs(pair.correlation); });
  return pairs;
}

void PrintCorrelations(Report& report, const MinContext& ctx, const Matrix& inverse) {
  report.OutPrint("Correlations matrix: \n");
  report.Rule(kRuleLength);
  PrnCorrelations(report, inverse);
  report.Rule(kRuleLength);
  report.OutPrint("\n");

  const std::vector<CorrelatedPair> pairs = SignificantCorrelations(ctx, inverse);
  if (pairs.empty()) return;
  constexpr int kWideRuleLength = 93;
  report.OutPrint("\n");
  report.OutPrint("Significant correlations table: \n");
  report.Rule(kWideRuleLength, " ");
  report.OutPrint(
      "       >0.5      |        >0.6       |       >0.7       |       >0.8      |       >0.9        \n");
  report.Rule(kWideRuleLength, " ");
  for (const auto& [rowGroup, colGroup, correlation] : pairs) {
    // The levels rise, so an entry fills the columns from the left without gaps: -0.75 appears
    // under >0.5, >0.6 and >0.7.
    for (const double level : kCorrelationLevels) {
      if (std::abs(correlation) > level) report.Write(" [%3d:%3d]->% 1.3f ", rowGroup, colGroup, correlation);
    }
    report.OutPrint("\n");
  }
  report.Rule(kWideRuleLength, " ");
}

/// The region in which the variables lie with that probability: along the singular vector of eigenvalue w of
/// the normal matrix, the covariance is Ssq / w, and the region reaches the root of chi^2 times its root.
void PrintEllipsoid(Report& report, const Svd& svd, double Ssq) {
  constexpr int kEllipsoidRuleLength = 78, kPerLine = 5;
  constexpr double kUnbounded = 1e30;
  const int n = svd.w.size();
  // The part of the length that the axes share. Chi^2 has as many degrees of freedom as there are
  // variables, since the region is one for all of them together.
  const double radius = std::sqrt(chi2_quantile(n, 0.9973) * Ssq);
  report.OutPrint("\n");
  report.OutPrint("X^2 hyperellipsoid (axes vectors) for P=99.73%% \n");
  report.Rule(kEllipsoidRuleLength);
  report.OutPrint("   NN   |    Length    |  Vector components --->                              \n");
  report.Rule(kEllipsoidRuleLength);
  for (int axis = 1; axis <= n; ++axis) {
    // A radius of 6 and a w of 4 give a length of 3. With w = 0 nothing limits that direction, and
    // a huge number stands in for the division by zero.
    report.Write("  %4d    %1.5e  :", axis, svd.w[axis] == 0 ? kUnbounded : radius / std::sqrt(svd.w[axis]));
    for (int k = 1; k <= n; ++k) {
      report.Write(" % 1.6f", svd.v(k, axis));
      // Breaks after five components, but not after the last one. The 24 blanks match the width of
      // the axis number and length before the colon, so the components stay aligned.
      if (k % kPerLine == 0 && k < n) report.Write(" \n%24s", "");
    }
    report.OutPrint("\n");
  }
  report.Rule(kEllipsoidRuleLength);
}

}  // namespace

void MinStatistics(Report& report, const Settings& settings, MinContext& ctx, double condition) {
  const double X2 = MinEvaluate(report, settings, ctx);
  Estimates estimates;
  // Few data can make this zero or negative.
  estimates.nu = DataCount(ctx) - ctx.VarCount();
  estimates.Ssq = UnitVariance(report, X2, DataCount(ctx), ctx.VarCount());
  PrintSummary(report, ctx, X2, estimates.Ssq, condition);

  estimates.step = SolveForCovariance(report, settings, ctx);
  PrintParameters(report, settings, ctx, estimates);
  std::vector<double> sigmas(ctx.VarCount());
  for (int i = 0; i < ctx.VarCount(); ++i) sigmas[i] = estimates.Sigma(i).value_or(0);
  MinStoreSigmas(ctx, sigmas);
  // Without Ssq the inverse has no scale, so nullopt is handed on in place of a covariance.
  MinStoreCovariance(
      ctx, estimates.Ssq ? std::optional(Covariance(estimates.step.inverse, *estimates.Ssq)) : std::nullopt);

  // Ssq cancels in a correlation, so these are printed even without it, while the ellipsoid needs
  // it for its size.
  PrintCorrelations(report, ctx, estimates.step.inverse);
  if (estimates.Ssq) PrintEllipsoid(report, estimates.step.svd, *estimates.Ssq);
}

}  // namespace gado
