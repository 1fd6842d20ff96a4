#include "scattering/free_atom.h"

#include <cmath>

#include "base/constants.h"
#include "base/count.h"
#include "base/fatal_error.h"

namespace gado {
namespace {

constexpr int kMaxIterations = 300;
constexpr double kMixing = 0.4;             // the share of the new field in the next one
constexpr double kDensityTolerance = 1e-8;  // electrons that an iteration may still move

// Densities are in electrons per unit of r. Fields are given as a charge: -r times the potential energy.
using Radial = std::vector<double>;

Radial Squared(Radial P) {
  for (double& value : P) value *= value;
  return P;
}

Radial Density(const FreeAtom& atom) {
  Radial density(atom.grid.r.size());
  for (const auto& [shell, state] : atom.orbitals) add_scaled(density, shell.electrons, Squared(state.P));
  return density;
}

/// Around an electron of this shell: the electron itself and those whose spin is parallel to its own, on
/// average over the states of the configuration. That is half of each other shell.
Radial ParallelDensity(const Radial& total, const Shell& shell, const Radial& own) {
  const double inShell = 1 + (shell.electrons - 1) * 2.0 * shell.l / (4 * shell.l + 1);
  Radial density(total.size());
  add_scaled(density, 0.5, total);
  add_scaled(density, inShell - shell.electrons / 2.0, own);
  return density;
}

/// The local exchange field among electrons of one spin, whose potential is -(6 rho / pi)^(1/3).
Radial ExchangeField(const RadialGrid& grid, Radial density) {
  for (int i = 0; i < Count(density); ++i) density[i] = std::cbrt(1.5 / (kPi * kPi) * density[i] * grid.r[i]);
  return density;
}

/// The field of the nucleus and all electrons, less the electron's repulsion by itself and its exchange
/// with itself.
Radial OrbitalField(const FreeAtom& atom, const Radial& total, const Orbital& orbital) {
  const Radial own = Squared(orbital.state.P);
  Radial others = total;
  add_scaled(others, -1, own);

  Radial field = UnfeltCharge(atom.grid, others);
  for (double& charge : field) charge += 1;  // of the ion that is left behind
  add_scaled(field, 1, ExchangeField(atom.grid, ParallelDensity(total, orbital.shell, own)));
  add_scaled(field, -1, ExchangeField(atom.grid, own));
  return field;
}

void Mix(Radial& field, const Radial& target) {
  for (int i = 0; i < Count(field); ++i) field[i] += kMixing * (target[i] - field[i]);
}

/// The other Z - 1 electrons screen the nucleus roughly as in a Thomas-Fermi atom.
Radial StartingField(const FreeAtom& atom) {
  Radial field;
  for (const double r : atom.grid.r) {
    const double screening = 1 + 0.6 * std::cbrt(atom.Z) * r;
    field.push_back(1 + (atom.Z - 1) / (screening * screening));
  }
  return field;
}

double ElectronsMoved(const RadialGrid& grid, const Radial& before, const Radial& after) {
  double sum = 0;
  for (int i = 0; i < Count(grid.r); ++i) sum += std::abs(after[i] - before[i]) * grid.r[i];
  return sum * grid.step;
}

}  // namespace

FreeAtom SolveAtom(int Z) {
  FreeAtom atom{Z, MakeRadialGrid(Z), {}};
  for (const Shell& shell : GroundState(Z)) atom.orbitals.push_back({shell, {.energy = -1, .P = {}}});
  std::vector<Radial> fields(atom.orbitals.size(), StartingField(atom));

  Radial previous(atom.grid.r.size());
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    for (int k = 0; k < Count(fields); ++k) {
      auto& [shell, state] = atom.orbitals[k];
      state = SolveBoundState(atom.grid, fields[k], shell.n, shell.l, state.energy);
    }
    const Radial density = Density(atom);
    if (ElectronsMoved(atom.grid, previous, density) < kDensityTolerance) return atom;
    previous = density;
    for (int k = 0; k < Count(fields); ++k) Mix(fields[k], OrbitalField(atom, density, atom.orbitals[k]));
  }
  FatalError("The atom Z=%d has not converged.", Z);
}

std::vector<double> ScreenedCharge(const FreeAtom& atom) { return UnfeltCharge(atom.grid, Density(atom)); }

}  // namespace gado
