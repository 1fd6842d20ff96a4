#pragma once

#include "base/field_reader.h"
#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// Reads as many labelled rows of whole coefficients as the molecule has internal coordinates. They must be
/// orthogonal, and are stored species by species, in the order of the field within each.
bool ReadSymCoords(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source);

}  // namespace gado
