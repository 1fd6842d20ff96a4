#pragma once

#include <span>

#include "base/report.h"
#include "experiment/images/pic.h"

namespace gado {

/// Writes the mean and the variance of each pixel over two or more images as average.tif and sigma.tif,
/// each spread over the whole range of values. Fatal if the images differ in size, depth or resolution.
void ImgCompare(Report& report, std::span<Pic* const> pics);

}  // namespace gado
