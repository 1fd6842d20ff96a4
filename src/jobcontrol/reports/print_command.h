#pragma once

#include <functional>
#include <string_view>

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// PRINT=word,...: writes the report that the word names. An unknown word writes nothing.
void PrintCommand(Job& job, const JobString& line);

/// Whether PRINT has a report of this name.
bool IsPrintWord(std::string_view word);

/// Visits the molecule that the second string of the line names, or each for "all". `command` stands in the
/// message about a name that is missing or unknown.
void ForNamedMolecules(Job& job, const JobString& line, const char* command,
                       const std::function<void(Molecule&)>& visit);

}  // namespace gado
