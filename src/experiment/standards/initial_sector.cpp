/*
 * Lays the nodes of the common sector function through the radii of all curves' points and gives
 * them starting values. These come from the user's function if there is one. Otherwise each curve
 * yields its own estimate, the estimates are scaled onto that of the first curve, and their
 * splines are averaged at each node. Regularization data, if given, are sampled last at the same
 * nodes.
 */
#include "experiment/standards/initial_sector.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "base/powers.h"
#include "numeric/function.h"
#include "numeric/tables.h"

namespace gado {
namespace {

constexpr int kPointsPerInterval = 16;

/// Points that are closer than this (mm) get no node between them.
constexpr double kSmallestGap = 1e-5;

// Equal radii from different curves are all kept, since SectorNodes counts points and not distinct
// radii.
std::vector<double> SortedRadii(const StdModel& model) {
  std::vector<double> radii;
  for (const StdCurveModel& part : model.curves) {
    radii.insert(radii.end(), part.sectorR.begin(), part.sectorR.end());
  }
  std::ranges::sort(radii);
  return radii;
}

/// The user's function at the nodes. `known` are the radii that it is given at, and the warning for a node
/// outside them takes its number, its radius, their first and last, and the value.
std::vector<double> SampleAtNodes(Report& report, Values nodes, Values known, const Function& function,
                                  const char* warning) {
  std::vector<double> values;
  for (const double r : nodes) {
    values.push_back(function(r));
    // A node outside the known radii only causes a warning; the value that the function gave there
    // is still used. The value is already stored, so Count(values) is the node's number from 1.
    if (r < known.front() || r > known.back()) {
      report.OutPrint(warning, Count(values), r, known.front(), known.back(), values.back());
    }
  }
  return values;
}

std::vector<double> GivenSector(const StdSetup& setup, Values nodes) {
  setup.report.OutPrint("   User-defined sector function will be used as the initial approximation.\n");
  return SampleAtNodes(
      setup.report, nodes, setup.sector.SecR3Div.x,
      [&](double r) { return SecValue(setup.sector, r, SectorKind::R3Div); },
      "    Warn! %d sector point (r=%f) is out of range (%f,%f). Initial sector value: %f \n");
}

/// The sector function that would make the model exact at each point of the curve, with its peak at 1.
void SectorOfCurve(StdCurveModel& part) {
  IntCurve& curve = part.curve;
  for (int i = 0; i < Count(curve.s); ++i) {
    const double scattered = (1 + part.StdSmsOverS.y[i] + curve.background[i]) * curve.Iat[i];
    // Solves I = scattered * sector * r^3 for the sector. With I = 540, a bracket of 1 + 0.1 +
    // 0.25, Iat = 2 and r = 10 this is 540 / 2.7 / 1000 = 0.2.
    curve.sector[i] = curve.I[i] / scattered / Cube(part.sectorR[i]);
  }
  const double peak = std::ranges::max(curve.sector);
  for (double& value : curve.sector) value /= peak;
}

void ScaleOntoFirst(Report& report, StdModel& model) {
  const StdCurveModel& first = model.curves[0];
  // The first curve is the reference and stays as it is. Every other one must share sector radii
  // with it, not merely with some third curve, or ScaleOnto ends the program.
  for (StdCurveModel& part : std::span(model.curves).subspan(1)) {
    const double factor =
        ScaleOnto(report, part.ref, first.sectorR, first.curve.sector, part.sectorR, part.curve.sector);
    for (double& value : part.curve.sector) value *= factor;
  }
}

void PrintProfile(Report& report, Values r, Values values) {
  for (int i = 0; i < Count(r); ++i) report.OutPrint("%f    %1.6e  \n", r[i], values[i]);
  report.OutPrint("\n");
}

double MeanProfile(Report& report, const std::vector<CubicSpline>& profiles, double r) {
  double sum = 0;
  int covering = 0;
  for (const CubicSpline& profile : profiles) {
    // The margin of kEps keeps a node that sits on the end of a curve from being lost to rounding.
    // With curves over 5 to 20 and 15 to 40 mm, r = 17 averages both and r = 30 takes the second
    // alone.
    if (r * (1 + kEps) < profile.x.front() || r * (1 - kEps) > profile.x.back()) continue;
    sum += splint_ran(profile, r);
    ++covering;
  }
  if (covering > 0) return sum / covering;
  report.OutPrint("    Warning! Not reliable initial sector function at r=%4.14f \n", r);
  FatalError("MinStd> Internal error while calculating initial sector function.\n");
}

std::vector<double> EstimatedSector(const StdSetup& setup, StdModel& model, Values nodes) {
  Report& report = setup.report;
  report.OutPrint("   Initial sector function will be estimated using resolution index. \n");
  // Overwrites the `sector` of each curve. All estimates must exist before the scaling, and the
  // splines are made after it, because curves at different levels would put jumps into the mean
  // wherever one begins or ends.
  for (StdCurveModel& part : model.curves) SectorOfCurve(part);
  ScaleOntoFirst(report, model);

  std::vector<CubicSpline> profiles;
  for (const StdCurveModel& part : model.curves) {
    profiles.push_back(spline_prepare(part.sectorR, part.curve.sector));
    if (!setup.settings.StdPrintResSec) continue;
    report.OutPrint("(%d-%d)> Initial sector function.\n", part.ref.dist + 1, part.ref.curve + 1);
    PrintProfile(report, part.sectorR, part.curve.sector);
  }
  std::vector<double> values;
  for (const double r : nodes) values.push_back(MeanProfile(report, profiles, r));
  if (setup.settings.StdPrintResSec) {
    report.OutPrint("    Common initial sector function.\n");
    PrintProfile(report, nodes, values);
  }
  return values;
}

void InitRegularization(const StdSetup& setup, StdModel& model) {
  setup.report.OutPrint("   User-defined sector regularization data will be used.\n");
  // Sampled at the nodes of the model's sector, so that spline must have been made already. The
  // result has one value per node.
  model.StdSecReg = SampleAtNodes(
      setup.report, model.sector.x, setup.sector.Reg.x,
      [&](double r) { return SecRegValue(setup.sector, r); },
      "    Warn! %d sector point (r=%f) is out of range (%f,%f). Regularization data: %f \n");
  model.StdRegularNum = setup.settings.StdSecRegNum;
  setup.report.OutPrint("   RegularNum=%1.6e \n", model.StdRegularNum);
}

}  // namespace

std::vector<double> SectorNodes(Values radii) {
  std::vector<double> nodes = {radii.front()};
  int firstOfInterval = 0;
  for (int next = 1; next < Count(radii); ++next) {
    // Radii from 1 to 40 mm in steps of 1 give nodes at 1, 16.5, 32.5 and 40, with 16, 16 and 8
    // points between them. The last interval takes what is left, which may be a single point. The
    // required gap puts an inner node at least 5e-6 mm from its neighbouring points, far more than
    // the end nodes are shifted later, so the nodes stay in ascending order.
    if (next - firstOfInterval < kPointsPerInterval || radii[next] - radii[next - 1] < kSmallestGap) continue;
    nodes.push_back((radii[next - 1] + radii[next]) / 2);
    firstOfInterval = next;
  }
  nodes.push_back(radii.back());
  return nodes;
}

// Order matters: the result multiplies yB, and swapping the pairs would give the inverse sense.
double ScaleOnto(Report& report, CurveRef ref, Values xA, Values yA, Values xB, Values yB) {
  const CurveScale scale = Average(xA, yA, xB, yB);
  if (scale.failure == CurveScale::Failure::None) return scale.k;
  report.OutPrint(
      "   Curve (%d-%d) can't be scaled: no intensity, or no sector radii in common with the first.\n",
      ref.dist + 1, ref.curve + 1);
  FatalError("Fatal error! \n");
}

void StdInitSector(const StdSetup& setup, StdModel& model) {
  const std::vector<double> radii = SortedRadii(model);
  setup.report.OutPrint("   Observable sector r-range: %1.15f - %1.15f \n", radii.front(), radii.back());
  const std::vector<double> nodes = SectorNodes(radii);
  // Without a radius in the settings the outermost node serves as reference.
  model.StdSecR0Cube = Cube(setup.settings.StdSectorR0.value_or(nodes.back()));
  // Only the chosen branch runs, so the curves' own `sector` values are replaced just when no
  // sector function is given.
  model.sector = spline_prepare(
      nodes, SecReady(setup.sector) ? GivenSector(setup, nodes) : EstimatedSector(setup, model, nodes));
  if (SecRegReady(setup.sector)) InitRegularization(setup, model);
  setup.report.OutPrint("   Points: %d work, %d sector \n", Count(radii), Count(nodes));
}

}  // namespace gado
