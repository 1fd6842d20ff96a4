#pragma once

#include <complex>
#include <vector>

#include "numeric/matrix.h"

namespace gado {

/// The elastic scattering amplitude f in bohr at each s = 2 k sin(theta / 2), from the phase shifts of the
/// partial waves l = 0, 1, ... The wave number k and s are in 1/bohr.
std::vector<std::complex<double>> ElasticAmplitudes(Values shifts, double k, Values s);

/// The arguments of a series of amplitudes without jumps of 2 pi, starting from the principal value.
std::vector<double> UnwrappedPhases(const std::vector<std::complex<double>>& amplitudes);

}  // namespace gado
