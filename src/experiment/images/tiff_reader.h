#pragma once

#include <string>

#include "base/report.h"
#include "experiment/images/pic.h"

// Reads little-endian TIFF files with uncompressed strips of grey pixels. Damage that touches the first
// image is fatal; other damage is reported.

namespace gado {

/// The number of images in the file; 0 if it is no little-endian TIFF file.
int TiffCountPics(Report& report, const std::string& fileName);

/// The tags of the first image, usable or not. For a file without an image, the defaults.
Pic TiffReadHeader(Report& report, const std::string& fileName);

/// The pixels of a usable image, which are read unless they are in memory. A larger value is darker.
Raster& TiffReadData(Report& report, Pic& pic);

/// The same; a reading is noted in the report with its time, `indent` blanks from the margin.
Raster& TiffReadDataTimed(Report& report, Pic& pic, int indent);

}  // namespace gado
