/*
 * Turns a dotted address with a port into a NetNode, or ends the job through FatalError.
 */
#include "jobcontrol/nodes.h"

#include <algorithm>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/tokens.h"

namespace gado {

NetNode ParseNodeAddress(const std::string& address) {
  constexpr int kMaxHostLength = 19;
  const std::vector<std::string> parts = Split(address, ".:");
  // The count is tested first, because begin() + 5 is valid only with five parts or more: four for
  // the host, one for the port.
  if (Count(parts) >= 5 && std::all_of(parts.begin(), parts.begin() + 5, IsInt)) {
    const std::string host = parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3];
    const std::optional<int> port = ToInt(parts[4]);
    if (Count(host) <= kMaxHostLength && port) return {host, static_cast<std::uint16_t>(*port)};
  }
  FatalError("Address [%s] incorrect. \n", address.c_str());
}

}  // namespace gado
