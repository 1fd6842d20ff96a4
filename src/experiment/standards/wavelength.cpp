#include "experiment/standards/wavelength.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/fatal_error.h"
#include "base/powers.h"
#include "diffraction/background.h"
#include "diffraction/g_functions.h"
#include "diffraction/r_factor.h"
#include "experiment/standards/gases.h"
#include "numeric/minimum.h"

namespace gado {
namespace {

constexpr double kScanFrom = 0.039, kScanTo = 0.12;
constexpr int kScanSteps = 150;

/// The background line follows the wavelength and the wavelength the line, so the cycles go on until the
/// wavelength stands still. On a long plate of benzene whose nominal wavelength is 3 % short that takes
/// some ninety.
constexpr int kMaxCycles = 200;

/// A search for the minimum starts this part of the wavelength to either side.
constexpr double kSearchReach = 0.01;

/// Relative within a search, and in Angstrom between two cycles.
constexpr double kTolerance = 5e-7;

/// In percent. No theory at all would do as well.
constexpr double kWorstRFactor = 100;

double Misfit(const IntCurve& curve) {
  double sum = 0;
  for (int i = 0; i < Count(curve.s); ++i) {
    sum += curve.weight[i] * Square(curve.sMexp[i] - curve.Scale * curve.sMth[i]);
  }
  return sum;
}

void PrintCurveTitle(Report& report, const IntCurve& curve, CurveRef ref) {
  report.OutPrint("  (%d-%d): (%s): \n", ref.dist + 1, ref.curve + 1, StandardName(curve.Std));
}

/// The line through the sector function finds the scale by itself. The other takes two rounds with it.
void BackgroundWithScale(const StdSetup& setup, IntCurve& curve, CurveRef ref) {
  StdBackground(setup, curve, ref);
  if (SecReady(setup.sector)) return;
  IntScaleFit(curve);
  StdBackground(setup, curve, ref);
  IntScaleFit(curve);
}

/// Draws the background and finds the nearest minimum of the misfit. Leaves the curve at any wavelength.
Sample SearchCycle(const StdSetup& setup, IntCurve& curve, CurveRef ref) {
  BackgroundWithScale(setup, curve, ref);
  const auto misfit = [&](double lambda) { return StdLamFunc(curve, lambda); };
  const double start = curve.Lambda, reach = kSearchReach * start;
  return golden_section(bracket_minimum(start - reach, start + reach, misfit), misfit, kTolerance);
}

/// Each cycle maps the wavelength it starts from to the one it finds. Near where that map stands still it
/// moves the wavelength only a few percent of the way there, for the line takes up most of a change of the
/// wavelength: cycles alone would creep, and stop where their steps fall below the tolerance, short of the
/// fixed point by some twenty-five times that, each on the side it came from. So from the third cycle on,
/// each starts where the line through the last two cycles meets the diagonal, once that is ahead of the
/// plain step.
/// The minima of two cycles belong to two different lines, so a cycle that ends higher than the one before
/// it is no reason to stop.
void RunCycles(const StdSetup& setup, IntCurve& curve, CurveRef ref) {
  // The farthest beyond a plain cycle that a start is put: as if each cycle went 2 % of the way.
  constexpr double kMostAhead = 50;
  std::optional<Sample> last;  // x the start of a cycle, f where it led
  for (int cycle = 1; cycle <= kMaxCycles; ++cycle) {
    const double start = curve.Lambda;
    const Sample found = SearchCycle(setup, curve, ref);
    setup.report.OutPrint("        %3d  %1.10f (%1.6e)\n", cycle, found.x, found.f);
    double next = found.x;
    if (last) {
      // the slope of the map between the two cycles; below 1 the fixed point lies ahead
      const double slope = (found.x - last->f) / (start - last->x);
      if (std::isfinite(slope) && slope > 0 && slope < 1) {
        next = start + std::min(1 / (1 - slope), kMostAhead) * (found.x - start);
      }
    }
    if (!IsUsableWavelength(next)) next = found.x;
    StdLamFunc(curve, next);
    if (std::abs(next - start) <= kTolerance) return;
    last = Sample{start, found.x};
  }
  setup.report.OutPrint("   Warning! The wavelength still moves after %d cycles.\n", kMaxCycles);
}

}  // namespace

void SetWavelength(IntCurve& curve, double lambda) {
  const double stretch = curve.Lambda / lambda;
  for (double& s : curve.s) s *= stretch;
  curve.Lambda = lambda;
}

double StdLamFunc(IntCurve& curve, double lambda) {
  if (!IsUsableWavelength(lambda)) {
    FatalError("Std2> Bad U=%f (Lam=%f) \n", AcceleratingVoltage(lambda), lambda);
  }
  SetWavelength(curve, lambda);
  StdCalcSms(curve);
  return Misfit(curve);
}

double StdRFactor(const IntCurve& curve) {
  double signal = 0;
  for (int i = 0; i < Count(curve.s); ++i) signal += curve.weight[i] * Square(curve.sMexp[i]);
  return RFactor(Misfit(curve), signal);
}

void StdBackground(const StdSetup& setup, IntCurve& curve, CurveRef ref) {
  std::vector<double> Iat = StdCalcSms(curve);
  if (!SecReady(setup.sector)) {
    return BglLine(setup.report, setup.settings, curve, ref, kStdInflections, BglOutput::Quiet);
  }
  curve.Iat = std::move(Iat);
  BglSector(setup.report, setup.sector, curve, ref, kStdInflections, BglOutput::Quiet);
}

bool StdScanLambda(const StdSetup& setup, IntCurve& curve, CurveRef ref) {
  Report& report = setup.report;
  PrintCurveTitle(report, curve, ref);
  StdBackground(setup, curve, ref);
  std::vector<Sample> scan;
  for (int i = 0; i <= kScanSteps; ++i) {
    const double lambda = kScanFrom + i * (kScanTo - kScanFrom) / kScanSteps;
    scan.push_back({lambda, StdLamFunc(curve, lambda)});
  }

  report.OutPrint("   The found minima: \n");
  std::optional<Sample> best;
  for (int i = 1; i < kScanSteps; ++i) {
    if (!(scan[i].f < scan[i - 1].f && scan[i].f < scan[i + 1].f)) continue;
    report.OutPrint("    At Lambda=%f (QQ=%f) \n", scan[i].x, scan[i].f);
    if (!best || scan[i].f < best->f) best = scan[i];
  }
  if (!best) {
    report.OutPrint("   Miminal lambda not found!\n");
    return false;
  }
  report.OutPrint("   Best lambda=%f \n", best->x);
  StdLamFunc(curve, best->x);
  return true;
}

bool StdRefineLambda(const StdSetup& setup, IntCurve& curve, CurveRef ref) {
  Report& report = setup.report;
  PrintCurveTitle(report, curve, ref);
  if (setup.settings.StdFindLambda) RunCycles(setup, curve, ref);
  StdBackground(setup, curve, ref);
  const double Rf = StdRFactor(curve);
  if (!(Rf <= kWorstRFactor)) {
    report.OutPrint("   Warning! R-factor is too big (%f). \n", Rf);
    report.OutPrint("   The intensity (%d-%d) coul'd be reprodused by standard (%s) \n", ref.dist + 1,
                    ref.curve + 1, StandardName(curve.Std));
    return false;
  }
  report.OutPrint("   Scale factor: %f \n", curve.Scale);
  if (setup.settings.StdFindLambda) {
    report.OutPrint("   GSS Lambda: %f  (Rf=%1.4f) \n", curve.Lambda, Rf);
  } else {
    report.OutPrint("   User-defined Lambda: %f  (Rf=%1.4f) \n", curve.Lambda, Rf);
  }
  return true;
}

void StdPolishLambda(const StdSetup& setup, IntCurve& curve, CurveRef ref, bool fitted) {
  if (!fitted) StdLamFunc(curve, SearchCycle(setup, curve, ref).x);
  BackgroundWithScale(setup, curve, ref);
}

}  // namespace gado
