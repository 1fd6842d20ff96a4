/*
 * Solves linear systems directly for tridiagonal and positive definite matrices, and iteratively
 * for sparse ones. The tridiagonal solvers share one split: Pivots eliminates once, then
 * Substitute carries a right side down and back up, so the inverse needs a single elimination for
 * all its columns. A factor from cholesky goes on to cholesky_solve, while conjgrad touches its
 * matrix only through sprsax.
 */
#include "numeric/solvers.h"

#include <cmath>

#include "base/constants.h"
#include "base/fatal_error.h"

namespace gado {
namespace {

/// The diagonal that is left when the elements below it have been eliminated.
vector Pivots(const Tridiagonal& matrix, const char* routine) {
  const auto& [a, b, c] = matrix;
  if (b[1] == 0) FatalError("%s> First element is zero.", routine);
  vector pivots = b;
  for (int i = 2; i <= b.last(); ++i) {
    pivots[i] -= a[i] * (c[i - 1] / pivots[i - 1]);
    // Tested in each row, the last included, because the next row and Substitute both divide by
    // it.
    if (pivots[i] == 0) FatalError("%s> Critical error.", routine);
  }
  return pivots;
}

// The copy u is right side and result at once. With b = (2, 2), a[2] = c[1] = 1 and r = (3, 3) the
// pivots are 2 and 1.5; the way down gives (1.5, 1), the way up (1, 1).
vector Substitute(const Tridiagonal& matrix, const vector& pivots, vector u) {
  u[1] /= pivots[1];
  for (int i = 2; i <= u.last(); ++i) u[i] = (u[i] - matrix.a[i] * u[i - 1]) / pivots[i];
  for (int i = u.last() - 1; i >= 1; --i) u[i] -= matrix.c[i] / pivots[i] * u[i + 1];
  return u;
}

}  // namespace

vector tridag(const Tridiagonal& matrix, const vector& r) {
  return Substitute(matrix, Pivots(matrix, "tridag"), r);
}

bool tridag_positive(const Tridiagonal& matrix) {
  const auto& [a, b, c] = matrix;
  double pivot = 0;
  for (int i = 1; i <= b.last(); ++i) {
    pivot = i == 1 ? b[1] : b[i] - a[i] * (c[i - 1] / pivot);
    // Written as a negation so that a NaN also counts as not positive.
    if (!(pivot > 0)) return false;
  }
  return true;
}

Matrix cholesky(const Matrix& a) {
  const int n = a.rows();
  Matrix lower(1, n, 1, n);
  for (int j = 1; j <= n; ++j) {
    // Row j left of the diagonal, finished by the earlier columns. For rows (4, 2) and (2, 5), L
    // gets 2, then 1, then sqrt(5 - 1) = 2.
    const Values done = lower.row(j).first(j - 1);
    const double pivot = a(j, j) - dot(done, done);
    if (!(pivot > 0)) return {};
    lower(j, j) = std::sqrt(pivot);
    for (int i = j + 1; i <= n; ++i) {
      lower(i, j) = (a(i, j) - dot(lower.row(i).first(j - 1), done)) / lower(j, j);
    }
  }
  return lower;
}

vector cholesky_solve(const Matrix& lower, const vector& b) {
  const int n = lower.rows();
  vector x = b;
  for (int i = 1; i <= n; ++i) {
    x[i] = (x[i] - dot(lower.row(i).first(i - 1), Values(x).first(i - 1))) / lower(i, i);
  }
  // A row of L^T is a column of L, hence the element-wise sum instead of a dot of rows.
  for (int i = n; i >= 1; --i) {
    double sum = x[i];
    for (int k = i + 1; k <= n; ++k) sum -= lower(k, i) * x[k];
    x[i] = sum / lower(i, i);
  }
  return x;
}

Matrix tridaginv(const Tridiagonal& matrix) {
  const vector pivots = Pivots(matrix, "tridaginv");
  const int n = pivots.size();
  Matrix inverse(1, n, 1, n);
  for (int j = 1; j <= n; ++j) {
    vector column(1, n);
    column[j] = 1;
    column = Substitute(matrix, pivots, column);
    for (int i = 1; i <= n; ++i) inverse(i, j) = column[i];
  }
  return inverse;
}

vector sprsax(const SparseMatrix& a, const vector& x) {
  if (a.diagonal.size() != x.size()) FatalError("sprsax> mismatched vector and matrix.");
  vector product = x;
  for (int i = 1; i <= x.size(); ++i) product[i] *= a.diagonal[i];
  // An element acts only at its own place, so a symmetric matrix must list both (i, j) and (j, i).
  // Elements listed twice add up.
  for (const auto& [row, col, value] : a.offDiagonal) product[row] += value * x[col];
  return product;
}

double conjgrad(const SparseMatrix& a, vector& x, const vector& b, double tolerance, Report* trace) {
  constexpr int kMaxSteps = 200;
  if (a.diagonal.size() != b.size()) FatalError("conjgrad> mismatched vector and matrix.");
  vector r = b;
  add_scaled(r, -1, sprsax(a, x));
  vector p = r;
  double error = dot(r, r);
  for (int step = 1; step <= kMaxSteps; ++step) {
    const vector z = sprsax(a, p);
    const double rz = dot(r, z);
    if (std::abs(rz) <= kEps) {
      if (error == 0 || error < tolerance) break;  // no residual is left to give a direction
      FatalError("conjgrad> orthogonal vectors r,z.");
    }
    const double alpha = dot(r, p) / rz;
    add_scaled(x, alpha, p);
    add_scaled(r, -alpha, z);
    error = dot(r, r);
    if (trace) trace->OutPrint("(%d)  err=%1.15e \n", step, error);
    // The test for 0 lets a tolerance of 0 end too. After the last step the error may still exceed
    // the tolerance, so callers must compare the returned value.
    if (error == 0 || error < tolerance) break;

    const double pz = dot(p, z);
    if (std::abs(pz) <= kEps) FatalError("conjgrad> orthogonal vectors p,z.");
    // This beta makes the new p orthogonal to z = a p of the old one, so later steps keep what
    // this one gained.
    const double beta = dot(r, z) / pz;
    for (int i = 1; i <= p.size(); ++i) p[i] = r[i] - beta * p[i];
  }
  return error;
}

}  // namespace gado
