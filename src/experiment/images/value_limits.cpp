/*
 * Fills in and checks the range of pixel values; GivenLimits does not check what it returns.
 */
#include "experiment/images/value_limits.h"

#include "base/fatal_error.h"

namespace gado {

std::optional<ValueLimits> GivenLimits(const Pic& pic, int maxValue) {
  if (!pic.MinT && !pic.MaxT) return std::nullopt;
  // With only MinT=100 and a `maxValue` of 255 this gives 100..255.
  return ValueLimits{pic.MinT.value_or(0), pic.MaxT.value_or(maxValue)};
}

void CheckLimits(const ValueLimits& limits, int maxValue, bool endLine) {
  const auto [low, high] = limits;
  if (high < 1 || high > maxValue) FatalError(" Incorrect MaxT=%d %s", high, endLine ? "\n" : "");
  if (low < 0 || low >= maxValue) FatalError(" Incorrect MinT=%d %s", low, endLine ? "\n" : "");
  // Each limit can be valid alone and still fail here, as 200 and 100 do.
  if (low >= high) FatalError("Icorrect relation between MaxT & MinT.%s", endLine ? " \n" : "");
}

}  // namespace gado
