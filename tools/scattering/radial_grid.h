#pragma once

#include <vector>

#include "numeric/matrix.h"

namespace gado {

/// Radii in bohr at equal steps of ln r, from deep inside the K shell to where no electron reaches.
struct RadialGrid {
  double step = 0;  // of ln r
  std::vector<double> r;
};

RadialGrid MakeRadialGrid(int Z);

/// The integral of a b dr, for a product that vanishes at both ends of the grid.
double Overlap(const RadialGrid& grid, Values a, Values b);

/// The integral of f dr from each radius outwards.
std::vector<double> IntegralsBeyond(const RadialGrid& grid, Values f);

/// How much of a spherical cloud's charge is not felt at each radius: its potential is (total - this) / r.
/// `density` is in electrons per unit of r. Summed from outside, the faint tail keeps all its digits.
std::vector<double> UnfeltCharge(const RadialGrid& grid, Values density);

}  // namespace gado
