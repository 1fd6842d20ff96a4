#pragma once

#include <string>

namespace gado {

/// The program's one exception: the job cannot or shall not go on. Only the top of the run catches it.
struct Halt {
  enum class Kind {
    Fatal,       // the error block with the message; exit code 1
    Failed,      // the cause stands in the report already; exit code 1
    Terminated,  // by the user, from the pause; exit code 0
  };
  Kind kind = Kind::Fatal;
  std::string message;
};

/// Ends the job with the error block.
[[noreturn, gnu::format(printf, 1, 2)]] void FatalError(const char* format, ...);

/// Ends the job with exit code 1 and no error block, after the caller has reported why.
[[noreturn]] void FailRun();

}  // namespace gado
