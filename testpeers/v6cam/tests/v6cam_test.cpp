// The stand-in itself: it answers the search with its ports, takes packets on its connections
// and stops cleanly with clients still connected.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "testpeers/v6cam/Packet.h"
#include "testpeers/v6cam/V6Camera.h"

namespace v6cam {
namespace {

int ConnectTo(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  return fd;
}

TEST(V6Camera, AnswersTheSearchAndItsConnections) {
  Options options;
  options.deviceType = "wk1 ";
  options.cameraId = 7;
  options.headSlots = 2;
  V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();

  const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
  timeval tv{5, 0};
  ::setsockopt(udp, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(camera.SearchPort());
  ::sendto(udp, "AD6S", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  uint8_t reply[64];
  ASSERT_EQ(::recv(udp, reply, sizeof reply, 0), 44);
  EXPECT_EQ(std::memcmp(reply, "AD6R", 4), 0);
  EXPECT_EQ(std::memcmp(reply + 6, "wk1 ", 4), 0);
  EXPECT_EQ(reply[11], 7);
  EXPECT_EQ(GetBE32(reply + 16), 0x7F000001u);
  EXPECT_EQ((reply[32] << 8) | reply[33], camera.CommandPort());
  EXPECT_EQ(reply[39], 2);
  ::close(udp);

  const int fd = ConnectTo(camera.CommandPort());
  const auto packet = EncodePacket(0, {'h', 'i'});
  ASSERT_EQ(::send(fd, packet.data(), packet.size(), 0), static_cast<ssize_t>(packet.size()));
  uint8_t back[34];
  ASSERT_EQ(::recv(fd, back, sizeof back, MSG_WAITALL), 34);
  PacketHeader header;
  EXPECT_TRUE(DecodeHeader(back, header));
  EXPECT_EQ(header.length, 34u);
  camera.Stop();  // with the client still connected
  ::close(fd);
}

}  // namespace
}  // namespace v6cam
