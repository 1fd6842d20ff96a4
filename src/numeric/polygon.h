#pragma once

#include <span>

namespace gado {

/// A corner of a polygon, in pixels. The last corner joins the first.
struct Corner {
  int x = 0, y = 0;
};

/// Whether the point lies inside a convex polygon or on its border.
bool point_in_polygon(double x, double y, std::span<const Corner> polygon);

enum class Convexity { Concave = -1, Degenerate = 0, Convex = 1 };

/// Degenerate with fewer than three corners, or more that lie on one line. Every triangle is convex.
Convexity polygon_convexity(std::span<const Corner> polygon);

}  // namespace gado
