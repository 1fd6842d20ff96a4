#pragma once

#include <span>
#include <vector>

#include "base/settings.h"
#include "diffraction/curves.h"
#include "molecule/molecule.h"

// The two gases whose structure is known well enough to calibrate a camera on.

namespace gado {

/// One distinct distance of a standard.
struct StdTerm {
  const char* label;  // as it stands in the report
  double ra, l;       // distance and amplitude, Angstrom
  double a;           // asymmetry, 1/Angstrom
  int pairs;          // how many pairs of atoms have this distance
  int gTerm;          // their GfTerm

  GedTerm AsGedTerm() const { return {.ra = ra, .l = l, .a = a}; }
};

/// The distances of the gas's fixed structure, which together cover every pair of its atoms once.
std::span<const StdTerm> StdTerms(StandardGas gas);

/// The standard as a molecule of a formula and no atoms, which is all that InitGf and IatCalc need.
Molecule StdMolecule(StandardGas gas);

/// Whether the scattering of electrons of this wavelength (Angstrom) can be computed.
bool IsUsableWavelength(double lambda);

/// The atomic intensity and the g-functions of a curve's standard, at the points and the wavelength of the
/// curve. Fatal unless the wavelength is usable.
GFunctions StdScattering(const IntCurve& curve);

/// Sets the curve's `sMth` to the sM(s) of its standard at its wavelength. Returns the atomic intensity.
std::vector<double> StdCalcSms(IntCurve& curve);

}  // namespace gado
