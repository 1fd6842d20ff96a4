/*
 * Weighs the pseudoconformers of a dynamic molecule by the energy that the molecule's potential
 * gives at their non-rigid coordinate. PcBoltzmann shifts the potential, finds the lowest energy
 * again, then turns energies into factors and divides these by their sum.
 */
#include "molecule/populations.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/constants.h"
#include "base/fatal_error.h"
#include "molecule/potential.h"

namespace gado {
namespace {

double EnergyOf(const Molecule& mol, const Molecule& pseudoconformer) {
  return PotValue(mol, GdynGetCoord(pseudoconformer));
}

double LowestEnergy(const Molecule& mol) {
  double lowest = std::numeric_limits<double>::infinity();
  for (const Molecule& pseudoconformer : mol.ps) lowest = std::min(lowest, EnergyOf(mol, pseudoconformer));
  return lowest;
}

// The basis function of coefficient 0 is 1, so lowering that coefficient lowers a whole Fourier
// series by the same amount. The list must not be empty.
void GdynShiftPotMin(Molecule& mol) { mol.potCoefs.front().value -= LowestEnergy(mol); }

}  // namespace

double GdynGetCoord(const Molecule& pseudoconformer) {
  for (const PrmType type : kNonRigidClasses) {
    for (const ZmParam& param : pseudoconformer.zm.Params(type)) {
      if (param.group == kNonRigidGroup) return param.value;
    }
  }
  return 0;
}

void GdynSetCoord(Molecule& pseudoconformer, double x) {
  for (const PrmType type : kNonRigidClasses) {
    for (ZmParam& param : pseudoconformer.zm.Params(type)) {
      // The loop does not stop at the first match, so parameters tied to the coordinate in several
      // classes stay equal.
      if (param.group == kNonRigidGroup) param.value = x;
    }
  }
}

// The factor 0.001 takes joules to kilojoules, the unit of PotValue.
double ThermalEnergy(const Settings& settings) { return settings.Temperature * kGasConstant * 0.001; }

void PcBoltzmann(const Settings& settings, Molecule& mol) {
  // These checks also protect the steps below: the shift needs a first coefficient, and the lowest
  // energy of an empty list would be infinite.
  if (mol.ps.empty() || !MolHasPotential(mol) || !std::ranges::all_of(mol.ps, MolHasZMatrix)) return;
  const double RT = ThermalEnergy(settings);
  if (RT <= 0) FatalError("%s> Populations are not defined at a temperature of 0 K.", mol.name.c_str());
  GdynShiftPotMin(mol);

  // A spline does not follow that shift, and from its own zero all factors could underflow.
  const double lowest = LowestEnergy(mol);
  double partitionSum = 0;
  for (Molecule& pseudoconformer : mol.ps) {
    // With RT = 2.5, energies 0 and 2.5 and sing 1 and 2, the factors are 1 and 0.736, and the
    // populations become 0.576 and 0.424.
    pseudoconformer.amount = pseudoconformer.sing * std::exp((lowest - EnergyOf(mol, pseudoconformer)) / RT);
    partitionSum += pseudoconformer.amount;
  }
  if (!std::isfinite(partitionSum)) {
    FatalError("%s> The potential is too large for populations.", mol.name.c_str());
  }
  for (Molecule& pseudoconformer : mol.ps) pseudoconformer.amount /= partitionSum;
}

}  // namespace gado
