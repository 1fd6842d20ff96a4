#pragma once

#include <functional>
#include <string>

#include "base/report.h"
#include "support/files.h"

namespace gado {

/// A Report whose file and screen a test can read, and a folder for the test's own files.
class Capture {
 public:
  Capture();

  std::string Text();
  std::string Screen() const { return dir.Read("screen"); }

  TempDir dir;
  File screen;
  Report report;
};

/// The message of the fatal error that the action ends with; empty if it returns.
std::string FatalMessage(const std::function<void()>& action);

}  // namespace gado
