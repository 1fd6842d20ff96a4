#pragma once

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// XYZ: the stored coordinates or, with PrintMainInertXYZ, fresh ones, which then stay in the principal axes.
void PrintXyz(Report& report, const Settings& settings, Molecule& mol);

/// XYZERR: the propagated errors of the coordinates in the principal axes.
void PrintXyzErrors(Report& report, const Settings& settings, Molecule& mol);

/// ALLGEOM: all bonds and the angles between them as they are now, with their propagated errors.
void PrintAllGeometry(Report& report, const Settings& settings, Molecule& mol);

/// ROTCONSTS: the rotational constants as they were last computed, beside the measured ones.
void PrintRotConstants(Report& report, const Settings& settings, Molecule& mol);

/// BOND, ANGLE or TORSION with a molecule and atom numbers: one value from the stored coordinates.
void PrintMeasurement(Job& job, const JobString& line);

}  // namespace gado
