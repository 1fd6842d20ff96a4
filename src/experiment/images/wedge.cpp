/*
 * Turns the image of a step wedge into pairs of standard and measured density. Each step gets a
 * quadrangle, which is measured, grown if the settings ask for it, and trimmed of outlying pixels;
 * the mean of the rest becomes the density. Areas, means and standards are matched by index
 * throughout, so their order must not change. The initial statistics have to exist before growth
 * and trimming, which both compare against them. Pictures are drawn on copies, so the measured
 * image stays as it was read.
 */
#include "experiment/images/wedge.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/powers.h"
#include "experiment/images/frame.h"
#include "experiment/images/tiff_reader.h"
#include "experiment/images/tiff_writer.h"

namespace gado {
namespace {

constexpr int kDiamondRadius = 10;  // pixels
// Compared with dx * dx + dy * dy: centres 3 pixels apart in a row (9) are refused, 4 apart (16)
// pass.
constexpr int kMinSquaredDistance = 10;
constexpr int kMaxRounds = 50;

void PrintStandards(Report& report, const Pic& pic, const std::vector<double>& densities) {
  constexpr int kPerLine = 7;
  BeginImageJob(report);
  report.OutPrint(" Trying to use the wedge %s \n\n", pic.FileName.c_str());
  report.OutPrint(" Standard density points: \n");
  for (int i = 0; i < Count(densities); ++i) {
    report.OutPrint(" %f", densities[i]);
    // Ends the line after the 7th, 14th and every further 7th density.
    if ((i + 1) % kPerLine == 0) report.OutPrint("\n");
  }
  report.OutPrint("\n\n");
}

void WriteHistogram(Report& report, const Pic& pic) {
  constexpr const char* kName = "histogram.dat";
  report.OutPrint("Histogram of the wedge %s will be writen to histogram.dat file. \n", pic.FileName.c_str());
  File file(std::fopen(kName, "w"));
  if (!file) FatalError("Error while open out file!");
  // Needs the pixels in memory, so the image must have been read before.
  const std::vector<int> counts = CountValues(*pic.Pixels);
  for (int value = 0; value < Count(counts); ++value) {
    std::fprintf(file.get(), " %6d  %6d \n", value, counts[value]);
  }
  FinishFile(report, std::move(file), kName);
}

std::vector<Corner> EvenCentres(const Raster& image, int count) {
  // The division drops the remainder: 1000 columns and 7 steps give 142, with centres at 71, 213
  // and so on up to 923. `count` must not be 0, which PlaceAreas ensures. With fewer columns than
  // steps the centres coincide, and DiamondsAround ends the job.
  const int step = image.Columns() / count;
  std::vector<Corner> centres;
  for (int i = 0; i < count; ++i) centres.push_back({step / 2 + i * step, image.Rows() / 2});
  return centres;
}

std::vector<Quadrangle> DiamondsAround(const std::vector<Corner>& centres) {
  constexpr int r = kDiamondRadius;
  std::vector<Quadrangle> diamonds;
  for (const auto [x, y] : centres) {
    // There is one diamond for each centre already handled, so this covers just the earlier
    // centres and each pair is compared once.
    for (const Corner& earlier : std::span(centres).first(diamonds.size())) {
      if (Square(x - earlier.x) + Square(y - earlier.y) < kMinSquaredDistance) {
        FatalError("Wedge areas are too close to each other.");
      }
    }
    // The corners go round the outline, right, bottom, left, top, so that neighbours in the list
    // share an edge as the polygon scan expects.
    diamonds.push_back({{{x + r, y}, {x, y + r}, {x - r, y}, {x, y - r}}});
  }
  return diamonds;
}

std::vector<WedgeArea> PlaceAreas(const Raster& image, WedgeLayout layout) {
  if (layout.DStandard.empty()) FatalError("Std wedge data not found.");
  // The layout is a copy, so the defaults stay local. Centres come first because the diamonds are
  // built from them; given corners take precedence, and centres then have no effect.
  if (layout.centres.empty()) layout.centres = EvenCentres(image, Count(layout.DStandard));
  if (layout.corners.empty()) layout.corners = DiamondsAround(layout.centres);
  std::vector<WedgeArea> areas;
  for (const Quadrangle& corners : layout.corners) {
    for (const Corner& corner : corners) {
      // MeasureArea reads the pixels without a check of its own and relies on this one.
      if (!image.Contains(corner.y, corner.x)) FatalError("Wedge is too small.");
    }
    areas.push_back({corners});
  }
  return areas;
}

void ShowCorners(Report& report, Raster picture, const std::vector<WedgeArea>& areas) {
  report.OutPrint("\n");
  report.OutPrint("Initial polygons points image: itemp.tif \n");
  report.OutPrint("Initial polygons coordinates: \n");
  for (int i = 0; i < Count(areas); ++i) {
    report.OutPrint(" Polygon> %3d: \n", i);
    for (const Corner& corner : areas[i].corners) {
      report.OutPrint("  %6d   %6d \n", corner.x, corner.y);
      // 0 is white, as larger values are darker. `picture` is a copy, so the marks do not reach
      // the measurement.
      picture(corner.y, corner.x) = 0;
    }
  }
  TiffWrite(report, picture, "itemp.tif");
  report.OutPrint("\n");
}

void WriteOutlines(Report& report, Raster picture, const std::vector<WedgeArea>& areas,
                   const char* fileName) {
  for (const WedgeArea& area : areas) {
    for (const auto& [row, left, right] : PolygonScan(area.corners)) {
      // Marks just both ends of each row. Where they meet, as at the tip of a diamond, it is one
      // pixel.
      picture(row, left) = picture(row, right) = 0;
    }
  }
  TiffWrite(report, picture, fileName);
}

void MeasureInitialAreas(Report& report, const Settings& settings, const Raster& image,
                         std::vector<WedgeArea>& areas) {
  report.OutPrint("Initial areas info: \n");
  if (settings.debug > 0) report.OutPrint("  Initial areas image will be written to iwedge.tif \n");
  report.OutPrint("  \n");
  for (int i = 0; i < Count(areas); ++i) {
    // Stores the result in the area and prints from there. GrowAreas compares its trial outlines
    // with these values.
    const auto& [count, mean, variance] = areas[i].statistics = MeasureArea(image, areas[i].corners);
    report.OutPrint(" %3d  mid=%f  s^2=%f  [%d points] \n", i + 1, mean, variance, count);
  }
  if (settings.debug > 0) WriteOutlines(report, image, areas, "iwedge.tif");
}

void Grow(Report& report, const Settings& settings, const Raster& image, std::vector<WedgeArea>& areas) {
  int rounds = 0;
  bool growing = settings.MoveWedArea;
  // Stops at the first round that moves no corner, and that round is counted too: two rounds with
  // moves and one without are reported as 3. If growth is switched off, no round runs and 0 is
  // reported. After 50 rounds that all moved something, the areas are used as they stand.
  for (; growing && rounds < kMaxRounds; ++rounds) growing = GrowAreas(image, areas);
  report.OutPrint("\n");
  if (growing) {
    report.OutPrint(" The number of iterations (%d) exceeded. \n", kMaxRounds);
    report.OutPrint(" Search of areas stoped. \n");
  } else {
    report.OutPrint(" Areas do not change.");
    report.OutPrint(" Search of areas is complited after %d iterations. \n", rounds);
  }
}

/// The values of an area without dust and scratches: without those two standard deviations or more from
/// its mean, which turn white in the picture. An area of one single value keeps them all.
std::vector<Pixel> Trim(const Raster& image, const WedgeArea& area, Raster& picture) {
  // With a mean of 100 and a variance of 25 the limit is 10, so the values 91 to 109 are kept.
  const double limit = 2 * std::sqrt(area.statistics.variance);
  std::vector<Pixel> kept;
  for (const auto& [row, left, right] : PolygonScan(area.corners)) {
    for (int column = left; column <= right; ++column) {
      const double deviation = std::abs(image(row, column) - area.statistics.mean);
      // At a variance of 0 the limit is 0 and the first test can never hold; the second keeps the
      // pixels that equal the mean.
      if (deviation < limit || deviation == 0) {
        kept.push_back(image(row, column));
      } else {
        picture(row, column) = 0;
      }
    }
  }
  return kept;
}

/// Reports the trimmed area and returns its mean. Pure white does not count towards the spread.
double PrintTrimmedArea(Report& report, int number, const std::vector<Pixel>& values) {
  const int count = Count(values);
  // The spread is divided by count - 1, which needs two values or more.
  if (count < 2) FatalError("Wedge area %d has too few uniform pixels.", number);
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / count;
  double squares = 0;
  for (const Pixel value : values) {
    // Zeros are left out of the sum of squares alone; they still count in the mean and in the
    // divisor.
    if (value != 0) squares += Square(value - mean);
  }
  report.OutPrint("  %3d Tmid=%f  Sig=%f  Npo=%d \n", number, mean, std::sqrt(squares / (count - 1)), count);
  return mean;
}

std::vector<double> TrimmedMeans(Report& report, const Raster& image, const std::vector<WedgeArea>& areas) {
  report.OutPrint("\n");
  report.OutPrint(" Resulted areas info: \n");
  Raster picture = image;
  std::vector<double> means;
  for (int i = 0; i < Count(areas); ++i) {
    // Values come from `image` and marks go to `picture`, so whitening pixels of one area cannot
    // alter what is measured in another.
    means.push_back(PrintTrimmedArea(report, i + 1, Trim(image, areas[i], picture)));
  }
  report.OutPrint(" Working areas image will be written to w_wedge.tif \n");
  WriteOutlines(report, std::move(picture), areas, "w_wedge.tif");
  return means;
}

WedgeCalib CalibrationPoints(Report& report, const std::vector<double>& standards,
                             const std::vector<double>& means, int maxValue) {
  report.OutPrint("\n");
  report.OutPrint(" Calibration points: \n");
  report.OutPrint("   D-Standard    D-Image \n");
  WedgeCalib calib;
  for (int i = 0; i < Count(means); ++i) {
    // The exact comparison works: the mean equals `maxValue` only if every kept pixel does, and a
    // sum of such whole numbers divides without rounding.
    if (means[i] == maxValue) {
      report.OutPrint(" Warning! Area %d (D-Standard %2.3f) is saturated and is not used. \n", i + 1,
                      standards[i]);
      // The result may thus be shorter than `standards`, but each point carries its own standard
      // density.
      continue;
    }
    calib.push_back({standards[i], OpticalDensity(means[i], maxValue)});
    report.OutPrint("     %2.3f        %2.3f  \n", calib.back().DStandard, calib.back().DImage);
  }
  return calib;
}

}  // namespace

WedgeCalib WedgeProcess(Report& report, const Settings& settings, Pic& pic, const WedgeLayout& layout) {
  report.Screen("Processing wedge %s ....", pic.FileName.c_str());
  PrintStandards(report, pic, layout.DStandard);
  // Must come before WriteHistogram, which takes the pixels from `pic`.
  const Raster& image = TiffReadData(report, pic);
  WriteHistogram(report, pic);

  std::vector<WedgeArea> areas = PlaceAreas(image, layout);
  if (settings.debug > 0) ShowCorners(report, image, areas);
  MeasureInitialAreas(report, settings, image, areas);
  Grow(report, settings, image, areas);
  const std::vector<double> means = TrimmedMeans(report, image, areas);
  WedgeCalib calib = CalibrationPoints(report, layout.DStandard, means, image.MaxValue());
  ImageJobRule(report);
  report.Screen("Ok\n");
  return calib;
}

}  // namespace gado
