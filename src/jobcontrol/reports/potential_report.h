#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// PRINT=POTENTIAL: the coefficients, and the energy points beside the function's values.
void PrintPotential(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
