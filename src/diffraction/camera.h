#pragma once

#include <cmath>

#include "base/constants.h"

// Where the electrons of one s (1/Angstrom) and wavelength (Angstrom) meet a plane at some distance from the
// nozzle. Distances and radii are in mm. A place on the plate thus fixes s times lambda, not s.

namespace gado {

/// From the primary beam, in radians. Not a number for an s beyond 4 pi / lambda.
inline double ScatteringAngle(double lambda, double s) { return 2 * std::asin(s * lambda / (4 * kPi)); }

inline double RadiusAtS(double distance, double lambda, double s) {
  return distance * std::tan(ScatteringAngle(lambda, s));
}

inline double SAtRadius(double distance, double lambda, double radius) {
  return 4 * kPi / lambda * std::sin(std::atan(radius / distance) / 2);
}

}  // namespace gado
