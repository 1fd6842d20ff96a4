#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// PRINT=GF: every g-function at every point of the molecule's grid.
void PrintGFunctions(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=FULLIAT: the atomic intensity on that grid.
void PrintAtomicIntensity(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
