#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace gado {

using Deadline = std::chrono::steady_clock::time_point;

/// A TCP socket over IPv4. Every operation tells whether it succeeded; only Accept waits without a deadline.
class Socket {
 public:
  Socket();
  Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
  Socket& operator=(Socket&&) = delete;
  ~Socket();

  bool IsOpen() const { return handle_ >= 0; }

  /// `host` is a dotted address.
  bool Connect(const std::string& host, std::uint16_t port, Deadline deadline);

  /// To every local address. With port 0 the system picks one, which LocalPort tells.
  bool Bind(std::uint16_t port);
  std::uint16_t LocalPort() const;
  bool Listen();

  /// The next client, with its dotted address; a socket that is not open on failure.
  Socket Accept(std::string& address);

  /// Both move all the bytes, in as many pieces as it takes.
  bool Send(std::span<const char> bytes, Deadline deadline);
  bool Receive(std::span<char> bytes, Deadline deadline);

 private:
  explicit Socket(int handle) : handle_(handle) {}

  int handle_;
};

/// Writes the system's description of the last failure to the error output.
void PrintSocketError(const char* prefix);

}  // namespace gado
