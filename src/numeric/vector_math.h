#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <numbers>

// Sine, cosine and exponential without branches or calls, so that a loop over them vectorises. Each takes
// whole periods out of its argument and sums the Taylor series of the rest; the error stays below 1e-14.

namespace gado {
namespace vector_math {

/// Added to a number below 2^51, it leaves the nearest integer in the low bits of the sum.
inline constexpr double kRounder = 0x1.8p52;

/// pi and ln 2 in two parts. The first is so short that its product with a count of periods is exact.
inline constexpr double kPiHigh = 0x1.921fb544p1, kPiLow = 0x1.0b4611a626331p-33;
inline constexpr double kLn2High = 0x1.62e42feep-1, kLn2Low = 0x1.a39ef35793c76p-33;

/// sign^k / (first + k step)! for k = 0..n-1.
template <int n>
constexpr std::array<double, n> taylor_coefficients(int first, int step, double sign) {
  std::array<double, n> coefficients = {};
  for (int k = 0; k < n; ++k) {
    double factorial = 1;
    for (int factor = 2; factor <= first + k * step; ++factor) factorial *= factor;
    coefficients[k] = (k % 2 == 0 ? 1 : sign) / factorial;
  }
  return coefficients;
}

inline constexpr auto kSine = taylor_coefficients<10>(1, 2, -1);
inline constexpr auto kCosine = taylor_coefficients<10>(0, 2, -1);
inline constexpr auto kExponential = taylor_coefficients<12>(0, 1, 1);

/// The polynomial with the coefficients from c[k] on. Horner's scheme in x^2 over pairs of them halves the
/// chain of operations that wait for each other.
template <std::size_t k = 0, std::size_t n>
[[gnu::always_inline]] inline double polynomial(const std::array<double, n>& c, double x) {
  static_assert(n % 2 == 0);
  if constexpr (k + 2 == n) {
    return c[k] + c[k + 1] * x;
  } else {
    return c[k] + c[k + 1] * x + x * x * polynomial<k + 2>(c, x);
  }
}

}  // namespace vector_math

struct SineCosine {
  double sin = 0, cos = 1;
};

/// Beyond a million the error grows like the rounding error of x itself; the results stay within -1..1.
[[gnu::always_inline]] inline SineCosine sine_cosine(double x) {
  using namespace vector_math;
  const double shifted = x * std::numbers::inv_pi + kRounder;
  const double halfTurns = shifted - kRounder;
  double rest = x - halfTurns * kPiHigh - halfTurns * kPiLow;
  rest = rest * rest > 4 ? 0 : rest;
  const std::uint64_t signIfOdd = std::bit_cast<std::uint64_t>(shifted) << 63;
  const double sign = std::bit_cast<double>(std::bit_cast<std::uint64_t>(1.0) | signIfOdd);
  return {sign * rest * polynomial(kSine, rest * rest), sign * polynomial(kCosine, rest * rest)};
}

/// exp(-x) for x >= 0. It is 0 beyond x = 500, before products with it turn into slow subnormal numbers.
[[gnu::always_inline]] inline double exp_minus(double x) {
  using namespace vector_math;
  const double shifted = kRounder - x * std::numbers::log2e;
  const double doublings = shifted - kRounder;
  const double rest = -x - doublings * kLn2High - doublings * kLn2Low;
  const double powerOfTwo = std::bit_cast<double>((std::bit_cast<std::uint64_t>(shifted) + 1023) << 52);
  const double value = powerOfTwo * polynomial(kExponential, rest);
  return x > 500 ? 0 : value;
}

}  // namespace gado
