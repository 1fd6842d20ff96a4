/*
 * Draws the curve, the background and the weights of a fit as 8-bit pictures. The curve is plotted
 * point by point, with nothing drawn between the points. The other two go over the plate twice
 * with the same visitor: ExtremesOf finds the range of the values, which fixes the scale of
 * shades, and Paint then fills in the pixels. A visitor must therefore give the same values both
 * times, and a range that is too narrow ends the work before painting.
 */
#include "experiment/images/intscan/fit_pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "experiment/images/intscan/pixel_weights.h"
#include "experiment/images/tiff_writer.h"

namespace gado {
namespace {

/// The darkest shade of a value. The one above it is kept for marks.
constexpr int kTopShade = 254;
constexpr Pixel kMark = 255;

/// The smallest and the largest of the values of some pixels, each where it occurs first.
struct Extremes {
  // The first value replaces both infinities. If no pixel is shown, high - low stays minus
  // infinity and fails the callers' test of the range.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  Corner lowAt = {}, highAt = {};

  void operator+=(const Extremes& other) {
    // Strict comparisons keep the earlier place on a tie, and a NaN, which compares false, changes
    // nothing.
    if (other.low < low) std::tie(low, lowAt) = std::tie(other.low, other.lowAt);
    if (other.high > high) std::tie(high, highAt) = std::tie(other.high, other.highAt);
  }
};

// In the next two, `forEachValue(row, visit)` calls `visit(column, value)` for the pixels that are shown.

template <class ForEachValue>
Extremes ExtremesOf(const ImageFit& fit, ForEachValue forEachValue) {
  return SumOverRows<Extremes>(fit.workers, fit.RowSplit, [&](int row, Extremes& extremes) {
    forEachValue(row, [&](int column, double value) {
      extremes += {value, value, {column, row}, {column, row}};
    });
  });
}

template <class ForEachValue, class Shade>
Raster Paint(const ImageFit& fit, ForEachValue forEachValue, Shade shade) {
  // Pixels that are not visited keep the value of a new raster. Each row writes to its own pixels
  // alone, so the rows can be shared among workers.
  Raster picture(fit.plate.pixels.Rows(), fit.plate.pixels.Columns(), 8);
  ForEachRow(fit.workers, fit.RowSplit, [&](int row) {
    forEachValue(row, [&](int column, double value) { picture(row, column) = shade(value); });
  });
  return picture;
}

// The arms are a hundredth of the shorter side: 8 pixels either way for 800 x 1000, and only the
// centre pixel below 100. Near the rim they are clipped.
void DrawCross(Raster& picture, Corner centre, Pixel shade) {
  const int arm = std::min(picture.Rows(), picture.Columns()) / 100;
  for (int step = -arm; step <= arm; ++step) {
    if (picture.Contains(centre.y + step, centre.x)) picture(centre.y + step, centre.x) = shade;
    if (picture.Contains(centre.y, centre.x + step)) picture(centre.y, centre.x + step) = shade;
  }
}

}  // namespace

void TiffCurve(Report& report, Values x, Values y, const std::string& fileName) {
  const auto [left, right] = std::ranges::minmax(x);
  const auto [bottom, top] = std::ranges::minmax(y);
  // Without an extent in both directions there is nothing to stretch over.
  if (left == right || bottom == top) return;
  Raster picture(200, 800, 8);
  const int lastRow = picture.Rows() - 1, lastColumn = picture.Columns() - 1;
  for (int i = 0; i < Count(x); ++i) {
    // Row 0 is the top of the picture, so the row is counted back from the last one to make larger
    // values stand higher.
    picture(lastRow - StretchToPixel(y[i], bottom, top, lastRow),
            StretchToPixel(x[i], left, right, lastColumn)) = kMark;
  }
  TiffWrite(report, picture, fileName, Photometric::BlackIsZero);
}

void IntWriteAsymBgl(Report& report, const ImageFit& fit, const std::string& fileName) {
  const ModelPass pass(fit.model, fit.scale, fit.plate);
  // Masked pixels are shown too, so that specks leave no holes.
  const auto forEachValue = [&](int row, auto visit) {
    const std::vector<CubicPiece> bgl = pass.BglAlong(row);
    for (int column = 0, interval = 0; column < fit.plate.pixels.Columns(); ++column) {
      const PlatePoint point = {fit.scale.X(column), fit.scale.Y(row)};
      // A pixel of value 0 is shown at any distance from the centre, the others only within the
      // radii of the pass.
      if (fit.plate.pixels(row, column) == 0 || pass.Radii().Contains(Distance(point, fit.model.centre))) {
        visit(column, piece_at(bgl, point.x, interval).value(point.x));
      }
    }
  };
  const Extremes range = ExtremesOf(fit, forEachValue);
  if (!(range.high - range.low >= 1e-6)) return;

  // The shade is that of a scan: the part of the light that the density takes away.
  const auto absorbed = [&](double density) { return 1 - std::pow(10, range.low - density); };
  // The largest absorbed part sets the scale, so that a faint background still uses all shades.
  // With a peak 1 above the floor it is 0.9; a density 0.3 above the floor absorbs about 0.5 and
  // gets a shade near 141 of 254.
  const double most = absorbed(range.high);
  Raster picture =
      Paint(fit, forEachValue, [&](double B) { return StretchToPixel(absorbed(B), 0, most, kTopShade); });
  // Shade 0 appears white here and kMark black, so each cross stands out from the extreme it
  // marks.
  DrawCross(picture, range.highAt, 0);
  DrawCross(picture, range.lowAt, kMark);
  TiffWrite(report, picture, fileName);
}

void IntWriteWeights(Report& report, const ImageFit& fit, const std::string& fileName) {
  const ModelPass pass(fit.model, fit.scale, fit.plate);
  const auto forEachValue = [&](int row, auto visit) {
    pass.ForEachUsedPixel(row, [&](const ModelPixel& pixel) {
      const double weight = PixelWeight(fit, row, pixel);
      // Weight 0 means a removed pixel. Were it visited, it would pull the lower end of the scale
      // down to 0.
      if (weight != 0) visit(pixel.column, weight);
    });
  };
  const Extremes range = ExtremesOf(fit, forEachValue);
  // Equal weights, as in plain least squares, leave no range and therefore no picture.
  if (!(range.high - range.low >= 1e-13)) return;
  const auto shade = [&](double weight) { return StretchToPixel(weight, range.low, range.high, kTopShade); };
  TiffWrite(report, Paint(fit, forEachValue, shade), fileName);
}

}  // namespace gado
