/*
 * Parses numbers off the front of the stored text with strtod and strtoll, erasing what each call
 * has used.
 */
#include "base/number_scanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gado {

std::optional<double> NumberScanner::Real() {
  char* end = nullptr;
  const double value = std::strtod(rest_.c_str(), &end);
  if (!AdvanceTo(end) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> NumberScanner::Int(int limit) {
  char* end = nullptr;
  const long long value = std::strtoll(rest_.c_str(), &end, 10);
  if (!AdvanceTo(end)) return std::nullopt;
  // strtoll stops at the ends of long long, so even longer digit runs land on the limit.
  return static_cast<int>(std::clamp<long long>(value, -limit, limit));
}

/// False if nothing was read.
bool NumberScanner::AdvanceTo(const char* end) {
  const auto length = end - rest_.c_str();
  // After a failure the whole text goes, so later calls fail too.
  rest_.erase(0, length > 0 ? length : std::string::npos);
  return length > 0;
}

}  // namespace gado
