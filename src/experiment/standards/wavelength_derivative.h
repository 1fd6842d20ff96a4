#pragma once

#include <vector>

#include "diffraction/curves.h"

// How a standard's scattering at a fixed place on the plate changes with the wavelength, per Angstrom. The
// place keeps s times lambda, so the change comes both from the voltage and from s.

namespace gado {

/// The derivatives at each point of a curve.
struct LamDerivatives {
  std::vector<double> smsOverS, Iat;
};

/// From the scattering computed a little to either side of the curve's wavelength. Interpolated tables of
/// it are off by a few percent where the atomic intensity falls steeply, and a fit with noise then stalls
/// short of its optimum, where no step that such derivatives suggest lowers the functional.
LamDerivatives StdSmsLamDer(const IntCurve& curve);

}  // namespace gado
