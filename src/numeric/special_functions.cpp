#include "numeric/special_functions.h"

#include <cmath>
#include <utility>

#include "base/constants.h"
#include "base/fatal_error.h"
#include "numeric/function.h"

namespace gado {
namespace {

/// Series and fractions need some sqrt(a) terms; this serves for any count of data points.
constexpr int kMaxTerms = 1'000'000;

/// B(2k) / (2k (2k - 1)) for k = 1..20, B being the Bernoulli numbers.
constexpr double kStirling[] = {
    0.08333333333333333,   -0.002777777777777778,  0.0007936507936507937, -0.0005952380952380953,
    0.0008417508417508417, -0.0019175269175269176, 0.00641025641025641,   -0.029550653594771242,
    0.17964437236883057,   -1.3924322169059011,    13.402864044168393,    -156.84828462600203,
    2193.1033333333335,    -36108.77125372499,     691472.268851313,      -15238221.539407415,
    382900751.39141417,    -10882266035.784391,    347320283765.00226,    -12369602142269.275};

constexpr double kLanczos[] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                               -1.231739572450155, 0.001208650973866179, -5.395239384953e-6};

struct FractionTerm {
  double numerator, denominator;
};

/// n1 / (d1 + n2 / (d2 + ...)) for the terms 1, 2, ..., by the forward recurrence of its convergents.
template <class Term>
double ContinuedFraction(const Term& term) {
  // Both convergents are divided by the denominator of the newer, which keeps them in range.
  double value = 0, olderTop = 1, olderBottom = 0;
  for (int k = 1; k <= kMaxTerms; ++k) {
    const FractionTerm next = term(k);
    const double bottom = next.denominator + next.numerator * olderBottom;
    const double newer = (next.denominator * value + next.numerator * olderTop) / bottom;
    olderTop = value / bottom;
    olderBottom = 1 / bottom;
    if (!(std::abs(newer - std::exchange(value, newer)) > kEps * std::abs(newer))) break;
  }
  return value;
}

/// I_x(a, b); converges fast for x < (a + 1) / (a + b + 2).
double beta_cont_frac(double a, double b, double x) {
  const double lnBeta = ln_gamma_lanczos(a) + ln_gamma_lanczos(b) - ln_gamma_lanczos(a + b);
  const double fraction = ContinuedFraction([&](int k) -> FractionTerm {
    if (k == 1) return {1, 1};
    const int m = (k - 1) / 2;
    if (k % 2 == 0) return {-(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1)), 1};
    return {m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)), 1};
  });
  return std::exp(a * std::log(x) + b * std::log(1 - x) - lnBeta) / a * fraction;
}

double GammaFactor(double a, double x) { return std::exp(-x + a * std::log(x) - ln_gamma_stirling(a)); }

/// P(a, x); converges fast for x < a + 1.
double gamma_series(double a, double x) {
  double term = 1 / a, sum = term;
  for (int k = 1; k <= kMaxTerms; ++k) {
    term *= x / (a + k);
    if (!(sum + term > sum)) break;
    sum += term;
  }
  return sum * GammaFactor(a, x);
}

/// 1 - P(a, x); converges fast for x >= a + 1.
double gamma_cont_frac(double a, double x) {
  const double fraction = ContinuedFraction([&](int k) -> FractionTerm {
    const int m = k / 2;
    if (k % 2 == 0) return {m - a, 1};
    return {k == 1 ? 1.0 : m, x};
  });
  return fraction * GammaFactor(a, x);
}

/// Where a rising function equals p between low and high, to the last digit.
double Bisect(const Function& rising, double p, double low, double high) {
  for (;;) {
    const double middle = (low + high) * 0.5;
    if (!(low < middle && middle < high)) return middle;
    const double value = rising(middle);
    if (std::isnan(value)) return value;
    if (value == p) return middle;
    (value > p ? high : low) = middle;
  }
}

void CheckProbability(double p) {
  if (!(p >= 0 && p <= 1)) FatalError("Probability incorrect!");
}

}  // namespace

double ln_gamma_lanczos(double x) {
  double series = 1.000000000190015, shifted = x;
  for (const double coefficient : kLanczos) series += coefficient / (shifted += 1);
  return (x + 0.5) * std::log(x + 5.5) - (x + 5.5) + std::log(2.5066282746310005 * series / x);
}

double ln_gamma_stirling(double x) {
  constexpr double kLnSqrtTwoPi = 0.91893853320467278;
  if (x < 0) FatalError("Gamma log error. Negative argument.");
  if (x == 1 || x == 2) return 0;

  // The series is good from 7 on, and Gamma(x) = Gamma(x + 1) / x leads there.
  double shift = 0;
  for (; x < 7; x += 1) shift += std::log(x);
  double sum = (x - 0.5) * std::log(x) - x + kLnSqrtTwoPi;
  double power = x;
  for (const double coefficient : kStirling) {
    const double next = sum + coefficient / power;
    if (next == sum) break;
    sum = next;
    power *= x * x;
  }
  return sum - shift;
}

double incomplete_beta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return x < (a + 1) / (a + b + 2) ? beta_cont_frac(a, b, x) : 1 - beta_cont_frac(b, a, 1 - x);
}

double incomplete_beta_inverse(double a, double b, double p) {
  CheckProbability(p);
  if (p == 0 || p == 1) return p;
  return Bisect([&](double x) { return incomplete_beta(a, b, x); }, p, 0, 1);
}

double incomplete_gamma(double a, double x) {
  if (x <= 0) return 0;
  return x < a + 1 ? gamma_series(a, x) : 1 - gamma_cont_frac(a, x);
}

double incomplete_gamma_inverse(double a, double p) {
  CheckProbability(p);
  if (p == 0) return 0;
  double high = 1;
  while (incomplete_gamma(a, high) < p && std::isfinite(high)) high *= 2;
  return Bisect([&](double x) { return incomplete_gamma(a, x); }, p, 0, high);
}

}  // namespace gado
