#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

// The GED terms as they are stored. A molecule without terms gets no report.

namespace gado {

/// PRINT=VIBR: in the order of the list, by whose numbers a refinement names them.
void PrintVibr(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=TERMS: by r_a.
void PrintTerms(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=RSORTU: by r_a, as a field that AMPLITUDES reads with the type FREEU.
void PrintRSortU(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=FURTERMS: what each term adds to the radial distribution.
void PrintFurTerms(Report& report, const Settings& settings, Molecule& mol);

/// PRINT=GRAPHTERMS: the same as points that a plotting program joins to sticks.
void PrintGraphTerms(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
