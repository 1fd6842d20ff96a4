#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/file.h"
#include "platform/clock.h"

namespace gado {

/// The two outputs of a job: the report file and the screen. The file is written through, so it is whole
/// on disk after every line. Text that the file does not take goes to the screen. Not for workers.
class Report {
 public:
  explicit Report(std::FILE* screen) : screen_(screen) {}
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  ~Report() { Flush(); }

  /// Takes over a file that has just been opened for writing.
  void Attach(File file);
  bool HasFile() const { return file_ != nullptr; }

  /// Whether some text has missed the file, as on a full disk.
  bool WriteFailed() const { return writeFailed_; }

  /// How many of the numbers written so far are not finite.
  long NotFiniteCount() const { return notFiniteCount_; }

  /// Counts a text that the program has put together aside from its own numbers and words, with nothing of
  /// the job in it, and that is written as a string.
  void NoteComputed(std::string_view text);

  /// One blank and the text, which brings its own line end.
  [[gnu::format(printf, 2, 3)]] void OutPrint(const char* format, ...);

  /// The text as it stands, for tables whose lines are put together piece by piece.
  [[gnu::format(printf, 2, 3)]] void Write(const char* format, ...);

  /// A line of the lead, `length` times the character, and the tail.
  void Rule(int length, const char* tail = "", char character = '-', const char* lead = " ");

  /// Writes out a line that `Write` has begun.
  void Flush();

  /// Progress text for the user who waits; shown at once.
  [[gnu::format(printf, 2, 3)]] void Screen(const char* format, ...);

  enum class CoolChar { Turn, Restart, Erase };

  /// The turning bar that shows on the screen that a long loop is alive, if it is switched on.
  void ShowCoolChar(CoolChar mode = CoolChar::Turn);
  void EnableCoolChar(bool enabled) { coolChar_ = enabled; }

 private:
  void Append(std::string_view text);

  /// Writes the text to the file; what the file does not take goes to the screen as `onScreen`.
  void WriteOut(std::string_view text, std::string_view onScreen);

  std::FILE* screen_;
  File file_;
  std::string pending_;
  bool writeFailed_ = false;
  long notFiniteCount_ = 0;
  bool coolChar_ = false;
  int coolCharPosition_ = 0;
};

/// A line of an input file, with its number there from 1.
struct NumberedLine {
  int number = 0;
  std::string_view text;
};

/// "Warning! [word] problem. Line n ignored: the line", for a line that means less than it seems to.
void WarnOfLine(Report& report, std::string_view word, const char* problem, const NumberedLine& line,
                const char* outcome = " ignored");

/// A title such as "Reading z-matrix field of Mol" in the report and on the screen: how the reading of a
/// data field begins.
void ReportTitle(Report& report, const std::string& title);

/// "Ok" on the screen and the time taken in the report: how the reading of a data field ends.
void ReportOk(Report& report, const Stopwatch& watch);

/// The report's half of ReportOk alone, for a reading whose checks come after the "Ok" on the screen.
void ReportTimeTaken(Report& report, const Stopwatch& watch);

/// "Ok" or "Err" on the screen, for work whose time is not reported. Passes `succeeded` on.
bool ReportOutcome(Report& report, bool succeeded);

/// The same with the time of a success in the report.
bool ReportOutcome(Report& report, bool succeeded, const Stopwatch& watch);

/// The whole frame around the reading of a data field. After the title `read` runs and tells whether it
/// succeeded, which is passed on.
template <class Read>
bool ReadInFrame(Report& report, const std::string& title, Read read) {
  const Stopwatch watch;
  ReportTitle(report, title);
  return ReportOutcome(report, read(), watch);
}

}  // namespace gado
