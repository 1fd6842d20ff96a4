#include "experiment/standards/calibration.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "experiment/standards/fit_iteration.h"
#include "experiment/standards/fit_start.h"
#include "experiment/standards/wavelength.h"

namespace gado {
namespace {

constexpr char kBanner[] = "StandardStandardStandardStandardStandardStandardStandardStandardStandardStanda\n";
constexpr int kTableWidth = 78;

/// What a background spline needs.
constexpr int kMinPoints = 4;

void OpenBlock(Report& report) {
  report.Screen("Standard...\n");
  report.ShowCoolChar(Report::CoolChar::Restart);
  for (int turn = 0; turn < 3; ++turn) report.ShowCoolChar();
  report.OutPrint("\n\n");
  report.OutPrint(kBanner);
  report.OutPrint("\n");
}

void CloseBlock(Report& report) {
  report.OutPrint("\n");
  report.OutPrint(kBanner);
  report.OutPrint("\n\n");
  report.ShowCoolChar(Report::CoolChar::Erase);
  report.Screen("Ok\n");
}

/// A curve cannot have two wavelengths.
std::vector<CurveRef> WithoutRepeats(Report& report, const std::vector<CurveRef>& named) {
  std::vector<CurveRef> refs;
  for (const CurveRef ref : named) {
    if (std::ranges::count(refs, ref) == 0) {
      refs.push_back(ref);
    } else {
      report.OutPrint("Warning! Curve (%d-%d) is named twice. It is used once.\n", ref.dist + 1,
                      ref.curve + 1);
    }
  }
  return refs;
}

/// Gives the curve a standard if it has none, and tells whether it has all else that is needed.
bool AdmitCurve(const StdSetup& setup, IntCurve& curve, CurveRef ref) {
  Report& report = setup.report;
  const int d = ref.dist + 1, c = ref.curve + 1;
  if (!curve.Std) {
    curve.Std = setup.settings.standard;
    report.OutPrint("Warning! Unknown standard type of (%d-%d) curve.\n", d, c);
    report.OutPrint("         Default standard type (%s) will be used.\n", StandardName(curve.Std));
  }
  if (curve.Lambda <= 0) {
    report.OutPrint(" Input Lamda incorrect (%f), curve (%d-%d).\n", curve.Lambda, d, c);
  } else if (curve.NtoP <= 0) {
    report.OutPrint(" Input Nozzle-to-Plate dis. incorrect (%f), curve (%d-%d).\n", curve.NtoP, d, c);
  } else if (Count(curve.s) < kMinPoints) {
    report.OutPrint(" Too few points (%d, need %d), curve (%d-%d).\n", Count(curve.s), kMinPoints, d, c);
  } else if (curve.s.front() <= 0 || !is_ascending(curve.s)) {
    report.OutPrint(" The s do not ascend from above 0, curve (%d-%d).\n", d, c);
  } else {
    return true;
  }
  return false;
}

/// A given sector function is known only over its radii. Beyond them it would be extrapolated, and with it
/// the background and the fit: a calibration from such a curve is not to be trusted. Says which curves
/// reach beyond it, and whether none does.
bool SectorCoversCurves(const StdSetup& setup, const IntTable& table, const std::vector<CurveRef>& refs) {
  if (!SecReady(setup.sector)) return true;
  // A function fitted by an earlier calibration ends this far within its curves (mm).
  constexpr double kSlack = 1e-6;
  const Values known = setup.sector.SecR3Div.x;
  bool covered = true;
  for (const CurveRef ref : refs) {
    const IntCurve& curve = table[ref];
    const double first = SectorRadius(curve, curve.s.front()), last = SectorRadius(curve, curve.s.back());
    const bool within = first >= known.front() - kSlack && last <= known.back() + kSlack;
    if (within || !std::isfinite(first) || !std::isfinite(last)) continue;  // those miss the sector
    setup.report.OutPrint(
        "   Curve (%d-%d) reaches beyond the sector function: r %f - %f mm, the function %f - %f mm.\n",
        ref.dist + 1, ref.curve + 1, first, last, known.front(), known.back());
    covered = false;
  }
  return covered;
}

/// Takes the curves through a step, one by one, until it fails.
bool ForEachCurve(const StdSetup& setup, IntTable& table, const std::vector<CurveRef>& refs,
                  bool (*step)(const StdSetup&, IntCurve&, CurveRef)) {
  return std::ranges::all_of(refs, [&](CurveRef ref) { return step(setup, table[ref], ref); });
}

void ClosePhase(Report& report, int phase, const Stopwatch& watch) {
  report.OutPrint(" ...ok phase %d (%1.2f sec)\n", phase, watch.Seconds());
  report.OutPrint("\n");
}

bool ScanPhase(const StdSetup& setup, IntTable& table, const std::vector<CurveRef>& refs) {
  setup.report.OutPrint(" Phase 1 (first total scan): \n");
  const Stopwatch watch;
  if (!setup.settings.StdFindLambda) {
    setup.report.OutPrint("   Skipped by user request.\n");
  } else if (!ForEachCurve(setup, table, refs, StdScanLambda)) {
    return false;
  }
  ClosePhase(setup.report, 1, watch);
  return true;
}

bool SearchPhase(const StdSetup& setup, IntTable& table, const std::vector<CurveRef>& refs) {
  setup.report.OutPrint(" Phase 2 (best lambda, constant add.bgl): \n");
  const Stopwatch watch;
  if (!ForEachCurve(setup, table, refs, StdRefineLambda)) return false;
  ClosePhase(setup.report, 2, watch);
  return true;
}

void StdPrnBgl(Report& report, const StdModel& model) {
  constexpr int kRuleLength = 42, kDecimals = 8;
  report.OutPrint("\n");
  report.OutPrint("Model additive background points, (s-bgl): \n");
  report.Rule(kRuleLength);
  for (const StdCurveModel& part : model.curves) {
    report.OutPrint("(%d-%d) \n", part.ref.dist + 1, part.ref.curve + 1);
    for (int i = 0; i < Count(part.curve.s); ++i) {
      report.OutPrint("%10s   %10s \n", FmtNumberShort(part.curve.s[i], kDecimals).c_str(),
                      FmtNumberShort(part.curve.background[i], kDecimals).c_str());
    }
  }
  report.Rule(kRuleLength);
  report.OutPrint("\n");
}

/// The total form grows as r^3. Between nodes as far apart as the fit's, a spline with natural ends would
/// miss that by several percent, so this one gets the slopes that the fitted form has at its ends.
void MatchEndSlopes(SectorFunction& sector) {
  const CubicSpline &total = sector.SecTotal, &r3Div = sector.SecR3Div;
  const auto slope = [&](int node) {
    const double r = total.x[node];
    return total.y[node] * (3 / r + SecDerivative(sector, r, SectorKind::R3Div) / r3Div.y[node]);
  };
  sector.SecTotal = spline_prepare(total.x, total.y, slope(0), slope(Count(total.x) - 1));
}

void InitSector(const Settings& settings, SectorFunction& sector, const StdFit& fit) {
  SecCheck(settings, sector, SectorKind::R3Div, fit.model.sector.x, fit.model.sector.y);
  MatchEndSlopes(sector);
  if (!fit.StdSecError.empty()) sector.SecError = fit.StdSecError;
}

/// Gives the fit, whose model has no curves if nothing is to be varied. Nothing if the fit cannot start.
/// Phases 1 and 2 find a wavelength through the background line, which on a long plate with little noise can
/// take up a change of it: so where the data reject the wavelength that the fit has held, it goes on with the
/// wavelength free.
std::optional<StdFit> FitPhase(Report& report, const Settings& settings, IntTable& table,
                               SectorFunction& sector, const std::vector<CurveRef>& refs) {
  report.OutPrint(" Phase 3 (sector+lambda+add.bgl): \n");
  if (!(settings.StdVarSector || settings.StdVarBgl || settings.StdVarLambda || settings.StdVarScale)) {
    report.OutPrint("  Skipped.\n\n");
    return StdFit();
  }
  const Stopwatch watch;
  report.OutPrint("  Init...\n");
  std::optional<StdFit> fit = StdMinInit({report, settings, sector}, table, refs);
  if (!fit) return std::nullopt;
  report.OutPrint("  ...init ok (%1.2f sec)\n", watch.Seconds());

  StdMin(report, settings, *fit);
  if (settings.StdFindLambda && StdHeldWavelengthsRejected(report, settings, *fit)) {
    StdFreeWavelengths(*fit);
    StdMin(report, settings, *fit);
  }
  if (settings.StdPrintFinBgl && settings.StdVarBgl) StdPrnBgl(report, fit->model);
  InitSector(settings, sector, *fit);
  for (const StdCurveModel& part : fit->model.curves) table[part.ref] = part.curve;
  return fit;
}

void FinalTable(const StdSetup& setup, IntTable& table, const std::vector<CurveRef>& refs,
                const StdFit& fit) {
  Report& report = setup.report;
  const StdModel& model = fit.model;
  report.OutPrint("\n");
  report.OutPrint("Final info about each curve:\n");
  report.Rule(kTableWidth);
  for (int k = 0; k < Count(refs); ++k) {
    IntCurve& curve = table[refs[k]];
    if (setup.settings.StdFindLambda) StdPolishLambda(setup, curve, refs[k], fit.variables.lambda.count > 0);
    const bool hasRi = !model.curves.empty() && std::isfinite(model.curves[k].Rf);
    const std::string Ri = hasRi ? Format("%2.4f", model.curves[k].Rf) : "none";
    report.OutPrint("   (%d-%d): [ %s ]: Lam=%f (Rs=%2.4f) (Ri=%s) (mt=%2.4f) (bt=%2.4f) \n",
                    refs[k].dist + 1, refs[k].curve + 1, StandardName(curve.Std), curve.Lambda,
                    StdRFactor(curve), Ri.c_str(), setup.settings.StdVarScale ? model.curves[k].StdT : 1.0,
                    curve.t);
  }
  report.Rule(kTableWidth);
}

}  // namespace

void StdJob(Report& report, const Settings& settings, IntTable& table, SectorFunction& sector,
            const std::vector<CurveRef>& named) {
  OpenBlock(report);
  const StdSetup setup = {report, settings, sector};
  const std::vector<CurveRef> refs = WithoutRepeats(report, named);
  if (!ForEachCurve(setup, table, refs, AdmitCurve) || !SectorCoversCurves(setup, table, refs)) return;
  if (!ScanPhase(setup, table, refs) || !SearchPhase(setup, table, refs)) return;
  const std::optional<StdFit> fit = FitPhase(report, settings, table, sector, refs);
  if (!fit) return;
  FinalTable(setup, table, refs, *fit);
  CloseBlock(report);
}

}  // namespace gado
