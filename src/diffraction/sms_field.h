#pragma once

#include "base/field_reader.h"
#include "base/report.h"
#include "diffraction/curves.h"

namespace gado {

/// Overwrites s and the experimental sM(s) of the curve's first points with the lines "s sM" of a block.
/// Lines that cannot be used are reported; wrong tags are fatal.
void ReadSMS(Report& report, IntCurve& curve, CurveRef ref, const FieldSource& source);

}  // namespace gado
