/*
 * Reads and writes whole files for tests and ties a temporary folder's life to an object.
 */
#include "support/files.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gado {

std::string ReadFile(const std::filesystem::path& path) {
  std::ostringstream content;
  content << std::ifstream(path, std::ios::binary).rdbuf();
  return content.str();
}

std::filesystem::path SourceDir() { return GADO_SOURCE_DIR; }

TempDir::TempDir() {
  std::string pattern = std::filesystem::temp_directory_path() / "gado-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so the pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  std::ofstream(path_ / name, std::ios::binary) << content;
  return path_ / name;
}

}  // namespace gado
