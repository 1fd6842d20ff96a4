/*
 * Formats a time stamp as local calendar text, the day padded to two columns.
 */
#include "platform/clock.h"

#include <time.h>

namespace gado {

std::string DateText(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[64] = "";
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
  return text;
}

}  // namespace gado
