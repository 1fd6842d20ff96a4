/*
 * Checks numerical routines against closed forms, direct sums and functions with known minima.
 * Minimum search runs in two steps, with the bracket from the first passed to the second; a
 * Chebyshev series is likewise fitted first and then evaluated. Hard input is part of the tests:
 * functions without a minimum, NaN values, divergent integrals and zero tolerances must end in a
 * defined result or a fatal message.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "base/constants.h"
#include "numeric/chebyshev.h"
#include "numeric/derivative.h"
#include "numeric/fourier.h"
#include "numeric/integration.h"
#include "numeric/minimum.h"
#include "support/capture.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// Plain functions with one signature can be passed by name, which the overloaded std::exp and
// std::sin do not allow without a cast.
double Exp(double x) { return std::exp(x); }
double Sin(double x) { return std::sin(x); }
double Nan(double /*x*/) { return NAN; }

TEST(Minimum, IsBracketedAndFound) {
  // The search starts from 0 and 1, so -5000 demands a turn downhill and a long run. The last
  // derivative, -1 + 1 / (2.5 - x), vanishes at 1.5, close to where the function stops being
  // defined.
  const std::pair<Function, double> cases[] = {
      {[](double x) { return (x - 3) * (x - 3); }, 3},
      {[](double x) { return std::abs(x + 5000); }, -5000},
      {[](double x) { return std::exp(x) - 9 * x; }, std::log(9)},
      {[](double x) { return std::pow(x - 0.4, 4); }, 0.4},
      {[](double x) { return -x - std::log(2.5 - x); }, 1.5},  // NaN beyond 2.5
  };
  for (const auto& [f, place] : cases) {
    const Bracket bracket = bracket_minimum(0, 1, f);
    EXPECT_TRUE(bracket.found);
    // The product is negative when the minimum lies strictly between the ends, whichever of them
    // is larger.
    EXPECT_LT((bracket.a.x - place) * (bracket.c.x - place), 0);
    EXPECT_NEAR(golden_section(bracket, f, 1e-9).x, place, 1e-7 * std::abs(place));
  }
}

TEST(Minimum, SearchEndsWhateverTheFunction) {
  const auto falling = [](double x) { return -x; };
  const Bracket open = bracket_minimum(0, 1, falling);
  EXPECT_FALSE(open.found);
  // Golden section must finish even on a bracket that holds no minimum. For a function that is NaN
  // everywhere it reports an infinite value.
  EXPECT_TRUE(std::isfinite(golden_section(open, falling, 1e-6).x));
  EXPECT_TRUE(std::isinf(golden_section(bracket_minimum(0, 1, Nan), Nan, 1e-6).f));

  const auto parabola = [](double x) { return x * x; };
  // With a tolerance of zero the search needs another way to stop, yet must come within 1e-20 of
  // the minimum.
  EXPECT_NEAR(golden_section(bracket_minimum(1, 2, parabola), parabola, 0).x, 0, 1e-20);
}

TEST(Derivative, StopsAtItsTarget) {
  // A target of zero asks for the best accuracy that can be reached. With 1e-3 the routine may
  // stop early, and an error estimate above 1e-8 shows that it did.
  EXPECT_NEAR(dfridr(Exp, 0, 0.1, 0).value, 1, 1e-13);
  const Estimate rough = dfridr(Sin, 1, 0.1, 1e-3);
  EXPECT_NEAR(rough.value, std::cos(1), rough.error);
  EXPECT_GT(rough.error, 1e-8);
  EXPECT_TRUE(std::isnan(dfridr(Nan, 0, 0.1, 0).value));
  EXPECT_EQ(FatalMessage([] { dfridr(Exp, 0, 0, 0); }), "h must be nonzero in dfridr.");
}

TEST(Derivative, OfManyQuantitiesWaitsForTheSlowest) {
  const auto f = [](double x) { return std::vector{std::exp(x), std::sin(9 * x)}; };
  // The exponential settles sooner than the sine of 9x. Refinement goes on until both meet the
  // target, which leaves the first slope more accurate than the second.
  const std::vector<double> slopes = dfridr_all(f, 1, 0.1, 1e-3);
  EXPECT_NEAR(slopes.at(0), std::exp(1), 1e-10);
  EXPECT_NEAR(slopes.at(1), 9 * std::cos(9), 1e-7);
}

TEST(Romberg, FollowsManyOscillationsPieceByPiece) {
  // One unit holds 7 / 2π, or about 1.1, oscillations, few enough for a single call. The whole
  // range has over 33 of them.
  double sum = 0;
  for (int from = 0; from < 30; ++from) {
    sum += romberg([](double x) { return x * std::sin(7 * x); }, from, from + 1);
  }
  EXPECT_NEAR(sum, std::sin(210) / 49 - 30 * std::cos(210) / 7, 1e-6);
}

TEST(Romberg, MatchesClosedForms) {
  // Limits in descending order give the negative integral: 1 - e instead of e - 1.
  EXPECT_NEAR(romberg(Exp, 1, 0), 1 - std::exp(1), 1e-10);
  EXPECT_NEAR(romberg([](double x) { return x * std::sin(7 * x); }, 0, 3),
              std::sin(21) / 49 - 3 * std::cos(21) / 7, 1e-6);
  // Over a full period the result is zero, so accuracy relative to the result alone could not be
  // reached.
  EXPECT_NEAR(romberg(Sin, 0.3, 0.3 + 2 * kPi), 0, 1e-14);
  EXPECT_EQ(romberg(Exp, 2, 2), 0);
  EXPECT_EQ(FatalMessage([] { romberg(Nan, 0, 1); }), "Romberg integration failed.");
  // The value at 0 is replaced by 0, so no sample is infinite; the failure has to come from
  // estimates that do not converge.
  EXPECT_EQ(FatalMessage([] { romberg([](double x) { return x > 0 ? 1 / x : 0; }, 0, 1); }),
            "Romberg integration failed.");
}

TEST(Polint, ReproducesACubic) {
  // Four points determine a cubic, so unequal spacing and places outside the points, -2 and 5,
  // must still give x³.
  const std::vector<double> x = {-1, 0, 2, 3}, y = {-1, 0, 8, 27};
  for (const double at : {-2.0, 0.7, 2.2, 5.0}) EXPECT_NEAR(polint(x, y, at).value, at * at * at, 1e-12);
}

TEST(Fourier, TransformsEqualTheDirectSums) {
  constexpr int n = 32;
  std::vector<double> values;
  for (int k = 0; k < n; ++k) values.push_back(std::cos(k * k + 1));
  std::vector<double> packed = values, sines = values;
  std::vector<std::complex<double>> full(values.begin(), values.end());
  fft_complex(full, -1);
  fft_real(packed, 1);
  sine_transform(sines);

  for (int j = 0; j < n; ++j) {
    std::complex<double> sum;
    double sineSum = 0;
    for (int k = 0; k < n; ++k) {
      sum += values[k] * std::polar(1.0, 2 * kPi * j * k / n);
      sineSum += values[k] * std::sin(kPi * j * k / n);
    }
    // With -1 the exponent has the opposite sign to the direct sum, and for real input this yields
    // its complex conjugate.
    EXPECT_NEAR(std::abs(full[j] - std::conj(sum)), 0, 1e-12);
    EXPECT_NEAR(sines[j], sineSum, 1e-12);
    if (j == 0 || j == n / 2) {
      // The sums for j = 0 and j = 16 are real, so they share the first two places as packed[0]
      // and packed[1]. The others follow as real and imaginary pairs, j = 3 at 6 and 7.
      EXPECT_NEAR(packed[j != 0], sum.real(), 1e-12);
    } else if (j < n / 2) {
      EXPECT_NEAR(std::abs(std::complex(packed[2 * j], packed[2 * j + 1]) - sum), 0, 1e-12);
    }
  }

  fft_real(packed, -1);
  // Transforming forth and back multiplies the values by n / 2, here 16, which the caller has to
  // divide out.
  for (double& value : packed) value /= n / 2.0;
  EXPECT_THAT(packed, Pointwise(DoubleNear(1e-14), values));
}

TEST(Chebyshev, SeriesAndBasisAgreeWithTheFunction) {
  const std::vector<double> c = cheb_coeffs(1, 3, 16, Exp);
  std::vector<double> basis(16);
  // The last x is the next double above 3 and must be accepted, so that rounding at the edge of
  // the range does no harm. The 3.001 below is fatal.
  for (const double x : {1.0, 1.7, 3.0, std::nextafter(3.0, 4.0)}) {
    EXPECT_NEAR(chebev(1, 3, c, x), std::exp(x), 1e-12);
    cheb_basis(1, 3, basis, x);
    EXPECT_NEAR(dot(basis, c), std::exp(x), 1e-12);
  }
  basis.resize(3);
  cheb_basis(1, 3, basis, 1);
  // The lower end maps to -1, where the polynomials are 1, -1 and 1. The first is halved in the
  // basis so that a plain dot product with the coefficients equals the series.
  EXPECT_THAT(basis, ElementsAre(0.5, -1, 1));
  EXPECT_EQ(FatalMessage([&] { chebev(1, 3, c, 3.001); }),
            "chebev> x=3.0010000000 not in range (1.0000000000,3.0000000000)");
}

}  // namespace
}  // namespace gado
