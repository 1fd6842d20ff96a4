#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "experiment/images/pic.h"

namespace gado {

/// The usable images of a job, in the order in which it names them.
struct PicTable {
  std::vector<Pic> pics;
  int PicFileCount = 0;  // of the names, usable or not
};

/// Reads the headers of the files, and their information fields from the job file. Images that cannot be
/// used are reported and dropped. Fatal if there are TIFF files and none of them can be used.
PicTable LoadPics(Report& report, const Settings& settings, const std::vector<std::string>& fileNames,
                  const std::string& jobFileName);

/// The first image with exactly this file name, or null.
Pic* PicFind(PicTable& table, std::string_view fileName);

}  // namespace gado
