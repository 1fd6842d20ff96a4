#include "experiment/images/wedge_area.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "numeric/quantiles.h"

namespace gado {
namespace {

constexpr int kGrowthStep = 5;  // pixels
constexpr double kConfidence = 0.99;

/// The column at which an edge meets a row between its ends.
int Crossing(Corner a, Corner b, int row) {
  if (row == a.y || a.x == b.x) return a.x;
  if (row == b.y) return b.x;
  if (a.y > b.y) std::swap(a, b);
  const double slope = static_cast<double>(a.y - b.y) / (a.x - b.x);
  return static_cast<int>((row - (a.y - slope * a.x)) / slope);
}

/// Between the first two edges that a row meets. An edge that is met at a corner also stands for the next.
RowSpan InnerSpan(std::span<const Corner> polygon, int row) {
  std::vector<int> columns;
  for (int i = 0; i < Count(polygon) && Count(columns) < 2; ++i) {
    const Corner a = polygon[i], b = polygon[(i + 1) % Count(polygon)];
    if (row < std::min(a.y, b.y) || row > std::max(a.y, b.y)) continue;
    columns.push_back(Crossing(a, b, row));
    if (row == a.y || row == b.y) ++i;
  }
  if (Count(columns) != 2) FatalError("Bad polygon (1).");
  return {row, std::ranges::min(columns), std::ranges::max(columns)};
}

/// Between the corners that lie on the first or the last row.
RowSpan EndSpan(std::span<const Corner> polygon, int row) {
  std::vector<int> columns;
  for (const Corner& corner : polygon) {
    if (corner.y == row) columns.push_back(corner.x);
  }
  return {row, std::ranges::min(columns), std::ranges::max(columns)};
}

/// An F test of the variances and a t test of the means. Neither divides, as a variance may be 0.
bool AreAlike(const AreaStatistics& present, const AreaStatistics& trial) {
  if (trial.count < 3) return false;
  const auto& [narrow, wide] =
      trial.variance > present.variance ? std::pair(present, trial) : std::pair(trial, present);
  if (wide.variance > f_quantile(narrow.count, wide.count, kConfidence) * narrow.variance) return false;
  const double error = std::sqrt(present.variance / present.count + trial.variance / trial.count);
  return std::abs(trial.mean - present.mean) <= t_quantile(trial.count - 2, kConfidence) * error;
}

Corner MeanCorner(const Quadrangle& corners) {
  std::int64_t x = 0, y = 0;
  for (const Corner& corner : corners) {
    x += corner.x;
    y += corner.y;
  }
  return {static_cast<int>(x / Count(corners)), static_cast<int>(y / Count(corners))};
}

/// Straight away from the centre, then along the four diagonals.
std::vector<Corner> TrialPositions(Corner corner, Corner centre) {
  std::vector<Corner> positions;
  const double dx = corner.x - centre.x, dy = corner.y - centre.y;
  if (const double distance = std::sqrt(dx * dx + dy * dy); distance > 0) {
    positions.push_back({static_cast<int>(corner.x + kGrowthStep * dx / distance),
                         static_cast<int>(corner.y + kGrowthStep * dy / distance)});
  }
  for (const int down : {kGrowthStep, -kGrowthStep}) {
    for (const int right : {kGrowthStep, -kGrowthStep}) {
      positions.push_back({corner.x + right, corner.y + down});
    }
  }
  return positions;
}

bool TryCorner(const Raster& image, std::span<const WedgeArea> areas, WedgeArea& area, int index,
               Corner position) {
  const auto covers = [&](const WedgeArea& other) {
    return &other != &area && point_in_polygon(position.x, position.y, other.corners);
  };
  Quadrangle corners = area.corners;
  corners[index] = position;
  if (!image.Contains(position.y, position.x) || polygon_convexity(corners) != Convexity::Convex ||
      std::ranges::any_of(areas, covers)) {
    return false;
  }
  const AreaStatistics trial = MeasureArea(image, corners);
  if (!AreAlike(area.statistics, trial)) return false;

  area.corners = corners;
  area.statistics.count = trial.count;
  if (trial.variance < area.statistics.variance) area.statistics = trial;
  return true;
}

}  // namespace

std::vector<RowSpan> PolygonScan(std::span<const Corner> polygon) {
  const auto [top, bottom] = std::ranges::minmax(polygon, {}, &Corner::y);
  if (top.y == bottom.y) FatalError("Zero polygon.");
  std::vector<RowSpan> spans = {EndSpan(polygon, top.y)};
  for (int row = top.y + 1; row < bottom.y; ++row) spans.push_back(InnerSpan(polygon, row));
  spans.push_back(EndSpan(polygon, bottom.y));
  return spans;
}

AreaStatistics MeasureArea(const Raster& image, const Quadrangle& corners) {
  std::int64_t count = 0, sum = 0, squares = 0;
  for (const RowSpan& span : PolygonScan(corners)) {
    count += Count(span.Of(image));
    for (const std::uint32_t value : span.Of(image)) {
      sum += value;
      squares += value * value;
    }
  }
  // About the whole part of the mean the squares are exact, so that a uniform area has the variance 0.
  const std::int64_t whole = sum / count, rest = sum % count;
  const double deviations = (squares - whole * (sum + rest)) - static_cast<double>(rest) * rest / count;
  return {static_cast<int>(count), static_cast<double>(sum) / count, deviations / (count - 1)};
}

bool GrowAreas(const Raster& image, std::span<WedgeArea> areas) {
  bool moved = false;
  for (WedgeArea& area : areas) {
    PausePoint();
    const Corner centre = MeanCorner(area.corners);
    for (int index = 0; index < Count(area.corners); ++index) {
      for (const Corner& position : TrialPositions(area.corners[index], centre)) {
        if (!TryCorner(image, areas, area, index, position)) continue;
        moved = true;
        break;
      }
    }
  }
  return moved;
}

}  // namespace gado
