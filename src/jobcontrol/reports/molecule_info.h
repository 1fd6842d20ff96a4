#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// One molecule's part of PRINT=INFO. At debug levels above 1 it computes the populations anew.
void PrintMoleculeInfo(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
