/*
 * Folds a list of curves into one running mean and appends the result to the table as a new curve.
 * ScaleOnto prepares a spline and a factor for the next curve, and Blend then replaces the mean by
 * the halfway values, so the mean can lose points but never gain them. A curve that cannot be
 * scaled is skipped with a warning. The source curves are only read; after averaging sM(s), each
 * of them is scaled once more, onto the finished mean, for its R-factor.
 */
#include "diffraction/average.h"

#include <algorithm>
#include <cmath>

#include "base/fatal_error.h"
#include "base/powers.h"
#include "diffraction/r_factor.h"
#include "numeric/spline.h"
#include "numeric/tables.h"

namespace gado {
namespace {

/// The average so far.
struct Mean {
  std::vector<double> s, values;
};

bool OfOneDistance(const std::vector<CurveRef>& list) {
  return std::ranges::all_of(list, [&](CurveRef ref) { return ref.dist == list[0].dist; });
}

/// A curve's values over s as a spline, and the factor that brings them onto the mean.
struct ScaledCurve {
  CubicSpline spline;
  double k = 1;

  double operator()(double s) const { return k * splint_ran(spline, s); }
};

// Nothing comes back for a curve of fewer than two points or without a finite factor; callers have
// to handle that case.
std::optional<ScaledCurve> ScaleOnto(const Mean& mean, Values s, Values values) {
  if (s.size() < 2) return std::nullopt;
  const CurveScale scale = Average(mean.s, mean.values, s, values);
  if (scale.failure != CurveScale::Failure::None || !std::isfinite(scale.k)) return std::nullopt;
  return ScaledCurve{spline_prepare(s, values), scale.k};
}

/// Halfway between the two, at those points of the mean that the curve covers.
Mean Blend(const Mean& mean, const ScaledCurve& curve) {
  Mean blend;
  for (int i = 0; i < Count(mean.s); ++i) {
    const double s = mean.s[i];
    // The spline is not to be used beyond its own points, so these are dropped for good: a mean
    // over s = 2..30 and a curve over 5..25 leave 5..25. Front and back are the limits only
    // because the callers have checked the order of s.
    if (s < curve.spline.x.front() || s > curve.spline.x.back()) continue;
    blend.s.push_back(s);
    // Scaled values 8, 12 and 20 give 10 and then 15, which makes the weights 1/4, 1/4 and 1/2.
    blend.values.push_back((curve(s) + mean.values[i]) * 0.5);
  }
  if (!all_finite(blend.values)) FatalError("AVERAGE> The average is not finite.");
  return blend;
}

IntCurve& AppendCurve(const Molecules& molecules, IntTable& table, const std::vector<double>& s) {
  IntCurve curve;
  // The highest group is looked up before the new curve joins the table, so the curve's own group
  // plays no part in it.
  curve.Group = GroupAfter(IntMaxGroup(molecules, table));
  IntAllocCurve(curve, s);
  // The reference points into the table and should be used at once, before the table grows again.
  // The caller fills in the one quantity it has averaged.
  return table.distances.emplace_back().curves.emplace_back(std::move(curve));
}

void PrintScaledPoints(Report& report, const Mean& mean, const ScaledCurve& curve, CurveRef ref) {
  report.OutPrint("  [%d-%d] curve with modified points.\n", ref.dist + 1, ref.curve + 1);
  for (const double s : mean.s) report.OutPrint("  %f  %f  \n", s, curve(s));
}

/// The sums of squares behind an R-factor.
struct Squares {
  double signal = 0, deviation = 0;
};

// The signal comes from the scaled curve and not from the mean, so both sums are in the units of
// the mean.
Squares CompareWithMean(const Mean& mean, const ScaledCurve& curve) {
  Squares squares;
  for (int i = 0; i < Count(mean.s); ++i) {
    const double value = curve(mean.s[i]);
    squares.signal += Square(value);
    squares.deviation += Square(mean.values[i] - value);
  }
  return squares;
}

void PrintRFactors(Report& report, const IntTable& table, const std::vector<CurveRef>& list,
                   const Mean& mean) {
  report.OutPrint(" Experimental R-factor...\n");
  Squares total;
  double sumOfR = 0;
  for (const CurveRef ref : list) {
    // The factors found during averaging belonged to unfinished means, so each curve is scaled
    // afresh. A curve that averaging merely skipped is tried again here, and failure now ends the
    // job.
    const std::optional<ScaledCurve> curve = ScaleOnto(mean, table[ref].s, table[ref].sMexp);
    const Squares squares = curve ? CompareWithMean(mean, *curve) : Squares{};
    const double R = RFactor(squares.deviation, squares.signal);
    if (!curve || squares.signal == 0 || !std::isfinite(R)) FatalError("SMSAVERAGE> Error. ");
    report.OutPrint("   Rexp(%d-%d) = %f (Scale=%f) \n", ref.dist + 1, ref.curve + 1, R, curve->k);
    sumOfR += R;
    total.signal += squares.signal;
    total.deviation += squares.deviation;
  }
  // This mean counts each curve alike, while the total below pools the sums of squares first, so
  // curves with a larger signal weigh more.
  report.OutPrint(" Average Rexp=%f \n", sumOfR / Count(list));
  report.OutPrint(" Total   Rexp=%f \n", RFactor(total.deviation, total.signal));
}

}  // namespace

void IntAverage(Report& report, const Settings& settings, const Molecules& molecules, IntTable& table,
                const std::vector<CurveRef>& list) {
  report.OutPrint("\n");
  report.OutPrint("Trying to average the intensity curves. \n");
  if (!OfOneDistance(list)) {
    report.OutPrint("  Average could be perfomed only for one distance. \n");
    report.OutPrint("  But found several distances. \n");
    return report.OutPrint("  Average ignored. \n");
  }
  for (const CurveRef ref : list) RequireAscending("AVERAGE", table[ref], ref);
  const int d = list[0].dist + 1;
  // The list needs at least one curve, as its first one starts the mean. These are copies, so
  // blending leaves the table alone.
  Mean mean{table[list[0]].s, table[list[0]].I};
  for (const CurveRef ref : std::span(list).subspan(1)) {
    const std::optional<ScaledCurve> curve = ScaleOnto(mean, table[ref].s, table[ref].I);
    if (!curve) {
      report.OutPrint("  Warn! %d-%d curve ignored.\n", d, ref.curve + 1);
      continue;
    }
    // The factor brings the curve onto the running mean, which is the first curve itself only
    // until another has been blended in.
    report.OutPrint("  Scale([%d-%d]/[%d-%d])=%1.6e \n", d, list[0].curve + 1, d, ref.curve + 1, curve->k);
    mean = Blend(mean, *curve);
    if (settings.debug > 0) PrintScaledPoints(report, mean, *curve, ref);
  }
  AppendCurve(molecules, table, mean.s).I = mean.values;
  report.OutPrint("  The average intensity curve will be %d-1 \n", Count(table.distances));
}

void SmsAverage(Report& report, const Molecules& molecules, IntTable& table,
                const std::vector<CurveRef>& list) {
  report.OutPrint("\n");
  report.OutPrint("Trying to average the experimental sM(s) curves. \n");
  if (!OfOneDistance(list)) {
    report.OutPrint("SMSAVERAGE> Average could be perfomed only for one nozzle-to-plate distance. \n");
    report.OutPrint("SMSAVERAGE> But found several distances. \n");
    return report.OutPrint("SMSAVERAGE> Average job ignored. \n");
  }
  for (const CurveRef ref : list) RequireAscending("AVERAGE", table[ref], ref);
  Mean mean{table[list[0]].s, table[list[0]].sMexp};
  for (const CurveRef ref : std::span(list).subspan(1)) {
    if (const std::optional<ScaledCurve> curve = ScaleOnto(mean, table[ref].s, table[ref].sMexp)) {
      mean = Blend(mean, *curve);
    } else {
      report.OutPrint("AVERAGE>SMS> Warn! %d-%d curve ignored.\n", ref.dist + 1, ref.curve + 1);
    }
  }
  // The entries of the list are indices, so they still name the source curves after the table has
  // grown.
  AppendCurve(molecules, table, mean.s).sMexp = mean.values;
  report.OutPrint(" The average sM(s) curve will be %d-1 \n", Count(table.distances));
  PrintRFactors(report, table, list, mean);
}

}  // namespace gado
