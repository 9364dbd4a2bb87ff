// The hop limit of the system's ICMP transport: the value set is the one the socket reports and
// the one an echo request leaves with (seen by a second raw socket on the loopback network), and
// the system's default comes back when asked for.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/net/IcmpEcho.h"
#include "platform/net/SocketErrors.h"

using namespace platform::net;

namespace {

constexpr uint32_t kHopTestWaitMs = 2000;

std::unique_ptr<IcmpTransport> OpenSystemTransport() {
  auto transport = CreateSystemIcmpTransport();
  int stage = 0;
  if (transport->Open(1000, 1000, stage) != 0) return nullptr;
  return transport;
}

// The time to live of the first echo request with this sequence number that reaches a
// raw socket on the loopback network, or -1.
int TtlOfEchoRequest(int sniffer, uint16_t sequence) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHopTestWaitMs);
  uint8_t datagram[1500];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{sniffer, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t got = ::recv(sniffer, datagram, sizeof datagram, 0);
    if (got <= 0) continue;
    size_t offset = 0, length = 0;
    IcmpMessageOfDatagram(datagram, static_cast<size_t>(got), offset, length);
    if (length < 12) continue;
    const uint8_t* icmp = datagram + offset;
    const uint16_t seq = static_cast<uint16_t>(icmp[6] << 8 | icmp[7]);
    if (icmp[0] == 8 && seq == sequence && std::memcmp(icmp + 8, "hops", 4) == 0) return datagram[8];
  }
  return -1;
}

}  // namespace

TEST(IcmpHopLimit, TheLimitSetIsTheOneTheRequestLeavesWith) {
  auto transport = OpenSystemTransport();
  if (!transport) GTEST_SKIP() << "this user may open neither a ping socket nor a raw socket";
  const int systemDefault = transport->HopLimit();
  ASSERT_GT(systemDefault, 0);

  for (int hops : {1, 7, 255}) {
    ASSERT_EQ(transport->SetHopLimit(static_cast<uint8_t>(hops)), 0);
    EXPECT_EQ(transport->HopLimit(), hops);
  }
  ASSERT_EQ(transport->SetHopLimit(kSystemHopLimit), 0);
  EXPECT_EQ(transport->HopLimit(), systemDefault);

  // On the wire: a raw socket sees the request arrive on the loopback network with its time to
  // live (local delivery does not count a hop).
  const int sniffer = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (sniffer < 0) GTEST_SKIP() << "no raw socket to watch the wire";
  for (const auto& [hops, sequence] : {std::pair<int, uint16_t>{5, 0x5A01}, {kSystemHopLimit, 0x5A02}}) {
    ASSERT_EQ(transport->SetHopLimit(static_cast<uint8_t>(hops)), 0);
    uint8_t message[12] = {8, 0, 0, 0, 0x12, 0x34, static_cast<uint8_t>(sequence >> 8),
                           static_cast<uint8_t>(sequence), 'h', 'o', 'p', 's'};
    const uint16_t sum = InternetChecksum(message, sizeof message);
    std::memcpy(message + 2, &sum, sizeof sum);
    int error = 0;
    ASSERT_EQ(transport->SendTo(message, sizeof message, htonl(INADDR_LOOPBACK), error), 12) << error;
    EXPECT_EQ(TtlOfEchoRequest(sniffer, sequence), hops == kSystemHopLimit ? systemDefault : hops) << hops;
  }
  ::close(sniffer);
}

TEST(IcmpHopLimit, AClosedTransportRefusesALimit) {
  auto transport = CreateSystemIcmpTransport();
  EXPECT_EQ(transport->SetHopLimit(3), WSAENOTSOCK);
  EXPECT_EQ(transport->HopLimit(), -1);
}
