#pragma once

#include "base/tokens.h"
#include "jobcontrol/cpu_info.h"
#include "jobcontrol/job.h"

namespace gado {

/// PRINT=COMPINFO: the operating system, the processor, the memory and the floating-point arithmetic.
void PrintCompInfo(Job& job, const JobString& line);

/// The processor's part of that report.
void PrintCpuInfo(Report& report, const CpuInfo& cpu);

/// PRINT=NODEINFO: asks all nodes at once for their version.
void PrintNodeInfo(Job& job, const JobString& line);

}  // namespace gado
