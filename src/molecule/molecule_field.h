#pragma once

#include <string>
#include <vector>

#include "base/report.h"
#include "molecule/registry.h"

namespace gado {

/// Makes a job molecule of each name from its information field "<name>" in the job file, with the
/// pseudoconformers and isotopomers that the field asks for, and completes the mole fractions. A name listed
/// twice makes one molecule, with a warning; so does one in a list of pseudoconformers or isotopomers.
Molecules ReadMolecules(Report& report, const std::string& path, const std::vector<std::string>& listed);

}  // namespace gado
