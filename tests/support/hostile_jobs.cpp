/*
 * Collects the inputs of the fuzz tests in a fixed order, fills a folder with the data they refer
 * to, and looks for unexplained non-finite numbers in a report.
 */
#include "support/hostile_jobs.h"

#include <algorithm>

#include "base/format.h"

namespace gado {

namespace fs = std::filesystem;

std::vector<fs::path> FuzzFiles(const std::string& folder) {
  std::vector<fs::path> files(fs::directory_iterator(SourceDir() / "tests/fuzz" / folder), {});
  // Directory iteration has no specified order.
  std::ranges::sort(files);
  return files;
}

void AddFuzzFiles(const TempDir& dir) {
  for (const fs::path& image : FuzzFiles("images")) fs::copy(image, dir.Path());
  for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "examples")) {
    const fs::path kind = entry.path().extension();
    if (entry.is_regular_file() && kind != ".job" && kind != ".ks") {
      // The example folders are flattened into one, so of files with the same name the first
      // copied stays.
      fs::copy(entry, dir.Path(), fs::copy_options::skip_existing);
    }
  }
}

std::string NotFiniteLine(const std::string& report) {
  for (const char* cause : {"and no R-factor", "of the variables undetermined", "Errors can't be estimated",
                            " Program error! "}) {
    if (report.find(cause) != report.npos) return "";
  }
  const std::size_t at = FindNotFinite(report);
  if (at == report.npos) return "";
  // On the first line rfind gives npos, and adding 1 wraps it to 0.
  const std::size_t begin = report.rfind('\n', at) + 1;
  return report.substr(begin, report.find('\n', at) - begin);
}

}  // namespace gado
