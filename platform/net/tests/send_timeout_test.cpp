// A peer that stops reading: a send ends after the socket's send time-out and reports it,
// instead of waiting for ever.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "platform/net/SocketErrors.h"
#include "platform/net/SyncSocket.h"

namespace platform::net {
namespace {

TEST(SendTimeout, APeerThatStopsReadingEndsTheSend) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  CReadWriteSocket client;
  ASSERT_TRUE(client.Connect(0, "127.0.0.1", ntohs(address.sin_port)));
  const int peer = ::accept(listener, nullptr, nullptr);  // never reads
  ASSERT_GE(peer, 0);
  ASSERT_EQ(client.SetOption(SOL_SOCKET, SO_SNDTIMEO, 300), 0);
  const std::vector<char> data(32 << 20, 'x');  // far more than both buffers hold
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Send(data.data(), data.size()), 0u);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(client.LastError(), WSAETIMEDOUT);
  ::close(peer);
  ::close(listener);
}

}  // namespace
}  // namespace platform::net
