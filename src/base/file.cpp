/*
 * Opens input files and reads them line by line in binary mode, with line ends made uniform here.
 */
#include "base/file.h"

#include <filesystem>

#include "base/fatal_error.h"

namespace gado {

File OpenInput(const std::string& path) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return nullptr;
  return File(std::fopen(path.c_str(), "rb"));
}

bool ReadLine(std::FILE* file, std::string& line) {
  line.clear();
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (std::ferror(file)) FatalError("Error while read file!");
  // Tested before the cut at a NUL, since a line that begins with NUL becomes empty but is still a
  // line.
  if (line.empty()) return false;

  if (line.ends_with("\r\n")) line.erase(line.size() - 2, 1);
  if (const auto nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
  return true;
}

}  // namespace gado
