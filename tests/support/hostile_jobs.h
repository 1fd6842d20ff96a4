#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

// What the fuzz targets share with the tests that replay their inputs.

namespace gado {

/// The files in a folder of tests/fuzz, sorted by name.
std::vector<std::filesystem::path> FuzzFiles(const std::string& folder);

/// Puts the small images of tests/fuzz/images and the data files of the examples into the folder.
void AddFuzzFiles(const TempDir& dir);

/// The name by which the jobs of tests/fuzz/image_jobs know the image under test.
inline const std::string kImageUnderTest = "scan.tif";

/// The first line of a report that shows "nan" or "inf". Empty if there is none, or if the report gives the
/// cause: that of an infinite R-factor or condition, or a fatal error.
std::string NotFiniteLine(const std::string& report);

}  // namespace gado
