#pragma once

#include <string>

#include "base/report.h"
#include "molecule/zmatrix_field.h"
#include "molecule/zmatrix_lines.h"

// What the z-matrix compiler shows of its work, as far as the debug level asks for it.

namespace gado {

void TraceZmInput(Report& report, int debug, const std::string& name, const ZmField& field);

/// How many parameters the subtypes call for if no variable is shared.
void TraceZmExpectedCounts(Report& report, int debug, const ZmField& field);

void TraceZmDraft(Report& report, int debug, const std::string& name, const ZmField& field,
                  const ZmDraft& draft);

}  // namespace gado
