/*
 * Reads the lines of one tagged field of a text file. The constructor opens the file and skips to
 * the start tag, and ReadFieldLine then delivers lines until the end tag or the end of the file. A
 * closed file_ stands for any failure to start, which IsOpen, ReadFieldLine and Close all rely on.
 */
#include "base/field_reader.h"

#include "base/count.h"
#include "base/fatal_error.h"

namespace gado {

FieldSource NamedField(const std::string& path, const std::string& name) {
  return {path, "<" + name + ">", "</" + name + ">"};
}

bool ReportIfTooLong(Report& report, const LineLimit& limit, std::string_view line) {
  // The line end does not count: with a limit of 80, 80 characters and "\n" pass.
  if (Count(line) - line.ends_with('\n') <= limit.length) return false;
  report.OutPrint("\n");
  report.OutPrint("%sToo long string in input file! \n", limit.prefix);
  report.OutPrint("%80s ... \n", std::string(line.substr(0, limit.shown)).c_str());
  report.OutPrint("Line ignored!\n\n");
  return true;
}

FieldReader::FieldReader(Report& report, const FieldSource& source)
    : report_(report), file_(OpenInput(source.path)), startTag_(source.startTag), endTag_(source.endTag) {
  if (!file_) {
    report.OutPrint("Error while open file %s\n", source.path.c_str());
    return;
  }
  if (startTag_.empty()) return;
  for (std::string line; ReadNextLine(line);) {
    if (line.starts_with(startTag_)) {
      startTagLine_ = lineNumber_;
      return;
    }
  }
  report.OutPrint("  First tag (%s) not found.\n", startTag_.c_str());
  // From here on the field behaves as if the file had not opened.
  file_.reset();
}

bool FieldReader::ReadNextLine(std::string& line) {
  if (!ReadLine(file_.get(), line)) return false;
  ++lineNumber_;
  return true;
}

bool FieldReader::ReadFieldLine(std::string& line) {
  // Once ended_ is set nothing more is read, so a missing end tag is reported only once.
  if (!file_ || ended_) return false;
  if (!ReadNextLine(line)) {
    ended_ = true;
    if (!endTag_.empty()) {
      report_.OutPrint(
          "  End tag (%s) not found: the field from %s in line %d runs to the end of the file.\n",
          endTag_.c_str(), startTag_.c_str(), startTagLine_);
    }
    return false;
  }
  // The line with the end tag is left in `line`, but the result is false.
  ended_ = !endTag_.empty() && line.starts_with(endTag_);
  return !ended_;
}

void FieldReader::Close() {
  if (!file_) FatalError("Error close file!");
  file_.reset();
}

}  // namespace gado
