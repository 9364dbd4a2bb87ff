// Serial ports on a pseudo-terminal pair: bytes both ways, bounded reads, exclusive opens and
// probes, the line settings (rates without a termios constant, mark and space parity, the word
// size termios cannot set) and the input purge.

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SerialPort.h"

namespace platform::serial {
namespace {

std::string ReadMaster(int master, size_t want, int waitMs = 2000) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (got.size() < want && std::chrono::steady_clock::now() < end) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

TEST(SerialPort, CarriesBytesBothWaysAndBoundsTheReadWait) {
  PseudoTerminal pair;
  ASSERT_TRUE(pair.Create());
  SerialPort port;
  ASSERT_TRUE(port.Open(pair.SlavePath())) << port.LastError();
  ASSERT_EQ(port.Configure(Settings{}), ConfigureResult::Ok);

  // Nothing queued: the read returns after its wait, without bytes.
  char buffer[64];
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(buffer, sizeof buffer, 80), 0);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(70));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));

  // Every byte value crosses unchanged (no echo, no mapping of CR, LF, XON or XOFF).
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  ASSERT_EQ(::write(pair.Master(), all.data(), all.size()), 256);
  std::string got;
  while (got.size() < all.size()) {
    const long n = port.Read(buffer, sizeof buffer, 1000);
    ASSERT_GT(n, 0);
    got.append(buffer, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, all);

  ASSERT_TRUE(port.Write(all.data(), all.size()));
  EXPECT_EQ(ReadMaster(pair.Master(), all.size()), all);
}

TEST(SerialPort, OpensExclusivelyAndProbesWithoutHoldingTheLine) {
  PseudoTerminal pair;
  ASSERT_TRUE(pair.Create());
  EXPECT_TRUE(SerialPort::Probe(pair.SlavePath()));
  SerialPort first;
  ASSERT_TRUE(first.Open(pair.SlavePath()));
  SerialPort second;
  EXPECT_FALSE(second.Open(pair.SlavePath()));
  EXPECT_EQ(second.LastError(), EBUSY);
  EXPECT_FALSE(SerialPort::Probe(pair.SlavePath()));
  first.Close();
  EXPECT_TRUE(SerialPort::Probe(pair.SlavePath()));
  EXPECT_TRUE(second.Open(pair.SlavePath()));
  EXPECT_FALSE(SerialPort::Probe(pair.SlavePath() + "-missing"));
  SerialPort missing;
  EXPECT_FALSE(missing.Open(pair.SlavePath() + "-missing"));
}

TEST(SerialPort, TakesEveryRateAndParityAndRefusesFourBitWords) {
  PseudoTerminal pair;
  ASSERT_TRUE(pair.Create());
  SerialPort port;
  ASSERT_TRUE(port.Open(pair.SlavePath()));
  for (uint32_t baud : {110u, 300u, 600u, 1200u, 2400u, 4800u, 9600u, 14400u, 19200u, 38400u,
                        56000u, 57600u, 115200u, 128000u, 256000u}) {
    Settings s;
    s.baud = baud;
    ASSERT_EQ(port.Configure(s), ConfigureResult::Ok) << baud << " " << port.LastError();
    EXPECT_EQ(port.CurrentBaud(), baud);
  }
  // A pseudo-terminal forces 8-bit words without parity (CSIZE and PARENB); the bits that
  // tell odd from even and mark or space from both, the stop bits and the flow control stay.
  struct Case {
    Parity parity;
    tcflag_t set, clear;
  } cases[] = {{Parity::None, 0, PARODD | CMSPAR},
               {Parity::Odd, PARODD, CMSPAR},
               {Parity::Even, 0, PARODD | CMSPAR},
               {Parity::Mark, PARODD | CMSPAR, 0},
               {Parity::Space, CMSPAR, PARODD}};
  for (const Case& c : cases) {
    Settings s;
    s.parity = c.parity;
    s.byteSize = 7;
    s.stopBits = StopBits::Two;
    s.softwareFlowControl = true;
    ASSERT_EQ(port.Configure(s), ConfigureResult::Ok) << port.LastError();
    termios t{};
    ASSERT_EQ(tcgetattr(port.Handle(), &t), 0);
    EXPECT_EQ(t.c_cflag & c.set, c.set) << static_cast<int>(c.parity);
    EXPECT_EQ(t.c_cflag & c.clear, 0u) << static_cast<int>(c.parity);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  }
  Settings four;
  four.byteSize = 4;
  EXPECT_EQ(port.Configure(four), ConfigureResult::Refused);
  Settings noRate;
  noRate.baud = 0;
  EXPECT_EQ(port.Configure(noRate), ConfigureResult::Refused);
}

TEST(SerialPort, PurgeDropsWhatIsQueued) {
  PseudoTerminal pair;
  ASSERT_TRUE(pair.Create());
  SerialPort port;
  ASSERT_TRUE(port.Open(pair.SlavePath()));
  ASSERT_EQ(port.Configure(Settings{}), ConfigureResult::Ok);
  ASSERT_EQ(::write(pair.Master(), "stale", 5), 5);
  ::usleep(20000);
  ASSERT_TRUE(port.Purge(true, true));
  char buffer[16];
  EXPECT_EQ(port.Read(buffer, sizeof buffer, 50), 0);
  ASSERT_EQ(::write(pair.Master(), "new", 3), 3);
  EXPECT_EQ(port.Read(buffer, sizeof buffer, 1000), 3);
  EXPECT_EQ(std::string(buffer, 3), "new");
}

TEST(SerialPort, ClosedPortRefusesEveryOperation) {
  SerialPort port;
  char b = 0;
  EXPECT_EQ(port.Configure(Settings{}), ConfigureResult::StateUnreadable);
  EXPECT_FALSE(port.Purge(true, true));
  EXPECT_EQ(port.Read(&b, 1, 0), -1);
  EXPECT_FALSE(port.Write(&b, 1));
  EXPECT_EQ(port.CurrentBaud(), 0u);
}

}  // namespace
}  // namespace platform::serial
