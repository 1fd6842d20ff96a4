#pragma once

#include <span>

#include "base/report.h"
#include "molecule/molecule.h"

namespace gado {

/// The two parts of a dynamic molecule's `ps`.
inline std::span<Molecule> NamedPs(Molecule& mol) { return std::span(mol.ps).first(mol.psconfs.size()); }
inline std::span<Molecule> ExtraPs(Molecule& mol) { return std::span(mol.ps).subspan(mol.psconfs.size()); }

/// Gives the extra pseudoconformers their places on the non-rigid coordinate, between the named ones and
/// as evenly spaced as their number allows, and sketches the result in the report.
void SetDinamicCoord(Report& report, Molecule& mol);

}  // namespace gado
