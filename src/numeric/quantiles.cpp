/*
 * Derives quantiles of the F, t and chi-square distributions from the inverse incomplete beta and
 * gamma functions.
 */
#include "numeric/quantiles.h"

#include <cmath>

#include "numeric/special_functions.h"

namespace gado {

double f_quantile(double dfn, double dfd, double p) {
  const double x = incomplete_beta_inverse(dfn / 2, dfd / 2, p);
  return dfd * x / (dfn * (1 - x));
}

double t_quantile(double nu, double p) {
  if (p == 0.5) return 0;
  // The square of T follows F with 1 and nu degrees of freedom.
  const double t = std::sqrt(f_quantile(1, nu, std::abs(p)));
  return p > 0.5 ? t : -t;
}

double chi2_quantile(double nu, double p) { return 2 * incomplete_gamma_inverse(nu / 2, p); }

}  // namespace gado
