// The send time-out: a peer that stops reading ends a send after the socket's send time-out and
// reports it, instead of waiting for ever; a peer that reads slowly but steadily is waited for.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/net/SocketErrors.h"
#include "platform/net/SyncSocket.h"

namespace platform::net {
namespace {

// A client connected to an accepted loopback peer that reads only when the test says so.
class SendTimeout : public ::testing::Test {
 protected:
  void SetUp() override {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_TRUE(client.Connect(0, "127.0.0.1", ntohs(address.sin_port)));
    peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
  }
  void TearDown() override {
    if (peer >= 0) ::close(peer);
    if (listener >= 0) ::close(listener);
  }

  CReadWriteSocket client;
  int listener = -1;
  int peer = -1;
};

TEST_F(SendTimeout, APeerThatStopsReadingEndsTheSend) {
  ASSERT_EQ(client.SetOption(SOL_SOCKET, SO_SNDTIMEO, 300), 0);
  const std::vector<char> data(32 << 20, 'x');  // far more than both buffers hold
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Send(data.data(), data.size()), 0u);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(client.LastError(), WSAETIMEDOUT);
}

TEST_F(SendTimeout, APeerThatKeepsReadingIsWaitedForPastTheTimeOut) {
  // Small buffers, so the send can only go on as fast as the peer reads: 1 MiB in pieces of at
  // most 32 KiB every 50 ms takes well over a second, against a send time-out of 400 ms.
  const int small = 16 * 1024;
  ASSERT_EQ(client.SetOption(SOL_SOCKET, SO_SNDBUF, small), 0);
  ASSERT_EQ(::setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
  ASSERT_EQ(client.SetOption(SOL_SOCKET, SO_SNDTIMEO, 400), 0);
  const std::vector<char> data(1 << 20, 'x');
  std::size_t read = 0;
  std::thread reader([&] {
    std::vector<char> piece(32 * 1024);
    while (read < data.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const ssize_t n = ::recv(peer, piece.data(), piece.size(), 0);
      if (n <= 0) break;
      read += static_cast<std::size_t>(n);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Send(data.data(), data.size()), data.size()) << client.LastError();
  const auto took = std::chrono::steady_clock::now() - start;
  client.Close(true);
  reader.join();
  EXPECT_GT(took, std::chrono::milliseconds(400));  // the case the time-out must not end
  EXPECT_EQ(read, data.size());
}

}  // namespace
}  // namespace platform::net
