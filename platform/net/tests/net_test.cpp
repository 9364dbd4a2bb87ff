// TCP clients against a loopback listener (connect, refusal, unresolvable names, whole-buffer
// transfers, time-outs, a peer that closes, a stop from another thread), UDP broadcasts on the
// loopback network and the adapter list.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/net/Adapters.h"
#include "platform/net/SocketErrors.h"
#include "platform/net/SyncSocket.h"
#include "platform/net/UdpSocket.h"

using namespace platform::net;

namespace {

// A listening socket on an ephemeral loopback port.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  int Accept() { return ::accept(fd_, nullptr, nullptr); }
  uint16_t Port() const { return port_; }

 private:
  int fd_;
  uint16_t port_ = 0;
};

uint16_t UnusedPort() {
  Listener l;
  return l.Port();  // closed again when l goes
}

using Clock = std::chrono::steady_clock;

TEST(NetSyncSocket, ConnectsRefusesAndResolves) {
  Listener l;
  CReadWriteSocket s;
  ASSERT_TRUE(s.Connect(0, "127.0.0.1", l.Port()));
  EXPECT_EQ(s.m_nPeerAddress, 0x7F000001u);
  EXPECT_EQ(s.m_nPeerPort, l.Port());
  EXPECT_EQ(s.SetOption(IPPROTO_TCP, TCP_NODELAY, 1), 0);
  EXPECT_EQ(s.SetOption(SOL_SOCKET, SO_RCVTIMEO, 5000), 0);
  s.Close(true);
  EXPECT_FALSE(s.IsOpen());

  CReadWriteSocket byName;
  EXPECT_TRUE(byName.Connect(0, "localhost", l.Port()));

  const uint16_t closed = UnusedPort();
  CReadWriteSocket refused;
  EXPECT_FALSE(refused.Connect(0, "127.0.0.1", closed));
  EXPECT_EQ(refused.LastError(), WSAECONNREFUSED);
  EXPECT_EQ(refused.m_nPeerPort, closed);  // recorded whether or not it connected

  CReadWriteSocket unknown;
  EXPECT_FALSE(unknown.Connect(0, "no-such-host.invalid", 80));
  EXPECT_EQ(unknown.LastError(), WSAEINVAL);
}

TEST(NetSyncSocket, TransfersWholeBuffersAndEndsOnCloseTimeoutAndStop) {
  Listener l;
  CReadWriteSocket s;
  ASSERT_TRUE(s.Connect(0, "127.0.0.1", l.Port()));
  const int peer = l.Accept();
  ASSERT_GE(peer, 0);

  // A whole buffer arrives even when the peer writes it in pieces.
  std::thread writer([peer] {
    ::send(peer, "abc", 3, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::send(peer, "defg", 4, 0);
  });
  char buffer[8] = {};
  int error = -1;
  EXPECT_EQ(s.Receive(buffer, 7, error), 7u);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::string(buffer, 7), "abcdefg");
  writer.join();

  EXPECT_EQ(s.Send("xyz", 3), 3u);
  char back[3];
  EXPECT_EQ(::recv(peer, back, 3, MSG_WAITALL), 3);

  // The receive time-out gives the count so far.
  s.m_dwRecvTimeout = 100;
  ::send(peer, "12", 2, 0);
  EXPECT_EQ(s.Receive(buffer, 5, error), 2u);
  EXPECT_EQ(error, 0);

  // A stop from another thread ends a receive that would wait for ever.
  s.m_dwRecvTimeout = CReadWriteSocket::kNoTimeout;
  const auto start = Clock::now();
  std::thread stopper([&s] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s.Abort();
  });
  EXPECT_EQ(s.Receive(buffer, 5, error), 0u);
  stopper.join();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(s.Send("x", 1), 0u);  // nothing moves once stopped

  // The peer closing gives the count so far.
  CReadWriteSocket t;
  ASSERT_TRUE(t.Connect(0, "127.0.0.1", l.Port()));
  const int peer2 = l.Accept();
  ::send(peer2, "1", 1, 0);
  ::close(peer2);
  EXPECT_EQ(t.Receive(buffer, 4, error), 1u);
  ::close(peer);
}

TEST(NetUdpSocket, BroadcastsOnTheLoopbackNetworkAndTimesOut) {
  CUdpSocket receiver;
  ASSERT_TRUE(receiver.Open());
  ASSERT_TRUE(receiver.Bind(0, 0));
  ASSERT_TRUE(receiver.SetReceiveTimeout(2000));
  const uint16_t port = receiver.LocalPort();

  CUdpSocket sender;
  ASSERT_TRUE(sender.Open());
  // A directed broadcast needs the broadcast permission like the limited one.
  EXPECT_FALSE(sender.SendTo(0x7FFFFFFF, port, "AD6S", 4));
  EXPECT_EQ(sender.LastError(), WSAEACCES);
  ASSERT_TRUE(sender.EnableBroadcast(true));
  ASSERT_TRUE(sender.SendTo(0x7FFFFFFF, port, "AD6S", 4));
  char buffer[16];
  uint32_t from = 0;
  ASSERT_EQ(receiver.ReceiveFrom(buffer, sizeof buffer, &from), 4);
  EXPECT_EQ(std::string(buffer, 4), "AD6S");
  EXPECT_EQ(AddressText(from), "127.0.0.1");

  ASSERT_TRUE(receiver.SetReceiveTimeout(50));
  EXPECT_EQ(receiver.ReceiveFrom(buffer, sizeof buffer), -1);
  EXPECT_EQ(receiver.LastError(), WSAETIMEDOUT);

  uint32_t parsed = 0;
  EXPECT_TRUE(ParseAddress("192.168.1.10", parsed));
  EXPECT_EQ(parsed, 0xC0A8010Au);
  EXPECT_FALSE(ParseAddress("1.2.3", parsed));
}

TEST(NetAdapters, ListTheLoopbackAdapterWithItsBroadcast) {
  bool loopback = false;
  for (const AdapterInfo& a : ListAdapters())
    for (const AdapterAddress& address : a.addresses)
      if (address.address == 0x7F000001) {
        loopback = true;
        EXPECT_FALSE(a.ethernet);
        EXPECT_EQ(DirectedBroadcast(address), 0x7FFFFFFFu);
      }
  EXPECT_TRUE(loopback);
  EXPECT_EQ(HardwareAddressText({0x00, 0x1B, 0xAa, 0x0A}), "00-1B-AA-0A");
  EXPECT_EQ(SocketErrorFromErrno(ECONNREFUSED), WSAECONNREFUSED);
}

// A socket error number read back as the system's errno, for its text: the numbers the
// sockets report, one without a number of its own, and an errno value passed as it is.
TEST(SocketErrors, NumbersReadBackAsTheSystemsErrors) {
  for (int error : {ETIMEDOUT, ECONNREFUSED, ECONNRESET, EHOSTUNREACH, EINVAL, EWOULDBLOCK, ENOTCONN, EPROTO})
    EXPECT_EQ(ErrnoFromSocketError(SocketErrorFromErrno(error)), error) << error;
  EXPECT_EQ(ErrnoFromSocketError(WSAETIMEDOUT), ETIMEDOUT);
  EXPECT_EQ(ErrnoFromSocketError(EIO), EIO);
  EXPECT_EQ(ErrnoFromSocketError(0), 0);
}

}  // namespace
