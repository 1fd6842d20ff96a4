/*
 * Checks the singular value decomposition and what is built on it: the pseudo-inverse and linear
 * least-squares fits. ExpectDecomposes holds the common conditions and is run over chosen shapes,
 * ranks and scales, then over thousands of small seeded matrices that are hard to converge on.
 * Rows and columns count from 1, while fit coefficients count from 0, the constant term first.
 */
#include "numeric/svd.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "base/constants.h"
#include "numeric/random.h"
#include "support/capture.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::Pointwise;

Matrix RandomMatrix(int rows, int cols, int seed = 1) {
  Random random(seed);
  Matrix a(1, rows, 1, cols);
  for (double& element : a.values()) element = 2 * random.random_uniform() - 1;
  return a;
}

Matrix Graded(int n, double smallest, double largest) {
  Matrix a = RandomMatrix(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      // The factor runs geometrically from smallest at (1, 1) to largest at (n, n), with their
      // geometric mean on the antidiagonal. The order n must exceed 1, or the exponent divides by
      // 0.
      a(i, j) *= smallest * std::pow(largest / smallest, (i + j - 2.0) / (2 * n - 2));
    }
  }
  return a;
}

double Distance(Matrix a, const Matrix& b) {
  add_scaled(a.values(), -1, b.values());
  return max_abs(a.values());
}

/// The identity of order n with only its first `ones` ones.
Matrix Identity(int n, int ones) {
  Matrix identity(1, n, 1, n);
  for (int i = 1; i <= ones; ++i) identity(i, i) = 1;
  return identity;
}

void ExpectDecomposes(const Matrix& a) {
  const auto [u, w, v] = svdcmp(a, "test");
  // Row j of the transposed v times w[j] gives diag(w) v^T, so u * scaled must restore a. The
  // bound is relative to the largest element, which makes it exact for a zero matrix.
  Matrix scaled = transpose(v);
  for (int j = 1; j <= a.cols(); ++j) {
    EXPECT_GE(w[j], 0);
    for (double& element : scaled.row(j)) element *= w[j];
  }
  EXPECT_LE(Distance(u * scaled, a), 1e-12 * max_abs(a.values()));
  EXPECT_LE(Distance(transpose(v) * v, Identity(a.cols(), a.cols())), 1e-12);
  // A wide matrix has more columns in u than rows can make orthogonal, so those beyond the number
  // of rows must be 0. For 7 by 30 that is 23 columns. The others must be orthonormal even where w
  // is 0.
  EXPECT_LE(Distance(transpose(u) * u, Identity(a.cols(), std::min(a.rows(), a.cols()))), 1e-12);
}

TEST(Svd, ReconstructsWithOrthogonalFactors) {
  Matrix shift(1, 6, 1, 6);
  // The numbers 1 to 5 stand just above a diagonal of zeros, so the singular values are 0 to 5.
  for (int i = 1; i < 6; ++i) shift(i, i + 1) = i;
  const std::pair<const char*, Matrix> cases[] = {
      {"single", RandomMatrix(1, 1)},
      {"tall", RandomMatrix(90, 25)},
      {"wide", RandomMatrix(7, 30)},
      {"large", RandomMatrix(150, 150)},
      {"rank 3", RandomMatrix(20, 3) * RandomMatrix(3, 12, 2)},
      {"wide of rank 2", RandomMatrix(5, 2) * RandomMatrix(2, 9, 2)},
      {"zero", Matrix(1, 4, 1, 3)},
      {"zero diagonal", shift},
      {"identity", Identity(5, 5)},
      {"growing", Graded(20, 1e-15, 1e15)},
      {"falling", Graded(20, 1e15, 1e-15)},
      {"huge", Graded(8, 1e290, 1e300)},
      {"tiny", Graded(8, 1e-290, 1e-280)},
  };
  for (const auto& [name, a] : cases) {
    SCOPED_TRACE(name);
    ExpectDecomposes(a);
  }
}

TEST(Svd, ConvergesOnSmallMatricesFullOfZerosAndTies) {
  for (int seed = 1; seed <= 2000; ++seed) {
    SCOPED_TRACE(seed);
    // Each run of 36 seeds covers all shapes from 1 by 1 to 6 by 6. Rounding then leaves only -1,
    // 0 and 1.
    Matrix a = RandomMatrix(1 + seed % 6, 1 + seed / 6 % 6, seed);
    for (double& element : a.values()) element = std::round(element);
    ExpectDecomposes(a);
  }
}

// As in a strongly damped step, or in a vibrational problem with many redundant coordinates.
TEST(Svd, ConvergesWhereSingularValuesDifferByRoundingAlone) {
  for (int seed = 1; seed <= 3000; ++seed) {
    SCOPED_TRACE(seed);
    const Matrix b = RandomMatrix(3 + seed % 12, 1 + seed / 12 % 3, seed);
    Matrix a = b * transpose(b);
    // The product has rank 3 at most, so the other singular values become 100 up to rounding. Seed
    // 11 gives 14 rows and one column, hence 13 such values.
    for (int i = 1; i <= a.rows(); ++i) a(i, i) += 100;
    ExpectDecomposes(a);
  }
}

TEST(Svd, NamesItsCallerWhenTheMatrixIsNotFinite) {
  Matrix a = RandomMatrix(3, 3);
  a(2, 2) = NAN;
  EXPECT_EQ(FatalMessage([&] { svdcmp(a, "rot"); }), "No convergence in 30 SVDCMP iterations! (rot).");
}

TEST(Svd, PseudoInverseMeetsPenrosesConditions) {
  const Matrix a = RandomMatrix(8, 2) * RandomMatrix(2, 5, 2);
  // The matrix has rank 2, so three of its five singular values are mere rounding. They must be
  // dropped, as their reciprocals would swamp the result.
  const Matrix inverse = svdinv(a);
  EXPECT_LT(Distance(a * inverse * a, a), 1e-12);
  EXPECT_LT(Distance(inverse * a * inverse, inverse), 1e-12);
  EXPECT_LT(Distance(a * inverse, transpose(a * inverse)), 1e-12);
  EXPECT_LT(Distance(inverse * a, transpose(inverse * a)), 1e-12);
}

TEST(Svd, FitsAPolynomialAndAWeightedMean) {
  const std::vector<double> cubic = {2, -1, 0.5, 0.25}, x = {-2, -1, 0, 1, 2, 4};
  std::vector<double> y;
  for (const double at : x) y.push_back(polynomial(cubic, at));
  EXPECT_THAT(svdfit(x, y, {}, 4, basis_power).a, Pointwise(DoubleNear(1e-12), cubic));

  const std::vector<double> places = {0, 1}, values = {1, 6}, sigmas = {1, 2};
  const LinearFit mean = svdfit(places, values, sigmas, 1, basis_power);
  // The weights are 1 and 1/4, so the mean is (1 + 1.5) / 1.25 = 2, and chisq is 1 + (4 / 2)^2 =
  // 5.
  EXPECT_NEAR(mean.a[0], 2, 1e-14);
  EXPECT_NEAR(mean.chisq, 5, 1e-14);
}

TEST(Svd, FitsAPolynomialOfHighDegreeOverAWideRange) {
  // In x itself, the powers up to x^12 over 0 to 2 pi span 1e10, and svdfit would drop half of them.
  std::vector<double> planted;
  for (int k = 0; k <= 12; ++k) planted.push_back(std::pow(-0.5, k) / (k + 1));
  std::vector<double> x, y;
  for (int i = 0; i <= 12; ++i) {
    x.push_back(2 * kPi * i / 12);
    y.push_back(polynomial(planted, x.back()));
  }
  const PolynomialFit fit = svdfit_polynomial(x, y, 13);
  const std::vector<double> inX = fit.InX();
  // The fit is evaluated directly and through its coefficients in x. Both must give the planted
  // values between the points, a stricter demand than the one on the coefficients below.
  for (const double at : {0.1, 1.5, 3.3, 6.2}) {
    EXPECT_NEAR(fit(at), polynomial(planted, at), 1e-9) << at;
    EXPECT_NEAR(polynomial(inX, at), polynomial(planted, at), 1e-9) << at;
  }
  EXPECT_THAT(inX, Pointwise(DoubleNear(1e-5), planted)) << "as far as the powers of x can tell";

  // More coefficients than points: the polynomial through them, and 0 beyond.
  const std::vector<double> ends = {1, 3}, values = {2, 6};
  const PolynomialFit line = svdfit_polynomial(ends, values, 5);
  EXPECT_THAT(line.InX(), Pointwise(DoubleNear(1e-14), std::vector<double>{0, 2, 0, 0, 0}));
  EXPECT_NEAR(line(2), 4, 1e-14);
  // Both points lie at x = 2, so only their mean of 4 can be told, and it must hold at 7 as well.
  EXPECT_NEAR(svdfit_polynomial(std::vector<double>{2, 2}, values, 3)(7), 4, 1e-14) << "one place";
}

}  // namespace
}  // namespace gado
