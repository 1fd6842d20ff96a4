#pragma once

#include <vector>

#include "base/field_reader.h"
#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// The word for a type of coordinate, in the field and in the reports.
const char* CoordTypeWord(CoordType type);

/// Reads a field of type INTCGADO into `list`, the vibCoords or redCoords of the molecule. A field that is
/// rejected leaves the list empty, so that no later command works on the coordinates it was to replace.
bool ReadIntCoords(Report& report, const Settings& settings, const Molecule& mol, const FieldSource& source,
                   std::vector<IntCoord>& list);

}  // namespace gado
