#pragma once

namespace gado {

/// The f with P(F <= f) = p for dfn and dfd degrees of freedom.
double f_quantile(double dfn, double dfd, double p);

/// The two-sided quantile of Student's distribution: P(|T| <= t) = p, for p above 0.5.
double t_quantile(double nu, double p);

/// The chi-square with the cumulative probability p for nu degrees of freedom.
double chi2_quantile(double nu, double p);

}  // namespace gado
