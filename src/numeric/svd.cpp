/*
 * Solves least-squares problems and pseudo-inverses from the factors that svdcmp returns. svd_cut
 * first turns tiny singular values into exact zeros, and svd_backsub and svd_inverse read such a
 * zero as an order to leave that direction out, so the cut has to come before them. svdfit runs
 * this chain on a design matrix with one row per point. svdfit_polynomial calls svdfit in a
 * shifted and scaled variable, and PolynomialFit::InX turns the result back into powers of x.
 */
#include "numeric/svd.h"

#include <algorithm>
#include <cmath>

#include "base/count.h"

namespace gado {
namespace {

constexpr double kFitCut = 1e-6;

}  // namespace

void svd_cut(Svd& svd, double relativeCut) {
  // With relativeCut 1e-6 and w = {4, 1e-7, 2} the limit is 4e-6, so only the middle value becomes
  // 0.
  const double limit = relativeCut * max_abs(svd.w);
  std::ranges::replace_if(
      svd.w, [limit](double w) { return w < limit; }, 0.0);
}

vector svd_backsub(const Svd& svd, Values b) {
  vector components(svd.w.first(), svd.w.last());
  // Sums u^T b row by row, without a transposed copy. b counts from 0, whereas the rows of u start
  // at firstRow().
  for (int i = 0; i < svd.u.rows(); ++i) add_scaled(components, b[i], svd.u.row(svd.u.firstRow() + i));
  for (int j = svd.w.first(); j <= svd.w.last(); ++j) {
    components[j] = svd.w[j] == 0 ? 0 : components[j] / svd.w[j];
  }
  return svd.v * components;
}

Matrix svd_inverse(const Svd& svd) {
  Matrix weighted = transpose(svd.u);
  for (int j = svd.w.first(); j <= svd.w.last(); ++j) {
    for (double& element : weighted.row(j)) element = svd.w[j] == 0 ? 0 : element / svd.w[j];
  }
  return svd.v * weighted;
}

Matrix svdinv(const Matrix& a) {
  Svd svd = svdcmp(a, "svdinv");
  svd_cut(svd, kFitCut);
  return svd_inverse(svd);
}

void basis_power(double x, std::span<double> values) {
  double power = 1;
  for (double& value : values) {
    value = power;
    power *= x;
  }
}

LinearFit svdfit(Values x, Values y, Values sig, int terms, const Basis& basis) {
  Matrix design(0, Count(x) - 1, 0, terms - 1);
  std::vector<double> target(x.size());
  for (int i = 0; i < Count(x); ++i) {
    const double sigma = sig.empty() ? 1 : sig[i];
    basis(x[i], design.row(i));
    // Row and target are divided by the same sigma, so a miss of 4 at sigma 2 adds (4 / 2)^2 = 4
    // to chisq.
    for (double& element : design.row(i)) element /= sigma;
    target[i] = y[i] / sigma;
  }
  Svd svd = svdcmp(design, "svdfit");
  svd_cut(svd, kFitCut);
  const vector a = svd_backsub(svd, target);

  vector residuals = design * a;
  add_scaled(residuals, -1, target);
  return {{a.begin(), a.end()}, dot(residuals, residuals)};
}

double polynomial(Values a, double x) {
  double value = 0;
  // Horner's scheme from the highest power down: a = {1, 2, 3} at x = 2 gives 3, 8, 17.
  for (auto coefficient = a.rbegin(); coefficient != a.rend(); ++coefficient) {
    value = value * x + *coefficient;
  }
  return value;
}

std::vector<double> PolynomialFit::InX() const {
  // u^k = (x - centre)^k / halfWidth^k, expanded by the binomial theorem.
  std::vector<double> inX(inU.a.size());
  for (int k = 0; k < Count(inU.a); ++k) {
    double binomial = 1;  // k over j, from j = k down
    for (int j = k; j >= 0; --j) {
      inX[j] += inU.a[k] * binomial * std::pow(-centre, k - j) / std::pow(halfWidth, k);
      // For k = 3 the factor runs through 1, 3, 3, 1.
      binomial = binomial * j / (k - j + 1);
    }
  }
  return inX;
}

PolynomialFit svdfit_polynomial(Values x, Values y, int terms) {
  PolynomialFit fit;
  if (!x.empty()) {
    const auto [low, high] = std::ranges::minmax(x);
    fit.centre = (low + high) / 2;
    // If all abscissae agree, halfWidth stays 1 and the division below gives u = 0.
    if (high > low) fit.halfWidth = (high - low) / 2;
  }
  std::vector<double> u;
  for (const double point : x) u.push_back((point - fit.centre) / fit.halfWidth);
  std::vector<double> distinct = u;
  std::ranges::sort(distinct);
  // unique drops only adjacent duplicates, hence the sort before it.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const int determined = std::min(terms, Count(distinct));
  // For x = 1, 1, 2, 3 and five terms, three coefficients are fitted and resize appends two zeros.
  fit.inU = svdfit(u, y, {}, std::max(determined, 1), basis_power);
  fit.inU.a.resize(terms);
  return fit;
}

}  // namespace gado
