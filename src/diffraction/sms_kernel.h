#pragma once

#include <span>

#include "molecule/molecule.h"
#include "numeric/matrix.h"

// What one pair of atoms adds to the molecular intensity:
//
//   sM(s) = g(s) exp(-l^2 s^2 / 2) sin(s (ra - a l^4 s^2 / 6)) / ra
//
// Each routine takes one term over a whole array of points: `s` in 1/Angstrom, in any order, and the
// term's g-function at them in `g`. All arrays of a call are as long as `s` and do not overlap. The digits
// are the same on every processor and however the points are split among calls.

namespace gado {

/// sum += weight sM
void AddTermSms(const GedTerm& term, double weight, Values s, Values g, std::span<double> sum);

/// Where TermSmsDerivatives puts its results.
struct TermDerivatives {
  std::span<double> value;
  std::span<double> byRa;
  std::span<double> byL;  // of the damping factor alone: the phase counts as independent of l
};

/// weight sM and its derivatives by the distance and the amplitude.
void TermSmsDerivatives(const GedTerm& term, double weight, Values s, Values g, const TermDerivatives& out);

/// sum += weight dsM/ds at constant g. When the wavelength changes, a spot of the plate changes its s by
/// -s / lambda per Angstrom; the share of g's own change is AddTermSms with g's derivative for g.
void AddTermSmsSlope(const GedTerm& term, double weight, Values s, Values g, std::span<double> sum);

}  // namespace gado
