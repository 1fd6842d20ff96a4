#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"
#include "molecule/zmatrix_field.h"

namespace gado {

/// Checks a z-matrix field against the molecule's formula and against the atoms that it has already, then
/// replaces its z-matrix, masses and coordinates. A rejection is reported and changes nothing.
bool RFZM(Report& report, const Settings& settings, Molecule& mol, const ZmField& field);

}  // namespace gado
