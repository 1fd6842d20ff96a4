/*
 * Reads a file to its end and hands the visitor the lines between a start tag and an end tag,
 * leaving out comments and the tags themselves.
 */
#include "base/word_block.h"

#include "base/fatal_error.h"
#include "base/file.h"
#include "base/tokens.h"

namespace gado {
namespace {

bool FirstWordIs(const std::string& line, const std::string& tag) {
  const std::vector<std::string> words = Split(line, kWhiteSpace);
  // The tag must be the whole first word; it may be indented, and other words may follow it.
  return !words.empty() && words.front() == tag;
}

}  // namespace

void ForEachBlockLine(Report& report, std::FILE* file, const FieldSource& source, const BlockSyntax& syntax,
                      const std::function<void(const std::string&)>& visit) {
  int starts = 0;
  bool inside = false;
  for (std::string line; ReadLine(file, line);) {
    report.ShowCoolChar();
    if (line.ends_with('\n')) line.pop_back();
    if (ReportIfTooLong(report, syntax.limit, line)) continue;
    if (FirstWordIs(line, source.startTag)) {
      ++starts;
      inside = true;
    } else if (FirstWordIs(line, source.endTag)) {
      inside = false;
    } else if (inside && !IsComment(line)) {
      visit(line);
    }
  }
  // Checked only after the last line, so the visitor has by then also seen the lines of repeated
  // or unclosed blocks.
  if (starts != 1) FatalError("%s", starts == 0 ? syntax.missing : syntax.repeated);
  if (inside) FatalError(syntax.notClosed, source.endTag.c_str());
}

}  // namespace gado
