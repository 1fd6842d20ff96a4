#pragma once

#include "base/field_reader.h"
#include "base/settings.h"
#include "molecule/molecule.h"

// The fields that give a molecule its GED terms, a line for each pair of real atoms. A molecule without atoms
// takes them from the labels. A field that is rejected leaves the molecule as it was.

namespace gado {

/// Type GTRM: whole terms, r_a included.
bool ReadGedTerms(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source);

/// Types FREEU and SHRINKU: r_a follows from the geometry. `parent` is the molecule's MolParent, whose extra
/// pseudoconformers may be waiting for these amplitudes.
bool ReadAmplFree(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source,
                  Molecule* parent);
bool ReadAmplShrink(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source,
                    Molecule* parent);

}  // namespace gado
