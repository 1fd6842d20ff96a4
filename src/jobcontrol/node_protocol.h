#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/report.h"
#include "jobcontrol/nodes.h"

namespace gado {

enum class NetCode : std::uint32_t { Unknown = 0, AskVersion = 1, Version = 2, Stop = 3, End = 4 };

/// A message as it goes over the wire, in either direction: a code of four bytes, the least significant
/// first, and 36 bytes of text that a NUL ends if it is shorter.
class NetMsg {
 public:
  explicit NetMsg(NetCode code = NetCode::Unknown, std::string_view text = "");

  NetCode Code() const;
  void SetCode(NetCode code);
  std::string Text() const;

  std::array<char, 40> bytes = {};
};

/// Asks a node for its version and returns its status for the report: the answer, as far as it came within
/// five seconds, or that nobody was found. May run on a worker.
std::string NetNodeQuery(const NetNode& node);

/// The answering side: serves one client at a time, until one of them asks it to stop.
void NetServer(Report& report, const std::string& portText);

}  // namespace gado
