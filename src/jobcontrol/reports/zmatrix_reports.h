#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// PRINT=PARAMS: the named parameters of the z-matrix with errors and groups, angles always in degrees.
void PrintParams(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=GADOZM: the z-matrix with its present values, as a field of type FREEZM. Angles are always in
/// degrees.
void PrintZMatrix(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
