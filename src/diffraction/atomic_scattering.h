#pragma once

#include <vector>

#include "numeric/matrix.h"

namespace gado {

/// How one atom scatters electrons of one energy, at a set of points s.
struct AtomicScattering {
  std::vector<double> f;    // amplitude, Angstrom
  std::vector<double> eta;  // phase, radians
  std::vector<double> S;    // incoherent scattering function
};

/// The element Z at U kV, from the scattering table by natural splines: first along the voltage, then
/// along s. Outside the table the cubic of the nearest interval goes on.
AtomicScattering InterpolateScattering(int Z, double U, Values s);

/// Whether the table has amplitudes and phases for the element, and whether it has S.
bool HasElasticData(int Z);
bool HasIncoherentData(int Z);

}  // namespace gado
