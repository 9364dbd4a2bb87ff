// The request engine over a serial line (the stand-in's pseudo-terminal pair) and the serial
// transport's settings, probe and open; the UDP transport's sender check.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/serial/PseudoTerminal.h"
#include "telgar/SdkCtrl.h"
#include "telgar/TelgarSettings.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/shared/testing/WaitUntil.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace telgar {
namespace {

using Clock = std::chrono::steady_clock;
using testing::TelgarTestEnv;
constexpr uint32_t kShortSerialTimeoutMs = 300;

std::string MissingDevice(int n) { return TelgarTestEnv::Get().Root() + "/no-such-line" + std::to_string(n); }

class EngineSerial : public ::testing::Test {
 protected:
  void SetUp() override {
    TelgarTestEnv::Get();
    vokacam::Options o;
    o.tcp = false;
    o.serial = true;
    cam = std::make_unique<vokacam::VokaCamera>(o);
    std::string error;
    ASSERT_TRUE(cam->Start(&error)) << error;
    TelgarTestEnv::MapSerialPort(3, cam->SerialPath());
    ASSERT_EQ(engine.sdkSetSciComPort(3), 0);
    ASSERT_EQ(engine.sdkSetResponseTimeout(kShortSerialTimeoutMs), 0);
  }

  std::unique_ptr<vokacam::VokaCamera> cam;
  CSdkCtrl engine;
};

TEST_F(EngineSerial, AnswersArriveOverTheLine) {
  ASSERT_EQ(engine.sdkSetRemoteMode(2), 0);
  cam->SetRegister(vokacam::Codes::kSerialId, 0x4321);
  char* data = nullptr;
  int len = 0;
  ASSERT_EQ(engine.sdkRequestCommand(1001, 0, 0, &data, &len), 0);
  ASSERT_EQ(len, 4);
  EXPECT_EQ(static_cast<uint8_t>(data[0]), 0x21);
  ASSERT_EQ(engine.sdkRequestCommand(61, 0, 0, &data, &len), 0);  // DEF_DATA, 552 bytes
  EXPECT_EQ(len, static_cast<int>(vokacam::kDefBytes));
  EXPECT_EQ(cam->Requests().at(0).transport, "serial");

  // Address operations belong to LAN mode.
  char text[] = "10.0.0.1";
  EXPECT_EQ(engine.sdkSetDstIpAddr(text, sizeof text), -2);
}

TEST_F(EngineSerial, EachChunkRestartsTheWait) {
  ASSERT_EQ(engine.sdkSetRemoteMode(2), 0);
  // Four pieces 150 ms apart: the whole answer takes longer than one time-out.
  cam->faults().chunkBytes = 4;
  cam->faults().chunkDelayMs = 150;
  char* data = nullptr;
  int len = 0;
  const auto start = Clock::now();
  EXPECT_EQ(engine.sdkRequestCommand(1001, 0, 0, &data, &len), 0);
  EXPECT_GT(Clock::now() - start, std::chrono::milliseconds(kShortSerialTimeoutMs));

  // A rest that never comes: one time-out after the last piece.
  cam->faults().closeAfterBytes = 8;
  const auto again = Clock::now();
  EXPECT_EQ(engine.sdkRequestCommand(1001, 0, 0, &data, &len), -4);
  const auto took = Clock::now() - again;
  EXPECT_GE(took, std::chrono::milliseconds(150 + kShortSerialTimeoutMs));
  EXPECT_LT(took, std::chrono::milliseconds(150 + 2 * kShortSerialTimeoutMs + 500));
}

TEST_F(EngineSerial, ALateAnswerDoesNotCompleteTheNextRequest) {
  ASSERT_EQ(engine.sdkSetRemoteMode(2), 0);
  cam->SetRegister(vokacam::Codes::kTransferMode, 5);
  cam->faults().delayMs = kShortSerialTimeoutMs + 100;
  char* data = nullptr;
  int len = 0;
  const int answered = cam->AnswersSent();
  EXPECT_EQ(engine.sdkRequestCommand(51, 0, 0, &data, &len), -4);
  // The late answer is on the line.
  ASSERT_TRUE(standin::testing::WaitUntil([&] { return cam->AnswersSent() > answered; }, std::chrono::seconds(5)));
  cam->faults().Clear();
  cam->SetRegister(vokacam::Codes::kTransferMode, 6);
  ASSERT_EQ(engine.sdkRequestCommand(51, 0, 0, &data, &len), 0);
  EXPECT_EQ(data[0], 6);
}

TEST_F(EngineSerial, SettingsAreCheckedAndRefusedWhileOpen) {
  struct Case {
    int (CSdkCtrl::*set)(int);
    int value, extended;
  } closed[] = {{&CSdkCtrl::sdkSetSciBaudRate, 15, -103}, {&CSdkCtrl::sdkSetSciBaudRate, -1, -103},
                {&CSdkCtrl::sdkSetSciComPort, 17, -102},  {&CSdkCtrl::sdkSetSciComPort, 0, -102},
                {&CSdkCtrl::sdkSetSciParity, 5, -105},    {&CSdkCtrl::sdkSetSciByteSize, 5, -104},
                {&CSdkCtrl::sdkSetSciStopBits, 3, -106}};
  for (const Case& c : closed) {
    EXPECT_EQ((engine.*c.set)(c.value), -100) << c.value;
    EXPECT_EQ(engine.sdkGetExErrCode(), c.extended) << c.value;
  }
  int number = -1;
  ASSERT_EQ(engine.sdkSetSciBaudRate(14), 0);
  ASSERT_EQ(engine.sdkGetSciBaudRate(&number), 0);
  EXPECT_EQ(number, 14);
  ASSERT_EQ(engine.sdkSetSciBaudRate(6), 0);
  EXPECT_EQ(engine.sdkGetSciBaudRate(nullptr), -100);
  EXPECT_EQ(engine.sdkGetExErrCode(), -101);

  ASSERT_EQ(engine.sdkSetRemoteMode(2), 0);
  for (auto set : {&CSdkCtrl::sdkSetSciBaudRate, &CSdkCtrl::sdkSetSciParity, &CSdkCtrl::sdkSetSciByteSize,
                   &CSdkCtrl::sdkSetSciStopBits, &CSdkCtrl::sdkSetSciComPort}) {
    EXPECT_EQ((engine.*set)(1), -100);
    EXPECT_EQ(engine.sdkGetExErrCode(), -108);
  }
  EXPECT_EQ(engine.sdkSetSciBaudRate(15), -100);
  EXPECT_EQ(engine.sdkGetExErrCode(), -108);  // the open port is checked first
  EXPECT_EQ(engine.sdkSetSciComPort(17), -100);
  EXPECT_EQ(engine.sdkGetExErrCode(), -102);  // except for the port number

  std::vector<char> bytes(1601, 0x55);
  EXPECT_EQ(engine.sciSendData(bytes.data(), 1601), -15);
  EXPECT_EQ(engine.sciSendData(bytes.data(), 0), -15);
  EXPECT_EQ(engine.sciSendData(nullptr, 4), -1);
  EXPECT_EQ(engine.sciSendData(bytes.data(), 1600), 0);
}

TEST_F(EngineSerial, ProbeCountsTheOpenPortAndProbesTheMappedPaths) {
  platform::serial::PseudoTerminal other;
  ASSERT_TRUE(other.Create());
  TelgarTestEnv::MapSerialPort(1, MissingDevice(1));
  TelgarTestEnv::MapSerialPort(2, other.SlavePath());
  TelgarTestEnv::MapSerialPort(4, MissingDevice(4));
  ASSERT_EQ(engine.sdkSetRemoteMode(2), 0);  // port 3, held exclusively
  int ports[4] = {};
  int found = 0;
  ASSERT_EQ(engine.sdkGetSciEnableComPort(ports, 4, &found), 0);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(ports[0], -1);
  EXPECT_EQ(ports[1], 2);
  EXPECT_EQ(ports[2], 3);  // counted, not opened a second time (which the lock would refuse)
  EXPECT_EQ(ports[3], -1);
  EXPECT_EQ(engine.sdkGetSciEnableComPort(ports, 0, &found), -100);
  EXPECT_EQ(engine.sdkGetExErrCode(), -101);
  EXPECT_EQ(engine.sdkGetSciEnableComPort(nullptr, 4, &found), -100);

  // Closed, port 3 is probed by opening the same path the open uses.
  ASSERT_EQ(engine.sdkSetRemoteMode(0), 0);
  ASSERT_EQ(engine.sdkGetSciEnableComPort(ports, 4, &found), 0);
  EXPECT_EQ(ports[2], 3);
  for (int n : {1, 2, 4}) TelgarTestEnv::DeleteValue(kSerialPortsKey, "COM" + std::to_string(n));
  EXPECT_EQ(SerialPortPath(4), "/dev/ttyS3");
}

TEST_F(EngineSerial, AFailedOpenLeavesThePortClosed) {
  ASSERT_EQ(engine.sdkSetSciByteSize(0), 0);  // 4-bit words: the line refuses them
  int mode = -1;
  EXPECT_EQ(engine.sdkSetRemoteMode(2), -100);
  EXPECT_EQ(engine.sdkGetExErrCode(), -114);
  engine.sdkGetRemoteMode(&mode);
  EXPECT_EQ(mode, 0);
  EXPECT_FALSE(engine.sciIsOpen());
  EXPECT_TRUE(platform::serial::SerialPort::Probe(cam->SerialPath()));  // not held

  ASSERT_EQ(engine.sdkSetSciByteSize(4), 0);
  ASSERT_EQ(engine.sdkSetRemoteMode(2), 0);
  char* data = nullptr;
  int len = 0;
  EXPECT_EQ(engine.sdkRequestCommand(1001, 0, 0, &data, &len), 0);  // with its receive thread

  // A missing device: the open fails, and a LAN engine stays a running LAN engine.
  ASSERT_EQ(engine.sdkSetRemoteMode(1), 0);
  ASSERT_EQ(engine.sdkSetRemoteMode(0), 0);
  ASSERT_EQ(engine.sdkSetRemoteMode(1), 0);
  TelgarTestEnv::MapSerialPort(5, MissingDevice(5));
  ASSERT_EQ(engine.sdkSetSciComPort(5), 0);
  EXPECT_EQ(engine.sdkSetRemoteMode(2), -100);
  EXPECT_EQ(engine.sdkGetExErrCode(), -109);
  engine.sdkGetRemoteMode(&mode);
  EXPECT_EQ(mode, 1);
  EXPECT_TRUE(engine.tcpIsRunning());
}

// A UDP receiver that keeps what its handler is given.
class Receiver : public CUdpCtrl {
 public:
  std::atomic<int> datagrams{0};
  std::vector<uint8_t> last;
  std::mutex lock;

 protected:
  int udpOnRecvEvent(char* data, int length) override {
    std::lock_guard guard(lock);
    last.assign(data, data + length);
    ++datagrams;
    return 0;
  }
};

uint16_t FreeUdpPort() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

TEST(UdpTransport, TakesTheCamerasDatagramsAndDropsOthers) {
  TelgarTestEnv::Get();
  Receiver rx;
  const uint16_t port = FreeUdpPort();
  ASSERT_EQ(rx.udpSetSrcRecvPort(port), 0);
  vokacam::Options o;
  o.tcp = false;
  o.udp = true;
  o.udpReplyPort = port;
  vokacam::VokaCamera cam(o);
  ASSERT_TRUE(cam.Start());
  char address[16] = {};
  cam.Address().copy(address, 15);
  ASSERT_EQ(rx.udpSetDstIpAddr(address, sizeof address), 0);
  ASSERT_EQ(rx.udpStartRecvData(), 0);
  ASSERT_EQ(rx.udpStartRecvData(), 0);  // already running

  cam.SetRegister(vokacam::Codes::kSerialId, 0x77);
  const char request[16] = {0x02, 0x16, 0x00, 'R', 0x04, 0x00, 4, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x75};
  ASSERT_EQ(rx.udpSendData(request, sizeof request), 0);
  for (int i = 0; i < 200 && rx.datagrams.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(rx.datagrams.load(), 1);
  {
    std::lock_guard guard(rx.lock);
    ASSERT_EQ(rx.last.size(), 16u);
    EXPECT_EQ(rx.last[10], 0x77);
  }

  // Another sender on another loopback address: dropped.
  const int intruder = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in from{}, to{};
  from.sin_family = to.sin_family = AF_INET;
  inet_pton(AF_INET, cam.Address() == "127.0.0.9" ? "127.0.0.8" : "127.0.0.9", &from.sin_addr);
  ASSERT_EQ(bind(intruder, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  to.sin_port = htons(port);
  sendto(intruder, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(intruder);
  for (int i = 0; i < 200 && rx.udpDroppedDatagrams() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(rx.udpDroppedDatagrams(), 1u);
  EXPECT_EQ(rx.datagrams.load(), 1);

  EXPECT_EQ(rx.udpSetDstRecvPort(0), -10);
  EXPECT_EQ(rx.udpSetSrcRecvPort(65536), -10);
  char bad[] = "1.2.3";
  EXPECT_EQ(rx.udpSetDstIpAddr(bad, sizeof bad), -8);
  char none[] = "0.0.0.0";
  EXPECT_EQ(rx.udpSetDstIpAddr(none, sizeof none), -9);
  EXPECT_EQ(rx.udpSendData(nullptr, 4), -1);
  EXPECT_EQ(rx.udpStopRecvData(), 0);
  EXPECT_FALSE(rx.udpIsReceiving());
}

}  // namespace
}  // namespace telgar
