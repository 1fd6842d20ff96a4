#pragma once

#include <vector>

#include "experiment/standards/fit_model.h"
#include "experiment/standards/wavelength.h"

namespace gado {

/// The radii of the sector nodes for the ascending radii of all points: at both ends, and after every 16th
/// point, or the next that has a gap behind it.
std::vector<double> SectorNodes(Values radii);

/// The factor that brings the second curve onto the first. Fatal if there is none; the message names `ref`.
double ScaleOnto(Report& report, CurveRef ref, Values xA, Values yA, Values xB, Values yB);

/// Gives the model its sector nodes, their starting values and their regularization. Without a sector
/// function the values come from the curves, whose `background` must have been started.
void StdInitSector(const StdSetup& setup, StdModel& model);

}  // namespace gado
