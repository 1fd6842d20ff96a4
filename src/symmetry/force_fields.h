#pragma once

#include "base/field_reader.h"
#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

// The readers of Cartesian force fields. Each takes as many constants as the atoms of the formula need and
// looks no further. After a reported error the molecule keeps the field it had.

namespace gado {

/// The lower triangle of the second derivatives, from the archive entry of a Gaussian frequency job.
bool ReadF2cArch(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source);

/// The same triangle as numbers between blanks; words among them are passed over.
bool ReadF2cFree(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source);

/// The third derivatives, from the archive entry of an anharmonic job.
bool ReadF3cArch(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source);

}  // namespace gado
