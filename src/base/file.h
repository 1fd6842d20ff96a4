#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace gado {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// Opens a regular file for reading; none for anything else. A folder, pipe or device could not be read
/// twice, or would never end.
File OpenInput(const std::string& path);

/// Reads the next line, however long, with its line end as "\n" (also for CR LF). A NUL byte ends the
/// text of a line. False at the end of the file; a read error is fatal.
bool ReadLine(std::FILE* file, std::string& line);

}  // namespace gado
