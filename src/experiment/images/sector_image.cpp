/*
 * Measures how much of each circle around the centre of a scanned sector is open, and prints the
 * radius, the angle and its share of the full turn. ImgSectorFunc loads the pixels, settles scale,
 * centre and radii, and then PrintOpenings walks the circles. DeriveCentre and SettleRadii must
 * come first, since the optional values are later read without a test. The SectorScan refers to
 * the raster inside the Pic, so the pixels may be released only after the last circle.
 */
#include "experiment/images/sector_image.h"

#include <cmath>

#include "base/constants.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "experiment/images/frame.h"
#include "experiment/images/plate_geometry.h"
#include "experiment/images/tiff_reader.h"

namespace gado {
namespace {

/// Limits of the work, many times what walking every pixel of a large scan takes.
constexpr double kMaxRadii = 1e6, kMaxSamples = 1e9;

/// A grey scan would otherwise fill the disk with warnings.
constexpr int kMaxGreyWarnings = 100'000;

/// The scan of a sector as it is walked round.
struct SectorScan {
  const Raster& image;
  PixelScale scale;
  double centreX = 0, centreY = 0;  // mm
  int greyPixels = 0;

  // The mean of the two sides of a pixel, mm, since one step length has to serve both directions.
  double PixelSize() const { return (1 / scale.PixPerMmX + 1 / scale.PixPerMmY) / 2; }
};

void PrintGeometry(Report& report, const Pic& pic, const PixelScale& scale) {
  report.OutPrint("   X-resolution: %f dpi (%f pix/mm) (1pix=%f mm)\n", pic.XResolution, scale.PixPerMmX,
                  1 / scale.PixPerMmX);
  report.OutPrint("   Y-resolution: %f dpi (%f pix/mm) (1pix=%f mm)\n", pic.YResolution, scale.PixPerMmY,
                  1 / scale.PixPerMmY);
  report.OutPrint("Center, mm: (%f,%f)\n", *pic.CentreXmm, *pic.CentreYmm);
  report.OutPrint("Center, pixels: (%d,%d)\n", pic.Xc, pic.Yc);
}

void SettleRadii(Report& report, Pic& pic, const PixelScale& scale) {
  if (!pic.IntRto) {
    report.OutPrint("Warning! Rmax is not configured!\n");
    pic.IntRto = DefaultOuterRadius(pic, scale);
  }
  if (!pic.IntRfr) {
    report.OutPrint("Warning! Rmin is not configured!\n");
    pic.IntRfr = 0;
  }
  report.OutPrint("Rmin:  %f \n", *pic.IntRfr);
  report.OutPrint("Rmax:  %f \n", *pic.IntRto);
  report.OutPrint("Rstep: %f \n", pic.IntStep);
}

int CountRadii(const Pic& pic, double pixelSize) {
  constexpr double kRounding = 1e-9;  // keeps the outer radius when the steps end on it
  if (*pic.IntRfr > *pic.IntRto) return 0;
  // Both ends count: from 0 to 0.3 in steps of 0.1 the quotient is 2.9999999999999996, which
  // kRounding lifts past 3, and 4 radii result.
  const double radii = std::floor((*pic.IntRto - *pic.IntRfr) / pic.IntStep + kRounding) + 1;
  // The circumferences add up to the number of radii times pi times the sum of the first and last
  // radius; divided by the pixel size, that is the number of samples. The test comes before the
  // cast, which a huge count would overflow.
  if (radii > kMaxRadii || radii * kPi * (*pic.IntRfr + *pic.IntRto) / pixelSize > kMaxSamples) {
    FatalError("Too many points for the sector function of %s. Check IntRto, IntStep and the resolution. \n",
               pic.FileName.c_str());
  }
  return static_cast<int>(radii);
}

/// What lies outside the image is open.
bool IsOpen(Report& report, SectorScan& scan, double x, double y) {
  const double column = x * scan.scale.PixPerMmX, row = y * scan.scale.PixPerMmY;
  // Tested before the casts, which cut towards zero: -0.4 would land in column 0.
  if (column < 0 || column >= scan.image.Columns() || row < 0 || row >= scan.image.Rows()) return true;
  const int i = static_cast<int>(row), j = static_cast<int>(column);
  const int value = scan.image(i, j);
  // Samples are counted, so a grey pixel met twice counts twice. The count goes on past the limit
  // because PrintOpenings reports the rest as a number.
  if (value != 0 && value != scan.image.MaxValue() && ++scan.greyPixels <= kMaxGreyWarnings) {
    report.OutPrint("Warning! Pixel (%d,%d) is not white or black (Ignored).\n", j, i);
  }
  // ReadPixels has inverted the images in which black is 0, so 0 is white for both kinds. Grey
  // counts as closed.
  return value == 0;
}

/// Walks round the circle in steps of one pixel.
double OpenAngle(Report& report, SectorScan& scan, double radius) {
  if (radius < kEps) return 0;
  // The angle whose arc is one pixel: 0.1 mm at a radius of 50 mm is 0.002 radians, which makes
  // 3142 samples.
  const double step = scan.PixelSize() / radius;
  int open = 0;
  for (int k = 0; k * step < 2 * kPi; ++k) {
    const double angle = k * step;
    open += IsOpen(report, scan, scan.centreX + radius * std::cos(angle),
                   scan.centreY - radius * std::sin(angle));
  }
  return open * step;
}

void PrintOpenings(Report& report, const Pic& pic, SectorScan scan) {
  const int radii = CountRadii(pic, scan.PixelSize());
  for (int k = 0; k < radii; ++k) {
    PausePoint();
    const double radius = *pic.IntRfr + k * pic.IntStep;
    const double angle = OpenAngle(report, scan, radius);
    report.OutPrint("%f  %f  %f \n", radius, angle, angle / (2 * kPi));
  }
  if (scan.greyPixels > kMaxGreyWarnings) {
    report.OutPrint("Warning! %d more pixels are not white or black (Ignored).\n",
                    scan.greyPixels - kMaxGreyWarnings);
  }
}

}  // namespace

void ImgSectorFunc(Report& report, Pic& pic) {
  const Stopwatch watch;
  report.Screen("Calculation of the sector function from image %s ...\n", pic.FileName.c_str());
  BeginImageJob(report);
  report.OutPrint("Calculation of the sector function from image %s \n", pic.FileName.c_str());
  const Raster& image = TiffReadDataTimed(report, pic, 0);

  const PixelScale scale = ScaleOf(pic);
  DeriveCentre(pic, scale, pic.Xc, pic.Yc);
  PrintGeometry(report, pic, scale);
  SettleRadii(report, pic, scale);
  PrintOpenings(report, pic, {image, scale, *pic.CentreXmm, *pic.CentreYmm});

  pic.Pixels.reset();
  report.OutPrint("  Job time: %1.2f seconds. \n", watch.Seconds());
  ImageJobRule(report);
}

}  // namespace gado
