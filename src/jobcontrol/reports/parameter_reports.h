#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// PRINT=PARAMS: the named parameters of the z-matrix with errors and groups, angles always in degrees.
void PrintParams(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=POTENTIAL: the coefficients, and the energy points beside the function's values.
void PrintPotential(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
