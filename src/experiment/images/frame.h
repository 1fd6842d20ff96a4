#pragma once

#include "base/report.h"

namespace gado {

/// The line of dashes above and below what an image command reports.
inline void ImageJobRule(Report& report) { report.Rule(66); }

inline void BeginImageJob(Report& report) {
  report.OutPrint("\n");
  ImageJobRule(report);
}

}  // namespace gado
