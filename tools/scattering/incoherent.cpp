#include "scattering/incoherent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/constants.h"
#include "base/count.h"

namespace gado {
namespace {

constexpr int kMultipoles = 7;  // 0 to 6, the highest between two f orbitals

double SphericalBessel(int order, double x) {
  if (x > order) {
    double below = std::cos(x) / x, value = std::sin(x) / x;
    for (int n = 0; n < order; ++n) below = std::exchange(value, (2 * n + 1) / x * value - below);
    return value;
  }
  // Closer in the recurrence would lose its digits, and the power series is short.
  double term = 1, sum = 0;
  for (int n = 1; n <= order; ++n) term *= x / (2 * n + 1);
  for (int n = 1; std::abs(term) > kEps * std::abs(sum); ++n) {
    sum += term;
    term *= -x * x / (2 * n * (2 * (n + order) + 1));
  }
  return sum;
}

double Factorial(int n) { return std::tgamma(n + 1); }

/// The square of the 3j symbol (a b c; 0 0 0), for sides of a triangle with an even sum.
double ThreeJSquared(int a, int b, int c) {
  const int half = (a + b + c) / 2;
  double value = Factorial(half) * Factorial(half) / Factorial(2 * half + 1);
  for (const int side : {a, b, c}) {
    value *= Factorial(2 * (half - side)) / (Factorial(half - side) * Factorial(half - side));
  }
  return value;
}

/// Each orbital has a field of its own, so they overlap a little; the formula needs them orthogonal.
std::vector<Orbital> Orthonormal(const RadialGrid& grid, std::vector<Orbital> orbitals) {
  for (int i = 0; i < Count(orbitals); ++i) {
    auto& [shell, state] = orbitals[i];
    for (int j = 0; j < i; ++j) {
      const Orbital& inner = orbitals[j];
      if (inner.shell.l != shell.l) continue;
      add_scaled(state.P, -Overlap(grid, state.P, inner.state.P), inner.state.P);
    }
    const double norm = std::sqrt(Overlap(grid, state.P, state.P));
    for (double& value : state.P) value /= norm;
  }
  return orbitals;
}

/// The pairs of electrons with parallel spins, one from each shell, when an open shell has as many of one
/// spin as it can hold (Hund's rule).
int ParallelPairs(const Shell& a, const Shell& b) {
  const int upA = std::min(a.electrons, 2 * a.l + 1), upB = std::min(b.electrons, 2 * b.l + 1);
  return upA * upB + (a.electrons - upA) * (b.electrons - upB);
}

/// How often the square of a radial integral of this multipole counts, on average over the ways in which
/// the electrons can take the m of their shells. Within a shell the density of one m is not spherical: of
/// the sum over all pairs of m for a multipole k, the pairs of equal m hold 1 / (2k + 1), which each
/// electron meets with itself, and the rest is spread over the 2l (2l + 1) ordered pairs of two m.
double Weight(const Shell& a, const Shell& b, int multipole) {
  const double angular = (2 * multipole + 1) * ThreeJSquared(a.l, b.l, multipole);
  if (a.n != b.n || a.l != b.l) return 2 * ParallelPairs(a, b) * angular;
  if (multipole == 0) return a.electrons;
  const int pairs = ParallelPairs(a, a) - a.electrons;
  return angular * (2 * a.l + 1) / (2 * multipole + 1) *
         (a.electrons + static_cast<double>(pairs) * multipole / a.l);
}

/// One square of the sum.
struct ExchangeTerm {
  int multipole = 0;
  double weight = 0;
  std::vector<double> density;  // the product of two orbitals, times dr
};

std::vector<ExchangeTerm> ExchangeTerms(const RadialGrid& grid, const std::vector<Orbital>& orbitals) {
  std::vector<ExchangeTerm> terms;
  for (int i = 0; i < Count(orbitals); ++i) {
    for (int j = 0; j <= i; ++j) {
      const Shell &a = orbitals[i].shell, &b = orbitals[j].shell;
      std::vector<double> density = orbitals[i].state.P;
      for (int n = 0; n < Count(density); ++n) density[n] *= orbitals[j].state.P[n] * grid.r[n] * grid.step;
      for (int multipole = std::abs(a.l - b.l); multipole <= a.l + b.l; multipole += 2) {
        terms.push_back({multipole, Weight(a, b, multipole), density});
      }
    }
  }
  return terms;
}

double ExchangeSum(const RadialGrid& grid, const std::vector<ExchangeTerm>& terms, double s) {
  std::vector<double> bessel[kMultipoles];
  for (int order = 0; order < kMultipoles; ++order) {
    for (const double r : grid.r) bessel[order].push_back(SphericalBessel(order, s * r));
  }
  double sum = 0;
  for (const ExchangeTerm& term : terms) {
    const double integral = dot(term.density, bessel[term.multipole]);
    sum += term.weight * integral * integral;
  }
  return sum;
}

}  // namespace

std::vector<double> IncoherentFunction(const FreeAtom& atom, Values s) {
  const std::vector<ExchangeTerm> terms = ExchangeTerms(atom.grid, Orthonormal(atom.grid, atom.orbitals));
  std::vector<double> S;
  // At s = 0 the difference would be nothing but rounding.
  for (const double value : s) S.push_back(value == 0 ? 0 : atom.Z - ExchangeSum(atom.grid, terms, value));
  return S;
}

}  // namespace gado
