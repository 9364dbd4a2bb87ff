#pragma once
// What --vanish-after does to a stand-in program, seen from a client: a connection open before
// the moment is closed at it, none is taken after it, and the program keeps running until it is
// told to end.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "testpeers/shared/testing/RunningProgram.h"

namespace standin::testing {

// A TCP connection to address:port, or -1.
inline int ConnectTcp(const std::string& address, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (fd < 0 || inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// `program` was started with "--vanish-after `seconds`" a moment ago and serves TCP on
// address:port.
inline void ExpectVanishes(RunningProgram& program, const std::string& address, uint16_t port, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto begin = Clock::now();
  const int before = ConnectTcp(address, port);
  ASSERT_GE(before, 0) << "the camera takes no connection before it vanishes";
  timeval wait{static_cast<time_t>(seconds) + 10, 0};
  ::setsockopt(before, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char byte = 0;
  const ssize_t got = ::recv(before, &byte, 1, 0);
  const double after = std::chrono::duration<double>(Clock::now() - begin).count();
  ::close(before);
  EXPECT_EQ(got, 0) << "the open connection is not closed";
  EXPECT_GT(after, seconds * 0.5) << "closed too early";
  EXPECT_LT(after, seconds + 5) << "closed too late";
  EXPECT_NE(program.LineWith("vanished", std::chrono::seconds(5)), "");
  const int later = ConnectTcp(address, port);
  EXPECT_LT(later, 0) << "a connection is still taken";
  if (later >= 0) ::close(later);
  EXPECT_TRUE(program.Running());
  ASSERT_TRUE(program.End(SIGTERM));
  EXPECT_TRUE(WIFEXITED(program.ExitStatus()) && WEXITSTATUS(program.ExitStatus()) == 0) << program.ExitStatus();
}

}  // namespace standin::testing
