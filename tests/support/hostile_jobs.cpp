#include "support/hostile_jobs.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace gado {
namespace {

namespace fs = std::filesystem;

std::size_t FindWord(std::string_view text, std::string_view word) {
  const auto isLetter = [&](std::size_t at) {
    return at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]));
  };
  std::size_t at = text.find(word);
  while (at != text.npos && (isLetter(at - 1) || isLetter(at + word.size()))) at = text.find(word, at + 1);
  return at;
}

}  // namespace

std::vector<fs::path> FuzzFiles(const std::string& folder) {
  std::vector<fs::path> files(fs::directory_iterator(SourceDir() / "tests/fuzz" / folder), {});
  std::ranges::sort(files);
  return files;
}

void AddFuzzFiles(const TempDir& dir) {
  for (const fs::path& image : FuzzFiles("images")) fs::copy(image, dir.Path());
  for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "examples")) {
    const fs::path kind = entry.path().extension();
    if (entry.is_regular_file() && kind != ".job" && kind != ".ks") {
      fs::copy(entry, dir.Path(), fs::copy_options::skip_existing);
    }
  }
}

std::string NotFiniteLine(const std::string& report) {
  for (const char* cause : {"and no R-factor", "of the variables undetermined"}) {
    if (report.find(cause) != report.npos) return "";
  }
  const std::string_view results = std::string_view(report).substr(0, report.rfind(" Program error! \n"));
  const std::size_t at = std::min(FindWord(results, "nan"), FindWord(results, "inf"));
  if (at == results.npos) return "";
  const std::size_t begin = results.rfind('\n', at) + 1;
  return std::string(results.substr(begin, results.find('\n', at) - begin));
}

}  // namespace gado
