#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace gado {

/// Wall time since construction.
class Stopwatch {
 public:
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_ = Clock::now();
};

/// Local time as "Sat Dec  5 16:22:54 2026" and a line end.
std::string DateText(std::time_t time);

}  // namespace gado
