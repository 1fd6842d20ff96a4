#pragma once

#include <cstdint>
#include <string>

namespace gado {

/// Another computer that runs the program.
struct NetNode {
  std::string host;  // the dotted address as the job wrote it
  std::uint16_t port = 0;
};

/// Takes an address such as 192.168.1.5:80 apart; a malformed one ends the job.
NetNode ParseNodeAddress(const std::string& address);

}  // namespace gado
