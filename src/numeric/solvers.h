#pragma once

#include <vector>

#include "base/report.h"
#include "numeric/matrix.h"

// Solvers for matrices of special shape. Everything counts from 1.

namespace gado {

/// Row i holds a[i], b[i], c[i] to the left of, on and to the right of the diagonal. a[1] and c[n] are
/// not read.
struct Tridiagonal {
  vector a, b, c;
};

/// Elimination without pivoting; a pivot of 0 ends the job.
vector tridag(const Tridiagonal& matrix, const vector& r);
Matrix tridaginv(const Tridiagonal& matrix);

/// Whether a symmetric tridiagonal matrix is positive definite: every pivot of the elimination is positive.
bool tridag_positive(const Tridiagonal& matrix);

/// The lower triangle L with L L^T = a, for a symmetric positive definite a of which the lower triangle is
/// read. Empty when a pivot is not positive: a is then singular or not positive definite.
Matrix cholesky(const Matrix& a);

/// The solution of L L^T x = b.
vector cholesky_solve(const Matrix& lower, const vector& b);

/// A square matrix as its diagonal and those other elements that are not zero, in any order.
struct SparseMatrix {
  struct Element {
    int row = 0, col = 0;
    double value = 0;
  };
  vector diagonal;
  std::vector<Element> offDiagonal;
};

/// The product a x.
vector sprsax(const SparseMatrix& a, const vector& x);

/// Improves x towards the solution of a x = b, a symmetric, by at most 200 conjugate-gradient steps, until
/// the squared residual is below `tolerance`. Returns that square. With `trace` every step is reported.
double conjgrad(const SparseMatrix& a, vector& x, const vector& b, double tolerance, Report* trace = nullptr);

}  // namespace gado
