#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// The first steps towards symmetry coordinates of the program's own: it sorts the internal coordinates
/// into classes and projects each onto every species, which `debug` shows as an aid to writing them by
/// hand. It goes no further, and ends the job; it returns only if there are no internal coordinates.
void SymCoords(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
