/*
 * Solves small least-squares problems and compares the steps, errors and messages with numbers
 * worked out by hand or with a second route to the same answer. AddPoint builds the equations,
 * ChkLinSol solves them, and the covariance functions take the inverse it returns. For the larger
 * problems the dense solution is the reference: the same matrix is recast as border and band, and
 * each form has to give the same step, inverse and sandwich. The random problems have fixed seeds,
 * so a failure can be repeated.
 */
#include "refinement/step.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>

#include "numeric/random.h"
#include "refinement/convergence.h"
#include "refinement/covariance.h"
#include "support/capture.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::HasSubstr;
using testing::Pointwise;

std::vector<double> List(Values values) { return {values.begin(), values.end()}; }

// Pointwise also demands equal lengths, so a step with too few variables fails. A tolerance of 0
// asks for equal numbers.
auto Near(Values expected, double tolerance) { return Pointwise(DoubleNear(tolerance), List(expected)); }

/// y = a + b x through four points; a = 1.1 and b = 1.1 with X^2 = 2.7.
NormalEquations StraightLine() {
  // The sums are alpha = [4 6; 6 14] and beta = [11 22], with determinant 20. So a = (14·11 −
  // 6·22) / 20 = 1.1 and b = (4·22 − 6·11) / 20 = 1.1.
  NormalEquations equations(2);
  const double y[] = {1, 3, 2, 5};
  for (int x = 0; x < 4; ++x) AddPoint(equations, std::vector{1.0, 1.0 * x}, y[x], 1);
  return equations;
}

TEST(Step, FitsAStraightLineWithItsTextbookErrors) {
  Capture out;
  const LsqStep step = ChkLinSol(out.report, {}, StraightLine(), kForCovariance);
  EXPECT_THAT(List(step.da), Near(std::vector{1.1, 1.1}, 1e-13));
  // The gradient of X^2 is −2 beta, here −2 · (11, 22).
  EXPECT_THAT(List(step.grad), Near(std::vector{-22.0, -44.0}, 0));

  // The unit variance is 2.7 / (4 − 2) = 1.35 and the inverse is [14 −6; −6 4] / 20, so the
  // variance of b is 1.35 · 4 / 20.
  const Matrix covariance = Covariance(step.inverse, *UnitVariance(out.report, 2.7, 4, 2));
  EXPECT_NEAR(StandardDeviation(covariance, 2), std::sqrt(1.35 / 5), 1e-13);
  EXPECT_NEAR(*Correlation(covariance, 1, 2), -6 / std::sqrt(4.0 * 14), 1e-13);
  EXPECT_EQ(out.Text(), "");
}

TEST(Step, LambdaScalesTheDiagonal) {
  Capture out;
  const LsqStep step = ChkLinSol(out.report, {}, StraightLine(), 1);  // [8 6; 6 28] da = [11 22]
  EXPECT_THAT(List(step.da), Near(std::vector{176.0 / 188, 110.0 / 188}, 1e-13));
}

TEST(Step, UndeterminedDirectionsTakeNoPart) {
  Capture out;
  NormalEquations twins(3);
  // The one point fixes just the sum of the first two variables and says nothing of the third. Of
  // all solutions with the sum 4, the expected one is the shortest: 2, 2, 0.
  AddPoint(twins, std::vector{1.0, 1.0, 0.0}, 4, 1);
  Settings settings;
  settings.debug = 1;
  EXPECT_THAT(List(ChkLinSol(out.report, settings, twins, 0).da), Near(std::vector{2.0, 2.0, 0.0}, 1e-13));
  EXPECT_THAT(out.Text(), HasSubstr("sng.value. ignored!"));
  EXPECT_THAT(List(ChkLinSol(out.report, {}, NormalEquations(2), 0.01).da), Near(vector(1, 2), 0));
}

/// Points that each depend on all of the first B variables and on two neighbours among the next K.
NormalEquations BandedProblem(int B, int K, int seed = 7) {
  Random random(seed);
  NormalEquations equations(B + K);
  for (int point = 0; point < 20 * K; ++point) {
    std::vector<double> derivatives(B + K);
    for (int i = 0; i < B; ++i) derivatives[i] = random.random_uniform() - 0.5;
    // The start column runs through the first K − 1 band variables, so that its neighbour still
    // exists. No point joins variables further apart, which keeps that block of alpha tridiagonal.
    for (int i = 0; i < 2; ++i) derivatives[B + point % (K - 1) + i] = random.random_uniform();
    AddPoint(equations, derivatives, random.random_uniform() - 0.5, 1 + random.random_uniform());
  }
  return equations;
}

Tridiagonal BandOf(const Matrix& alpha, int B) {
  const int K = alpha.rows() - B;
  Tridiagonal band = {vector(1, K), vector(1, K), vector(1, K)};
  for (int k = 1; k <= K; ++k) band.b[k] = alpha(B + k, B + k);
  // The band is symmetric: c[k] couples k to k + 1 and a[k + 1] is the same element seen from the
  // other row. Reading alpha(B + k, B + k + 1) stays in the upper triangle, the one that is
  // filled.
  for (int k = 1; k < K; ++k) band.c[k] = band.a[k + 1] = alpha(B + k, B + k + 1);
  return band;
}

/// The same matrix as bordered equations, its band given as such or whole.
BorderedEquations BorderedOf(const NormalEquations& full, int B, bool whole) {
  const int K = full.alpha.rows() - B;
  BorderedEquations bordered = {Matrix(1, B, 1, B + K), BandOf(full.alpha, B), full.beta};
  // A border row has B + K columns, so it holds the corner block as well as the coupling to the
  // band.
  for (int i = 1; i <= B; ++i) std::ranges::copy(full.alpha.row(i), bordered.Border.row(i).begin());
  if (!whole) return bordered;
  bordered.dense = Matrix(1, K, 1, K);
  for (int k = 1; k <= K; ++k) {
    // The smaller index goes first, as only alpha's upper triangle is filled. With B = 3, dense(3,
    // 1) reads alpha(4, 6).
    for (int l = 1; l <= K; ++l) bordered.dense(k, l) = full.alpha(B + std::min(k, l), B + std::max(k, l));
  }
  return bordered;
}

/// Both triangles of a matrix of which the upper one is filled.
Matrix Mirrored(Matrix upper) {
  for (int i = 1; i <= upper.rows(); ++i) {
    for (int j = 1; j < i; ++j) upper(i, j) = upper(j, i);
  }
  return upper;
}

TEST(Step, TheBorderedSolversAgreeWithTheDenseOne) {
  constexpr int B = 3, K = 9;
  const NormalEquations full = BandedProblem(B, K);
  const BorderedEquations bordered = BorderedOf(full, B, false);

  Capture out;
  Settings settings;
  settings.debug = 5;
  for (const double lambda : {0.3, kForCovariance}) {
    // The equations are taken by value, so each solution starts from an untouched copy; their type
    // selects the solver.
    const auto solve = [&](auto equations) { return ChkLinSol(out.report, settings, equations, lambda); };
    const LsqStep dense = solve(full);
    EXPECT_THAT(List(solve(bordered).da), Near(dense.da, 1e-13));
    EXPECT_THAT(List(solve(bordered).inverse.values()), Near(dense.inverse.values(), 1e-13));
    const BorderedEquations whole = BorderedOf(full, B, true);  // the band's block by its Cholesky factor
    EXPECT_THAT(List(solve(whole).da), Near(dense.da, 1e-13));
    EXPECT_THAT(List(solve(whole).inverse.values()), Near(dense.inverse.values(), 1e-13));
  }
}

TEST(Sandwich, IsTheInverseTimesTheScatterTimesTheInverse) {
  constexpr int B = 3, K = 9;
  const NormalEquations curvature = BandedProblem(B, K), scatter = BandedProblem(B, K, 11);
  Capture out;
  const Matrix inverse = ChkLinSol(out.report, {}, curvature, kForCovariance).inverse;
  // A plain matrix product reads both triangles, so the scatter must be mirrored first.
  const Matrix expected = inverse * Mirrored(scatter.alpha) * inverse;
  // The product is positive semidefinite, so its largest element in size is on the diagonal and
  // positive; no absolute values are needed to scale the tolerance.
  const double largest = std::ranges::max(expected.values());
  for (const bool whole : {false, true}) {
    for (const int threads : {1, 3}) {
      const std::optional<Matrix> sandwich =
          SandwichCovariance(out.report, {}, Workers(threads), BorderedOf(curvature, B, whole),
                             BorderedOf(scatter, B, whole), kPositiveCurvature);
      ASSERT_TRUE(sandwich);
      EXPECT_THAT(List(sandwich->values()), Near(expected.values(), 1e-13 * largest)) << whole;
    }
  }
}

TEST(Sandwich, NeedsACurvatureThatIsPositiveWhereAskedTo) {
  constexpr int B = 3, K = 9;
  const NormalEquations scatter = BandedProblem(B, K, 11);
  Capture out;
  // A negative pivot in the band, and a border that is negative beyond what the band makes up.
  for (const int bent : {B + 5, 1}) {
    // Built afresh for each turn, so that one diagonal element at a time is negative.
    NormalEquations curvature = BandedProblem(B, K);
    curvature.alpha(bent, bent) *= -1;
    for (const bool whole : {false, true}) {
      const auto sandwich = [&](bool positive) {
        return SandwichCovariance(out.report, {}, Workers(), BorderedOf(curvature, B, whole),
                                  BorderedOf(scatter, B, whole), positive);
      };
      EXPECT_FALSE(sandwich(kPositiveCurvature)) << bent << whole;
      // The same matrix can still be inverted, so without the demand for positive curvature a
      // result has to come back.
      EXPECT_TRUE(sandwich(kAnyCurvature)) << bent << whole;
    }
  }
}

TEST(Damping, SchedulesRiseFromATenth) {
  Settings settings;
  // The exponent t(t + 1)/2 − 20t falls from 0 to −190 at t = 19 and is −190 again at t = 20. As q
  // is 0.1^(1/190), the factor rises from 0.1 to 1.
  const double q = std::pow(0.1, 2.0 / (20 * 19));
  for (int t = 0; t <= 20; ++t) {
    EXPECT_NEAR(MinDampFactor(settings, t, 20), 0.1 * std::pow(q, t * (t + 1) / 2 - 20 * t), 1e-13);
  }
  // With a single step the divisor n(n − 1) in q would be 0; the starting value is expected
  // instead.
  EXPECT_EQ(MinDampFactor(settings, 0, 1), 0.1);
  settings.dampType = DampType::Linear;
  // The line from 0.1 to 1 gives 0.1 + 0.9 · 9/10.
  EXPECT_NEAR(MinDampFactor(settings, 9, 10), 0.91, 1e-15);
}

TEST(Covariance, CorrelationsComeInBlocksOfEightAndMissingOnesAreCounted) {
  Matrix covariance(1, 10, 1, 10);
  // Variable 10 gets no variance, so its nine correlations and its own diagonal one are missing:
  // the 10 that are counted, shown as 0.0000. The one set covariance gives −1 / √(4 · 4) = −0.25.
  for (int i = 1; i <= 9; ++i) covariance(i, i) = 4;
  covariance(9, 8) = -1;
  Capture out;
  EXPECT_EQ(PrnCorrelations(out.report, covariance), 10);
  EXPECT_THAT(out.Text(),
              testing::ContainsRegex("-0.2500 \n(  0.0000){8} \n \n  1.0000 \n  0.0000  0.0000 \n$"));
}

TEST(Covariance, NeedsMorePointsThanVariables) {
  Capture out;
  // Three points less three variables leave 0 to divide by.
  EXPECT_FALSE(UnitVariance(out.report, 1, 3, 3));
  EXPECT_THAT(out.Text(), HasSubstr("Warning!"));
}

}  // namespace
}  // namespace gado
