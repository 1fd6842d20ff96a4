#pragma once

#include <functional>
#include <span>
#include <vector>

#include "numeric/matrix.h"

namespace gado {

/// a = u diag(w) v^T. u has the index ranges of a; w and both ranges of v are those of a's columns.
/// The singular values are not negative and in no order. With more columns than rows the surplus ones are
/// 0, and so are their columns of u.
struct Svd {
  Matrix u;
  vector w;
  Matrix v;
};

/// sqrt(a^2 + b^2) without overflow or underflow on the way.
double safe_hypot(double a, double b);

/// Singular value decomposition. A matrix that is not finite, or does not converge, ends the job with a
/// message in which `tag` names the calling computation.
Svd svdcmp(const Matrix& a, const char* tag);

/// Sets the singular values below `relativeCut` times the largest to 0.
void svd_cut(Svd& svd, double relativeCut);

/// The least-squares solution of a x = b with the smallest norm; singular values of 0 take no part.
vector svd_backsub(const Svd& svd, Values b);

/// v diag(1/w) u^T, again without the singular values of 0.
Matrix svd_inverse(const Svd& svd);

/// The pseudo-inverse, with singular values below 1e-6 of the largest taken for 0.
Matrix svdinv(const Matrix& a);

/// Fills `values` with the basis functions of a linear fit at x.
using Basis = std::function<void(double x, std::span<double> values)>;

/// 1, x, x^2, ...
void basis_power(double x, std::span<double> values);

struct LinearFit {
  std::vector<double> a;  // one coefficient per basis function
  double chisq = 0;
};

/// Fits `terms` basis functions to points with the standard deviations `sig` (empty: all 1). Singular
/// values are cut as in svdinv.
LinearFit svdfit(Values x, Values y, Values sig, int terms, const Basis& basis);

/// a[0] + a[1] x + a[2] x^2 + ...: the value of a fit on basis_power.
double polynomial(Values a, double x);

/// A polynomial fitted on basis_power in u = (x - centre) / halfWidth, which runs from -1 to 1 over the
/// points. In x itself the powers of a wide range differ so much in size that svdfit would drop some of them,
/// and the curve would no longer pass near its points.
struct PolynomialFit {
  LinearFit inU;
  double centre = 0, halfWidth = 1;

  double operator()(double x) const { return polynomial(inU.a, (x - centre) / halfWidth); }

  /// The coefficients of the powers of x.
  std::vector<double> InX() const;
};

/// The least-squares polynomial of `terms` coefficients through points of weight 1. Of more coefficients than
/// there are distinct abscissae, only that many are fitted and the others are 0: the polynomial through the
/// points. Any more would be free, and the fit of the smallest norm would swing far between the points.
PolynomialFit svdfit_polynomial(Values x, Values y, int terms);

}  // namespace gado
