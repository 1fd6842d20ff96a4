/*
 * Checks the vectorized kernel for one pair of atoms against the plain formula, its derivatives
 * against central differences, and its results for whole arrays against calls for single points.
 * The fixture fills s and g once; the terms cover positive and negative asymmetry and weak and
 * strong damping.
 */
#include "diffraction/sms_kernel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gado {
namespace {

constexpr double kWeight = 0.7;
constexpr GedTerm kTerms[] = {
    {.ra = 1.1, .l = 0.078, .a = 2.6}, {.ra = 2.9, .l = 0.07}, {.ra = 24.3, .l = 0.4, .a = -1}};

double Formula(const GedTerm& term, double s, double g) {
  // The asymmetry enters as a l^4 s^2 / 6, taken off the distance before the product with s; the
  // divisor remains the bare ra.
  const double phase = s * (term.ra - term.a * std::pow(term.l, 4) * s * s / 6);
  return kWeight * g * std::exp(-term.l * term.l * s * s / 2) * std::sin(phase) / term.ra;
}

class Kernel : public testing::Test {
 protected:
  Kernel() {
    for (int p = 0; p < kPoints; ++p) {
      s[p] = 0.197 * p;
      g[p] = 0.3 + 0.2 * std::cos(s[p] / 7);
    }
  }

  using Array = std::vector<double>;
  // 303 is odd and leaves 3 points over after groups of four and 7 after groups of eight, so the
  // remainder of a vector loop is exercised too.
  static constexpr int kPoints = 303;
  // The copies give each array its full length before the constructor body fills s and g.
  Array s = Array(kPoints), g = s, value = s, byRa = s, byL = s;
};

TEST_F(Kernel, AddsTheFormula) {
  for (const GedTerm& term : kTerms) {
    // Starting from 1 shows that the kernel adds to the sum and does not overwrite it.
    Array sum(kPoints, 1.0);
    AddTermSms(term, kWeight, s, g, sum);
    for (int p = 0; p < kPoints; ++p) EXPECT_NEAR(sum[p], 1 + Formula(term, s[p], g[p]), 1e-14);
  }
}

TEST_F(Kernel, DerivativesMatchDifferences) {
  constexpr double kStep = 1e-6;
  for (const GedTerm& term : kTerms) {
    // The slope is added, so each term needs a fresh array of zeros, while value, byRa and byL are
    // overwritten and can be reused.
    Array byS(kPoints);
    TermSmsDerivatives(term, kWeight, s, g, {value, byRa, byL});
    AddTermSmsSlope(term, kWeight, s, g, byS);
    for (int p = 0; p < kPoints; ++p) {
      // The asymmetry follows l so that the phase stays.
      const auto moved = [&](double dRa, double dL, double dS) {
        const double a = term.a * std::pow(term.l / (term.l + dL), 4);
        return Formula({.ra = term.ra + dRa, .l = term.l + dL, .a = a}, s[p] + dS, g[p]);
      };
      EXPECT_NEAR(value[p], moved(0, 0, 0), 1e-14);
      EXPECT_NEAR(byRa[p], (moved(kStep, 0, 0) - moved(-kStep, 0, 0)) / (2 * kStep), 1e-7);
      EXPECT_NEAR(byL[p], (moved(0, kStep, 0) - moved(0, -kStep, 0)) / (2 * kStep), 1e-7);
      EXPECT_NEAR(byS[p], (moved(0, 0, kStep) - moved(0, 0, -kStep)) / (2 * kStep), 1e-7);
    }
  }
}

// A call for one point runs no vector instruction.
TEST_F(Kernel, DigitsDoNotDependOnTheVectorWidth) {
  for (const GedTerm& term : kTerms) {
    Array sum(kPoints), single(kPoints);
    AddTermSms(term, kWeight, s, g, sum);
    for (int p = 0; p < kPoints; ++p) AddTermSms(term, kWeight, {&s[p], 1}, {&g[p], 1}, {&single[p], 1});
    TermSmsDerivatives(term, kWeight, s, g, {value, byRa, byL});
    // The comparison is exact on purpose: a tolerance would hide a last digit that differs between
    // the vector loop and its remainder.
    EXPECT_EQ(sum, single);
    EXPECT_EQ(value, single);
  }
}

}  // namespace
}  // namespace gado
