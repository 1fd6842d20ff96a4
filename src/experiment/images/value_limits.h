#pragma once

#include <optional>

#include "experiment/images/pic.h"

namespace gado {

/// The pixel values in use, both ends included.
struct ValueLimits {
  int low = 0, high = 0;

  bool Contains(int value) const { return value >= low && value <= high; }
};

/// MinT and MaxT, a missing one at its end of 0..`maxValue`. Nothing if the image has neither.
std::optional<ValueLimits> GivenLimits(const Pic& pic, int maxValue);

/// Fatal unless 0 <= low < high <= `maxValue`. `endLine` adds a line end to the message.
void CheckLimits(const ValueLimits& limits, int maxValue, bool endLine);

}  // namespace gado
