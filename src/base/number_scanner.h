#pragma once

#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace gado {

/// Takes decimal numbers from the front of a text. They may touch, as in "1.5-0.2", and whatever follows the
/// last one is not looked at. Once it has met something else it gives no more.
class NumberScanner {
 public:
  explicit NumberScanner(std::string text) : rest_(std::move(text)) {}

  /// With or without a point. Infinity and NaN are passed over and give nothing.
  std::optional<double> Real();

  /// A value beyond `limit` on either side becomes that limit, which leaves the caller room to add to it.
  std::optional<int> Int(int limit = std::numeric_limits<int>::max());

 private:
  bool AdvanceTo(const char* end);

  std::string rest_;
};

}  // namespace gado
