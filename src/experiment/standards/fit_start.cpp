/*
 * Builds the starting state of a fit that treats several curves at once: one model part per curve,
 * one sector spline common to them, the numbering of the variables and a limit for the step of
 * each kind of variable. StdMinInit runs the stages in a fixed order, because each reads what an
 * earlier one left: radii of the points, backgrounds, sector nodes and values, scales. A curve
 * without usable radii ends the setup early with an empty result, while failures in the later
 * stages are fatal.
 */
#include "experiment/standards/fit_start.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/fatal_error.h"
#include "diffraction/camera.h"
#include "experiment/standards/initial_background.h"
#include "experiment/standards/initial_sector.h"
#include "numeric/tables.h"

namespace gado {
namespace {

/// How far the two end nodes move inwards (mm), so that rounding cannot put them outside their curves.
constexpr double kEndNodeShift = 1e-10;

const char* OnOff(bool value) { return value ? "On" : "Off"; }

void PrintSwitches(Report& report, const Settings& settings) {
  report.OutPrint("   Variation of sector function:  %s \n", OnOff(settings.StdVarSector));
  report.OutPrint("            additive background:  %s \n", OnOff(settings.StdVarBgl));
  report.OutPrint("                   scale factor:  %s \n", OnOff(settings.StdVarScale));
  report.OutPrint("                         lambda:  %s \n", OnOff(settings.StdVarLambda));
  report.OutPrint("   Max.Iter=%d \n", settings.StdMaxIter);
}

// Once the order holds the first radius is the smallest, so testing it alone against 0 covers the
// rest. The list must not be empty.
bool AreUsableRadii(Values radii) { return all_finite(radii) && radii.front() > 0 && is_ascending(radii); }

std::optional<StdCurveModel> PlaceCurve(Report& report, const IntCurve& curve, CurveRef ref) {
  StdCurveModel part;
  part.ref = ref;
  part.curve = curve;
  for (const double s : curve.s) {
    part.StdPlateR.push_back(RadiusAtS(curve.NtoP, curve.Lambda, s));
    part.sectorR.push_back(SectorRadius(curve, s));
  }
  if (!AreUsableRadii(part.StdPlateR) || !AreUsableRadii(part.sectorR)) {
    report.OutPrint("   Curve (%d-%d) misses the sector. Check its NtoP, StoP and Lam.\n", ref.dist + 1,
                    ref.curve + 1);
    return std::nullopt;
  }
  StdUpdateTheory(part);
  return part;
}

// Needs the starting background and sector in place, since StdEvaluate works on the whole model.
// Icalc is the second curve given to ScaleOnto, so StdT is the factor that brings Icalc onto I,
// not the reverse.
void InitScale(Report& report, const StdModel& model, StdCurveModel& part) {
  StdEvaluate(model, part);
  const IntCurve& curve = part.curve;
  part.StdT = ScaleOnto(report, part.ref, curve.s, curve.I, curve.s, curve.Icalc);
  report.OutPrint("   (%d-%d): Initial_t=%f \n", part.ref.dist + 1, part.ref.curve + 1, part.StdT);
}

/// Every point lies between two nodes, for the nodes are laid through the points.
void LocatePoints(Values nodes, const StdCurveModel& part) {
  int interval = -1;
  for (int i = 0; i < Count(part.sectorR); ++i) {
    // The last point of a curve is exempt: the largest radius of all is itself the last node, and
    // no interval begins there.
    if (locate_index(part.sectorR[i], interval, nodes) < 0 && i + 1 < Count(part.sectorR)) {
      FatalError("  (%d-%d): %d pts is outside of sector pts. \n", part.ref.dist + 1, part.ref.curve + 1,
                 i + 1);
    }
  }
}

void ShiftEndNodes(CubicSpline& sector) {
  sector.x.front() += kEndNodeShift;
  sector.x.back() -= kEndNodeShift;
}

// Lays the blocks end to end as first index and count. A block that is switched off keeps its
// place with count 0, so End() still gives the next its start. Two curves, power 3 and 10 nodes
// with all but lambda on give scale {0, 2}, lambda {2, 0}, background {2, 8} and sector {10, 10}.
StdVariables NumberVariables(const Settings& settings, const StdModel& model) {
  const int curves = Count(model.curves);
  StdVariables variables;
  auto& [scale, lambda, background, sector] = variables;
  scale = {0, settings.StdVarScale ? curves : 0};
  lambda = {scale.End(), settings.StdVarLambda ? curves : 0};
  background = {lambda.End(), settings.StdVarBgl ? curves * (settings.StdBglPolPow + 1) : 0};
  sector = {background.End(), settings.StdVarSector ? Count(model.sector.x) : 0};
  return variables;
}

std::vector<double> Wavelengths(const StdModel& model) {
  std::vector<double> lambdas;
  for (const StdCurveModel& part : model.curves) lambdas.push_back(part.curve.Lambda);
  return lambdas;
}

/// The length of a step that changes each of the values by a part of their mean.
double StepLength(Values values, double part) {
  // If n values each change by d, the step is sqrt(n) * d long. Four scales with mean 2 and a part
  // of 8e-5 give 2 * 1.6e-4 = 3.2e-4.
  return std::sqrt(Count(values)) * part * std::accumulate(values.begin(), values.end(), 0.0) / Count(values);
}

// Reads each StdT, so the scales must have been set. A length from the settings takes the place of
// the derived one.
void InitLimits(const Settings& settings, StdFit& fit) {
  const StdModel& model = fit.model;
  std::vector<double> scales;
  for (const StdCurveModel& part : model.curves) scales.push_back(part.StdT);
  fit.measures[kScaleMeasure].limit = settings.StdScaVecNorm.value_or(StepLength(scales, 8e-5));
  fit.measures[kLambdaMeasure].limit = settings.StdLamVecNorm.value_or(StepLength(Wavelengths(model), 1e-5));
  fit.measures[kSectorMeasure].limit = settings.StdSecVecNorm.value_or(StepLength(model.sector.y, 0.001));
  // Allows 1e-4 for each coefficient instead of a part of their mean, which says little about
  // terms of either sign. Two curves of power 3 have 8 coefficients, so the limit is sqrt(8e-8),
  // about 2.8e-4.
  fit.measures[kBackgroundMeasure].limit =
      settings.StdBglVecNorm.value_or(std::sqrt(1e-8 * Count(model.curves) * (settings.StdBglPolPow + 1)));
}

}  // namespace

// Only the starts of the later blocks move; their counts stay. With 2 curves, background {2, 8}
// and sector {10, 10} become {4, 8} and {12, 10}.
StdVariables WithWavelengths(const StdVariables& held, int curves) {
  StdVariables free = held;
  free.lambda = {held.scale.End(), curves};
  free.background.first = free.lambda.End();
  free.sector.first = free.background.End();
  return free;
}

std::optional<StdFit> StdMinInit(const StdSetup& setup, const IntTable& table,
                                 const std::vector<CurveRef>& refs) {
  PrintSwitches(setup.report, setup.settings);
  StdFit fit;
  StdModel& model = fit.model;
  for (const CurveRef ref : refs) {
    std::optional<StdCurveModel> part = PlaceCurve(setup.report, table[ref], ref);
    if (!part) return std::nullopt;
    model.curves.push_back(std::move(*part));
    fit.DataCount += Count(table[ref].s);
  }
  // These loops can't be merged: the sector estimate averages over all curves and needs every
  // background first, and a scale needs the finished sector.
  for (StdCurveModel& part : model.curves) StdInitBackground(setup, part);
  StdInitSector(setup, model);
  fit.DataCount += Count(model.StdSecReg);
  for (StdCurveModel& part : model.curves) InitScale(setup.report, model, part);
  for (StdCurveModel& part : model.curves) LocatePoints(model.sector.x, part);
  // Must come after LocatePoints. The end nodes are the radii of the outermost points, so once
  // they have moved inwards the innermost point lies before the first node and would fail that
  // check.
  ShiftEndNodes(model.sector);

  fit.variables = NumberVariables(setup.settings, model);
  InitLimits(setup.settings, fit);
  return fit;
}

}  // namespace gado
