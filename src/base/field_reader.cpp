#include "base/field_reader.h"

#include "base/count.h"
#include "base/fatal_error.h"

namespace gado {
namespace {

bool SkipPastTag(std::FILE* file, const std::string& tag) {
  for (std::string line; ReadLine(file, line);) {
    if (line.starts_with(tag)) return true;
  }
  return false;
}

}  // namespace

FieldSource NamedField(const std::string& path, const std::string& name) {
  return {path, "<" + name + ">", "</" + name + ">"};
}

bool ReportIfTooLong(Report& report, const LineLimit& limit, const std::string& line) {
  if (Count(line) - line.ends_with('\n') <= limit.length) return false;
  report.OutPrint("\n");
  report.OutPrint("%sToo long string in input file! \n", limit.prefix);
  report.OutPrint("%80s ... \n", line.substr(0, limit.shown).c_str());
  report.OutPrint("Line ignored!\n\n");
  return true;
}

FieldReader::FieldReader(Report& report, const FieldSource& source)
    : file_(OpenInput(source.path)), endTag_(source.endTag) {
  if (!file_) {
    report.OutPrint("Error while open file %s\n", source.path.c_str());
  } else if (!source.startTag.empty() && !SkipPastTag(file_.get(), source.startTag)) {
    report.OutPrint("  First tag (%s) not found.\n", source.startTag.c_str());
    file_.reset();
  }
}

bool FieldReader::ReadFieldLine(std::string& line) {
  if (!file_ || metEndTag_ || !ReadLine(file_.get(), line)) return false;
  metEndTag_ = !endTag_.empty() && line.starts_with(endTag_);
  return !metEndTag_;
}

void FieldReader::Close() {
  if (!file_) FatalError("Error close file!");
  file_.reset();
}

}  // namespace gado
