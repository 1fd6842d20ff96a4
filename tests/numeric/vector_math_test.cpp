/*
 * Compares fast sine, cosine and exponential functions with the standard library over dense
 * ranges, then tries extreme arguments.
 */
#include "numeric/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gado {
namespace {

TEST(VectorMath, AgreesWithTheStandardLibrary) {
  for (double x = -5000; x < 5000; x += 0.0731) {
    ASSERT_NEAR(sine_cosine(x).sin, std::sin(x), 1e-14) << x;
    ASSERT_NEAR(sine_cosine(x).cos, std::cos(x), 1e-14) << x;
  }
  // The error is taken relative to the result, since at 500 the exponential is near 1e-217 and any
  // absolute bound would pass.
  for (double x = 0; x < 500; x += 0.00731) ASSERT_NEAR(exp_minus(x) / std::exp(-x), 1, 1e-14) << x;
}

TEST(VectorMath, HugeArgumentsStayBoundedAndNaNIsPassedOn) {
  for (const double x : {1e9, 3e15, 1e17, 1e100, 1e308}) {
    EXPECT_LE(std::abs(sine_cosine(x).sin), 1) << x;
    EXPECT_LE(std::abs(sine_cosine(-x).cos), 1) << x;
    EXPECT_EQ(exp_minus(x), 0) << x;
  }
  EXPECT_TRUE(std::isnan(sine_cosine(NAN).sin));
  EXPECT_TRUE(std::isnan(sine_cosine(INFINITY).cos));
  EXPECT_TRUE(std::isnan(exp_minus(NAN)));
}

}  // namespace
}  // namespace gado
