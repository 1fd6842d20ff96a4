#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

// The potential along the non-rigid coordinate x (radians), in kJ/mol.

namespace gado {

/// The longest Fourier series; fitting one takes time with the cube of its length.
inline constexpr int kMaxPotCoefs = 200;

inline bool MolHasPotential(const Molecule& mol) { return !mol.potCoefs.empty(); }

/// What coefficient k of a Fourier series is multiplied by: 1 for k = 0, else (1 - cos kx) / 2 for Fur1
/// and cos kx for Fur2.
double PotBasis(PotKind kind, int k, double x);

/// V(x) by the molecule's `PotType`; 0 without a potential.
double PotValue(const Molecule& mol, double x);

/// Lists the coefficients with their groups, as lines of a field of type FUNC.
void PrintPotCoefs(Report& report, const Molecule& mol);

/// An energy of the job file in kJ/mol. One that would overflow a fit ends the job.
double ToKilojoules(EnergyUnit unit, double energy);

/// Takes the molecule's energy points from the units of the job file to radians and kJ/mol above the lowest,
/// fits `potCoefs` or lays the spline through them, and reports how well that went.
void PotPrepare(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
