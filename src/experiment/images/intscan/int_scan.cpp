/*
 * Carries a scanned plate through to a printed intensity curve. The pixels become densities, a
 * centre pixel is taken from the image or searched for, and from both an ImageFit is built and
 * refined. The refined centres go back into the image before the results are printed from the
 * finished fit.
 */
#include "experiment/images/intscan/int_scan.h"

#include <utility>

#include "experiment/images/frame.h"
#include "experiment/images/intscan/centre_search.h"
#include "experiment/images/intscan/fit_pictures.h"
#include "experiment/images/intscan/fit_reports.h"
#include "experiment/images/intscan/int_min.h"
#include "experiment/images/tiff_writer.h"

namespace gado {
namespace {

// One nonzero coordinate is enough for the centre to count as given: (0;512) is used as it stands,
// and only (0;0) starts the search. The result is in pixels, and `pic` is left unchanged.
Corner StartPixel(Report& report, const Settings& settings, const Pic& pic, const Raster& pixels) {
  Corner centre = {pic.Xc, pic.Yc};
  report.OutPrint(" Phase 1 (total area scan for center): \n");
  if (pic.Xc != 0 || pic.Yc != 0) {
    report.OutPrint("   Skiped. Input values used. \n");
  } else {
    centre = SearchCentre(report, settings, pixels);
    report.OutPrint("   Center (approx): (%d;%d)\n", centre.x, centre.y);
  }
  report.OutPrint(" Phase 2 (accurate scan for center): \n");
  report.OutPrint("   Center: %d;%d \n", centre.x, centre.y);
  return centre;
}

ImageFit FitPlate(Report& report, const Settings& settings, const WedgeCalib& calib,
                  const SectorFunction& sector, Pic& pic) {
  PlateDensities plate = TakeDensities(report, settings, calib, pic);
  // Reads the masked pixels, so it must run before `plate` is moved into the fit.
  const Corner start = StartPixel(report, settings, pic, plate.pixels);

  report.OutPrint(" Phase 3 (get intensity!): \n");
  report.OutPrint("  Init...\n");
  const Stopwatch watch;
  ImageFit fit = IntScanInit(report, settings, sector, pic, std::move(plate), start);
  report.OutPrint("  ...ok (%1.2f sec)\n", watch.Seconds());
  IntMin(report, settings, fit);
  // The fit works in mm, so its centres go to the mm fields, and only once IntMin has returned. Xc
  // and Yc keep their pixel values.
  pic.CentreXmm = fit.model.centre.x;
  pic.CentreYmm = fit.model.centre.y;
  pic.rXs = fit.model.sectorCentre.x;
  pic.rYs = fit.model.sectorCentre.y;
  return fit;
}

void ShowResults(Report& report, const Settings& settings, const Pic& pic, const ImageFit& fit) {
  if (settings.ImgPrintAllCorrs) IntPrintAllCorrs(report, fit);
  IntPrintConv(report, fit);
  IntPrintCentres(report, fit);
  if (settings.WriteAsymBglImg) IntWriteAsymBgl(report, fit, DerivedFileName("addbgl_", pic));
  if (settings.WriteWeightsImg) IntWriteWeights(report, fit, DerivedFileName("weights_", pic));
  IntPrintCurve(report, settings, pic, fit);
}

}  // namespace

void IntScan(Report& report, const Settings& settings, const WedgeCalib& calib, const SectorFunction& sector,
             Pic& pic) {
  report.Screen("Transform diffraction image %s to intensity curve...\n", pic.FileName.c_str());
  const Stopwatch watch;
  BeginImageJob(report);
  report.OutPrint(" Transform diffraction image to intensity curve.\n");
  report.OutPrint(" Trying to use the image %s \n", pic.FileName.c_str());
  // FitPlate is an argument here and so runs first: the fitted centres are already in `pic` when
  // ShowResults starts.
  ShowResults(report, settings, pic, FitPlate(report, settings, calib, sector, pic));
  report.OutPrint("  Job time: %1.2f seconds. \n", watch.Seconds());
  ImageJobRule(report);
  report.OutPrint("\n");
}

}  // namespace gado
