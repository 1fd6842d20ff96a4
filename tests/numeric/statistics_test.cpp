/*
 * Checks special functions, quantiles, the random generator and a median against the standard
 * library, closed forms and printed tables. The tolerances for table values follow the number of
 * digits printed. The chi-square quantiles, checked first, then serve to judge the random numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/constants.h"
#include "numeric/quantiles.h"
#include "numeric/random.h"
#include "numeric/special_functions.h"
#include "numeric/tables.h"
#include "support/capture.h"

namespace gado {
namespace {

TEST(SpecialFunctions, MatchTheStandardLibraryAndClosedForms) {
  for (const double x : {0.01, 0.5, 1.0, 2.0, 6.9, 10.0, 500.0}) {
    // The 1 in the tolerance matters at x = 1 and 2, where the logarithm of gamma is 0 and a
    // purely relative bound would allow no error.
    EXPECT_NEAR(ln_gamma_stirling(x), std::lgamma(x), 1e-14 * (1 + std::abs(std::lgamma(x))));
    EXPECT_NEAR(ln_gamma_lanczos(x), std::lgamma(x), 2e-10);
    EXPECT_NEAR(incomplete_gamma(0.5, x), std::erf(std::sqrt(x)), 1e-14);
  }
  for (const double x : {0.05, 0.5, 0.9}) {
    EXPECT_NEAR(incomplete_beta(0.5, 0.5, x), 2 / kPi * std::asin(std::sqrt(x)), 1e-10);
    EXPECT_NEAR(incomplete_beta(2, 3, x), x * x * (6 - 8 * x + 3 * x * x), 1e-10);
  }
}

// Abramowitz and Stegun, tables 26.8 to 26.10.
TEST(Quantiles, MatchPublishedTables) {
  EXPECT_NEAR(chi2_quantile(1, 0.95), 3.84146, 1e-5);
  EXPECT_NEAR(chi2_quantile(10, 0.05), 3.94030, 1e-5);
  EXPECT_NEAR(chi2_quantile(100, 0.99), 135.807, 1e-3);
  EXPECT_NEAR(chi2_quantile(2, 0.9973), -2 * std::log(0.0027), 1e-11);
  EXPECT_NEAR(f_quantile(1, 10, 0.95), 4.96, 5e-3);
  EXPECT_NEAR(f_quantile(12, 120, 0.99), 2.34, 5e-3);
  // The probability is two-sided: 63.657 leaves 0.5 % in each tail.
  EXPECT_NEAR(t_quantile(1, 0.99), 63.657, 5e-4);
  EXPECT_NEAR(t_quantile(10, 0.95), 2.228, 5e-4);
  EXPECT_NEAR(t_quantile(1e7, 0.95), 1.960, 5e-4);
}

TEST(Quantiles, EndOnAnyArgument) {
  EXPECT_NEAR(chi2_quantile(1e7, 0.5), 1e7 - 2.0 / 3, 1e-3);
  EXPECT_TRUE(std::isnan(chi2_quantile(NAN, 0.9)));
  EXPECT_TRUE(std::isnan(f_quantile(NAN, 3, 0.9)));
  EXPECT_GT(chi2_quantile(3, 1), 50);
  EXPECT_EQ(FatalMessage([] { f_quantile(1, 1, 1.5); }), "Probability incorrect!");
  EXPECT_EQ(FatalMessage([] { chi2_quantile(-1, 0.5); }), "Gamma log error. Negative argument.");
}

TEST(Random, FillsTheUnitSquareEvenly) {
  constexpr int kSide = 10, kPairs = 100000;
  Random random(0);
  int cells[kSide * kSide] = {};
  for (int i = 0; i < kPairs; ++i) {
    // Consecutive draws form a pair, so correlation between neighbours shows too. A draw must stay
    // below 1, or the index would leave the array.
    const int row = static_cast<int>(kSide * random.random_uniform());
    ++cells[row * kSide + static_cast<int>(kSide * random.random_uniform())];
  }
  const double expected = 1.0 * kPairs / (kSide * kSide);
  double chi2 = 0;
  for (const int count : cells) chi2 += (count - expected) * (count - expected) / expected;
  // With 100 cells and a fixed total, 99 degrees of freedom remain. The lower bound rejects a
  // filling that is too even to be random.
  EXPECT_GT(chi2, chi2_quantile(99, 0.001));
  EXPECT_LT(chi2, chi2_quantile(99, 0.999));
}

TEST(Median, LeavesOutLeadingZerosOnly) {
  EXPECT_EQ(median_nonzero({0, 0, 3, 1, 2}), 2);
  // Leading means first in sorted order: here the 0 goes and 1, 2, 3, 4 remain, while in {-1, 0,
  // 2} it stands behind -1 and stays.
  EXPECT_EQ(median_nonzero({4, 0, 3, 1, 2}), 2.5);
  EXPECT_EQ(median_nonzero({0, 5}), 0);
  EXPECT_EQ(median_nonzero({-1, 0, 2}), 0);
}

}  // namespace
}  // namespace gado
