#pragma once

#include <vector>

#include "numeric/matrix.h"
#include "scattering/radial_grid.h"

namespace gado {

struct BoundState {
  double energy = 0;      // Hartree
  std::vector<double> P;  // r times the radial function; its square integrates to 1
};

/// The state n, l of an electron whose potential energy is -charge(r) / r, with the scalar-relativistic
/// kinetic energy of the zeroth-order regular approximation (ZORA). The search starts from the negative
/// energy `guess`. A potential without such a state is fatal.
BoundState SolveBoundState(const RadialGrid& grid, Values charge, int n, int l, double guess);

}  // namespace gado
