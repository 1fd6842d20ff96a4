#pragma once

#include <string>
#include <string_view>

#include "base/file.h"
#include "base/report.h"
#include "experiment/images/pic.h"
#include "numeric/matrix.h"

namespace gado {

/// Closes a file that has been written to. Reports it if not all of it reached the disk.
bool FinishFile(Report& report, File file, const std::string& fileName);

/// Writes an uncompressed little-endian file of one strip, without a resolution. A file that cannot be
/// written whole is reported, and the job goes on.
bool TiffWrite(Report& report, const Raster& image, const std::string& fileName,
               Photometric photometric = Photometric::WhiteIsZero);

/// Writes finite values as a picture of 16 bits, the smallest as 0 and the largest as 65534. A constant
/// matrix gives no file.
void TiffWriteMatrix(Report& report, const Matrix& matrix, const std::string& fileName);

/// The name of a picture made from an image: in the working directory, wherever the image lies.
std::string DerivedFileName(std::string_view prefix, const Pic& pic);

}  // namespace gado
