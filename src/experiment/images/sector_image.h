#pragma once

#include "base/report.h"
#include "experiment/images/pic.h"

namespace gado {

/// Lists, radius by radius, the angle over which the black-and-white image of a sector is white (open).
/// The centre and the range of radii that it has to derive stay with the image; the pixels are released.
void ImgSectorFunc(Report& report, Pic& pic);

}  // namespace gado
