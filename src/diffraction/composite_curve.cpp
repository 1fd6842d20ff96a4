/*
 * Builds the experimental and the theoretical sM(s) for FUR. JoinCurves starts from the first
 * curve listed and merges the others into it one by one, each first scaled by Average onto what
 * has been joined so far, so the order of the list matters. MatchTheory takes an experimental
 * curve, computes the theory at points that depend on FurType and, except for "old", scales it and
 * continues the experiment with it in place. Throughout, s and sM stay equally long and s
 * ascending, because the searches and the splines rely on it.
 */
#include "diffraction/composite_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/count.h"
#include "base/fatal_error.h"
#include "diffraction/sms_theory.h"
#include "numeric/tables.h"

namespace gado {
namespace {

/// Over this many experimental points a seam passes from pure theory to pure experiment.
constexpr int kSeamPoints = 11;

/// Points of two curves that lie closer than this part of a step count as one. Kept apart, their noise would
/// give the spline through them a slope that no measurement has.
constexpr double kSharedPointReach = 0.01;

void Append(SmsCurve& curve, double s, double sM) {
  curve.s.push_back(s);
  curve.sM.push_back(sM);
}

/// Sorts the points of another curve in.
void Insert(SmsCurve& curve, const SmsCurve& more) {
  // Both curves are copied out before `curve` is cleared. Only s is compared, so the order of
  // points with equal s would be arbitrary.
  std::vector<std::pair<double, double>> points;
  for (int p = 0; p < Count(curve.s); ++p) points.emplace_back(curve.s[p], curve.sM[p]);
  for (int p = 0; p < Count(more.s); ++p) points.emplace_back(more.s[p], more.sM[p]);
  std::ranges::sort(points, {}, [](const auto& point) { return point.first; });
  curve = {};
  for (const auto& [s, sM] : points) Append(curve, s, sM);
}

// Needs at least one point. A single point gives a step of 0, as the divisor is then 1.
double MeanStep(Values s) { return (s.back() - s.front()) / std::max(Count(s) - 1, 1); }

// Needs ascending, non-empty points. An s past the end gives the last point, and a tie goes to the
// upper one. Among 1, 2, 4 the search for 2.4 stops at 4, but 0.4 < 1.6 sends it back to 2.
int NearestPoint(Values points, double s) {
  const int above = static_cast<int>(std::ranges::lower_bound(points, s) - points.begin());
  if (above == Count(points)) return above - 1;
  return above > 0 && s - points[above - 1] < points[above] - s ? above - 1 : above;
}

// Expects a composite with at least one point. Steps of 0.1 and 0.25 give a reach of 0.001, unless
// GfTolerance is larger, which it is when either curve has a single point and so a step of 0.
void Merge(SmsCurve& composite, const IntCurve& curve, double scale) {
  const double step = std::min(MeanStep(composite.s), MeanStep(curve.s));
  const double reach = std::max(kSharedPointReach * step, GfTolerance);
  SmsCurve fresh;
  for (int p = 0; p < Count(curve.s); ++p) {
    const double sM = scale * curve.sMexp[p];
    const int nearest = NearestPoint(composite.s, curve.s[p]);
    if (std::abs(composite.s[nearest] - curve.s[p]) <= reach) {
      // Half the weight goes to the newcomer whatever came before: at a point shared by three
      // curves the first two end with 1/4 each and the third with 1/2.
      composite.sM[nearest] = 0.5 * (composite.sM[nearest] + sM);
    } else {
      // Kept aside until the loop ends, so that NearestPoint searches an unchanged, ascending
      // composite and no point is averaged with a neighbour from its own curve.
      Append(fresh, curve.s[p], sM);
    }
  }
  Insert(composite, fresh);
}

// Old compares at the measured points. Classic cuts the grid of the g-functions at the last
// measured s, so theory can continue the experiment only at the low end. Any other type keeps the
// whole grid and may continue both ends.
std::vector<double> TheoryPoints(FurKind kind, const Molecule& model, const SmsCurve& experiment) {
  if (kind == FurKind::Old) return experiment.s;
  std::vector<double> s = model.gf.GfS;
  if (kind == FurKind::Classic) {
    std::erase_if(s, [&](double x) { return x > experiment.s.back() + GfTolerance; });
  }
  return s;
}

/// The factor that brings the theory onto the experiment.
double TheoryScale(Report& report, const Settings& settings, const SmsCurve& experiment,
                   const SmsCurve& theory) {
  const CurveScale scale = Average(experiment.s, experiment.sM, theory.s, theory.sM);
  const bool failed = scale.failure != CurveScale::Failure::None;
  const bool modern = settings.FurType == FurKind::Modern;
  if (modern) report.OutPrint("sNept=%d sNtpt=%d \n", Count(experiment.s), Count(theory.s));
  if (modern || settings.debug > 0) report.OutPrint("EsMs/TsMs Scale = %f \n", failed ? 0 : scale.k);
  if (modern && settings.debug > 1) {
    ListCurve(report, "Exp.sms\n", " ", experiment);
    ListCurve(report, "Theo.sms\n", " ", theory);
  }
  // Comes after the listings, so that the report holds both curves when the run stops. The other
  // types go on with a scale of 1, though the line above has printed 0.
  if (modern && failed) FatalError("Fur> data error(1).");
  return failed ? 1 : scale.k;
}

enum class End { Low, High };

// The tolerance keeps out a theory point that coincides with the end of the experiment. With
// measurements from 2 to 30 and theory at 0, 1, 2, 3, the low end yields 0 and 1.
SmsCurve PointsBeyond(End end, const SmsCurve& experiment, const SmsCurve& theory) {
  SmsCurve beyond;
  for (int p = 0; p < Count(theory.s); ++p) {
    const double excess =
        end == End::Low ? experiment.s.front() - theory.s[p] : theory.s[p] - experiment.s.back();
    if (excess > GfTolerance) Append(beyond, theory.s[p], theory.sM[p]);
  }
  return beyond;
}

/// Each point is blended with the theory at its own s, which need not lie on the regular grid.
void BlendSeam(End end, const Molecules& molecules, double theoryScale, SmsCurve& experiment) {
  // Needs at least kSeamPoints points, or the high seam would begin at a negative index.
  const int first = end == End::Low ? 0 : Count(experiment.s) - kSeamPoints;
  const std::vector<double> sMth =
      SmsMixtureSpline(Values(experiment.s).subspan(first, kSeamPoints), molecules);
  for (int k = 0; k < kSeamPoints; ++k) {
    // The part of the experiment that is kept: 0, 0.1, ..., 1 at the low end and the reverse at
    // the high end. The outermost point thus becomes pure theory and meets the continuation
    // without a jump, while the innermost stays as measured.
    const double weight = (end == End::Low ? k : kSeamPoints - 1 - k) / (kSeamPoints - 1.0);
    const double theory = theoryScale * sMth[k];
    double& sM = experiment.sM[first + k];
    sM = theory + weight * (sM - theory);
  }
}

void ContinueWithTheory(Report& report, const Molecules& molecules, const SmsCurve& theory,
                        double theoryScale, SmsCurve& experiment) {
  // Counted before the low end is continued, as the points added there are theory and must not
  // count towards the high seam.
  const int measured = Count(experiment.s);
  for (const End end : {End::Low, End::High}) {
    const SmsCurve beyond = PointsBeyond(end, experiment, theory);
    if (beyond.s.empty()) continue;
    // With fewer than 21 points the seams overlap and a shared point is blended twice. The middle
    // one of 11 keeps 0.5 * 0.5 = 0.25 of its measured deviation from the theory.
    if (measured >= kSeamPoints) {
      BlendSeam(end, molecules, theoryScale, experiment);
    } else {
      report.OutPrint("Warning! The %s seam needs %d experimental points and has %d. It is not blended.\n",
                      end == End::Low ? "low" : "high", kSeamPoints, measured);
    }
    // Only after the blending, which finds its seam by counting from the end of the experiment.
    Insert(experiment, beyond);
  }
}

}  // namespace

void ListCurve(Report& report, const char* title, const char* gap, const SmsCurve& curve) {
  report.OutPrint("%s", title);
  for (int p = 0; p < Count(curve.s); ++p) report.OutPrint("%f%s%f \n", curve.s[p], gap, curve.sM[p]);
}

// Needs at least one curve. All are checked before the first merge, as the binary search in Merge
// works only on ascending s.
SmsCurve JoinCurves(Report& report, const IntTable& table, const std::vector<CurveRef>& curves) {
  for (const CurveRef ref : curves) RequireAscending("FUR", table[ref], ref);
  SmsCurve composite = {table[curves[0]].s, table[curves[0]].sMexp};
  for (const CurveRef ref : std::span(curves).subspan(1)) {
    const IntCurve& curve = table[ref];
    const CurveScale scale = Average(composite.s, composite.sM, curve.s, curve.sMexp);
    const bool failed = scale.failure != CurveScale::Failure::None;
    report.OutPrint("Sc(%d-%d) = %f \n", ref.dist + 1, ref.curve + 1, failed ? 0 : scale.k);
    if (failed) {
      report.OutPrint("Warning! (%d-%d) curve ignored (ret=%d).\n", ref.dist + 1, ref.curve + 1,
                      static_cast<int>(scale.failure));
    } else {
      Merge(composite, curve, scale.k);
    }
  }
  return composite;
}

SmsCurve MatchTheory(Report& report, const Settings& settings, Molecules& molecules, SmsCurve& experiment) {
  if (molecules.empty()) FatalError("FUR> Molecules not found.");
  const Molecule& model = MolFirstStatic(molecules[0]);
  SmsCurve theory = {TheoryPoints(settings.FurType, model, experiment), {}};
  theory.sM = SmsTheory(report, molecules, theory.s);
  // Classic can leave no points at all, for instance when the grid starts at 5 and the experiment
  // ends at 4.
  if (Count(theory.s) < 2) {
    FatalError("FUR> The grid of %s has fewer than 2 points under the curves. Give GF after INT.",
               model.name.c_str());
  }
  if (settings.FurType == FurKind::Old) return theory;

  const double scale = TheoryScale(report, settings, experiment, theory);
  for (double& sM : theory.sM) sM *= scale;
  // `theory` is scaled by now, but BlendSeam computes its own unscaled theory at the measured
  // points and so needs the factor too.
  ContinueWithTheory(report, molecules, theory, scale, experiment);
  return theory;
}

}  // namespace gado
