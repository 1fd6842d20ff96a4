#pragma once

#include <array>
#include <span>
#include <vector>

#include "experiment/images/raster.h"
#include "numeric/polygon.h"

namespace gado {

/// The outline of an area on the wedge; x is the column and y the row.
using Quadrangle = std::array<Corner, 4>;

/// The pixels of one row that lie inside a polygon, both ends included.
struct RowSpan {
  int row = 0, left = 0, right = 0;

  template <class Image>
  auto Of(Image& image) const {
    return image.Row(row).subspan(left, right - left + 1);
  }
};

/// One span for each row from the highest corner to the lowest. Fatal if all corners lie on one row.
std::vector<RowSpan> PolygonScan(std::span<const Corner> polygon);

/// Of the pixel values in an area. The variance has count - 1 degrees of freedom.
struct AreaStatistics {
  int count = 0;
  double mean = 0, variance = 0;
};

/// The corners must lie inside the image.
AreaStatistics MeasureArea(const Raster& image, const Quadrangle& corners);

/// A part of the image that lies on one step of the wedge.
struct WedgeArea {
  Quadrangle corners = {};
  AreaStatistics statistics = {};  // after growth: the mean and variance of its most uniform stage
};

/// One round of growth: moves each corner of each area by a few pixels if the area stays convex, inside the
/// image, off the others, and of the same mean and variance. Tells whether any corner moved.
bool GrowAreas(const Raster& image, std::span<WedgeArea> areas);

}  // namespace gado
