#pragma once

#include <string>

#include "base/report.h"
#include "experiment/images/pic.h"

namespace gado {

/// Applies the keys of the image's information field in the job file. The field may be missing.
void PicReadInfo(Report& report, const std::string& jobFileName, Pic& pic);

}  // namespace gado
