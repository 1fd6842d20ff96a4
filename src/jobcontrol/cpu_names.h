#pragma once

#include <string>

#include "jobcontrol/cpu_info.h"

// Names for processors that have no brand string, and for their cores. A name that is not known is empty
// for Intel and "Unknown" for AMD.

namespace gado {

/// From the brand table index and the model number that the brand value holds.
std::string AmdBrandName(int index, int number);
std::string AmdCoreName(const CpuInfo& cpu);

std::string IntelName(const CpuInfo& cpu);
std::string IntelCoreName(const CpuInfo& cpu);

}  // namespace gado
