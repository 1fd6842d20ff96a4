#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

namespace gado {

/// Solves the harmonic vibrational problem by the GF method, species by species, and reports the
/// wavenumbers (descending; imaginary ones as negative) and the forms of the normal vibrations. Nothing of it
/// is stored. Every error is fatal.
void VibDirect(Report& report, const Settings& settings, Molecule& mol);

}  // namespace gado
