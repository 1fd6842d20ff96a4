/*
 * Ends a job by throwing a Halt, with its message formatted beforehand for a fatal error and empty
 * otherwise.
 */
#include "base/fatal_error.h"

#include "base/format.h"

namespace gado {

void FatalError(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string message = FormatList(format, arguments);
  va_end(arguments);
  throw Halt{Halt::Kind::Fatal, std::move(message)};
}

void FailRun() { throw Halt{Halt::Kind::Failed, {}}; }

}  // namespace gado
