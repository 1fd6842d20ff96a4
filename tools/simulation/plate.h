#pragma once

#include <string>

#include "diffraction/curves.h"
#include "molecule/registry.h"
#include "numeric/function.h"
#include "numeric/random.h"

// Simulated measurements, for examples, tests and benchmarks: curves whose structure is known.

namespace gado {

/// Falls from about 1 to 0.3 without an inflection, like the background behind a rotating sector.
double SmoothBackground(double s);

/// How a curve is measured.
struct Plate {
  double from = 2, to = 32, step = 0.2;  // its points, 1/Angstrom
  double scale = 1;                      // of the measured sM(s) to the true one
  double noise = 0;                      // standard deviation of the measured sM(s), 1/Angstrom
  int seed = 1;
  double NtoP = 0, Lambda = 0;  // only passed on to the curve
  Function background = SmoothBackground;
};

/// A normal deviate of mean 0 and variance 1.
double GaussianNoise(Random& random);

/// A curve with the points, the distance and the wavelength of the plate, and nothing measured yet.
IntCurve BlankCurve(const Plate& plate);

/// The curve with sMexp = scale sMth + noise and I = background (1 + sMexp / s); those arrays and Scale
/// hold the truth. The molecules need terms that are up to date, and g-functions on any grid.
IntCurve SimulateCurve(const Molecules& truth, const Plate& plate);

/// The curve as lines of an INT field, for a distance counted from 1. The header leaves out the scale and
/// ends with `moreKeys`.
std::string IntFieldLines(int distance, const IntCurve& curve, const std::string& moreKeys = "");

}  // namespace gado
