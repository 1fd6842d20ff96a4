#include "scattering/bound_state.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/count.h"
#include "base/fatal_error.h"
#include "scattering/atomic_units.h"

namespace gado {
namespace {

constexpr int kMaxTrials = 200;
constexpr double kEnergyTolerance = 1e-11;  // relative
constexpr double kNegligibleDecay = 30;     // the state ends where it has fallen by this power of e

/// The radial equation in x = ln r as two of first order, for P and a companion Q that holds its slope:
///   dP/dx = P + a Q,   dQ/dx = (b - E r) P - Q.
struct RadialEquation {
  const RadialGrid& grid;
  std::vector<double> a, b;

  /// Minus the square of the local wave number in x: negative where the solution oscillates.
  double Growth2(int i, double energy) const { return 1 + a[i] * (b[i] - energy * grid.r[i]); }
};

RadialEquation MakeEquation(const RadialGrid& grid, Values charge, int l) {
  RadialEquation equation{grid, grid.r, grid.r};
  for (int i = 0; i < Count(grid.r); ++i) {
    equation.a[i] = 2 * grid.r[i] + charge[i] / (kLightSpeed * kLightSpeed);  // 2 r times the ZORA mass
    equation.b[i] = l * (l + 1) / equation.a[i] - charge[i];
  }
  return equation;
}

/// Follows the solution that grows from point `from` to point `to`, in either direction, by the implicit
/// Adams rule of fourth order. Stores P and returns Q / P at the end.
double Sweep(const RadialEquation& equation, double energy, int from, int to, std::vector<double>& P) {
  const int direction = to > from ? 1 : -1;
  const double h = direction * equation.grid.step, w = 9 * h / 24;

  // Before the start the solution is taken to be a pure exponential.
  const double rate = direction * std::sqrt(std::max(equation.Growth2(from, energy), 0.0));
  const double back = std::exp(-rate * h);
  double p = 1, q = (rate - 1) / equation.a[from];
  std::array dp = {rate * p, rate * p * back, rate * p * back * back};
  std::array dq = {rate * q, rate * q * back, rate * q * back * back};

  P[from] = p;
  for (int i = from + direction; i != to + direction; i += direction) {
    const double a = equation.a[i], b = equation.b[i] - energy * equation.grid.r[i];
    const double knownP = p + h / 24 * (19 * dp[0] - 5 * dp[1] + dp[2]);
    const double knownQ = q + h / 24 * (19 * dq[0] - 5 * dq[1] + dq[2]);
    const double inverse = 1 / (1 - w * w * (1 + a * b));
    p = ((1 + w) * knownP + w * a * knownQ) * inverse;
    q = (w * b * knownP + (1 - w) * knownQ) * inverse;
    dp = {p + a * q, dp[0], dp[1]};
    dq = {b * p - q, dq[0], dq[1]};
    P[i] = p;
  }
  return q / p;
}

/// The last point at which the solution oscillates; 0 if the energy is too low for any.
int TurningPoint(const RadialEquation& equation, double energy) {
  int i = Count(equation.a) - 2;
  while (i > 0 && equation.Growth2(i, energy) > 0.25) --i;
  return i;
}

int EndOfTail(const RadialEquation& equation, double energy, int turn) {
  int i = turn + 1;
  for (double decay = 0; decay < kNegligibleDecay && i < Count(equation.a) - 1; ++i) {
    decay += std::sqrt(std::max(equation.Growth2(i, energy), 0.0)) * equation.grid.step;
  }
  return i;
}

/// The solutions from the nucleus and from outside, joined at the turning point.
struct Trial {
  std::vector<double> P;
  int nodes = -1;
  double correction = 0;  // the change of energy that removes the kink at the joint, to first order
};

Trial Shoot(const RadialEquation& equation, double energy) {
  const int turn = TurningPoint(equation, energy);
  if (turn == 0) return {};
  Trial trial{std::vector<double>(equation.a.size()), 0};
  std::vector<double>& P = trial.P;

  const double inner = Sweep(equation, energy, 0, turn, P);
  const double joint = P[turn];
  for (int i = 1; i <= turn; ++i) trial.nodes += (P[i] < 0) != (P[i - 1] < 0);

  const double outer = Sweep(equation, energy, EndOfTail(equation, energy, turn), turn, P);
  const double scale = joint / P[turn];
  for (int i = turn; i < Count(P); ++i) P[i] *= scale;

  const double norm = 1 / std::sqrt(Overlap(equation.grid, P, P));
  for (double& value : P) value *= norm;
  trial.correction = P[turn] * P[turn] * (inner - outer);
  return trial;
}

}  // namespace

BoundState SolveBoundState(const RadialGrid& grid, Values charge, int n, int l, double guess) {
  const RadialEquation equation = MakeEquation(grid, charge, l);
  const int nodes = n - l - 1;
  double low = -2 * charge[0] * charge[0], high = 0, energy = guess;
  for (int attempt = 0; attempt < kMaxTrials; ++attempt) {
    Trial trial = Shoot(equation, energy);
    const bool near = trial.nodes == nodes;
    if (near && std::abs(trial.correction) < -kEnergyTolerance * energy) return {energy, std::move(trial.P)};

    const bool tooLow = near ? trial.correction > 0 : trial.nodes < nodes;
    (tooLow ? low : high) = energy;
    energy += trial.correction;
    if (!near || energy <= low || energy >= high) energy = (low + high) / 2;
  }
  FatalError("No bound state n=%d, l=%d around a nucleus of charge %.0f.", n, l, charge[0]);
}

}  // namespace gado
