#pragma once

#include <string>
#include <vector>

#include "experiment/images/pic.h"
#include "experiment/images/plate_geometry.h"
#include "support/files.h"

namespace gado {

/// A picture of these rows of values.
Raster RasterOf(const std::vector<std::vector<int>>& rows, int bits = 8);

std::vector<int> PixelValues(const Raster& image);

/// TIFF files in a test's folder, through the program's own writer and reader.
void WriteImage(const TempDir& dir, const std::string& name, const Raster& image,
                Photometric photometric = Photometric::WhiteIsZero);
Raster ReadImage(const TempDir& dir, const std::string& name);

/// The information field of an image.
std::string ImageField(const std::string& name, const std::string& keyLines);

/// The two numbers in the first brackets after the label, as the report gives a centre.
PlatePoint PairAfter(const std::string& report, const std::string& label);

}  // namespace gado
