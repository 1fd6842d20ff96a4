#pragma once

#include "base/report.h"
#include "experiment/images/pic.h"

namespace gado {

/// Lists how often each pixel value occurs. If the image has MinT or MaxT, the values between them are also
/// spread over the whole range, listed again and written as transfmd.tif.
void ImgHistogram(Report& report, Pic& pic);

}  // namespace gado
