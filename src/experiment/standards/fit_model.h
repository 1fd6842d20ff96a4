#pragma once

#include <array>
#include <vector>

#include "base/settings.h"
#include "diffraction/curves.h"
#include "numeric/spline.h"
#include "refinement/convergence.h"

// Phase 3 of a calibration fits one model to the total intensity of all its curves:
//
//   Icalc = t S(r) (r / R0)^3 Iat(s) (1 + sM(s) / s + b(R))
//
// R is the radius of a point on the plate and r that in the plane of the sector, in mm. The curves share the
// sector function S, a spline through its nodes. Each has its own scale t, wavelength and background b.

namespace gado {

/// One curve under the fit. The radii of its points do not change with the wavelength.
struct StdCurveModel {
  CurveRef ref;
  IntCurve curve;
  std::vector<double> StdPlateR, sectorR;

  double StdT = 1;
  std::vector<double> StdBglCoef;  // a Chebyshev series over the range of StdPlateR
  CubicSpline StdSmsOverS, Iat;    // over StdPlateR, at the present wavelength
  double Rf = 0;                   // of the total intensity, percent
};

/// All that a step changes. It holds no pointers, so a step is tried on a copy.
struct StdModel {
  std::vector<StdCurveModel> curves;
  CubicSpline sector;             // in the form R3Div
  double StdSecR0Cube = 1;        // mm^3
  std::vector<double> StdSecReg;  // what each node is drawn towards; empty without regularization
  double StdRegularNum = 0;       // how strongly
};

/// Where the variables of each class stand in a step, from 0. A class that is not varied has none.
struct StdVariables {
  struct Range {
    int first = 0, count = 0;

    int End() const { return first + count; }
    Values Of(Values step) const { return step.subspan(first, count); }
  };
  Range scale, lambda, background, sector;

  int VarCount() const { return sector.End(); }
};

/// The places of the classes in StdFit::measures.
enum StdMeasure { kScaleMeasure, kLambdaMeasure, kSectorMeasure, kBackgroundMeasure, kStdMeasureCount };

struct StdFit {
  StdModel model;
  StdVariables variables;
  std::array<Measure, kStdMeasureCount> measures;  // the length of the last step in each class
  int DataCount = 0;                               // the points, and the nodes if they are regularized
  double X2Best = 0;
  std::vector<double> StdSecError;  // of each node; empty unless the fit has found them
};

/// The curve's background b at a radius within its range on the plate.
double StdBackgroundAt(const StdCurveModel& part, double R);

/// Brings the curve's `sMth` and `Iat`, and the splines of them, to its wavelength.
void StdUpdateTheory(StdCurveModel& part);

/// Fills the curve's `sector`, `background` and `Icalc`, and sets Rf. Returns its share of the functional.
double StdEvaluate(const StdModel& model, StdCurveModel& part);

/// The same for all curves. Returns the functional X^2, with its regularization.
double StdEvaluate(StdModel& model);

/// Adds a step to the parameters. No sector node goes to 0 or below.
void StdApplyPrm(StdModel& model, const StdVariables& variables, Values step);

/// Tries a step and returns the functional after it, infinite if there is none, as after a wavelength that
/// the scattering cannot be computed for. Unless that is finite and at most `best`, the model stays exactly
/// as it was. The measures note the step either way.
double StdFunc(StdFit& fit, Values step, double best);

/// The second derivative of the model along the step at every point of each curve, by differences of h times
/// the step; nothing if those would take a wavelength where the scattering is unknown.
std::vector<std::vector<double>> StdBending(const StdFit& fit, Values step, double h);

/// After a step that has lowered the functional: the same step again, and twice as long each time, for as
/// long as that lowers the functional further. Returns the functional at the end, and measures the whole.
double StdExtendStep(StdFit& fit, Values step);

}  // namespace gado
