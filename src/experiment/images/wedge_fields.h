#pragma once

#include "base/field_reader.h"
#include "base/report.h"
#include "experiment/images/density.h"
#include "experiment/images/wedge.h"

// Unlike other data fields these begin and end at a line whose first word is the whole tag, and must occur
// just once in the file. Every fault in them ends the job.

namespace gado {

/// A line for each step: its density, then x and y of its centre and of four corners, as far as given.
WedgeLayout ReadWedgeData(Report& report, const FieldSource& source);

/// A line for each point of a finished calibration: the standard density, then the measured one.
WedgeCalib ReadWedgeCurve(Report& report, const FieldSource& source);

}  // namespace gado
