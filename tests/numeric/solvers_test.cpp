/*
 * Checks the tridiagonal and conjugate-gradient solvers on one problem with a known answer: second
 * differences of order 5, which the right side from Ends() turns into a solution of all ones.
 * Vectors and matrices count from 1 here. Unusable input must end in a fatal message, which
 * FatalMessage hands back as text.
 */
#include "numeric/solvers.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "support/capture.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::Each;

constexpr int kOrder = 5;

vector Filled(double value) {
  vector filled(1, kOrder);
  std::ranges::fill(filled, value);
  return filled;
}

std::vector<double> Elements(const vector& v) { return {v.begin(), v.end()}; }

/// What the matrix of second differences makes of a vector of ones.
vector Ends() {
  vector ends(1, kOrder);
  ends[1] = ends[kOrder] = 1;
  return ends;
}

TEST(Tridiagonal, SolvesAndInvertsTheSecondDifferences) {
  const Tridiagonal matrix{Filled(-1), Filled(2), Filled(-1)};
  EXPECT_THAT(Elements(tridag(matrix, Ends())), Each(DoubleNear(1, 1e-14)));
  const Matrix inverse = tridaginv(matrix);
  for (int i = 1; i <= kOrder; ++i) {
    for (int j = 1; j <= kOrder; ++j) {
      EXPECT_NEAR(inverse(i, j), std::min(i, j) * (6.0 - std::max(i, j)) / 6, 1e-14);
    }
  }
  EXPECT_EQ(FatalMessage([] {
              tridag({Filled(1), Filled(0), Filled(1)}, Ends());
            }),
            "tridag> First element is zero.");
  // The first element is 1, yet the matrix is singular: its leading determinants run 1, 0, -1, -1,
  // 0.
  EXPECT_EQ(FatalMessage([] { tridaginv({Filled(1), Filled(1), Filled(1)}); }), "tridaginv> Critical error.");
}

TEST(ConjugateGradients, SolveAndLeaveASolutionAlone) {
  SparseMatrix matrix{Filled(2), {}};
  for (int i = 1; i < kOrder; ++i) {
    matrix.offDiagonal.push_back({i, i + 1, -1});
    matrix.offDiagonal.push_back({i + 1, i, -1});
  }
  vector x(1, kOrder);
  EXPECT_LT(conjgrad(matrix, x, Ends(), 1e-8), 1e-8);
  EXPECT_THAT(Elements(x), Each(DoubleNear(1, 1e-12)));

  x = Filled(1);
  // Started at the exact solution with a tolerance of 0, the solver must return 0 and leave each
  // element exactly 1.
  EXPECT_EQ(conjgrad(matrix, x, Ends(), 0), 0);
  EXPECT_THAT(Elements(x), Each(1));
  EXPECT_EQ(FatalMessage([&] {
              conjgrad({Filled(0), {}}, x, Ends(), 1e-8);
            }),
            "conjgrad> orthogonal vectors r,z.");
}

}  // namespace
}  // namespace gado
