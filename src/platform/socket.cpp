/*
 * Wraps non-blocking TCP sockets so that callers see blocking operations with a time limit. The
 * system calls themselves return at once, and the waiting is done in poll. Send and Receive share
 * Transfer, which alternates between WaitUntilReady and one partial move until the span is empty.
 * A server calls Bind, Listen and Accept in that order, while a client needs only Connect before
 * it transfers.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace gado {
namespace {

constexpr int kOptions = SOCK_NONBLOCK | SOCK_CLOEXEC;

bool MayRetry() { return errno == EINTR || errno == EAGAIN; }

bool WaitUntilReady(int handle, short event, Deadline deadline) {
  for (;;) {
    // Recomputed on each turn, so interruptions do not extend the wait. Rounding up turns 0.4 ms
    // into 1 ms; rounded down, it would count as expired too early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Deadline::clock::now());
    if (handle < 0 || left.count() <= 0) return false;
    pollfd request{handle, event, 0};
    const int ready = poll(&request, 1, static_cast<int>(left.count()));
    if (ready >= 0 || !MayRetry()) return ready > 0;
  }
}

/// Repeats `move`, which takes the bytes that are left and returns how many of them it has moved.
template <class Byte, class Move>
bool Transfer(int handle, short event, std::span<Byte> bytes, Deadline deadline, Move move) {
  while (!bytes.empty()) {
    if (!WaitUntilReady(handle, event, deadline)) return false;
    const ssize_t moved = move(bytes);
    // Zero bytes from recv mean that the peer has closed the connection. On false, part of the
    // bytes may already have been moved.
    if (moved == 0 || (moved < 0 && !MayRetry())) return false;
    if (moved > 0) bytes = bytes.subspan(moved);
  }
  return true;
}

sockaddr_in AnyAddress(std::uint16_t port) {
  // The zeroed sin_addr is INADDR_ANY, which Bind uses as it is and Connect overwrites.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  return address;
}

sockaddr* Generic(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

}  // namespace

Socket::Socket() : handle_(socket(AF_INET, SOCK_STREAM | kOptions, 0)) {}

Socket::~Socket() {
  // A moved-from socket holds -1, so each handle is closed by one owner only.
  if (IsOpen()) close(handle_);
}

bool Socket::Connect(const std::string& host, std::uint16_t port, Deadline deadline) {
  sockaddr_in address = AnyAddress(port);
  if (inet_aton(host.c_str(), &address.sin_addr) == 0) return false;
  if (connect(handle_, Generic(address), sizeof address) == 0) return true;
  // A non-blocking connect normally reports EINPROGRESS. Becoming writable says only that the
  // attempt has ended; SO_ERROR below tells whether it succeeded.
  if (errno != EINPROGRESS || !WaitUntilReady(handle_, POLLOUT, deadline)) return false;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool Socket::Bind(std::uint16_t port) {
  const int yes = 1;
  // Lets a restarted server bind its port while old connections linger in TIME_WAIT.
  setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address = AnyAddress(port);
  return bind(handle_, Generic(address), sizeof address) == 0;
}

std::uint16_t Socket::LocalPort() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(handle_, Generic(address), &length);
  return ntohs(address.sin_port);
}

bool Socket::Listen() { return listen(handle_, 1) == 0; }

Socket Socket::Accept(std::string& address) {
  sockaddr_in peer{};
  int client = -1;
  do {
    pollfd request{handle_, POLLIN, 0};
    // The listening socket is non-blocking too, so the unlimited wait happens here. A client that
    // gives up before accept4 shows as ECONNABORTED, and the loop waits for the next one.
    poll(&request, 1, -1);
    socklen_t length = sizeof peer;
    client = accept4(handle_, Generic(peer), &length, kOptions);
  } while (client < 0 && (MayRetry() || errno == ECONNABORTED));

  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  address = text;
  return Socket(client);
}

bool Socket::Send(std::span<const char> bytes, Deadline deadline) {
  // With MSG_NOSIGNAL a closed connection shows as a failed send instead of raising SIGPIPE.
  return Transfer(handle_, POLLOUT, bytes, deadline,
                  [this](auto rest) { return send(handle_, rest.data(), rest.size(), MSG_NOSIGNAL); });
}

bool Socket::Receive(std::span<char> bytes, Deadline deadline) {
  return Transfer(handle_, POLLIN, bytes, deadline,
                  [this](auto rest) { return recv(handle_, rest.data(), rest.size(), 0); });
}

void PrintSocketError(const char* prefix) { std::perror(prefix); }

}  // namespace gado
