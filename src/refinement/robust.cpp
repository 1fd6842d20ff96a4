/*
 * Lessens the pull of outlying data by alternating a fit with new weights drawn from its
 * residuals. The residuals are taken without their old weights, so a point once weighted 0 can
 * count again in a later pass. Curves and rotational constants are each judged by a median of
 * their own. The last pass ends with new weights, so the caller must refine once more to get
 * parameters that match them.
 */
#include "refinement/robust.h"

#include <algorithm>
#include <cmath>

#include "base/fatal_error.h"
#include "numeric/tables.h"
#include "refinement/functional.h"
#include "refinement/iteration.h"
#include "refinement/setup.h"

namespace gado {
namespace {

/// The standard deviation of a normal distribution over the median of its magnitudes.
constexpr double kSigmaPerMedian = 1.4826;

/// In standard deviations: where the weight reaches 0. It costs 5 percent of the efficiency on clean data.
constexpr double kBisquareCut = 4.685;

// Falls from 1 at u = 0 to 0 at the cut: half way, at 2.3425, fall is 0.75 and the weight 0.5625.
// Beyond the cut fall is negative, and squaring it would give far outliers weight again.
double BisquareWeight(double u) {
  const double fall = 1 - u * u / (kBisquareCut * kBisquareCut);
  return fall > 0 ? fall * fall : 0;
}

/// The new weights of data with these magnitudes of the residuals.
std::vector<double> RobustWeights(Report& report, const Settings& settings, std::vector<double> residuals) {
  const double median = median_nonzero(residuals);
  if (settings.debug > 0) report.OutPrint("Residuals median=%f \n", median);
  // The median is the divisor below, so 0 would give no usable weights.
  if (median == 0) FatalError("Median of residuals is zero.");
  for (double& value : residuals) value = BisquareWeight(value / (kSigmaPerMedian * median));
  return residuals;
}

// All curves share one median. The residuals are collected in the order of ctx.Curves, which must
// agree with each entry's `first` when the weights are copied back.
void ReweighCurves(Report& report, const Settings& settings, MinContext& ctx) {
  std::vector<double> residuals;
  for (const MinCurveRef& entry : ctx.Curves) {
    const IntCurve& curve = ctx.table[entry.ref];
    for (int k = 0; k < Count(curve.s); ++k) residuals.push_back(std::abs(Residual(curve, k)));
  }
  const std::vector<double> weights = RobustWeights(report, settings, residuals);
  for (const MinCurveRef& entry : ctx.Curves) {
    std::vector<double>& weight = ctx.table[entry.ref].weight;
    std::copy_n(weights.begin() + entry.first, weight.size(), weight.begin());
  }
}

void ReweighRotConstants(Report& report, const Settings& settings, MinContext& ctx) {
  std::vector<double> residuals;
  for (const MwTerm& term : ctx.MwTerms) residuals.push_back(std::abs(Residual(ctx.Constant(term))));
  const std::vector<double> weights = RobustWeights(report, settings, residuals);
  for (int t = 0; t < Count(weights); ++t) ctx.Constant(ctx.MwTerms[t]).weight = weights[t];
}

}  // namespace

void MinRobust(Report& report, Settings& settings, MinContext& ctx) {
  report.OutPrint("\n");
  report.OutPrint("Robust minimization (Tukey's bisquare weights)...\n");
  report.Screen("Robust minimization (Tukey's bisquare weights)...\n\n");
  for (int pass = 0; pass < settings.MinRobMaxIter; ++pass) {
    const double X2 = MinLsq(report, settings, ctx, Verbosity::Quiet).X2;
    // MinLsq changes DerErr as it goes, so the settings are prepared anew for the next run.
    MinInitSettings(report, settings);
    MinEvaluate(report, settings, ctx);  // the curves may hold the theory of a rejected step
    if (ctx.functional.curves) ReweighCurves(report, settings, ctx);
    if (ctx.functional.rotConstants) ReweighRotConstants(report, settings, ctx);
    report.OutPrint("%5d  X^2: %1.6e \n", pass + 1, X2);
    report.Screen("%5d  X^2: %1.6e \n", pass + 1, X2);
  }
  report.OutPrint("Robust minimization done.\n\n");
  report.Screen("Robust minimization done.\n\n\n");
}

}  // namespace gado
