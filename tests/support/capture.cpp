/*
 * Directs a report's screen and file output into a temporary folder for tests to read, and turns a
 * thrown Halt into its message.
 */
#include "support/capture.h"

#include "base/fatal_error.h"

namespace gado {

Capture::Capture() : screen(std::fopen((dir.Path() / "screen").c_str(), "w")), report(screen.get()) {
  report.Attach(File(std::fopen((dir.Path() / "report").c_str(), "w")));
}

std::string Capture::Text() {
  // What is still buffered would be absent from the file read next.
  report.Flush();
  return dir.Read("report");
}

std::string FatalMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const Halt& halt) {
    return halt.message;
  }
  return {};
}

}  // namespace gado
