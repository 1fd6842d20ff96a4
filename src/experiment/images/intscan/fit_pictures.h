#pragma once

#include <string>

#include "experiment/images/intscan/image_fit.h"

// Pictures of 8 bits that show the result of an image fit. One that would be all of a shade is not written.

namespace gado {

/// The points as white dots on 800 x 200 black pixels.
void TiffCurve(Report& report, Values x, Values y, const std::string& fileName);

/// The background, darker where it is denser, with a white cross on its peak and a black one on its floor.
void IntWriteAsymBgl(Report& report, const ImageFit& fit, const std::string& fileName);

/// The weights, darker where they are larger; pixels that are removed or not used are white.
void IntWriteWeights(Report& report, const ImageFit& fit, const std::string& fileName);

}  // namespace gado
