/*
 * Prepares a MinContext for a refinement or a search: the parts of the functional, the variables,
 * the experimental data and the number of threads. MinSetUp runs the steps in a fixed order and
 * goes no further once one has failed. Theory comes before experiment, and the geometry is
 * switched to the z-matrices only when both have succeeded. The thread count comes last, as it is
 * taken from the points prepared with the curves. The two print functions only read the finished
 * context.
 */
#include "refinement/setup.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "base/format.h"
#include "base/key_word.h"
#include "molecule/parameters.h"
#include "molecule/placement.h"
#include "molecule/terms.h"
#include "refinement/variables.h"

namespace gado {
namespace {

/// The parts of a functional by their names. Both kinds of curve name the curves.
constexpr KeyWord<bool Functional::*> kFunctionalParts[] = {{"GEDINT", &Functional::curves},
                                                            {"GEDSMS", &Functional::curves},
                                                            {"MOLMW", &Functional::rotConstants},
                                                            {"GEDIMG", &Functional::images}};

/// What the messages give as the code of a step that has failed.
constexpr int kFailureCode = 1;

constexpr int kRuleLength = 62;

/// Terms times points that are worth waking a thread for.
constexpr double kWorkPerThread = 20000;

/// Coordinates from MOLXYZ and distances from GEDTERMS stand only until the z-matrix first moves. Where it
/// is going to, it counts from the start, or the functional would jump with the first step.
void StartFromZMatrices(Report& report, MinContext& ctx) {
  for (const MinVar& var : ctx.Vars) {
    if (!IsZmClass(var.Type)) continue;
    for (const MinLink& link : var.moves) MolAddPrm(ctx.Record(link.record), link.Type, link.Index, 0);
  }
  for (Molecule& mol : ctx.molecules) MolSpesrAll(report, mol);
}

bool CurveExists(Report& report, const IntTable& table, CurveRef ref) {
  if (table.Has(ref)) return true;
  // Shown from 1, and as long so that adding 1 to the largest int does not overflow where long is
  // the wider type.
  const long dist = ref.dist + 1L, curve = ref.curve + 1L;
  // A data set that has a curve 0 exists, so then the curve number is the wrong one. For dist 1
  // and curve 4 the message names curve 5 and the pair 2-5.
  if (table.Has({ref.dist, 0})) {
    report.OutPrint("Min> Incorrect GED curve number %ld. (curve %ld-%ld).\n", curve, dist, curve);
  } else {
    report.OutPrint("Min> Incorrect GED data set number %ld. (curve %ld-%ld).\n", dist, dist, curve);
  }
  return false;
}

// Only warns: a curve without experimental values or a record without terms does not stop the
// setup.
void WarnOfEmptyData(Report& report, const MinContext& ctx) {
  for (const MinCurveRef& entry : ctx.Curves) {
    if (max_abs(ctx.table[entry.ref].sMexp) > 0) continue;
    report.OutPrint(
        "Warning! Curve %d-%d has no experimental sM(s), and no R-factor. Use BGL or SMS first.\n",
        entry.ref.dist + 1, entry.ref.curve + 1);
  }
  for (const Scatterer& scatterer : Scatterers(ctx.molecules)) {
    if (scatterer.record->terms.empty()) report.OutPrint("Min> Not found two real atoms.\n");
  }
}

bool InitCurves(Report& report, MinContext& ctx, const JobString& line) {
  if (!IntDataReady(ctx.table)) {
    report.OutPrint("Min> GED data is not ready.\n");
    return false;
  }
  std::vector<double> s;
  for (const CurveRef ref : line.curves) {
    if (!CurveExists(report, ctx.table, ref)) return false;
    // The second member is where the curve starts in the joined list s, so it has to be taken
    // before the points are added. Curves of 100 and 80 points start at 0 and 100.
    ctx.Curves.push_back({ref, Count(s)});
    s.insert(s.end(), ctx.table[ref].s.begin(), ctx.table[ref].s.end());
  }
  // This also refuses a line that names no curves.
  if (Count(s) < 2) {
    report.OutPrint("Min> Experimental GED data not found.\n");
    return false;
  }
  WarnOfEmptyData(report, ctx);
  ctx.points = PrepareSmsPoints(ctx.molecules, s);
  return true;
}

bool InitImages(Report& report, MinContext& ctx, const JobString& line, std::span<const std::string> loaded) {
  // The first string names the functional and the images follow it, so the line must have at least
  // one string here.
  ctx.images.assign(line.strs.begin() + 1, line.strs.end());
  if (ctx.images.empty()) report.OutPrint(" No image file names were found.\n");
  for (const std::string& name : ctx.images) {
    // Nothing is read here; an image has to be among those already loaded.
    if (std::ranges::find(loaded, name) != loaded.end()) continue;
    report.OutPrint(" File [%s] was not found.\n", name.c_str());
    return false;
  }
  return !ctx.images.empty();
}

/// False, after a message, when a record with a measured constant has no geometry to compute it from.
bool InitMwTerms(Report& report, MinContext& ctx) {
  for (int m = 0; m < Count(ctx.molecules); ++m) {
    // -1 stands for the molecule itself and 0 upwards for its isotopomers, so the molecule's own
    // constants come first.
    for (int isotopomer = -1; isotopomer < Count(ctx.molecules[m].isotopomers); ++isotopomer) {
      for (int axis = 0; axis < 3; ++axis) {
        const MwTerm term = {{m, isotopomer}, axis};
        // A measured value of 0 means that there is none. If no constant has been measured, the
        // list stays empty and the result is still true.
        if (ctx.Constant(term).measured == 0) continue;
        if (const Molecule& record = ctx.Record(term.record); !MolHasPlacedAtoms(record)) {
          report.OutPrint("Min> %s has a measured rotational constant but no geometry.\n",
                          record.name.c_str());
          return false;
        }
        ctx.MwTerms.push_back(term);
      }
    }
  }
  return true;
}

/// As many as a pass over all terms and points can keep busy.
Workers MinWorkers(const Settings& settings, const SmsPoints& points) {
  double work = 0;
  // The factor 1.0 makes this a product of doubles, as one of ints could overflow.
  for (const GfSamples& record : points.g) work += 1.0 * Count(record.rowOfTerm) * Count(points.s);
  // Kept between 1 and CpuNum, which clamp needs to be at least 1, and later rounded down. Six
  // records of 50 terms at 400 points make 120000, enough for 6 threads; a CpuNum of 4 allows 4.
  const double useful = std::clamp<double>(work / kWorkPerThread, 1, settings.CpuNum);
  return {static_cast<int>(useful), [] { FatalError("%s", "Min> Can't start thread."); }};
}

void PrintLinks(Report& report, const MinContext& ctx, const MinVar& var) {
  // The first move is left out, and the others are numbered from 0.
  for (int k = 1; k < Count(var.moves); ++k) {
    const MinLink& link = var.moves[k];
    report.OutPrint("  %3d  typ=%d  Mn=%d Pn=%d Mp=%p Delta=% f \n", k - 1, static_cast<int>(link.Type),
                    link.record.isotopomer < 0 ? link.record.molecule : -1, link.Index,
                    static_cast<const void*>(&ctx.Record(link.record)), link.Delta);
  }
}

}  // namespace

// GEDINT and GEDSMS set the same flag, so giving both, or a name twice, changes nothing. If no
// name is known, no part gets set, and MinSetUp refuses the line.
Functional MinParseFunctional(Report& report, std::string_view text) {
  Functional functional;
  for (const std::string& name : Split(text, "+")) {
    if (const auto part = FindWord(kFunctionalParts, name)) {
      functional.*(*part) = true;
    } else {
      report.OutPrint("Unknown functional type: %s \n", name.c_str());
    }
  }
  return functional;
}

// The first case only warns. The second, an upper limit below the lower one, ends in FatalError.
void MinInitSettings(Report& report, const Settings& settings) {
  if (settings.MaxDerErr > settings.StopMaxDer) {
    report.OutPrint("Warning! Maximum error for numerical derivatives=%1.2e \n", settings.MaxDerErr);
    report.OutPrint("         but derivatives threshold value is %1.2e! \n\n", settings.StopMaxDer);
  }
  if (settings.MaxDerErr < settings.MinDerErr) {
    report.OutPrint("Error! Maximum error for numerical derivatives=%1.2e \n", settings.MaxDerErr);
    report.OutPrint("       is smaller then minimal error %1.2e \n", settings.MinDerErr);
    FatalError("Derivatives error stop.");
  }
}

// The variables come first because the consistency check works on the context they are put into.
// The GED model is asked for only with curves or images, so rotational constants alone do without
// it.
bool InitThd(Report& report, MinContext& ctx, const JobString& line) {
  if (!MinInitVars(report, ctx, line)) return false;
  if ((ctx.functional.curves || ctx.functional.images) && !MolGedModelReady(report, ctx.molecules)) {
    report.OutPrint("Min> GED model is not ready.\n");
    return false;
  }
  if (!MinChkPrmConsistency(report, ctx)) {
    report.OutPrint("Min> Parameters initialization failed.\n");
    return false;
  }
  return true;
}

bool InitExpD(Report& report, MinContext& ctx, const JobString& line,
              std::span<const std::string> loadedImages) {
  if (ctx.functional.curves && !InitCurves(report, ctx, line)) return false;
  if (ctx.functional.images && !InitImages(report, ctx, line, loadedImages)) return false;
  // Without rotational constants in the functional the data are complete at this point, and
  // measured ones are not looked for.
  return !ctx.functional.rotConstants || InitMwTerms(report, ctx);
}

bool MinSetUp(Report& report, const Settings& settings, MinContext& ctx, const JobString& line,
              std::span<const std::string> loadedImages, const char* prefix) {
  // Without strings, the functional already in the context is kept.
  if (!line.strs.empty()) ctx.functional = MinParseFunctional(report, line.strs.front());
  if (!ctx.functional.Any()) {
    report.OutPrint("%s Functional Init failed.\n", prefix);
    return false;
  }
  MinInitSettings(report, settings);
  if (!InitThd(report, ctx, line)) {
    report.OutPrint("%s Theory Init failed (ret=%d)\n", prefix, kFailureCode);
    return false;
  }
  if (!InitExpD(report, ctx, line, loadedImages)) {
    report.OutPrint("%s Experiment Init failed (ret=%d)\n", prefix, kFailureCode);
    return false;
  }
  StartFromZMatrices(report, ctx);
  ctx.workers = MinWorkers(settings, ctx.points);
  return true;
}

void MinPrintExpData(Report& report, const MinContext& ctx) {
  report.OutPrint("\n");
  report.OutPrint("Experimental data:\n");
  report.Rule(kRuleLength);
  for (const MinCurveRef& entry : ctx.Curves) {
    report.OutPrint(" GED sM(s) [%d-%d] curve (%d pts.)\n", entry.ref.dist + 1, entry.ref.curve + 1,
                    Count(ctx.table[entry.ref].s));
  }
  for (const std::string& name : ctx.images) report.OutPrint(" GED 2D data set [%s]\n", name.c_str());
  if (ctx.functional.rotConstants) report.OutPrint(" %d rotational constants.\n", Count(ctx.MwTerms));
  report.Rule(kRuleLength);
}

void MinPrintVars(Report& report, const Settings& settings, const MinContext& ctx) {
  report.OutPrint("\n");
  report.OutPrint("Variables: \n");
  report.Rule(kRuleLength, " ");
  report.OutPrint("   N      Definition          Group          K         L       \n");
  report.Rule(kRuleLength, " ");
  for (int i = 0; i < ctx.VarCount(); ++i) {
    const MinVar& var = ctx.Vars[i];
    // A plus sign marks a variable with more than one move; the debug setting lists the further
    // ones beneath it.
    const std::string definition = Format("%s%c", VarTypeName(var.Type), Count(var.moves) > 1 ? '+' : ' ');
    report.OutPrint(" %3d", i + 1);
    report.OutPrint("    %9s", definition.c_str());
    report.OutPrint("          %4d", var.Group);
    report.OutPrint("         %3d       %3d  \n", var.K + 1, var.L + 1);
    if (settings.debug != 0) PrintLinks(report, ctx, var);
  }
  report.Rule(kRuleLength, " ");
  report.OutPrint("\n");
}

}  // namespace gado
