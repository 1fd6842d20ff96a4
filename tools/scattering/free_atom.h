#pragma once

#include <vector>

#include "scattering/bound_state.h"
#include "scattering/configuration.h"
#include "scattering/radial_grid.h"

namespace gado {

struct Orbital {
  Shell shell;
  BoundState state;
};

/// A neutral, spherical atom in its ground configuration. Both spins of a shell share one orbital.
struct FreeAtom {
  int Z = 0;
  RadialGrid grid;
  std::vector<Orbital> orbitals;
};

/// The self-consistent atom Z = 1..92 with local exchange, no correlation, and each orbital's
/// interaction with itself taken out (Perdew and Zunger). An atom that does not converge is fatal.
FreeAtom SolveAtom(int Z);

/// r times the electrostatic potential at each radius of the grid: Z at the nucleus, 0 far away.
std::vector<double> ScreenedCharge(const FreeAtom& atom);

}  // namespace gado
