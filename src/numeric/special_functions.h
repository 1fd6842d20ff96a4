#pragma once

namespace gado {

/// ln Gamma(x) for x > 0: to ten digits by Lanczos' six terms, to full precision by Stirling's series.
double ln_gamma_lanczos(double x);
double ln_gamma_stirling(double x);

/// The regularized incomplete beta function I_x(a, b), and the x at which it equals p.
double incomplete_beta(double a, double b, double x);
double incomplete_beta_inverse(double a, double b, double p);

/// The regularized lower incomplete gamma function P(a, x), and the x at which it equals p.
double incomplete_gamma(double a, double x);
double incomplete_gamma_inverse(double a, double p);

}  // namespace gado
