#pragma once

#include "simulation/plate.h"

// Curves as they come from a plate, not levelled, for the calibration and the background with the sector:
//
//   I = t sector(r) (r / 100 mm)^3 Iat(s) (1 + extraneous(s) + sM(s) / s) (1 + noise)
//
// Of a Plate they take the points, the distance, the wavelength, `scale` for t, and `noise` relative to I.

namespace gado {

/// The opening of a sector over r^3, at a radius in mm. It strays by up to 15 % from its mean.
double WornSector(double r);

/// Extraneous scattering, as a part of the atomic intensity: from a fifth at small s to a half at 32.
double ExtraneousScattering(double s);

struct Camera {
  double StoP = 10;  // mm
  Function sector = WornSector;
  Function extraneous = ExtraneousScattering;
};

/// The molecules need what SimulateCurve needs, with g-functions for the wavelength of the plate.
IntCurve SimulateRawCurve(const Molecules& truth, const Plate& plate, const Camera& camera = {});

/// A standard gas in electrons of the wavelength `trueLambda`. The curve believes in that of the plate, and
/// so do its s.
IntCurve SimulateStandard(StandardGas gas, double trueLambda, const Plate& plate, const Camera& camera = {});

}  // namespace gado
