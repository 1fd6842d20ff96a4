/*
 * Computes the radial distribution f(r) of experiment and theory as sine transforms of their sM(s)
 * curves. Fur fixes the r grid, joins the experimental curves, has the theory matched to the
 * result, and prepares and transforms both. The two curves pass through the same division and the
 * same damping, so that their difference in the printed table stays meaningful.
 */
#include "diffraction/radial_distribution.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "diffraction/composite_curve.h"
#include "diffraction/g_lookup.h"
#include "molecule/terms.h"
#include "numeric/spline.h"

namespace gado {
namespace {

constexpr double kRStep = 0.02;         // Angstrom; the grid's step is the next larger one that fits
constexpr double kLongestRange = 1000;  // Angstrom

/// A fifth beyond the longest distance, so that its peak is whole.
double AutomaticLastR(Report& report, Molecules& molecules) {
  // The terms of a molecule are calculated before its longest distance is read, so that the range
  // follows the present geometry. A longest distance of 5 gives a range up to 6.
  double longest = 0;
  for (Molecule& mol : molecules) {
    MolCalcGedTerms(report, mol);
    longest = std::max(longest, MolMaxTermR(mol));
  }
  if (longest == 0) FatalError("Fur> Maximum distance is zero.");
  return longest + 0.2 * longest;
}

std::vector<double> RGrid(double first, double last) {
  const double span = last - first;
  // Written as a negation so that a NaN in either limit is refused too.
  if (!(span >= kRStep)) FatalError("FUR> The r range from %g to %g is empty.", first, last);
  // Besides memory, the limit protects the cast below: 1000 / 0.02 gives about 50000 points, well
  // within an int.
  if (span > kLongestRange) {
    FatalError("FUR> Memory alloc error. The r range from %g to %g is longer than %g Angstrom.", first, last,
               kLongestRange);
  }
  // Rounding the number of steps down makes each step a little longer. A span of 0.05 holds 2.5
  // steps, so there are 2 steps of 0.025 and 3 points. As the span is at least kRStep, there are
  // two points or more and the division by Count(r) - 1 is valid.
  std::vector<double> r(static_cast<int>(span / kRStep) + 1);
  for (int i = 0; i < Count(r); ++i) r[i] = first + i * span / (Count(r) - 1);
  return r;
}

// Looks the divisor up at the curve's own s, which have to be grid points. A point at s = 0 is
// left unchanged, since MaxGF gives 1 there.
void DivideByMaxGF(const Molecules& molecules, SmsCurve& curve) {
  const std::vector<double> g = MaxGF(molecules, curve.s);
  for (int p = 0; p < Count(g); ++p) {
    if (g[p] == 0) FatalError("FUR> The maximal g-function is 0 at s=%f. Set FurDivGf=0.", curve.s[p]);
    curve.sM[p] /= g[p];
  }
}

/// Fades the curves out, since their abrupt end would put ripples on f(r).
void Damp(Report& report, const Settings& settings, SmsCurve& experiment, SmsCurve& theory) {
  // A FurDamp of 0 turns the damping off, while an unset one selects the automatic constant below.
  if (settings.FurDamp == 0) return;
  // One smax, and so one constant, serves both curves. It is read from their last points, so s has
  // to ascend.
  const double smax = std::max(experiment.s.back(), theory.s.back());
  // ln 10 / smax² brings the factor down to 0.1 at smax. For smax = 30 the constant is about
  // 0.00256, and halfway, at s = 15, the factor is still about 0.56.
  const double b = settings.FurDamp.value_or(std::numbers::ln10 / (smax * smax));
  report.OutPrint("Exp. and Thr. sM(s) curves will be damped. \n");
  report.OutPrint("  Dump function: exp(-%f*s*s) \n", b);
  for (SmsCurve* curve : {&experiment, &theory}) {
    for (int p = 0; p < Count(curve->s); ++p) curve->sM[p] *= std::exp(-b * curve->s[p] * curve->s[p]);
  }
}

void PrepareForTransform(Report& report, const Settings& settings, const Molecules& molecules,
                         SmsCurve& experiment, SmsCurve& theory) {
  if (settings.FurDivGf) {
    report.OutPrint("Experimental and theoretical sM(s) curves\n");
    report.OutPrint("will be divided on maximal g-function.\n\n");
    DivideByMaxGF(molecules, theory);
    DivideByMaxGF(molecules, experiment);
  }
  Damp(report, settings, experiment, theory);
  // Listed after division and damping, so these are the values that are transformed.
  if (settings.debug > 1) {
    report.OutPrint("\n");
    ListCurve(report, "DEBUG>FUR> Experimental sMs... \n", "  ", experiment);
    report.OutPrint("\n");
    ListCurve(report, "DEBUG>FUR> Theory sMs... \n", "  ", theory);
  }
}

/// At each r the integral of the spline through sM(s) sin(r s).
std::vector<double> Transform(Report& report, const Settings& settings, const SmsCurve& curve, Values r) {
  std::vector<double> f(r.size()), integrand(curve.s.size());
  for (int i = 0; i < Count(r); ++i) {
    PausePoint();
    report.ShowCoolChar();
    // The sine is 0 for every s here, so f keeps the 0 it was created with.
    if (r[i] == 0) continue;
    for (int p = 0; p < Count(integrand); ++p) integrand[p] = std::sin(r[i] * curve.s[p]) * curve.sM[p];
    // The integrand is the cubic spline itself: its exact integral is what an adaptive rule converges to.
    f[i] = spline_integral(spline_prepare(curve.s, integrand)) * (settings.FurMultR ? r[i] : 1);
  }
  if (!all_finite(f)) {
    FatalError("FUR> The radial distribution is not finite. Look at the sM(s) of the curves.");
  }
  return f;
}

void PrintDistribution(Report& report, const RadialDistribution& f) {
  report.OutPrint("\n");
  report.OutPrint("Radial distribution curve: \n");
  report.Rule(53);
  report.OutPrint("       R   |  Experimental  |  Theoretical  |  Delta  \n");
  report.Rule(53);
  for (int i = 0; i < Count(f.r); ++i) {
    report.OutPrint(" % 10.4f  % 10.4f      % 10.4f   % 10.4f \n", f.r[i], f.experimental[i],
                    f.theoretical[i], f.experimental[i] - f.theoretical[i]);
  }
  report.Rule(65);
}

}  // namespace

RadialDistribution Fur(Report& report, const Settings& settings, Molecules& molecules, const IntTable& table,
                       const std::vector<CurveRef>& curves) {
  report.Screen("Fourier transformation....");
  report.ShowCoolChar(Report::CoolChar::Restart);
  report.OutPrint("\n");
  report.OutPrint("Fourier transformation.\n");
  report.Rule(65);

  RadialDistribution f;
  // A given FurRto skips AutomaticLastR and with it the term calculation done there.
  const double lastR = settings.FurRto ? *settings.FurRto : AutomaticLastR(report, molecules);
  f.r = RGrid(settings.FurRfrom.value_or(0), lastR);
  SmsCurve experiment = JoinCurves(report, table, curves);
  // A spline needs two points. The check stands before MatchTheory, which works from this curve.
  if (Count(experiment.s) < 2) FatalError("FUR> The experimental curve has fewer than 2 points.");
  SmsCurve theory = MatchTheory(report, settings, molecules, experiment);
  PrepareForTransform(report, settings, molecules, experiment, theory);
  f.theoretical = Transform(report, settings, theory, f.r);
  f.experimental = Transform(report, settings, experiment, f.r);

  PrintDistribution(report, f);
  report.ShowCoolChar(Report::CoolChar::Erase);
  report.Screen("Ok\n");
  return f;
}

}  // namespace gado
