/*
 * Speaks both ends of a request-and-answer exchange of fixed-size messages. NetNodeQuery connects,
 * asks for the version, takes its leave and returns the text of the answer. NetServer accepts
 * clients one after another and lets ServeClient answer them through NetHandleMsg. A failure of
 * the listening side ends in NetError, while a lost client ends just its own conversation.
 */
#include "jobcontrol/node_protocol.h"

#include <algorithm>
#include <optional>

#include "base/fatal_error.h"
#include "base/tokens.h"
#include "jobcontrol/version.h"
#include "platform/socket.h"

namespace gado {
namespace {

constexpr int kCodeBytes = 4;

// A point in time, not a duration: calls that are given the same value share the five seconds
// between them.
Deadline NewDeadline() { return Deadline::clock::now() + std::chrono::seconds(5); }

[[noreturn]] void NetError(const char* message) {
  PrintSocketError("err");
  FatalError("%s", message);
}

/// Another computer must not be able to put line ends or terminal controls into the report.
std::string Printable(std::string text) {
  // The parameter is unsigned so that bytes from 0x80 up do not count as negative and fall below
  // the blank.
  std::ranges::replace_if(
      text, [](unsigned char c) { return c < ' ' || c == 0x7F; }, '?');
  return text;
}

NetMsg NetHandleMsg(NetMsg request) {
  const NetCode code = request.Code();
  if (code == NetCode::AskVersion) return NetMsg(NetCode::Version, kVersion);
  if (code == NetCode::Stop || code == NetCode::End) return NetMsg(code, "ok");
  // A request with another code goes back with its text unchanged and the code Unknown.
  request.SetCode(NetCode::Unknown);
  return request;
}

/// Answers a client until it takes its leave or is lost. Returns whether it has asked the node to stop.
bool ServeClient(Report& report, Socket client) {
  for (;;) {
    NetMsg request;
    if (!client.Receive(request.bytes, NewDeadline())) {
      report.OutPrint("Connection lost (recv).\n");
      return false;
    }
    if (!client.Send(NetHandleMsg(request).bytes, NewDeadline())) {
      report.OutPrint("Connection lost (send).\n");
      return false;
    }
    // Tested after the send, so that the client still gets its "ok". NetHandleMsg worked on a
    // copy, so the request still has the code that came in.
    if (request.Code() == NetCode::Stop) return true;
    if (request.Code() == NetCode::End) return false;
  }
}

std::uint16_t ParsePort(const std::string& text) {
  const std::optional<int> number = ToDecimal(text);
  if (!number) FatalError("Incorrect port number.");
  const auto port = static_cast<std::uint16_t>(*number);
  if (port == 0) FatalError("Incorrect port number: %d \n", port);
  return port;
}

}  // namespace

NetMsg::NetMsg(NetCode code, std::string_view text) {
  SetCode(code);
  // Copies at most 36 bytes and cuts off the rest. The array starts out as zeros, so a shorter
  // text is already ended by a NUL.
  text.copy(&bytes[kCodeBytes], bytes.size() - kCodeBytes);
}

NetCode NetMsg::Code() const {
  std::uint32_t code = 0;
  // Starts at the most significant byte, the last one: 3, 0, 0, 0 gives 3, which is Stop. Without
  // the unsigned cast a byte from 0x80 up could spread its sign over the higher bits.
  for (int i = kCodeBytes - 1; i >= 0; --i) code = code << 8 | static_cast<unsigned char>(bytes[i]);
  return NetCode{code};
}

void NetMsg::SetCode(NetCode code) {
  for (int i = 0; i < kCodeBytes; ++i) {
    bytes[i] = static_cast<char>(static_cast<std::uint32_t>(code) >> 8 * i);
  }
}

std::string NetMsg::Text() const {
  const auto begin = bytes.begin() + kCodeBytes;
  // With no NUL among the 36 bytes, find returns the end and the text takes them all.
  return {begin, std::find(begin, bytes.end(), '\0')};
}

std::string NetNodeQuery(const NetNode& node) {
  // One deadline for connecting, asking and the farewell, so the steps do not add up to more than
  // five seconds of waiting.
  const Deadline deadline = NewDeadline();
  Socket socket;
  if (!socket.Connect(node.host, node.port, deadline)) return "GADO client not found.";

  NetMsg answer;
  const bool answered =
      socket.Send(NetMsg(NetCode::AskVersion).bytes, deadline) && socket.Receive(answer.bytes, deadline);
  // A copy, because the reply to the farewell is received into it and would otherwise overwrite
  // the answer that is returned.
  NetMsg farewell = answer;
  farewell.SetCode(NetCode::End);
  if (answered && socket.Send(farewell.bytes, deadline)) socket.Receive(farewell.bytes, deadline);
  return Printable(answer.Text());
}

void NetServer(Report& report, const std::string& portText) {
  const std::uint16_t port = ParsePort(portText);
  Socket listener;
  if (!listener.IsOpen()) NetError("Socket error.");
  if (!listener.Bind(port)) NetError("Bind error.");
  if (!listener.Listen()) NetError("Listen error.");

  for (bool stop = false; !stop;) {
    std::string address;
    Socket client = listener.Accept(address);
    if (!client.IsOpen()) NetError("Accept error.");
    report.OutPrint("Connected: %s \n", address.c_str());
    report.Screen("Connected: %s \n", address.c_str());
    stop = ServeClient(report, std::move(client));
  }
  report.OutPrint("Server stoped.\n");
}

}  // namespace gado
