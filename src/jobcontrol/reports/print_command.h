#pragma once

#include <functional>
#include <string_view>

#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// PRINT=word,...: writes the report that the word names. An unknown word writes nothing.
void PrintCommand(Job& job, const JobString& line);

/// The first word of the line that PRINT does not take, or nothing: a first word that names no report, a
/// word that names no column of the curves, or a word after the name of the molecule.
std::string_view UnknownPrintWord(const JobString& line);

/// Visits the molecule that the second string of the line names, or each for "all". `command` stands in the
/// message about a name that is missing or unknown.
void ForNamedMolecules(Job& job, const JobString& line, const char* command,
                       const std::function<void(Molecule&)>& visit);

}  // namespace gado
