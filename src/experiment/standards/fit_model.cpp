/*
 * Computes the model intensities and the functional, applies steps to the parameters and decides
 * which steps are kept. StdFunc lets StdApplyPrm shift a copy of the model and StdEvaluate refill
 * its intensities; the copy replaces the model only if the functional is finite and within the
 * limit. StdExtendStep repeats this with growing steps, while StdBending evaluates two copies for
 * the curvature and drops them. After a change of wavelength StdUpdateTheory must run before
 * StdEvaluate, which takes Iat and sM/s as they stand.
 */
#include "experiment/standards/fit_model.h"

#include <cmath>
#include <limits>
#include <optional>

#include "base/powers.h"
#include "diffraction/r_factor.h"
#include "experiment/standards/gases.h"
#include "experiment/standards/wavelength.h"
#include "numeric/chebyshev.h"

namespace gado {
namespace {

/// Where a sector node stops that a step would close altogether.
constexpr double kSmallestSectorValue = 1e-7;

void ShiftSector(CubicSpline& sector, Values shifts) {
  for (int node = 0; node < Count(shifts); ++node) {
    const double value = sector.y[node] + shifts[node];
    // A node at 0.02 shifted by -0.05 would come to -0.03 and is set to 1e-7; shifted by -0.01 it
    // becomes 0.01.
    sector.y[node] = value <= 0 ? kSmallestSectorValue : value;
  }
  // Every node value shapes the curve between the nodes, so the spline is prepared anew once all
  // have moved.
  sector = spline_prepare(sector.x, sector.y);
}

void ShiftBackgrounds(StdModel& model, Values shifts) {
  for (StdCurveModel& part : model.curves) {
    add_scaled(part.StdBglCoef, 1, shifts.first(part.StdBglCoef.size()));
    shifts = shifts.subspan(part.StdBglCoef.size());
  }
}

void MeasureStep(StdFit& fit, Values step) {
  const auto measure = [&](StdMeasure place, StdVariables::Range range) {
    fit.measures[place].Update(std::sqrt(dot(range.Of(step), range.Of(step))));
  };
  measure(kScaleMeasure, fit.variables.scale);
  measure(kLambdaMeasure, fit.variables.lambda);
  measure(kSectorMeasure, fit.variables.sector);
  measure(kBackgroundMeasure, fit.variables.background);
}

/// A step that would take a wavelength where the scattering is unknown cannot be tried.
bool KeepsWavelengthsUsable(const StdFit& fit, Values step) {
  for (int k = 0; k < fit.variables.lambda.count; ++k) {
    if (!IsUsableWavelength(fit.model.curves[k].curve.Lambda + fit.variables.lambda.Of(step)[k])) {
      return false;
    }
  }
  return true;
}

}  // namespace

double StdBackgroundAt(const StdCurveModel& part, double R) {
  return chebev(part.StdPlateR.front(), part.StdPlateR.back(), part.StdBglCoef, R);
}

void StdUpdateTheory(StdCurveModel& part) {
  IntCurve& curve = part.curve;
  curve.Iat = StdCalcSms(curve);
  std::vector<double> smsOverS = curve.sMth;
  for (int i = 0; i < Count(smsOverS); ++i) smsOverS[i] /= curve.s[i];
  // Laid over the plate radius, which stays put while s moves with the wavelength.
  part.StdSmsOverS = spline_prepare(part.StdPlateR, smsOverS);
  part.Iat = spline_prepare(part.StdPlateR, curve.Iat);
}

double StdEvaluate(const StdModel& model, StdCurveModel& part) {
  IntCurve& curve = part.curve;
  curve.sector = spline_values(model.sector, part.sectorR);
  double misfit = 0, signal = 0;
  for (int i = 0; i < Count(curve.s); ++i) {
    curve.background[i] = StdBackgroundAt(part, part.StdPlateR[i]);
    // With t = 2, S = 0.5, r = 2 R0, Iat = 3, sM/s = 0.1 and b = -0.05 this gives 2 * 0.5 * 8 * 3
    // * 1.05 = 25.2.
    curve.Icalc[i] = part.StdT * curve.sector[i] * Cube(part.sectorR[i]) * curve.Iat[i] *
                     (1 + part.StdSmsOverS.y[i] + curve.background[i]) / model.StdSecR0Cube;
    misfit += curve.weight[i] * Square(curve.I[i] - curve.Icalc[i]);
    signal += curve.weight[i] * Square(curve.I[i]);
  }
  part.Rf = RFactor(misfit, signal);
  return misfit;
}

double StdEvaluate(StdModel& model) {
  double X2 = 0;
  for (StdCurveModel& part : model.curves) X2 += StdEvaluate(model, part);
  for (int node = 0; node < Count(model.StdSecReg); ++node) {
    X2 += model.StdRegularNum * Square(model.sector.y[node] - model.StdSecReg[node]);
  }
  return X2;
}

void StdApplyPrm(StdModel& model, const StdVariables& variables, Values step) {
  for (int k = 0; k < variables.scale.count; ++k) model.curves[k].StdT += variables.scale.Of(step)[k];
  for (int k = 0; k < variables.lambda.count; ++k) {
    StdCurveModel& part = model.curves[k];
    // The wavelength is set first, because StdUpdateTheory computes from the curve as this leaves
    // it.
    SetWavelength(part.curve, part.curve.Lambda + variables.lambda.Of(step)[k]);
    StdUpdateTheory(part);
  }
  if (variables.sector.count > 0) ShiftSector(model.sector, variables.sector.Of(step));
  if (variables.background.count > 0) ShiftBackgrounds(model, variables.background.Of(step));
}

double StdFunc(StdFit& fit, Values step, double best) {
  constexpr double kNoValue = std::numeric_limits<double>::infinity();
  // Returns before the measures are touched, so a NaN or infinite step never enters the lengths.
  if (!all_finite(step)) return kNoValue;
  MeasureStep(fit, step);
  double X2 = kNoValue;
  if (KeepsWavelengthsUsable(fit, step)) {
    StdModel trial = fit.model;
    StdApplyPrm(trial, fit.variables, step);
    X2 = StdEvaluate(trial);
    // A functional equal to `best` is kept too, and an infinite `best`, as at the start of the
    // fit, accepts any finite value.
    if (std::isfinite(X2) && X2 <= best) {
      fit.model = std::move(trial);
      return X2;
    }
  }
  MeasureStep(fit, step);  // the way back counts as a step of the same length
  // A refused step still returns its finite functional for the caller to compare and report; NaN
  // becomes infinity.
  return std::isfinite(X2) ? X2 : kNoValue;
}

std::vector<std::vector<double>> StdBending(const StdFit& fit, Values step, double h) {
  const auto along = [&](double part) {
    std::vector<double> scaled(step.begin(), step.end());
    for (double& value : scaled) value *= part;
    if (!KeepsWavelengthsUsable(fit, scaled)) return std::optional<StdModel>();
    StdModel trial = fit.model;
    StdApplyPrm(trial, fit.variables, scaled);
    StdEvaluate(trial);
    return std::optional<StdModel>(std::move(trial));
  };
  const std::optional<StdModel> ahead = along(h), behind = along(-h);
  std::vector<std::vector<double>> bending;
  // The difference needs both sides; an empty result makes Bend leave the step straight.
  if (!ahead || !behind) return bending;
  for (int k = 0; k < Count(fit.model.curves); ++k) {
    const IntCurve &here = fit.model.curves[k].curve, &a = ahead->curves[k].curve,
                   &b = behind->curves[k].curve;
    std::vector<double> values;
    for (int i = 0; i < Count(here.Icalc); ++i) {
      // Central second difference: with h = 0.1 and intensities 101.2 ahead, 100 here and 99
      // behind, it is 0.2 / 0.01 = 20. The present model must have been evaluated, as its Icalc is
      // the middle value.
      values.push_back((a.Icalc[i] - 2 * here.Icalc[i] + b.Icalc[i]) / (h * h));
    }
    bending.push_back(std::move(values));
  }
  return bending;
}

double StdExtendStep(StdFit& fit, Values step) {
  // Beyond this the equations would be trusted a thousand times as far as they reach.
  constexpr int kMostDoublings = 10;
  std::vector<double> further(step.begin(), step.end()), taken = further;
  const std::array<Measure, kStdMeasureCount> before = fit.measures;
  for (int doubling = 0; doubling < kMostDoublings; ++doubling) {
    const double X2 = StdFunc(fit, further, fit.X2Best);
    if (!(X2 < fit.X2Best)) break;
    fit.X2Best = X2;
    // `taken` starts with the step already made: if tries of 1 and 2 steps help and one of 4 does
    // not, it ends at 1 + 1 + 2 = 4 steps.
    add_scaled(taken, 1, further);
    for (double& value : further) value *= 2;
  }
  fit.measures = before;  // they tell the length of the whole step
  // Goes back to the length of the step before this one, so that the whole is compared with that
  // and not with its own first part.
  for (auto& measure : fit.measures) measure.value = measure.previous;
  MeasureStep(fit, taken);
  return fit.X2Best;
}

}  // namespace gado
