#pragma once

#include "base/report.h"
#include "base/settings.h"
#include "molecule/molecule.h"

// The extra pseudoconformers of a dynamic molecule get nothing from the job file. Each kind of data is built
// for them as soon as the last of the named ones has it. So whoever has given a record such data calls the
// matching step with that record's MolParent; for none, or a static one, the step does nothing.

namespace gado {

/// Spreads the extra pseudoconformers along the non-rigid coordinate, interpolates their other parameters,
/// and computes the populations. All take their refinement groups from the first.
void GdynAfterZMatrix(Report& report, const Settings& settings, Molecule* parent);

/// Brings all term lists into the order and the groups of the first, and interpolates amplitudes,
/// corrections and asymmetries.
void GdynAfterAmplitudes(Report& report, Molecule* parent);

/// Copies the g-functions of the first pseudoconformer.
void GdynAfterGf(Report& report, Molecule* parent);

}  // namespace gado
