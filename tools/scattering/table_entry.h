#pragma once

#include <string>

#include "diffraction/scattering_table.h"

namespace gado {

/// The element Z = 1..103 as the built-in table holds it, with the same parts left empty.
IatElement ComputeTableEntry(int Z);

/// The entry as a C++ initialiser with seven significant digits, headed by the element's symbol.
std::string TableEntryText(int Z, const IatElement& entry);

}  // namespace gado
