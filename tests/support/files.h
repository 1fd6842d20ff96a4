#pragma once

#include <filesystem>
#include <string>

#include "base/field_reader.h"

namespace gado {

/// The whole file; empty if there is none.
std::string ReadFile(const std::filesystem::path& path);

/// The top folder of the source tree.
std::filesystem::path SourceDir();

/// A new empty folder that is removed with the object.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& Path() const { return path_; }

  /// Makes a file and returns its path.
  std::string Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const { return ReadFile(path_ / name); }

  /// A data field with these lines.
  FieldSource Field(const std::string& lines) const { return {Write("field", lines)}; }

 private:
  std::filesystem::path path_;
};

}  // namespace gado
