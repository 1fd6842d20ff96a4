#pragma once

#include <string>
#include <string_view>

#include "base/file.h"
#include "base/report.h"

namespace gado {

/// Where a data field lies: between the first line that begins with the start tag and the next that
/// begins with the end tag, or, without tags, in the whole file.
struct FieldSource {
  std::string path;
  std::string startTag = {}, endTag = {};
};

/// The field of a molecule or an image: between "<name>" and "</name>".
FieldSource NamedField(const std::string& path, const std::string& name);

/// How long a line may be, without its line end, and how a longer one is reported.
struct LineLimit {
  int length;
  int shown;  // characters of it that the message repeats
  const char* prefix = "";
};

/// Whether the line is too long. If so it is reported as ignored.
bool ReportIfTooLong(Report& report, const LineLimit& limit, std::string_view line);

/// Delivers the lines of one data field. Comments and tokens are the caller's business.
class FieldReader {
 public:
  /// A file that cannot be opened or lacks the start tag is reported; the field then has no lines.
  FieldReader(Report& report, const FieldSource& source);

  bool IsOpen() const { return file_ != nullptr; }

  /// The next line with its line end; false at the end tag or the end of the file. A field whose end tag
  /// is missing also ends there, and the report says so.
  bool ReadFieldLine(std::string& line);

  /// The number in its file, from 1, of the line last read.
  int LineNumber() const { return lineNumber_; }

  /// For a field that the job cannot do without: fatal if it was never open.
  void Close();

 private:
  bool ReadNextLine(std::string& line);

  Report& report_;
  File file_;
  std::string startTag_, endTag_;
  int lineNumber_ = 0, startTagLine_ = 0;
  bool ended_ = false;
};

}  // namespace gado
