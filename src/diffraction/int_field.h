#pragma once

#include "base/field_reader.h"
#include "base/report.h"
#include "diffraction/curves.h"

namespace gado {

/// Replaces all curves by those of an INT field, gives each free scale a group that the molecules do not
/// use, and lists the curves in the report. A field that is missing or has a wrong header leaves the old
/// curves; one without a header, or with a gap in its distances, leaves none. Wrong points are fatal.
bool IntRead(Report& report, const Molecules& molecules, IntTable& table, const FieldSource& source);

}  // namespace gado
