#pragma once

#include <span>

#include "base/report.h"
#include "molecule/molecule.h"

// What the geometry and term fields ask of their molecule and atoms. Each check reports its failure.

namespace gado {

/// A dynamic molecule takes no geometry and no terms; its pseudoconformers do. `data` names what was given.
bool CheckTakesOwnData(Report& report, const Molecule& mol, const char* data, const char* indent = "  ");

/// Whether each element of the formula occurs as often as the formula says. If not, a table of the counts
/// follows the heading, and is indented like it.
bool CheckFormulaCounts(Report& report, const Molecule& mol, std::span<const AtomSymbol> symbols,
                        const char* heading);

/// Whether no atom is described twice. The atoms count from 0 and are known to be below their count.
bool CheckAtomsDistinct(Report& report, std::span<const int> atoms);

/// A mass may be 0, but neither negative nor so large that its moments overflow.
bool CheckMass(Report& report, double mass);

}  // namespace gado
