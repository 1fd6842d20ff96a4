/*
 * Prepares an image fit up to the point where its first step can be taken. The geometry comes
 * first, because the model reads the centres and radii that it fills in. The step limits and the
 * row ranges are then taken from the finished model, and the count of used pixels needs the model,
 * the workers and the row ranges together. Unusable input ends in a fatal error, while a doubtful
 * sector setup only gives a warning and the fit goes on.
 */
#include "experiment/images/intscan/image_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/fatal_error.h"
#include "numeric/tables.h"

namespace gado {
namespace {

// At 10 pixels per mm this prints 254 dpi, 100 dpc and 0.1 mm per pixel.
void PrnResolution(Report& report, char axis, double pixelsPerMm) {
  report.OutPrint("   %c-res: %f dpi; %f dpc; (%f pix/mm) (1pix=%f mm)\n", axis, pixelsPerMm * kMmPerInch,
                  pixelsPerMm * 10, pixelsPerMm, 1 / pixelsPerMm);
}

// Fills only what is absent, so an explicit 0 is kept. The order counts: the sector centre falls
// back on the diffraction centre, and the inner radius on a quarter of the outer one, as 10 mm for
// 40 mm.
void DeriveGeometry(Report& report, Pic& pic, const PixelScale& scale, Corner start) {
  PrnResolution(report, 'X', scale.PixPerMmX);
  PrnResolution(report, 'Y', scale.PixPerMmY);
  DeriveCentre(pic, scale, start.x, start.y);
  if (!pic.rXs) pic.rXs = pic.CentreXmm;
  if (!pic.rYs) pic.rYs = pic.CentreYmm;
  if (!pic.IntRto) pic.IntRto = DefaultOuterRadius(pic, scale);
  if (!pic.IntRfr) pic.IntRfr = 0.25 * *pic.IntRto;
  report.OutPrint("   Nozzle-to-Plate: %3.6f mm. \n", pic.NozToPlate);
  report.OutPrint("   Sector-to-Plate: %3.6f mm. \n", pic.SecToPlate);
  report.OutPrint("   Lambda: %1.7f \n", pic.IntLambda);
  report.OutPrint("   R_min: %10f mm. \n", *pic.IntRfr);
  report.OutPrint("   R_max: %10f mm. \n", *pic.IntRto);
}

void UseSectorFunction(Report& report, const SectorFunction& sector, const Pic& pic, PlateModel& model) {
  report.OutPrint("   User sector function used.\n");
  RequireNozzleDistance(pic);
  if (pic.SecToPlate >= pic.NozToPlate) FatalError("Sector-To-Plate distance incorrect.\n");
  if (pic.SecToPlate == 0) report.OutPrint("    Warning! Zero Sector-to-Plate distance.\n");
  model.sector = sector.SecR3Div;
  // By similar triangles from the nozzle, this turns a radius on the plate into one on the sector:
  // with the plate at 500 mm and the sector 10 mm before it the factor is 0.98, and 50 mm becomes
  // 49 mm. The checks above keep it positive.
  model.sectorScale = (pic.NozToPlate - pic.SecToPlate) / pic.NozToPlate;

  const double first = model.sector.x.front(), last = model.sector.x.back();
  const double from = model.sectorScale * *pic.IntRfr, to = model.sectorScale * *pic.IntRto;
  if (from < first) {
    report.OutPrint("    Warning! Insufficient sector r-range. SecRmin=%f CurRmin=%f \n", first, from);
  }
  if (to > last) {
    report.OutPrint("    Warning! Insufficient sector r-range. SecRmax=%f CurRmax=%f \n", last, to);
  }
}

// Where the sector function is not ready, the flag in the image itself is cleared, so that
// whatever reads the image later also sees the default in use.
void ChooseSector(Report& report, const SectorFunction& sector, Pic& pic, PlateModel& model) {
  if (!pic.UseSector) return report.OutPrint("   Default sector function used.\n");
  if (SecReady(sector)) return UseSectorFunction(report, sector, pic, model);
  report.OutPrint("   Sector function is not ready! Default sector function used.\n");
  pic.UseSector = false;
}

// No point of a rectangle is farther from a given point than its farthest corner, so four
// distances are enough, even for a centre off the plate.
double FarthestCorner(const Pic& pic, const PixelScale& scale, PlatePoint centre) {
  const double right = scale.X(pic.ImageWidth - 1), bottom = scale.Y(pic.ImageLength - 1);
  return std::max({Distance(centre, {0, 0}), Distance(centre, {right, 0}), Distance(centre, {right, bottom}),
                   Distance(centre, {0, bottom})});
}

PlateModel StartModel(Report& report, const SectorFunction& sector, Pic& pic, const PixelScale& scale,
                      double BglMax) {
  PlateModel model;
  model.centre = {*pic.CentreXmm, *pic.CentreYmm};
  model.sectorCentre = {*pic.rXs, *pic.rYs};
  model.grid = MakeCurveGrid(report, pic);
  model.Intensity.resize(model.grid.GridR.size());
  ChooseSector(report, sector, pic, model);
  report.OutPrint("   Max. r_range (approx.): %f mm. \n", FarthestCorner(pic, scale, model.centre));
  if (pic.IntVarAsymBgl) {
    model.bgl = MakeAsymBgl(pic, scale, BglMax);
    report.OutPrint("   %dx%d points for additional asymm. bgl.\n", model.bgl.BglNx(), model.bgl.BglNy());
  } else {
    report.OutPrint("   Add. asymm bgl disabled.\n");
  }
  return model;
}

// The default limits of the curve and the background grow with the root of the number of values,
// as the norm of a step does. With a mean density of 0.5 and 100 grid points the curve's limit is
// 0.5 * 1e-4 * 10 = 5e-4.
void SetLimits(const Settings& settings, ImageFit& fit) {
  const PlateModel& model = fit.model;
  fit.measures[kIntensityStep].limit =
      settings.ImgIntVecNorm.value_or(fit.plate.useful.Value() * 1e-4 * std::sqrt(model.GridCount()));
  fit.measures[kCentreStep].limit = settings.ImgCenVecNorm.value_or(0.001);
  fit.measures[kMisalignmentStep].limit = settings.ImgSecVecNorm.value_or(0.0005);
  fit.measures[kBglStep].limit =
      settings.ImgBglVecNorm.value_or(model.bgl.BglMax * 0.001 * std::sqrt(model.bgl.Knots()));
}

std::vector<RowRange> CutRowsAtKnots(const ImageFit& fit) {
  std::vector<RowRange> ranges;
  int guess = 0;
  const auto cellOf = [&](int row) { return locate_index(fit.scale.Y(row), guess, fit.model.bgl.BglKnotY); };
  for (const RowRange range : CutRows(fit.plate.pixels.Rows())) {
    ranges.push_back(range);
    for (int row = range.begin + 1; row < range.end; ++row) {
      if (cellOf(row) == cellOf(row - 1)) continue;
      // Ranges are half-open: if rows 0 to 10 change cell at row 4, they become 0 to 4 and 4 to
      // 10. The new range runs to the old end and may be cut again.
      ranges.back().end = row;
      ranges.push_back({row, range.end});
    }
  }
  return ranges;
}

void StartPixels(ImageFit& fit) {
  const ModelPass pass(fit.model, fit.scale, fit.plate);
  fit.states.resize(fit.plate.pixels.Rows());
  fit.UsedPoints = SumOverRows<long>(fit.workers, fit.RowSplit, [&](int row, long& used) {
    // Each call sizes only its own row, so workers never touch the same vector; the outer one must
    // have its full length before they start.
    fit.states[row].resize(fit.plate.pixels.Columns());
    pass.ForEachUsedPixel(row, [&](const ModelPixel&) { ++used; });
  });
}

long SparseMax(const PlateModel& model) {
  const long B = model.BorderCount(), K = model.GridCount();
  return B * B + 2 * B * K + 3 * K;
}

/// An upper estimate, which allows for tables of the positions and radii of all pixels.
long MemoryEstimate(const Settings& settings, const ImageFit& fit) {
  const long pixels = std::ssize(fit.plate.pixels.All());
  const AsymBgl& bgl = fit.model.bgl;
  // Held as long so that products such as 8 * n * n are not computed in int, which they could
  // overflow.
  const long B = fit.model.BorderCount(), K = fit.model.GridCount(), n = B + K;
  const long perWorker = 20 + 16 * (K + 1) + 8 * n + 8 * B * n;
  return 72 * pixels + 32 * K + 8 * (bgl.BglNx() + bgl.BglNy()) + 24 * bgl.Knots() +
         settings.CpuNum * perWorker + 12 * SparseMax(fit.model) + 16 * (n + 1) + 8 * n * n + 8 * K * K;
}

}  // namespace

ImageFit IntScanInit(Report& report, const Settings& settings, const SectorFunction& sector, Pic& pic,
                     PlateDensities plate, Corner start) {
  const char* name = pic.FileName.c_str();
  // Must come before the mean density is taken, which has no meaning without pixels.
  if (plate.useful.count == 0) {
    FatalError("IntScan> No usable pixel in %s. Check fog, MinT, MaxT and the wedge. \n", name);
  }
  // MaxBgl is a percentage: a mean of 0.8 and a MaxBgl of 5 allow a background of 0.04. The mean
  // is read here because the plate is moved into the fit below.
  const double meanDensity = plate.useful.Value(), BglMax = meanDensity * pic.MaxBgl * 0.01;
  report.OutPrint("   Average blackness: %f \n", meanDensity);
  report.OutPrint("   Maximal additional asymmetric background: %f (%1.2f%% of av. blk)\n", BglMax,
                  pic.MaxBgl);

  ImageFit fit = {.plate = std::move(plate), .scale = ScaleOf(pic)};
  DeriveGeometry(report, pic, fit.scale, start);
  fit.model = StartModel(report, sector, pic, fit.scale, BglMax);
  fit.VarMask = {pic.IntVarCentre, pic.IntVarSecCentre, pic.IntVarAsymBgl};
  fit.centrePixel = start;
  SetLimits(settings, fit);
  report.OutPrint("   Maximal number of nonzero elements in LSQ matrix: %ld \n", SparseMax(fit.model));

  fit.workers = ImageWorkers(settings.CpuNum);
  fit.RowSplit = CutRowsAtKnots(fit);
  StartPixels(fit);
  report.OutPrint("   Initial value of used points: %ld \n", fit.UsedPoints);
  // The first check covers the whole plate; this one catches usable pixels that all lie outside
  // the model's range of radii.
  if (fit.UsedPoints == 0) {
    FatalError("IntScan> No usable pixel in %s between IntRfr and IntRto. Check them and the centre. \n",
               name);
  }
  // The shift divides bytes by 1048576 and rounds down, so 5000000 bytes are shown as 4.
  report.OutPrint("   %ld Mb of memory will be used. \n", MemoryEstimate(settings, fit) >> 20);
  return fit;
}

}  // namespace gado
