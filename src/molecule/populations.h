#pragma once

#include "base/settings.h"
#include "molecule/molecule.h"

// Where the pseudoconformers of a dynamic molecule lie on its non-rigid coordinate, and what each weighs.

namespace gado {

/// The classes of z-matrix parameters that can be the non-rigid coordinate, the preferred one first.
inline constexpr PrmType kNonRigidClasses[] = {PrmType::Dihedral, PrmType::Angle, PrmType::Bond};

/// The value of the first parameter of kNonRigidGroup; 0 if there is none.
double GdynGetCoord(const Molecule& pseudoconformer);

/// Gives all those parameters the value. The caller marks the coordinates as outdated.
void GdynSetCoord(Molecule& pseudoconformer, double x);

/// RT in kJ/mol at the temperature of the job.
double ThermalEnergy(const Settings& settings);

/// Sets the `amount` of each pseudoconformer to its Boltzmann population; the constant of the potential is
/// shifted so that the lowest of them lies at 0. Does nothing until there is a potential and all have their
/// geometry. A temperature of 0 ends the job. Allocates nothing.
void PcBoltzmann(const Settings& settings, Molecule& mol);

}  // namespace gado
