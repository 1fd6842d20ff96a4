#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"

namespace gado {

/// What a run of the real program left behind.
struct RunResult {
  int exitCode = 0;  // minus the signal's number if one killed it
  std::string screen, report;
};

/// The real program, running in a folder. Its report is taken to be the first of its job file.
class Process {
 public:
  /// `prepare` runs in the new process before the program starts, to set limits.
  Process(const TempDir& dir, const std::vector<std::string>& arguments,
          const std::function<void()>& prepare = {});
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  /// Reads the screen until the text appears, after what earlier calls found. False if the program ends
  /// first.
  bool WaitFor(std::string_view text);
  void Signal(int signal) const;
  void Type(std::string_view text) const;

  /// Closes the program's input and waits for its end.
  RunResult Finish();

 private:
  bool ReadScreen();

  std::filesystem::path reportPath_;
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
  std::string screen_;
  std::size_t seen_ = 0;
};

/// Runs a job file with this text, named "job", in the folder or in a new one.
RunResult RunJob(const TempDir& dir, const std::string& text);
RunResult RunJob(const std::string& text);

/// Copies examples/NAME into the folder and runs NAME.job there.
RunResult RunExample(const TempDir& dir, const std::string& name);

/// A command that ends with the tags <tag> and </tag>, and its field.
std::string WithField(const std::string& command, const std::string& tag, const std::string& lines);

/// A BASE command with its field.
std::string BaseField(const std::string& keyLines);

/// The numbers on the rest of the line after the first `label` in the text; none without the label.
std::vector<double> NumbersAfter(std::string_view text, std::string_view label);

/// The text from the first `label` on; empty without it.
std::string From(std::string_view text, std::string_view label);

}  // namespace gado
