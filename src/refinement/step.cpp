/*
 * Turns sums over data points into the change of the variables. Points are added into the upper
 * triangle of the normal matrix; the solvers then mirror it, damp its diagonal, decompose it, drop
 * the small singular values and substitute back. With a border, the band or dense block is
 * eliminated first, so that only the border's Schur complement is decomposed, and the block's part
 * of the step follows from the border's. The covariance goes through the same elimination with
 * undamped equations and reuses its factors for each row.
 */
#include "refinement/step.h"

#include <algorithm>
#include <string>

#include "base/count.h"

namespace gado {
namespace {

constexpr int kDebugRuleLength = 21;

/// A list for debugging, with `indent` before each of its lines.
void PrnNumbered(Report& report, const char* indent, const char* title, const char* rowFormat,
                 Values values) {
  report.Rule(kDebugRuleLength, "", '-', indent);
  report.Write("%s%s: \n", indent, title);
  for (int i = 0; i < Count(values); ++i) {
    report.Write("%s", indent);
    // The format must take an int and then a double; the printed number counts from 1 while the
    // values count from 0.
    report.Write(rowFormat, i + 1, values[i]);
  }
  report.Rule(kDebugRuleLength, "", '-', indent);
}

void PrnRows(Report& report, const char* title, const Matrix& matrix, const char* indent) {
  report.Write(" %s: \n -------------", title);
  for (int i = 1; i <= matrix.rows(); ++i) {
    report.Write("%s\n", indent);
    for (const double value : matrix.row(i)) report.Write(" % f", value);
  }
  report.Write("%s\n\n", indent);
}

void PrnEquations(Report& report, const NormalEquations& equations) {
  PrnRows(report, "Alpha matrix", equations.alpha, "");
  report.Write(" Beta vector: \n");
  report.Rule(12, " ");
  for (const double value : equations.beta) report.Write(" % f \n", value);
  report.Write("\n");
}

// A negative lambda counts as 0, so kForCovariance leaves the diagonal as it is: 0.5 gives a
// factor of 1.5, but -0.1 gives 1 and not 0.9.
double DiagonalFactor(double lambda) { return 1 + std::max(lambda, 0.0); }

void Damp(vector& diagonal, double lambda) {
  for (double& value : diagonal) value *= DiagonalFactor(lambda);
}

/// Of the square that the first columns make with the rows.
void MirrorAndDamp(Matrix& matrix, double lambda) {
  for (int i = 1; i <= matrix.rows(); ++i) {
    matrix(i, i) *= DiagonalFactor(lambda);
    // The decomposition reads the whole square, so the lower triangle is overwritten from the
    // upper one. In a border the columns after the square stay as they are.
    for (int j = 1; j < i; ++j) matrix(i, j) = matrix(j, i);
  }
}

vector Gradient(const vector& beta) {
  vector grad = beta;
  for (double& value : grad) value = 0 - 2 * value;  // a minus sign alone would make -0 of 0
  return grad;
}

void CutSingularValues(Report& report, const Settings& settings, LsqStep& step) {
  vector& w = step.svd.w;
  // The two extremes are copies, so clearing entries of w below does not change them. There must
  // be at least one singular value.
  const auto [smallest, largest] = std::ranges::minmax(w);
  // The condition is taken before the cut and so still shows how nearly singular the matrix was.
  step.Condition = smallest > 0 ? largest / smallest : kSingularCondition;
  const double threshold = SvdTol * largest;
  for (int i = 1; i <= w.size(); ++i) {
    // Where all singular values are 0 the threshold is 0 too, and nothing is reported as ignored.
    if (w[i] >= threshold) continue;
    if (settings.debug > 0) report.OutPrint("%d sng.value. ignored! (%f) Thresh=%f \n", i, w[i], threshold);
    w[i] = 0;
  }
}

/// Solves with the last K rows and columns of bordered equations: the band, or the dense block by its
/// Cholesky factor, or by singular values where the block is not positive definite.
class BandSolver {
 public:
  // The dense block is factored once, here, so any damping must come before the solver is made. A
  // band is not factored in advance: each solve reads it again.
  explicit BandSolver(const BorderedEquations& equations) : equations_(equations) {
    if (equations.dense.empty()) return;
    lower_ = cholesky(equations.dense);
    if (lower_.empty()) {
      svd_ = svdcmp(equations.dense, "mrqmin");
      svd_cut(svd_, kDenseCut);
    }
  }

  vector Solve(const vector& r) const {
    if (equations_.dense.empty()) return tridag(equations_.band, r);
    return lower_.empty() ? svd_backsub(svd_, r) : cholesky_solve(lower_, r);
  }

  // The inverse of the block alone, without the border's share, which InvertBordered adds.
  Matrix Inverse() const {
    if (equations_.dense.empty()) return tridaginv(equations_.band);
    if (!lower_.empty()) {
      const int K = lower_.rows();
      Matrix inverse(1, K, 1, K);
      vector unit(1, K);
      for (int k = 1; k <= K; ++k) {
        // The same unit vector serves for each column: its 1 is set for one solve and cleared
        // again before the next.
        unit[k] = 1;
        const vector column = cholesky_solve(lower_, unit);
        unit[k] = 0;
        for (int l = 1; l <= K; ++l) inverse(l, k) = column[l];
      }
      return inverse;
    }
    return svd_inverse(svd_);
  }

  int size() const { return equations_.dense.empty() ? equations_.band.b.size() : equations_.dense.rows(); }

  // For a dense block the Cholesky factor itself is the test, as it exists only for a positive
  // definite matrix.
  bool PositiveDefinite() const {
    return equations_.dense.empty() ? tridag_positive(equations_.band) : !lower_.empty();
  }

 private:
  static constexpr double kDenseCut = 1e-14;  // relative to the largest singular value

  // Only a reference is kept: the equations must outlive the solver and stay unchanged while it is
  // in use.
  const BorderedEquations& equations_;
  Matrix lower_;
  Svd svd_;
};

/// Bordered equations are [P C; C^T T]. This is C T^-1, with its columns counted from 1.
Matrix EliminateBand(const BorderedEquations& equations, const BandSolver& band) {
  const int B = equations.Border.rows(), K = band.size();
  Matrix eliminated(1, B, 1, K);
  vector row(1, K);
  for (int i = 1; i <= B; ++i) {
    std::ranges::copy(equations.Border.row(i).subspan(B), row.begin());
    // T is symmetric, so solving T x = c for row c of C gives the same row of C T^-1, without
    // forming the inverse.
    std::ranges::copy(band.Solve(row), eliminated.row(i).begin());
  }
  return eliminated;
}

/// S = P - C T^-1 C^T
Matrix SchurComplement(const Matrix& border, const Matrix& eliminated) {
  const int B = border.rows();
  Matrix schur(1, B, 1, B);
  for (int i = 1; i <= B; ++i) {
    for (int j = i; j <= B; ++j) {
      // Only j >= i is read from the corner, so this also works on equations that were never
      // mirrored, as in SandwichCovariance.
      schur(i, j) = schur(j, i) = border(i, j) - dot(eliminated.row(i), border.row(j).subspan(B));
    }
  }
  return schur;
}

// Solves for the border first and then corrects the block's own solution by it. With P = 4, C = 2,
// T = 2 and beta = (6, 4), E is 1 and S is 2; the border side is 6 - 4 = 2, its step 1, and the
// band step 4/2 - 1 = 1. Indeed 4 + 2 = 6 and 2 + 2 = 4.
vector SolveBordered(const vector& beta, const BandSolver& band, const Matrix& eliminated, const Svd& schur) {
  const int B = eliminated.rows(), K = eliminated.cols();
  vector borderSide(1, B), bandSide(1, K);
  std::ranges::copy(Values(beta).subspan(B), bandSide.begin());
  for (int i = 1; i <= B; ++i) borderSide[i] = beta[i] - dot(eliminated.row(i), bandSide);

  const vector borderStep = svd_backsub(schur, borderSide);
  vector bandStep = band.Solve(bandSide);
  for (int i = 1; i <= B; ++i) add_scaled(bandStep, -borderStep[i], eliminated.row(i));

  vector da(1, B + K);
  // The inner copy returns the place after the border's part, where the block's part then begins.
  std::ranges::copy(bandStep, std::ranges::copy(borderStep, da.begin()).out);
  return da;
}

/// With E = C T^-1 the inverse is [S^-1, -S^-1 E; -E^T S^-1, T^-1 + E^T S^-1 E].
Matrix InvertBordered(const BandSolver& band, const Matrix& eliminated, const Svd& schur) {
  const int B = eliminated.rows(), K = eliminated.cols();
  // The singular values must have been cut before, so that dropped directions are left out here as
  // they are in the step. For P = 4, C = 2, T = 2 the four parts are 0.5, -0.5, -0.5 and 0.5 + 0.5
  // = 1.
  const Matrix corner = svd_inverse(schur);
  const Matrix side = corner * eliminated;
  const Matrix bandInverse = band.Inverse();
  const Matrix throughBorder = transpose(eliminated) * side;

  Matrix inverse(1, B + K, 1, B + K);
  for (int i = 1; i <= B; ++i) {
    std::ranges::copy(corner.row(i), inverse.row(i).begin());
    for (int k = 1; k <= K; ++k) inverse(i, B + k) = inverse(B + k, i) = -side(i, k);
  }
  for (int k = 1; k <= K; ++k) {
    for (int l = 1; l <= K; ++l) inverse(B + k, B + l) = bandInverse(k, l) + throughBorder(k, l);
  }
  return inverse;
}

/// Whether the symmetric `matrix` is positive in the directions that its decomposition keeps.
bool PositiveWhereKept(const Matrix& matrix, const Svd& svd) {
  // Singular values carry no sign, so the sign is taken from v^T M v for each kept column v. For
  // diag(2, -3) the singular values are 2 and 3, yet the second direction gives -3 and the answer
  // is false.
  const int n = matrix.rows();
  vector direction(1, n);
  for (int i = 1; i <= n; ++i) {
    if (svd.w[i] == 0) continue;
    for (int j = 1; j <= n; ++j) direction[j] = svd.v(j, i);
    // Written as a negation so that a NaN also counts as not positive.
    if (!(dot(direction, matrix * direction) > 0)) return false;
  }
  return true;
}

/// The product of symmetric bordered equations' matrix with x.
vector Times(const BorderedEquations& equations, const vector& x) {
  const Matrix& border = equations.Border;
  const int B = border.rows(), K = x.size() - B;
  const Values bandSide = Values(x).subspan(B);
  vector product(1, B + K);
  for (int a = 1; a <= B; ++a) {
    // The corner is read from its upper triangle.
    for (int b = 1; b <= B; ++b) product[a] += (b >= a ? border(a, b) : border(b, a)) * x[b];
    product[a] += dot(border.row(a).subspan(B), bandSide);
  }
  for (int k = 1; k <= K; ++k) {
    double sum = 0;
    // The rows below the border hold C^T, which is not stored; it is read from the columns of C.
    for (int a = 1; a <= B; ++a) sum += border(a, B + k) * x[a];
    if (!equations.dense.empty()) {
      sum += dot(equations.dense.row(k), bandSide);
    } else {
      const Tridiagonal& band = equations.band;
      sum += band.b[k] * x[B + k];
      // a[k] couples k to its predecessor and c[k] to its successor, so a[1] and c[K] have no
      // partner and are not read.
      if (k > 1) sum += band.a[k] * x[B + k - 1];
      if (k < K) sum += band.c[k] * x[B + k + 1];
    }
    product[B + k] = sum;
  }
  return product;
}

/// Rows of the covariance that a worker computes at a time.
constexpr int kSandwichRows = 16;

}  // namespace

// The equation of p becomes 1 * x = 0, so its step is 0 under any damping. Clearing the column as
// well takes p out of the other equations, and the 1 must be set after both loops, which clear the
// diagonal too.
void HoldBorderVariable(BorderedEquations& equations, int p) {
  Matrix& border = equations.Border;
  for (int a = 1; a <= border.cols(); ++a) border(p, a) = 0;
  for (int a = 1; a <= border.rows(); ++a) border(a, p) = 0;
  border(p, p) = 1;
  equations.beta[p] = 0;
}

// Row i + 1 is filled from its diagonal on. With derivatives (2, 0, 3), weight 0.5 and residual 4,
// row 1 gains (2, 0, 3) and beta[1] gains 4; the second derivative is skipped; alpha(3, 3) gains
// 4.5 and beta[3] gains 6.
void AddPoint(NormalEquations& equations, Values derivatives, double residual, double weight) {
  for (int i = 0; i < Count(derivatives); ++i) {
    const double weighted = weight * derivatives[i];
    if (weighted == 0) continue;
    add_scaled(equations.alpha.row(i + 1).subspan(i), weighted, derivatives.subspan(i));
    equations.beta[i + 1] += residual * weighted;
  }
}

// The equations come by value: the damping works on a copy, so the caller can try the same sums
// again with another lambda.
LsqStep ChkLinSol(Report& report, const Settings& settings, NormalEquations equations, double lambda) {
  MirrorAndDamp(equations.alpha, lambda);
  if (settings.debug > 2) PrnEquations(report, equations);

  LsqStep step;
  step.svd = svdcmp(equations.alpha, "mrqmin");
  if (settings.debug > 4) PrnRows(report, "Alpha matrix after svdcmp", step.svd.u, " ");
  if (settings.debug > 3) PrnNumbered(report, " ", "Singular values", "%3d  % f  \n", step.svd.w);
  CutSingularValues(report, settings, step);
  step.da = svd_backsub(step.svd, equations.beta);
  step.grad = Gradient(equations.beta);
  if (lambda < 0) step.inverse = svd_inverse(step.svd);

  // The product uses the damped matrix that was solved. The two columns agree up to rounding
  // unless singular values were cut.
  for (int i = 1; settings.debug > 1 && i <= step.da.size(); ++i) {
    report.OutPrint("ChkLinSol: % f vs. % f \n", dot(equations.alpha.row(i), step.da), equations.beta[i]);
  }
  if (settings.debug > 0) PrnNumbered(report, " ", "Add values", "%3d  % 1.4e \n", step.da);
  return step;
}

LsqStep ChkLinSol(Report& report, const Settings& settings, BorderedEquations equations, double lambda) {
  MirrorAndDamp(equations.Border, lambda);
  Damp(equations.band.b, lambda);
  // Without a dense block this has no rows to run over. Both loops over the block's diagonal must
  // come before the BandSolver, which factors what it finds.
  for (int k = 1; k <= equations.dense.rows(); ++k) equations.dense(k, k) *= DiagonalFactor(lambda);
  const BandSolver band(equations);
  const Matrix eliminated = EliminateBand(equations, band);

  LsqStep step;
  // The condition and the cut therefore concern the border after elimination, not the whole
  // matrix.
  step.svd = svdcmp(SchurComplement(equations.Border, eliminated), "mrqmin");
  CutSingularValues(report, settings, step);
  step.da = SolveBordered(equations.beta, band, eliminated, step.svd);
  step.grad = Gradient(equations.beta);
  if (lambda < 0) step.inverse = InvertBordered(band, eliminated, step.svd);

  if (settings.debug > 0) PrnNumbered(report, " ", "Add values", "%3d  % 1.8f \n", step.da);
  return step;
}

std::optional<Matrix> SandwichCovariance(Report& report, const Settings& settings, const Workers& workers,
                                         BorderedEquations curvature, const BorderedEquations& scatter,
                                         bool positive) {
  const BandSolver band(curvature);
  // The whole matrix is positive definite exactly when both the block and the Schur complement
  // are, so the block is tested first, before the costlier elimination.
  if (positive && !band.PositiveDefinite()) return std::nullopt;
  const Matrix eliminated = EliminateBand(curvature, band);
  const Matrix schur = SchurComplement(curvature.Border, eliminated);
  LsqStep step;
  step.svd = svdcmp(schur, "mrqmin");
  CutSingularValues(report, settings, step);
  if (positive && !PositiveWhereKept(schur, step.svd)) return std::nullopt;

  // Row i of A^-1 S A^-1 is A^-1 S a for the row a of A^-1, which is also its column: each row takes the
  // place of its own, and a solve costs less than a product with the whole inverse.
  Matrix covariance = InvertBordered(band, eliminated, step.svd);
  const int n = covariance.rows();
  const Blocks rows = {n, kSandwichRows};
  RunBlocks(workers, rows.Count(), [&](int block) {
    vector row(1, n);
    for (int i = rows.Begin(block) + 1; i <= rows.End(block); ++i) {
      // The row is copied out before its result overwrites it. Each block writes only its own rows
      // and otherwise reads shared data, so the blocks need no locks.
      std::ranges::copy(covariance.row(i), row.begin());
      std::ranges::copy(SolveBordered(Times(scatter, row), band, eliminated, step.svd),
                        covariance.row(i).begin());
    }
  });
  // Rows computed apart differ by rounding at (i, j) and (j, i); their mean makes the matrix
  // exactly symmetric. This needs all rows finished.
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j < i; ++j)
      covariance(i, j) = covariance(j, i) = (covariance(i, j) + covariance(j, i)) / 2;
  }
  return covariance;
}

}  // namespace gado
