#include "experiment/images/intscan/int_min.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "base/fatal_error.h"
#include "base/format.h"
#include "experiment/images/intscan/image_equations.h"
#include "experiment/images/intscan/pixel_weights.h"
#include "refinement/covariance.h"

namespace gado {
namespace {

struct Stage {
  const char* label;
  VariedClasses free;
  bool robust = false;
};

constexpr Stage kStages[] = {
    {"(i)", {}},
    {"(c)", {.centre = true}},
    {"(b)", {true, true, true}},
    {"(s)", {true, true, true}},
    {"(g)", {true, true, true}, true},
};

/// What passes from one iteration to the next.
struct Course {
  int stage = 0;
  double lambda = 0.1;
  bool weighted = false;
  long lastRemoved = 0;
  int helpedInRow = 0;        // steps that lowered X^2, one after another up to the last
  bool bglFree = false;       // in the last step: the first step with the surface free starts damped again
  bool curveSettled = false;  // the last step moved no intensity by more than a small part of its error
};

/// Below it the damping no longer changes a step.
constexpr double kLeastLambda = 1e-7;

/// A centre that moves by more than this part of the shortest interval of the curve has carried pixels into
/// other intervals, and the weights and the linear model of the last step no longer hold.
constexpr double kFarMove = 0.5;

/// The part of its own error by which an intensity may still move in a step of a settled fit. The norm of
/// the step over the whole curve does not tell: the few intensities at the outer end, whose pixels lie only
/// in the corners of the plate, approach their optimum in slowly shrinking steps of alternating sign while
/// the rest of the curve has long settled, and their steps can be many times their errors within that norm.
/// The step judged is the undamped one: after steps that were taken back the damping shortens the step
/// tenfold each time, and the damped step would pass for settled wherever the fit had come to a halt.
constexpr double kCurveShare = 0.2;

/// What each intensity weighs in the normal equations, the diagonal of their intensity block.
std::vector<double> CurveWeights(const BorderedEquations& equations) {
  std::vector<double> weights(equations.dense.rows());
  for (int k = 1; k <= Count(weights); ++k) weights[k - 1] = equations.dense(k, k);
  return weights;
}

/// Whether no intensity moved by more than `kCurveShare` of its error. The error is taken from the diagonal
/// alone, which can only make it smaller than the full one, and so the test stricter.
bool CurveSettled(const ImageFit& fit, VariedClasses active, const vector& da,
                  const std::vector<double>& weights) {
  const PlateModel& model = fit.model;
  const int variables = model.GridCount() + (active.background ? model.bgl.Knots() : 0) + 4;
  if (fit.UsedPoints <= variables || !(fit.X2Best < kNoX2)) return false;
  const double unitVariance = fit.X2Best / static_cast<double>(fit.UsedPoints - variables);
  const Values changes = Values(da).subspan(model.BorderCount());
  for (std::size_t k = 0; k < changes.size(); ++k) {
    if (!(weights[k] > 0)) continue;
    if (!(std::abs(changes[k]) <= kCurveShare * std::sqrt(unitVariance / weights[k]))) return false;
  }
  return true;
}

/// Where the background is fitted, a fit can creep: the knots share with the curve what is common to a whole
/// ring, which the model tells apart only by the factor (Rs / R)^3, and so the background and the sector
/// centre move together along a shallow valley. There full steps overshoot and are taken back, and the
/// damped ones that follow are short: the rate of the steps is known only from two in a row that helped.
bool AllSettled(const ImageFit& fit, const Course& course,
                const std::array<Measure, kImageMeasures>& before) {
  if (!course.curveSettled) return false;
  if (!fit.VarMask.background) return MinConverged(fit.measures);
  return MinConverged(fit.measures) && course.helpedInRow >= 2 &&
         MinSettled(fit.measures[kBglStep], before[kBglStep].previous) &&
         MinSettled(fit.measures[kMisalignmentStep], before[kMisalignmentStep].previous);
}

VariedClasses Both(VariedClasses a, VariedClasses b) {
  return {a.centre && b.centre, a.sectorCentre && b.sectorCentre, a.background && b.background};
}

void RequireNumbers(Values values) {
  if (!all_finite(values)) {
    FatalError("IntScan> The model cannot be computed. Check the keys of the image. \n");
  }
}

/// An intensity whose pixels have all been removed, or have left its range with the centre, is held where
/// it is. Returns the numbers of those, from 1.
std::vector<int> HoldUnsupported(BorderedEquations& equations) {
  std::vector<int> held;
  for (int k = 1; k <= equations.dense.rows(); ++k) {
    double& diagonal = equations.dense(k, k);
    if (diagonal != 0) continue;
    diagonal = 1;
    held.push_back(k);
  }
  return held;
}

/// Holds each knot at a bound that `towards`, counted from 1 as the parameters are, would take beyond it.
/// Adds the held parameters to `held`; returns whether there was a new one.
bool HoldAtBounds(const AsymBgl& bgl, const vector& towards, BorderedEquations& equations,
                  std::vector<int>& held) {
  bool more = false;
  for (int knot = 0; knot < bgl.Knots(); ++knot) {
    const int p = PlateModel::kCentreParameters + 1 + knot;
    if (!AtBound(bgl, knot, towards[p]) || std::ranges::find(held, p) != held.end()) continue;
    HoldBorderVariable(equations, p);
    held.push_back(p);
    more = true;
  }
  return more;
}

struct Linearised {
  BorderedEquations equations;
  std::vector<int> held;
};

Linearised Linearise(ImageFit& fit, VariedClasses active, bool firstStep, Weighing weighing = Weighing::Fit) {
  Linearised result = {ImageEquations(fit, active, firstStep, weighing), {}};
  RequireNumbers(result.equations.Border.values());
  RequireNumbers(result.equations.dense.values());
  RequireNumbers(result.equations.beta);
  result.held = HoldUnsupported(result.equations);
  if (firstStep && !result.held.empty()) {
    FatalError("IntScan> No usable pixel near R=%f mm. Check IntRfr, IntRto and IntStep. \n",
               fit.model.grid.GridR[result.held.front() - 1]);
  }
  return result;
}

/// The step of the bounded problem: a knot at a bound stays there while the descent, or then the step,
/// would take it beyond.
vector BoundedStep(Report& report, const Settings& settings, const ImageFit& fit, BorderedEquations equations,
                   VariedClasses active, double lambda) {
  const AsymBgl& bgl = fit.model.bgl;
  std::vector<int> held;
  if (active.background) HoldAtBounds(bgl, equations.beta, equations, held);
  vector da = ChkLinSol(report, settings, equations, lambda).da;
  while (active.background && HoldAtBounds(bgl, da, equations, held)) {
    da = ChkLinSol(report, settings, equations, lambda).da;
  }
  // Exactly, so that rounding in the solver cannot take a held knot off its bound.
  for (const int p : held) da[p] = 0;
  return da;
}

/// The model after a step. The fit notes how long the step is.
PlateModel IntApplyStep(ImageFit& fit, VariedClasses active, const vector& da) {
  PlateModel model = fit.model;
  const PlatePoint move = active.centre ? PlatePoint{da[1], da[2]} : PlatePoint{};
  const PlatePoint sectorMove = active.sectorCentre ? PlatePoint{da[3], da[4]} : move;
  model.centre = {model.centre.x + move.x, model.centre.y + move.y};
  model.sectorCentre = {model.sectorCentre.x + sectorMove.x, model.sectorCentre.y + sectorMove.y};
  if (active.centre) fit.measures[kCentreStep].Update(Distance(move, {}));
  if (active.sectorCentre) fit.measures[kMisalignmentStep].Update(Distance(move, sectorMove));

  const Values changes = Values(da).subspan(model.BorderCount());
  add_scaled(model.Intensity, 1, changes);
  fit.measures[kIntensityStep].Update(std::sqrt(dot(changes, changes)));
  if (active.background) {
    fit.measures[kBglStep].Update(MoveKnots(model.bgl, Values(da).subspan(PlateModel::kCentreParameters)));
  }
  return model;
}

/// Keeps the step unless it makes the fit worse, over the pixels that it leaves in the fit. Returns whether
/// it made it better.
bool TryStep(Report& report, const Settings& settings, ImageFit& fit, VariedClasses active,
             const vector& da) {
  PlateModel trial = IntApplyStep(fit, active, da);
  const Misfit misfit = IntChi2(fit, trial);
  if (settings.debug > 0) report.OutPrint("Test> 2  chi=%f (%f) \n", misfit.X2, fit.X2Best);
  const double gain = fit.X2Best - misfit.X2;
  if (!(gain >= 0 && misfit.X2 < kNoX2 && misfit.norm > 0)) {
    IntApplyStep(fit, active, da);  // only to note the way back, a step of the same length
    return false;
  }
  fit.model = std::move(trial);
  KeepAsBest(fit, misfit);
  return gain > 0;
}

double ShortestInterval(Values R) {
  double shortest = R[1] - R[0];
  for (std::size_t k = 2; k < R.size(); ++k) shortest = std::min(shortest, R[k] - R[k - 1]);
  return shortest;
}

/// Whether the centre has moved far, from where it was before the step. The pixel of the centre is followed
/// for the report; it does not steer the fit, as a fine scan would change it with almost every step.
bool MovedFar(ImageFit& fit, PlatePoint before) {
  fit.centrePixel = fit.scale.WholePixels(fit.model.centre);
  return Distance(before, fit.model.centre) > kFarMove * ShortestInterval(fit.model.grid.GridR);
}

void Iterate(Report& report, const Settings& settings, ImageFit& fit, Course& course, bool first) {
  const Stage& stage = kStages[course.stage];
  const VariedClasses active = Both(stage.free, fit.VarMask);
  if (active.background && !course.bglFree) course.lambda = std::max(course.lambda, 0.1);
  course.bglFree = active.background;
  Linearised linearised = Linearise(fit, active, first);
  const std::vector<double> weights = CurveWeights(linearised.equations);
  // What is left of the way by these equations; its solve is not listed again where the debug level is set.
  std::optional<vector> undamped;
  if (course.lambda > kLeastLambda) {
    Settings quiet = settings;
    quiet.debug = 0;
    undamped = BoundedStep(report, quiet, fit, linearised.equations, active, kLeastLambda);
  }
  const vector da =
      BoundedStep(report, settings, fit, std::move(linearised.equations), active, course.lambda);
  RequireNumbers(da);
  const PlatePoint before = fit.model.centre;
  // The damping eases after every step that helps, as the fit comes within reach of the optimum.
  const bool helped = TryStep(report, settings, fit, active, da);
  course.lambda =
      helped ? std::max(course.lambda / 10, kLeastLambda) : std::min(10 * course.lambda, kMaxLambda);
  course.helpedInRow = helped ? course.helpedInRow + 1 : 0;
  course.curveSettled = CurveSettled(fit, active, undamped.value_or(da), weights);

  if (active.centre && MovedFar(fit, before)) {
    if (std::exchange(course.weighted, false)) IntResetWeights(fit);
    course.stage = std::max(course.stage - 1, 0);
    return;
  }
  if (stage.robust) {
    IntRobustWeights(fit, settings.IntScanRobNum);
    course.weighted = true;
    course.lastRemoved = fit.Removed;
  }
  course.stage = std::min(course.stage + 1, Count(kStages) - 1);
}

void PrnIteration(Report& report, const ImageFit& fit, int iteration, long removed, const char* label,
                  double seconds) {
  const std::string line =
      Format("%3d X^2=%1.3e C=(%5d,%5d) D_c_s=%1.3e Del:%7ld %3s (%1.2f sec)\n", iteration, fit.X2Best,
             fit.centrePixel.x, fit.centrePixel.y, Distance(fit.model.centre, fit.model.sectorCentre),
             removed, label, seconds);
  report.NoteComputed(line);
  report.OutPrint("%s", line.c_str());
  report.Screen("%s", line.c_str());
  constexpr const char* kNames[kImageMeasures] = {"IntVecLen", "CenVecLen", "SecVecLen", "BglVecLen"};
  for (int m = 0; m < kImageMeasures; ++m) {
    report.OutPrint("    %s=% 1.6e  Delta=% 1.6e \n", kNames[m], fit.measures[m].value,
                    fit.measures[m].Delta());
  }
}

/// The covariance of the robust fit, A^-1 S A^-1 N / (N - p): A sums psi'(r) D D^T, S sums psi(r)^2 D D^T
/// over the pixels. X^2 / (N - p) times the inverse of the normal matrix holds only where every pixel
/// scatters alike, but the noise of a plate grows with its density, and it misses too what the robust
/// weights lend the scatter. With the weight 1 everywhere this is the usual form that allows for noise that
/// differs from pixel to pixel. The intensities and knots that no pixel sees are held, as in the fit's
/// steps; they and the classes that were not varied get no variance. A knot at a bound is not held: what
/// the curve and the background share along a ring is so loosely fixed that the bound is met by chance, and
/// the errors must show that freedom.
Matrix FinalCovariance(Report& report, const Settings& settings, ImageFit& fit) {
  const VariedClasses varied = fit.VarMask;
  const PlateModel& model = fit.model;
  auto [curvature, held] = Linearise(fit, varied, false, Weighing::Curvature);
  const BorderedEquations scatter = ImageEquations(fit, varied, false, Weighing::Scatter);
  RequireNumbers(scatter.Border.values());
  RequireNumbers(scatter.dense.values());
  std::vector<int> unvaried;
  for (int a = 1; a <= model.BorderCount(); ++a) {
    if (curvature.Border(a, a) == 0) unvaried.push_back(a);
  }

  std::optional<Matrix> covariance =
      SandwichCovariance(report, settings, fit.workers, std::move(curvature), scatter, kPositiveCurvature);
  if (!covariance) {
    // Where too many pixels lie far out, the robust functional curves the wrong way; the errors are then
    // those of least squares under the weights as they stand.
    report.OutPrint(
        "Warning! Too many pixels lie far from the model for robust errors. "
        "The weights are taken as fixed.\n");
    covariance = SandwichCovariance(report, settings, fit.workers, Linearise(fit, varied, false).equations,
                                    scatter, kAnyCurvature);
  }
  Matrix result = std::move(covariance.value());
  RequireNumbers(result.values());
  for (const int a : unvaried) result(a, a) = 0;
  for (const int k : held) {
    report.OutPrint("Warning! No pixel is left near R=%f mm. The intensity there is not determined.\n",
                    model.grid.GridR[k - 1]);
    result(model.BorderCount() + k, model.BorderCount() + k) = 0;
  }
  const int centres = varied.sectorCentre ? 4 : varied.centre ? 2 : 0;
  const int variables = model.GridCount() + model.bgl.Knots() + centres;
  // N / (N - p), with the same warning where there are no more pixels than variables.
  const double points = static_cast<double>(fit.UsedPoints);
  return Covariance(std::move(result), UnitVariance(report, points, fit.UsedPoints, variables).value_or(0));
}

}  // namespace

void IntMin(Report& report, const Settings& settings, ImageFit& fit) {
  Course course;
  for (int iteration = 1; fit.stopReason == StopReason::None; ++iteration) {
    const Stopwatch watch;
    const Stage& stage = kStages[course.stage];
    const bool weighted = course.weighted;
    const std::array<Measure, kImageMeasures> before = fit.measures;
    Iterate(report, settings, fit, course, iteration == 1);
    PrnIteration(report, fit, iteration, course.lastRemoved, stage.label, watch.Seconds());
    // Only a step in which every class was free, under robust weights that still hold after it, can show
    // that the fit has settled: the measure of a class that was held says nothing.
    if (stage.robust && weighted && course.weighted && AllSettled(fit, course, before)) {
      fit.stopReason = StopReason::Converged;
    } else if (iteration >= settings.IntScanIter) {
      fit.stopReason = StopReason::IterationLimit;
    }
  }
  if (fit.X2Best == kNoX2) FatalError("IntScan> No step could be taken. Check the keys of the image. \n");
  fit.covariance = FinalCovariance(report, settings, fit);
}

}  // namespace gado
