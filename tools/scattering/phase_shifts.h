#pragma once

#include <vector>

#include "numeric/matrix.h"
#include "scattering/radial_grid.h"

namespace gado {

/// A fast electron. It obeys the Schroedinger equation with its relativistic wave number and mass.
struct Beam {
  double k = 0;      // 1/bohr
  double gamma = 1;  // the Lorentz factor
};

Beam BeamAt(double kilovolts);

/// The phase shifts in radians of the partial waves l = 0, 1, ... in the potential energy -charge(r) / r,
/// as far as they matter. The charge must die out within the grid.
std::vector<double> PhaseShifts(const RadialGrid& grid, Values charge, const Beam& beam);

}  // namespace gado
