/*
 * Converts between rows of numbers, rasters and TIFF files, and picks a point out of a report's
 * text. Errors in writing or reading go to stderr through a Report of their own.
 */
#include "support/images.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/count.h"
#include "experiment/images/tiff_reader.h"
#include "experiment/images/tiff_writer.h"
#include "support/program.h"

namespace gado {

Raster RasterOf(const std::vector<std::vector<int>>& rows, int bits) {
  // The first row sets the width, so there must be at least one row and none may be longer.
  Raster image(Count(rows), Count(rows.front()), bits);
  for (int row = 0; row < image.Rows(); ++row) std::ranges::copy(rows[row], image.Row(row).begin());
  return image;
}

std::vector<int> PixelValues(const Raster& image) { return {image.All().begin(), image.All().end()}; }

void WriteImage(const TempDir& dir, const std::string& name, const Raster& image, Photometric photometric) {
  Report report(stderr);
  TiffWrite(report, image, dir.Path() / name, photometric);
}

Raster ReadImage(const TempDir& dir, const std::string& name) {
  Report report(stderr);
  Pic pic = TiffReadHeader(report, dir.Path() / name);
  return TiffReadData(report, pic);
}

std::string ImageField(const std::string& name, const std::string& keyLines) {
  return "<" + name + ">\n" + keyLines + "\n</" + name + ">\n";
}

PlatePoint PairAfter(const std::string& report, const std::string& label) {
  // NAN stays in place if the label or the number is missing, and then fails comparisons in the
  // test.
  PlatePoint point = {NAN, NAN};
  std::sscanf(From(From(report, label), "(").c_str(), "(%lf,%lf)", &point.x, &point.y);
  return point;
}

}  // namespace gado
