/*
 * Checks interpolating cubic splines, the linear map from values to second derivatives, and
 * smoothing splines. The inputs come from three helpers: an uneven grid, a tabulated function and
 * a sine with reproducible noise. Results are compared with closed forms or with an independent
 * route, so that the smoothing spline is measured against spline_prepare and the count of
 * inflections against plain sampling. Where a Capture is read at the end, an empty text means that
 * no warning was reported.
 */
#include "numeric/spline.h"

#include <gmock/gmock.h>

#include <cmath>

#include "base/count.h"
#include "numeric/function.h"
#include "numeric/random.h"
#include "numeric/smoothing_spline.h"
#include "numeric/svd.h"
#include "support/capture.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

std::vector<double> Tabulate(Values x, const Function& f) {
  std::vector<double> y;
  for (const double at : x) y.push_back(f(at));
  return y;
}

/// From 0 to nearly 10, ever wider apart.
std::vector<double> UnevenGrid(int n) {
  std::vector<double> x;
  for (int i = 0; i < n; ++i) x.push_back(5.0 * i / n * (1 + 1.0 * i / n));
  return x;
}

std::vector<double> NoisySine(Values x, double noise) {
  // The fixed seed gives equal grids equal noise on each call, so a test can rebuild the same
  // data. The noise lies within plus or minus the given amplitude.
  Random random(7);
  return Tabulate(x, [&](double at) { return std::sin(at) + noise * (2 * random.random_uniform() - 1); });
}

TEST(Spline, WithItsEndSlopesIsTheCubicItself) {
  const std::vector<double> x = UnevenGrid(7);
  const auto cubic = [](double t) { return t * t * t - 4 * t; };
  const auto slope = [](double t) { return 3 * t * t - 4; };
  const CubicSpline spline = spline_prepare(x, Tabulate(x, cubic), slope(x.front()), slope(x.back()));
  int interval = 0;
  // The knots start 0, 0.816, 1.837 and end near 7.96. So 0.3 and 0.4 share an interval, 12 and -1
  // lie outside the grid, where the end cubics must continue, and two points fall on knots. The
  // order jumps back and forth because interval carries over from one point to the next, and a
  // stale value must not change the result.
  for (const double at : {0.3, 0.4, 6.0, 12.0, x.back(), x[2], -1.0}) {
    EXPECT_NEAR(splint_ran(spline, at), cubic(at), 1e-10);
    EXPECT_NEAR(spld1y(spline, at), slope(at), 1e-10);
    EXPECT_EQ(splint_sec(spline, at, interval), splint_ran(spline, at));
    EXPECT_EQ(spld1y_sec(spline, at, interval), spld1y(spline, at));
  }
}

TEST(Spline, IntegralOfACubicWithItsEndSlopesIsExact) {
  const std::vector<double> x = UnevenGrid(7);
  const auto cubic = [](double t) { return t * t * t - 4 * t + 1; };
  const auto slope = [](double t) { return 3 * t * t - 4; };
  const auto primitive = [](double t) { return t * t * t * t / 4 - 2 * t * t + t; };
  const CubicSpline spline = spline_prepare(x, Tabulate(x, cubic), slope(x.front()), slope(x.back()));
  EXPECT_NEAR(spline_integral(spline), primitive(x.back()) - primitive(x.front()), 1e-9);
}

TEST(Spline, NaturalEndsHaveNoCurvature) {
  const std::vector<double> x = {0, 1, 2}, y = {0, 1, 0};
  const CubicSpline spline = spline_prepare(x, y);
  // With unit spacing the one inner equation is (2/3) y2 = (0 - 1) - (1 - 0) = -2, hence -3. At
  // 0.5 the chord gives 0.5 and the curvature adds (0.125 - 0.5) * -3 / 6 = 0.1875.
  EXPECT_THAT(spline.y2, ElementsAre(0, -3, 0));
  EXPECT_DOUBLE_EQ(splint_ran(spline, 0.5), 0.6875);

  const std::vector<double> twice = {1, 1};
  // Two equal knots leave an interval of width 0. The error is expected from the evaluation, not
  // from the preparation.
  EXPECT_EQ(FatalMessage([&] { splint_ran(spline_prepare(twice, twice), 1); }), "splint_ran> H error.");
}

TEST(Spline, InTwoDimensionsReproducesABilinearSurface) {
  const std::vector<double> x1 = UnevenGrid(4), x2 = UnevenGrid(6);
  const auto surface = [](double a, double b) { return 1 + 2 * a - b + a * b; };
  Matrix y(0, 3, 0, 5);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 6; ++j) y(i, j) = surface(x1[i], x2[j]);
  }
  // The spline along x2 is evaluated at 2.5 for each row, which leaves a spline in x1 to evaluate
  // at 4.2. Along either axis the surface is a straight line, which natural ends reproduce without
  // error.
  EXPECT_NEAR(splint_ran(spline2d_along(spline_prepare_rows(x1, x2, y), 2.5), 4.2), surface(4.2, 2.5), 1e-12);
}

TEST(NaturalSplineMap, GivesTheSecondDerivativesOfTheSplineAndTheirTranspose) {
  // With n = 2 there are no inner knots and all second derivatives are 0; 3 and 4 are the smallest
  // sizes with one and two unknowns.
  for (const int n : {2, 3, 4, 40}) {
    const std::vector<double> x = UnevenGrid(n), y = NoisySine(x, 0.5);
    const NaturalSplineMap map(x);
    EXPECT_THAT(map.SecondDerivatives(y), Pointwise(DoubleNear(1e-12), spline_prepare(x, y).y2)) << n;
    // (G^T u)_k is u times the second derivatives of the spline that is 1 at knot k alone.
    const std::vector<double> u = Tabulate(x, [](double at) { return std::cos(3 * at); });
    const std::vector<double> transposed = map.Transposed(u);
    for (int k = 0; k < n; ++k) {
      std::vector<double> unit(n);
      unit[k] = 1;
      const std::vector<double> second = spline_prepare(x, unit).y2;
      EXPECT_THAT(map.ByKnot(k), Pointwise(DoubleNear(1e-12), second)) << n << " " << k;
      EXPECT_NEAR(transposed[k], dot(u, second), 1e-11) << n << " " << k;
    }
  }
}

TEST(SmoothingSpline, MeetsItsLevelAndIsTheNaturalSplineThroughItsValues) {
  Capture out;
  const std::vector<double> x = UnevenGrid(80), y = NoisySine(x, 0.1);
  const std::vector<double> dy = Tabulate(x, [](double at) { return 0.05 + 0.01 * at; });
  for (const double level : {0.0, 1.0, 40.0, 900.0}) {
    const SmoothingSpline spline = Spline(out.report, x, y, dy, level);
    const CubicSpline natural = spline_prepare(x, spline.a);
    double sum = 0;
    for (int i = 0; i < Count(x); ++i) {
      // The level is the sum of squared residuals, each over its dy. At level 0 the tolerance
      // below is 0 too, so the spline must pass through the data exactly.
      sum += std::pow((spline.a[i] - y[i]) / dy[i], 2);
      EXPECT_NEAR(2 * spline.c[i], natural.y2[i], 1e-6);
      // Slopes are compared only at knots that begin an interval, which the last one does not.
      if (i + 1 == Count(x)) continue;
      EXPECT_NEAR(spline.b[i], spld1y(natural, x[i]), 1e-6);
    }
    EXPECT_NEAR(sum, level, 1e-7 * level);
  }
  EXPECT_EQ(out.Text(), "");
}

/// The sum of the squared residuals of a spline, each over its dy.
double WeightedSquares(Values y, Values dy, const SmoothingSpline& spline) {
  double sum = 0;
  for (int i = 0; i < Count(y); ++i) sum += std::pow((spline.a[i] - y[i]) / dy[i], 2);
  return sum;
}

TEST(SmoothingSpline, MeetsItsLevelWhateverTheSpreadOfTheSigmas) {
  Capture out;
  const std::vector<double> x = UnevenGrid(80), y = NoisySine(x, 0.1);
  std::vector<std::vector<double>> sigmaSets;
  for (const double odd : {1e-3, 1.0, 1e3, 1e6, 1e12, 1e20, 1e30}) {
    sigmaSets.push_back(Tabulate(x, [](double at) { return 0.05 + 0.01 * at; }));
    // Every seventh sigma from index 3 on is replaced, which is why dy[3] labels a failure. The
    // values of odd reach from far more weight than the neighbours have to practically none.
    for (int i = 3; i < Count(x); i += 7) sigmaSets.back()[i] = odd;
  }
  std::vector<double> spread;
  // As 37 and 80 have no common factor, i * 37 % 80 takes each value from 0 to 79 once. The sigmas
  // thus cover 1e-3 to 1e30 in scattered order: the first three exponents are -3, about 12.5 and
  // about 27.9.
  for (int i = 0; i < Count(x); ++i) spread.push_back(std::pow(10, -3 + 33.0 * (i * 37 % 80) / 79));
  sigmaSets.push_back(spread);
  for (const std::vector<double>& dy : sigmaSets) {
    for (const double level : {0.5, 5.0, 40.0}) {
      EXPECT_NEAR(WeightedSquares(y, dy, Spline(out.report, x, y, dy, level)), level, 1e-7 * level)
          << dy[3] << " " << level;
    }
  }
  EXPECT_EQ(out.Text(), "");
}

TEST(SmoothingSpline, PassesAPointOfWeightZeroByAsIfItWereNotThere) {
  Capture out;
  const std::vector<double> x = UnevenGrid(40), y = NoisySine(x, 0.1);
  // Two neighbours and a single point, so that a gap of more than one knot is covered as well.
  const std::vector<int> absent = {9, 10, 25};
  std::vector<double> fewerX, fewerY;
  for (int i = 0; i < Count(x); ++i) {
    if (std::ranges::find(absent, i) != absent.end()) continue;
    fewerX.push_back(x[i]);
    fewerY.push_back(y[i]);
  }
  for (const double sigma : {1e30, HUGE_VAL}) {
    std::vector<double> dy(x.size(), 0.1);
    for (const int i : absent) dy[i] = sigma;
    // Without smoothing, a weight however small is met.
    for (const double level : {sigma == HUGE_VAL ? 0.0 : 0.02, 0.2, 2.0}) {
      const SmoothingSpline spline = Spline(out.report, x, y, dy, level);
      const SmoothingSpline without =
          Spline(out.report, fewerX, fewerY, std::vector<double>(fewerX.size(), 0.1), level);
      const CubicSpline through = spline_prepare(fewerX, without.a);
      for (int i = 0; i < Count(x); ++i) {
        // At an absent knot the smoothed value must be what the natural spline through the
        // remaining knots gives there, as nothing pulls it towards its own y.
        EXPECT_NEAR(spline.a[i], splint_ran(through, x[i]), 1e-9) << sigma << " " << level << " " << i;
      }
      EXPECT_EQ(count_inflections(x, spline), count_inflections(fewerX, without));
    }
  }
  // A single point with a finite sigma is not enough to fit, and must be refused.
  std::vector<double> lone(x.size(), HUGE_VAL);
  lone[4] = 1;
  EXPECT_THAT(FatalMessage([&] { Spline(out.report, x, y, lone, 1); }), testing::HasSubstr("weight above 0"));
}

TEST(SmoothingSpline, AtAHighLevelIsTheBestStraightLine) {
  Capture out;
  const std::vector<double> x = UnevenGrid(60), y = NoisySine(x, 0.1);
  const std::vector<double> dy = Tabulate(x, [](double at) { return 1 + at; });
  const LinearFit line = svdfit(x, y, dy, 2, basis_power);
  const std::vector<double> expected = Tabulate(x, [&](double at) { return polynomial(line.a, at); });
  // A straight line has no curvature left to give up, so from its own chisq upwards a higher level
  // changes nothing. The sum of squares then stays below the level instead of meeting it.
  for (const double level : {2 * line.chisq, 1e20, 1e300}) {
    EXPECT_THAT(Spline(out.report, x, y, dy, level).a, Pointwise(DoubleNear(1e-7), expected)) << level;
  }
}

TEST(SmoothingSpline, LimitOfInflectionsKeepsTheSignalAndDropsTheNoise) {
  Capture out;
  const std::vector<double> x = UnevenGrid(200), y = NoisySine(x, 0.02);
  // Between 0 and 9.9 the sine changes curvature at pi, 2 pi and 3 pi, so a limit of 4 leaves room
  // for the signal but not for the noise.
  const SmoothedCurve smooth = spline_approx(out.report, x, y, {}, 4, false);
  EXPECT_LE(smooth.inflections, 4);
  EXPECT_THAT(smooth.y, Pointwise(DoubleNear(0.02), NoisySine(x, 0)));
  EXPECT_EQ(spline_approx(out.report, x, y, {}, 0, false).inflections, 0);
}

TEST(SmoothingSpline, FollowsSmallValuesAsWellAsLargeOnes) {
  Capture out;
  const std::vector<double> x = UnevenGrid(200), y = NoisySine(x, 0.02);
  for (const double unit : {1e-3, 1e-9}) {
    std::vector<double> small(y.size()), back(y.size());
    add_scaled(small, unit, y);
    // Dividing the unit out again lets one tolerance serve both scales. A threshold in absolute
    // terms inside the search would show up at 1e-9.
    add_scaled(back, 1 / unit, spline_approx(out.report, x, small, {}, 4, false).y);
    EXPECT_THAT(back, Pointwise(DoubleNear(0.02), NoisySine(x, 0))) << unit;
  }
  EXPECT_EQ(out.Text(), "");
}

/// A background line of an intensity curve, with noise of 0.3 %, in a unit of intensity.
std::vector<double> NoisyBackground(Values s, double unit) {
  // Seeded anew on each call, so that curves in different units carry the same relative noise and
  // differ by the factor alone.
  Random random(5);
  return Tabulate(s, [&](double at) {
    return unit * (0.6 + 0.8 * std::exp(-at / 6) + 0.002 * at) *
           (1 + 0.003 * (2 * random.random_uniform() - 1));
  });
}

TEST(SmoothingSpline, FindsTheSameLineInEveryUnitOfTheIntensities) {
  Capture out;
  std::vector<double> s;
  for (int k = 0; k <= 280; ++k) s.push_back(2 + 0.1 * k);
  const SmoothedCurve reference = spline_approx(out.report, s, NoisyBackground(s, 1), {}, 3, true);
  for (const double unit : {1e-9, 1e-3, 1e3, 1e7}) {
    const SmoothedCurve line = spline_approx(out.report, s, NoisyBackground(s, unit), {}, 3, true);
    EXPECT_EQ(line.inflections, reference.inflections) << unit;
    for (int k = 0; k < Count(s); ++k) EXPECT_NEAR(line.y[k] / unit, reference.y[k], 1e-8) << unit;
  }
  EXPECT_EQ(out.Text(), "");
}

/// The sign of the second derivative walked through at all 100 samples of each interval but the last.
int InflectionsSampledEverywhere(Values x, const SmoothingSpline& spline) {
  int changes = 0, previous = 0;
  for (int i = 0; i + 2 < Count(x); ++i) {
    for (int k = 0; k < 100; ++k) {
      const double second = 2 * spline.c[i] + 6 * spline.d[i] * (k * (x[i + 1] - x[i]) / 100);
      const int sign = (second > 0) - (second < 0);
      // Stepping onto a 0 counts as a change, stepping off it does not: the signs +, 0, - give one
      // change, and so do +, 0, +.
      if (previous != 0 && sign != previous) ++changes;
      previous = sign;
    }
  }
  return changes;
}

/// In intervals 100 wide with d = +-0.5 the second derivative at sample k is 2 c +- 3 k: a c that is a
/// multiple of 1.5 puts an exact 0 on a sample, at an end of the interval or between.
TEST(SmoothingSpline, InflectionsCountAsEverySampleWouldTell) {
  Random random(3);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 3 + trial % 9;
    SmoothingSpline spline;
    std::vector<double> x;
    for (int i = 0; i < n; ++i) {
      x.push_back(100.0 * i);
      const double pick = random.random_uniform();
      // A pick of 0.375 gives c = -1.5 * 25 = -37.5, and with d = 0.5 the second derivative -75 +
      // 3 k is exactly 0 at sample 25. The other half of the picks spreads c over -90 to 60, where
      // an exact 0 is unlikely.
      spline.c.push_back(pick < 0.5 ? -1.5 * static_cast<int>(200 * pick - 50) : 300 * pick - 240);
      spline.d.push_back(random.random_uniform() < 0.5 ? 0.5 : -0.5);
    }
    EXPECT_EQ(count_inflections(x, spline), InflectionsSampledEverywhere(x, spline)) << trial;
  }
}

TEST(SmoothingSpline, SearchEndsOnNanAndOnALimitThatCannotBeMet) {
  Capture out;
  const std::vector<double> x = UnevenGrid(10);
  spline_approx(out.report, x, std::vector<double>(10, NAN), {}, 3, true);
  // A count of inflections cannot fall to -1, so only the cap on iterations can end this search.
  spline_approx(out.report, x, NoisySine(x, 0), {}, -1, true);
  EXPECT_THAT(out.Text(), testing::HasSubstr("Warn: 501 init. iterations in approx. spline"));
}

}  // namespace
}  // namespace gado
