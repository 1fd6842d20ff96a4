#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/tokens.h"
#include "jobcontrol/job.h"

// The arguments of SET and PRINT in the form WORD,mol,atom numbers, where WORD is BOND, ANGLE or TORSION.
// Each step reports what is wrong under the keyword of the command.

namespace gado {

/// What one of the three words measures.
std::optional<CoordType> CoordTypeNamed(std::string_view word);

/// Whether the line has a molecule's name and as many atom numbers as the type takes.
bool CheckAtomArguments(Report& report, const char* keyword, const JobString& line, CoordType type);

/// The molecule of that name, or null.
Molecule* FindNamedMolecule(Job& job, const char* keyword, const std::string& name);

/// The atoms of a line that has passed CheckAtomArguments, counted from 0, if the molecule has them all.
std::optional<std::array<int, 4>> FindNamedAtoms(Report& report, const char* keyword, const JobString& line,
                                                 const Molecule& mol);

}  // namespace gado
