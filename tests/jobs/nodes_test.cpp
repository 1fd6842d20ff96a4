/*
 * Checks how the program asks other nodes for their state and how it answers such questions, over
 * real sockets on the local machine. One side is the program's own server, run on a thread with
 * its output captured; the other kinds of node are played by bare sockets that refuse, keep
 * silent, hang up or answer slowly. Ports are picked by the system, so tests need no fixed
 * numbers. A live server has to be seen listening before it is asked, and it ends on a stop
 * message, after which its thread can be joined.
 */
#include <gmock/gmock.h>

#include <thread>

#include "base/format.h"
#include "jobcontrol/node_protocol.h"
#include "platform/socket.h"
#include "support/capture.h"
#include "support/program.h"

namespace gado {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// The deadline is a point in time, so each call gives the next socket operation a fresh 20
// seconds.
Deadline Soon() { return Deadline::clock::now() + 20s; }

/// Holds a port at which nobody listens yet.
Socket BoundSocket() {
  // Port 0 lets the system choose a free port, which LocalPort then reports. Connections to it are
  // refused as long as Listen is not called.
  Socket socket;
  socket.Bind(0);
  return socket;
}

// Once a socket listens, the system completes connections even if nobody accepts them. A listener
// left alone thus looks like a node that never answers.
Socket Listener() {
  Socket socket = BoundSocket();
  socket.Listen();
  return socket;
}

Socket TakeRequest(Socket& listener) {
  std::string address;
  Socket client = listener.Accept(address);
  NetMsg request;
  client.Receive(request.bytes, Soon());
  // The array's remaining 39 bytes are zero, so the whole request is compared. The returned socket
  // keeps the connection open until the caller drops it.
  EXPECT_EQ(request.bytes, (std::array<char, 40>{1}));
  return client;
}

/// The program's own answering side, on a thread.
class LiveNode {
 public:
  LiveNode() : server_([this] { NetServer(out.report, std::to_string(port)); }) {
    while (!Socket().Connect("127.0.0.1", port, Soon())) std::this_thread::sleep_for(5ms);
  }
  ~LiveNode() { Stop(); }

  NetMsg Ask(const NetMsg& request) const {
    Socket socket;
    NetMsg answer;
    EXPECT_TRUE(socket.Connect("127.0.0.1", port, Soon()) && socket.Send(request.bytes, Soon()) &&
                socket.Receive(answer.bytes, Soon()));
    return answer;
  }

  void Stop() {
    // Stop may be called by a test and again by the destructor; after the join the second call
    // does nothing.
    if (!server_.joinable()) return;
    EXPECT_EQ(Ask(NetMsg(NetCode::Stop)).Text(), "ok");
    server_.join();
  }

  Capture out;
  // This member and the capture stand before the thread because members are initialized in order
  // and the thread uses both at once.
  const std::uint16_t port = BoundSocket().LocalPort();

 private:
  std::thread server_;
};

TEST(NodeThreads, EveryKindOfNodeGetsItsLine) {
  const LiveNode live;
  Socket absent = BoundSocket(), silent = Listener(), rude = Listener(), slow = Listener();
  // The text has 8 + 28 = 36 characters of the message's 40 bytes, and its line break must show as
  // a question mark.
  const std::string fullText = "line\nend" + std::string(28, 'x');
  // The socket returned here is dropped at once, which closes the connection right after the
  // request.
  const std::jthread hangUp([&] { TakeRequest(rude); });
  const std::jthread answerInPieces([&] {
    Socket client = TakeRequest(slow);
    for (const char byte : NetMsg(NetCode::Version, fullText).bytes) {
      client.Send({&byte, 1}, Soon());
      std::this_thread::sleep_for(1ms);
    }
  });

  const std::pair<int, std::string> nodes[] = {{live.port, "1.5.2 release"},
                                               {absent.LocalPort(), "GADO client not found."},
                                               {silent.LocalPort(), ""},
                                               {rude.LocalPort(), ""},
                                               {slow.LocalPort(), "line?end" + std::string(28, 'x')}};
  std::string keys, expected;
  for (const auto& [port, status] : nodes) {
    // The port is given in hexadecimal, such as 0x50 for 80, but the report shows it in decimal.
    keys += Format("nodes=127.0.0:1.%#x\n", port);
    expected += Format("    127.0.0.1:%d  [%s] \n", port, status.c_str());
  }
  // The first command comes before any node is named and must only be ignored; the second lists
  // the nodes in their given order, however late each answers.
  const RunResult run = RunJob("PRINT=NODEINFO\n" + BaseField(keys) + "PRINT=NODEINFO\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.report, HasSubstr("\nNones are not found. Line ignored.\n"));
  EXPECT_THAT(run.report, testing::EndsWith(expected));
}

TEST(NodeThreads, TheAnsweringSideOutlivesItsClients) {
  LiveNode node;
  EXPECT_EQ(node.Ask(NetMsg(NetCode{7}, "hello")).bytes, NetMsg(NetCode::Unknown, "hello").bytes);
  EXPECT_EQ(node.Ask(NetMsg(NetCode::End)).bytes, NetMsg(NetCode::End, "ok").bytes);
  node.Stop();
  // This line stems from the constructor's trial connection, which closes without sending
  // anything.
  EXPECT_THAT(node.out.Text(), HasSubstr(" Connection lost (recv).\n"));
  EXPECT_THAT(node.out.Text(), testing::EndsWith(" Connected: 127.0.0.1 \n Server stoped.\n"));
}

TEST(Nodes, BadAddressesAndPortsAreFatal) {
  // One address has three parts, one has letters, and the last is 20 characters long where a
  // dotted IPv4 address needs 15 at most.
  for (const std::string address : {"192.168.1:80", "a.b.c.d:80", "00000.00000.00000.01:80"}) {
    EXPECT_EQ(FatalMessage([&] { ParseNodeAddress(address); }), "Address [" + address + "] incorrect. \n");
  }
  Capture out;
  const Socket taken = Listener();
  // Here the number is read as decimal and stops at the x, which leaves 0.
  EXPECT_EQ(FatalMessage([&] { NetServer(out.report, "0x50"); }), "Incorrect port number: 0 \n");
  EXPECT_EQ(FatalMessage([&] { NetServer(out.report, std::to_string(taken.LocalPort())); }), "Bind error.");
}

}  // namespace
}  // namespace gado
