#pragma once

#include "base/field_reader.h"
#include "base/settings.h"
#include "molecule/molecule.h"

// The fields that give a molecule its potential. Both bring the populations up to date.

namespace gado {

/// Type PTL1: points of the curve, and the refinement groups of the coefficients that are fitted to them.
/// After a bad line the molecule has no potential, so that nothing is computed with an earlier one.
bool ReadPotential(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source);

/// Type FUNC: the coefficients themselves. They also decide `PotCoefNum`.
bool ReadPotFunction(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source);

}  // namespace gado
