/*
 * Judges a polygon, or a point against it, by the side of each edge on which points lie: finding
 * both sides means concave, or outside.
 */
#include "numeric/polygon.h"

#include "base/count.h"

namespace gado {
namespace {

/// Notes on which sides of the edges of a polygon some points lie.
struct Sides {
  bool left = false, right = false;

  void Add(std::span<const Corner> polygon, int edge, double x, double y) {
    const Corner from = polygon[edge], to = polygon[(edge + 1) % Count(polygon)];
    // A cross product, 0 on the line through the edge, which sets neither flag. For the edge (0,
    // 0) to (10, 0) the point (5, 5) gives 5 * -5 - 5 * 5 = -50, so left.
    const double turn = (x - from.x) * (to.y - y) - (y - from.y) * (to.x - x);
    left |= turn < 0;
    right |= turn > 0;
  }
};

}  // namespace

bool point_in_polygon(double x, double y, std::span<const Corner> polygon) {
  Sides sides;
  for (int edge = 0; edge < Count(polygon); ++edge) sides.Add(polygon, edge, x, y);
  return !(sides.left && sides.right);
}

Convexity polygon_convexity(std::span<const Corner> polygon) {
  const int n = Count(polygon);
  if (n <= 3) return n == 3 ? Convexity::Convex : Convexity::Degenerate;
  Sides sides;
  for (int edge = 0; edge < n; ++edge) {
    // The corner after the edge's end shows which way the outline turns there.
    const Corner ahead = polygon[(edge + 2) % n];
    sides.Add(polygon, edge, ahead.x, ahead.y);
  }
  if (sides.left && sides.right) return Convexity::Concave;
  return sides.left || sides.right ? Convexity::Convex : Convexity::Degenerate;
}

}  // namespace gado
