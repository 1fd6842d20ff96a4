#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"
#include "molecule/zmatrix_field.h"

namespace gado {

/// Whether the reader takes this value of a parameter of the class: a bond above 0, an angle from 0 to 180
/// degrees, a dihedral above -360 and below 360 degrees. Angles are in `unit`, as the job file has them.
bool ZmValueAccepted(PrmType type, AngleUnit unit, double value);

/// Checks a z-matrix field against the molecule's formula and against the atoms that it has already, then
/// replaces its z-matrix, masses and coordinates. A rejection is reported and changes nothing.
bool RFZM(Report& report, const Settings& settings, Molecule& mol, const ZmField& field);

}  // namespace gado
