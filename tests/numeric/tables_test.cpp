/*
 * Checks table lookup, the scale between two curves, polygon tests and the parameters of double
 * arithmetic. The cases are mostly borders: ends of a table, corners, and products of large
 * coordinates.
 */
#include "numeric/tables.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "numeric/machine_params.h"
#include "numeric/polygon.h"

namespace gado {
namespace {

TEST(Tables, IndexIsFoundFromAnyGuess) {
  const std::vector<double> table = {0, 1, 2, 3};
  // An index names the interval that starts there, so the last entry, 3, has none and gives -1,
  // like NaN and values outside. Guesses run past both ends of the table.
  const std::pair<double, int> cases[] = {{0, 0}, {1, 1}, {2.5, 2}, {3, -1}, {-0.1, -1}, {NAN, -1}};
  for (const auto& [x, index] : cases) {
    for (int start = -1; start < 8; ++start) {
      int guess = start;
      EXPECT_EQ(locate_index(x, guess, table), index);
      EXPECT_EQ(guess, index);
    }
  }
}

TEST(Tables, ScaleBetweenCurvesComesFromTheirOverlap) {
  using enum CurveScale::Failure;
  const std::vector<double> xA = {0, 1, 2, 3}, yA = {99, 1, 2, 99};
  const std::vector<double> xB = {0.5, 1.7, 3}, yB = {1, 3.4, 6}, beyond = {4, 5, 6}, zeros = {0, 0, 0};
  // Within the overlap A is x and B is 2 x, hence 0.5. The 99s at x = 0 and at x = 3, the last
  // place of B, must not count.
  EXPECT_DOUBLE_EQ(Average(xA, yA, xB, yB).k, 0.5);
  EXPECT_EQ(Average(xA, yA, beyond, yB).failure, NoOverlap);
  EXPECT_EQ(Average(xA, yA, xB, zeros).failure, NoSignal);
}

TEST(Polygons, HoldTheirBorderButNotItsContinuation) {
  const Corner square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  EXPECT_TRUE(point_in_polygon(2, 2, square));
  EXPECT_TRUE(point_in_polygon(4, 4, square));
  EXPECT_FALSE(point_in_polygon(5, 2, square));
  // Level with the bottom side but beyond its end.
  EXPECT_FALSE(point_in_polygon(7, 0, square));

  const Corner arrow[] = {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, line[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  // The top side is 4e9 long, more than 32 bits hold, and cross products reach 8e18.
  const Corner huge[] = {{0, 0}, {2000000000, 0}, {2000000000, 2000000000}, {-2000000000, 2000000000}};
  EXPECT_EQ(polygon_convexity(huge), Convexity::Convex);
  EXPECT_EQ(polygon_convexity(arrow), Convexity::Concave);
  EXPECT_EQ(polygon_convexity(line), Convexity::Degenerate);
}

TEST(MachineParams, AreThoseOfIeeeDoubles) {
  const MachineParams p = machine_params();
  EXPECT_EQ((std::vector{p.ibeta, p.it, p.irnd, p.ngrd, p.machep, p.negep, p.iexp, p.minexp, p.maxexp}),
            (std::vector{2, 53, 5, 0, -52, -53, 11, -1022, 1024}));
  EXPECT_EQ((std::vector{p.eps, p.epsneg, p.xmin, p.xmax}),
            (std::vector{DBL_EPSILON, DBL_EPSILON / 2, DBL_MIN, DBL_MAX}));
}

}  // namespace
}  // namespace gado
