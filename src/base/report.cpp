/*
 * Formats the text of a job and writes it to the attached file, or to the screen when the file is
 * absent or takes too little. Write gathers pieces in pending_ until a line end arrives, while
 * OutPrint sends its text at once; both add to the count of numbers that are not finite. The
 * functions after the class use these calls to frame a piece of work with a title and its outcome.
 */
#include "base/report.h"

#include "base/format.h"
#include "base/tokens.h"

namespace gado {

void Report::Attach(File file) {
  file_ = std::move(file);
  // setvbuf must come before any other use of the stream.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

void Report::OutPrint(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  // FormatList reads the same list next, so this works only if CountNotFinite walks a va_copy.
  notFiniteCount_ += CountNotFinite(format, arguments);
  const std::string text = FormatList(format, arguments);
  va_end(arguments);
  // A line that Write has begun goes out first, which keeps the texts in order.
  Flush();
  WriteOut(" " + text, text);
}

void Report::Write(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  notFiniteCount_ += CountNotFinite(format, arguments);
  const std::string text = FormatList(format, arguments);
  va_end(arguments);
  Append(text);
}

void Report::NoteComputed(std::string_view text) {
  // Adds one for the whole text, however many such words it holds.
  if (FindNotFinite(text) != std::string_view::npos) ++notFiniteCount_;
}

void Report::Rule(int length, const char* tail, char character, const char* lead) {
  Write("%s%s%s\n", lead, std::string(length, character).c_str(), tail);
}

void Report::Append(std::string_view text) {
  pending_ += text;
  // A line end anywhere sends the whole buffer, including what follows it.
  if (text.find('\n') != std::string_view::npos) Flush();
}

void Report::Flush() {
  if (pending_.empty()) return;
  WriteOut(pending_, pending_);
  pending_.clear();
}

void Report::WriteOut(std::string_view text, std::string_view onScreen) {
  // After a partial write the screen still gets the full text, and the failure flag stays set.
  if (!file_ || std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) {
    writeFailed_ = true;
    Screen("%.*s", static_cast<int>(onScreen.size()), onScreen.data());
  }
}

void Report::Screen(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(screen_, format, arguments);
  va_end(arguments);
  std::fflush(screen_);
}

void Report::ShowCoolChar(CoolChar mode) {
  constexpr std::string_view kGlyphs = "-\\|/";
  if (!coolChar_) return;
  // Restart and Erase go back to the first glyph; Turn steps through indexes 0 to 3 and wraps.
  if (mode != CoolChar::Turn) coolCharPosition_ = 0;
  Screen("%c\b%s", kGlyphs[coolCharPosition_], mode == CoolChar::Erase ? "\b" : "");
  coolCharPosition_ = (coolCharPosition_ + 1) % static_cast<int>(kGlyphs.size());
}

void WarnOfLine(Report& report, std::string_view word, const char* problem, const NumberedLine& line,
                const char* outcome) {
  const std::string_view text = Trimmed(line.text);
  report.OutPrint("Warning! [%.*s] %s. Line %d%s: %.*s\n", static_cast<int>(word.size()), word.data(),
                  problem, line.number, outcome, static_cast<int>(text.size()), text.data());
}

void ReportTitle(Report& report, const std::string& title) {
  report.OutPrint("%s. \n", title.c_str());
  // No line end here, so that the later Ok or Err lands behind the dots.
  report.Screen("%s....", title.c_str());
}

void ReportOk(Report& report, const Stopwatch& watch) {
  report.Screen("Ok\n");
  ReportTimeTaken(report, watch);
}

void ReportTimeTaken(Report& report, const Stopwatch& watch) {
  report.OutPrint("...Ok (%1.2f sec)\n\n", watch.Seconds());
}

bool ReportOutcome(Report& report, bool succeeded) {
  report.Screen(succeeded ? "Ok\n" : "Err\n");
  return succeeded;
}

bool ReportOutcome(Report& report, bool succeeded, const Stopwatch& watch) {
  // A failure puts no time in the report, just Err on the screen.
  if (!succeeded) return ReportOutcome(report, false);
  ReportOk(report, watch);
  return true;
}

}  // namespace gado
