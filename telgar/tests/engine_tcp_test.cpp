// The request engine over TCP against the camera stand-in: answers, refusals and their
// grouping, silent and misbehaving cameras, cameras that cut or refuse the connection, the limits of the settings, a connection set-up
// failure, and a cancelled request.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "telgar/SdkCtrl.h"
#include "telgar/TelgarSettings.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace telgar {
namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kShortTimeoutMs = 300;

class EngineTcp : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TelgarTestEnv::Get();
    std::string error;
    ASSERT_TRUE(cam.Start(&error)) << error;
    engine = std::make_unique<CSdkCtrl>();
    ASSERT_EQ(engine->sdkStartup(), 0);
    char address[16] = {};
    cam.Address().copy(address, 15);
    ASSERT_EQ(engine->sdkSetDstIpAddr(address, sizeof address), 0);
    ASSERT_EQ(engine->sdkSetResponseTimeout(kShortTimeoutMs), 0);
  }

  int Read(int id, char** data, int* len) { return engine->sdkRequestCommand(id, 0, 0, data, len); }

  // Waits until the stand-in saw `count` connections closed by the client.
  bool ClosedByClient(int count) {
    for (int i = 0; i < 200 && cam.ConnectionsClosedByClient() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return cam.ConnectionsClosedByClient() >= count;
  }

  vokacam::VokaCamera cam;
  std::unique_ptr<CSdkCtrl> engine;
};

TEST_F(EngineTcp, RequestNeedsAStartedEngine) {
  CSdkCtrl idle;
  char* data = reinterpret_cast<char*>(1);
  int len = 5;
  EXPECT_EQ(idle.sdkRequestCommand(1001, 0, 0, &data, &len), -2);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(idle.sdkRequestCommand(1001, 0, 0, nullptr, &len), -1);
  EXPECT_EQ(idle.sdkSetRemoteMode(3), -1);
  int mode = -1;
  idle.sdkGetRemoteMode(&mode);
  EXPECT_EQ(mode, 0);
  EXPECT_TRUE(cam.Requests().empty());
}

TEST_F(EngineTcp, AnAckHandsBackItsData) {
  cam.SetRegister(vokacam::Codes::kSerialId, 0x12345678);
  char* data = nullptr;
  int len = 0;
  ASSERT_EQ(Read(1001, &data, &len), 0);
  ASSERT_EQ(len, 4);
  EXPECT_EQ(std::memcmp(data, "\x78\x56\x34\x12", 4), 0);
  const auto requests = cam.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, vokacam::Codes::kSerialId);
  EXPECT_EQ(requests[0].dir, 'R');
  int state = -1;
  engine->sdkGetConnectState(&state);
  EXPECT_EQ(state, 0);

  // A write sends the value, low byte first; a block read brings the whole block in place.
  ASSERT_EQ(engine->sdkRequestCommand(1, 1, 0x01020304, &data, &len), 0);
  EXPECT_EQ(cam.Register(vokacam::Codes::kCameraMode), 0x01020304u);
  ASSERT_EQ(engine->sdkRequestCommand(56, 0, 12, &data, &len), 0);  // RAW_10_I, frame 0
  EXPECT_EQ(len, static_cast<int>(vokacam::kFrameRecordBytes));
  EXPECT_EQ(static_cast<uint8_t>(data[vokacam::kFrameOffset]), 12);
  EXPECT_TRUE(ClosedByClient(3));
}

TEST_F(EngineTcp, RefusalsAreGroupedWithTheCameraCodeKept) {
  struct Case {
    int32_t code;
    int result, extended;
  } cases[] = {{-1005, -1000, -1005}, {-1000, -9999, -1000}, {-2250, -2200, -2250},
               {-50, -50, -50},       {7, 7, 7}};
  cam.faults().nakAll = true;
  for (const Case& c : cases) {
    cam.faults().nakCode = c.code;
    char* data = nullptr;
    int len = 0;
    EXPECT_EQ(Read(1001, &data, &len), c.result) << c.code;
    EXPECT_EQ(engine->sdkGetExErrCode(), c.extended) << c.code;
  }
}

TEST_F(EngineTcp, NoAnswerTimesOutAndClosesTheConnection) {
  cam.faults().silent = true;
  char* data = nullptr;
  int len = 0;
  const auto start = Clock::now();
  EXPECT_EQ(Read(1001, &data, &len), -4);
  const auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(kShortTimeoutMs));
  EXPECT_LT(took, std::chrono::milliseconds(kShortTimeoutMs + 2000));
  EXPECT_TRUE(ClosedByClient(1));

  // The engine is ready for the next request at once.
  cam.faults().Clear();
  cam.SetRegister(vokacam::Codes::kSerialId, 9);
  ASSERT_EQ(Read(1001, &data, &len), 0);
  EXPECT_EQ(data[0], 9);
}

TEST_F(EngineTcp, AnswersInOneByteChunksAreReassembled) {
  cam.faults().chunkBytes = 1;
  cam.SetRegister(vokacam::Codes::kTransferMode, 0x0A0B0C0D);
  char* data = nullptr;
  int len = 0;
  ASSERT_EQ(Read(51, &data, &len), 0);
  ASSERT_EQ(len, 4);
  EXPECT_EQ(static_cast<uint8_t>(data[0]), 0x0D);
  // A block in awkward pieces too.
  cam.faults().chunkBytes = 1399;
  ASSERT_EQ(Read(59, &data, &len), 0);
  EXPECT_EQ(len, static_cast<int>(vokacam::kCinBytes));
}

TEST_F(EngineTcp, BadAnswersFailAsTelegramErrors) {
  char* data = nullptr;
  int len = 0;
  const auto check = [&](std::atomic<bool>& fault, const char* what) {
    fault = true;
    EXPECT_EQ(Read(1001, &data, &len), -400) << what;
    EXPECT_EQ(engine->sdkGetExErrCode(), -400) << what;
    EXPECT_EQ(len, 0) << what;
    fault = false;
  };
  check(cam.faults().oversized, "announced beyond the receive area");
  check(cam.faults().wrongCode, "unknown command code");
  check(cam.faults().wrongEtx, "wrong end byte");
  check(cam.faults().wrongBcc, "wrong check byte");
  ASSERT_EQ(Read(1001, &data, &len), 0);
}

// A camera that cuts the connection before its answer ended, or one gone (nothing listens any
// more), fails the request at once with the TCP code of the connection, not after the response
// time-out; the next request to a camera that answers again succeeds.
TEST_F(EngineTcp, ACameraThatCutsOrRefusesTheConnectionFailsTheRequestAtOnce) {
  ASSERT_EQ(engine->sdkSetResponseTimeout(5000), 0);
  constexpr auto kAtOnce = std::chrono::milliseconds(1000);
  char* data = nullptr;
  int len = 0;
  cam.faults().closeAfterBytes = 9;
  auto start = Clock::now();
  EXPECT_EQ(Read(1001, &data, &len), -300);
  EXPECT_LT(Clock::now() - start, kAtOnce);
  EXPECT_EQ(engine->sdkGetExErrCode(), -312);  // receive failed
  EXPECT_EQ(len, 0);
  cam.faults().Clear();
  EXPECT_EQ(Read(1001, &data, &len), 0);

  cam.Stop();
  start = Clock::now();
  EXPECT_EQ(Read(1001, &data, &len), -300);
  EXPECT_LT(Clock::now() - start, kAtOnce);
  EXPECT_EQ(engine->sdkGetExErrCode(), -308);  // connect failed
  ASSERT_TRUE(cam.Start());
  char address[16] = {};
  cam.Address().copy(address, 15);
  ASSERT_EQ(engine->sdkSetDstIpAddr(address, sizeof address), 0);
  EXPECT_EQ(Read(1001, &data, &len), 0);
}

TEST_F(EngineTcp, IdsThatNameNoRowFailAtTheBuild) {
  char* data = nullptr;
  int len = 0;
  EXPECT_EQ(Read(999, &data, &len), -400);
  EXPECT_EQ(engine->sdkGetExErrCode(), -401);
  EXPECT_EQ(engine->sdkRequestCommand(1001, 2, 0, &data, &len), -400);
  EXPECT_EQ(engine->sdkGetExErrCode(), -404);
  EXPECT_TRUE(cam.Requests().empty());
  // Row 300 is reached by its own number.
  EXPECT_EQ(Read(300, &data, &len), 0);
  EXPECT_EQ(cam.Requests().at(0).code, 0x0818);
  // The extended code of an earlier failure does not outlive the next request.
  EXPECT_EQ(engine->sdkGetExErrCode(), 0);
}

TEST_F(EngineTcp, SettingsKeepTheirLimits) {
  EXPECT_EQ(engine->sdkSetResponseTimeout(0), -1);
  EXPECT_EQ(engine->sdkSetResponseTimeout(600001), -1);
  EXPECT_EQ(engine->sdkSetResponseTimeout(1), 0);
  EXPECT_EQ(engine->sdkSetResponseTimeout(600000), 0);
  uint32_t ms = 0;
  engine->sdkGetResponseTimeout(&ms);
  EXPECT_EQ(ms, 600000u);

  EXPECT_EQ(engine->sdkSetDstPort(65536), -300);
  EXPECT_EQ(engine->sdkGetExErrCode(), -320);
  EXPECT_EQ(engine->sdkSetDstPort(-1), -300);
  EXPECT_EQ(engine->sdkSetDstPort(0), 0);
  int port = -1;
  EXPECT_EQ(engine->sdkGetDstPort(&port), 0);
  EXPECT_EQ(port, 0);
  EXPECT_EQ(engine->sdkGetDstPort(nullptr), -300);
  EXPECT_EQ(engine->sdkGetExErrCode(), -301);

  struct Case {
    const char* text;
    int result, extended;
    const char* normal;
  } cases[] = {{"010.000.000.007", 0, 0, "10.0.0.7"},
               {"192.168.0.1", 0, 0, "192.168.0.1"},
               {"0.0.0.0", -300, -319, nullptr},
               {"255.255.255.255", -300, -319, nullptr},
               {"1234.1.1.1", -300, -318, nullptr},
               {"1.1.1.256", -300, -318, nullptr},
               {"1.1.1", -300, -318, nullptr},
               {"1.1.1.1.1", -300, -318, nullptr},
               {"1.1..1", -300, -318, nullptr},
               {"1.1.1.1a", -300, -318, nullptr},
               {"", -300, -318, nullptr},
               {"1111.222.333.44", -300, -318, nullptr},
               {"100.100.100.1000", -300, -318, nullptr}};
  for (const Case& c : cases) {
    char text[32] = {};
    std::strncpy(text, c.text, sizeof text - 1);
    EXPECT_EQ(engine->sdkSetDstIpAddr(text, sizeof text), c.result) << c.text;
    if (c.result != 0) {
      EXPECT_EQ(engine->sdkGetExErrCode(), c.extended) << c.text;
    }
    if (c.normal) {
      EXPECT_STREQ(text, c.normal);
      char back[16] = {};
      ASSERT_EQ(engine->sdkGetDstIpAddr(back, sizeof back), 0);
      EXPECT_STREQ(back, c.normal);
    }
  }
  // A text that fills its stated size without a terminator: nothing past it is written or read.
  char exact[12] = {'1', '0', '.', '0', '.', '0', '.', '7', 'X', 'Y', 'Z', '\0'};
  ASSERT_EQ(engine->sdkSetDstIpAddr(exact, 8), 0);
  EXPECT_EQ(std::string(exact, 11), "10.0.0.7XYZ");
  char stored[16] = {};
  ASSERT_EQ(engine->sdkGetDstIpAddr(stored, sizeof stored), 0);
  EXPECT_STREQ(stored, "10.0.0.7");
  char zeros[12] = {'0', '1', '0', '.', '0', '.', '0', '.', '7', 'X', 'Y', '\0'};
  ASSERT_EQ(engine->sdkSetDstIpAddr(zeros, 9), 0);
  EXPECT_EQ(std::string(zeros, 11), std::string("10.0.0.7\0XY", 11));

  char sixteen[] = "1.1.1.1.1.1.1.1.";  // 16 characters
  EXPECT_EQ(engine->sdkSetDstIpAddr(sixteen, sizeof sixteen), -300);
  EXPECT_EQ(engine->sdkGetExErrCode(), -318);
  char small[4];
  EXPECT_EQ(engine->sdkGetDstIpAddr(small, 0), -300);
  EXPECT_EQ(engine->sdkGetExErrCode(), -301);
  EXPECT_EQ(engine->sdkGetDstIpAddr(small, sizeof small), -300);  // nothing written beyond

  // Address and port belong to LAN mode only.
  CSdkCtrl idle;
  char text[] = "10.0.0.1";
  EXPECT_EQ(idle.sdkSetDstIpAddr(text, sizeof text), -2);
  EXPECT_EQ(idle.sdkSetDstPort(1), -2);
  EXPECT_EQ(idle.sdkSetBroadcastRecvPort(1), -2);
  EXPECT_EQ(engine->sdkSetBroadcastRecvPort(1), 0);
}

TEST_F(EngineTcp, ANewEngineTakesItsDefaultsFromTheRegistry) {
  testing::TelgarTestEnv::SetText(kSettingsKey, "DstIpAddr", cam.Address());
  testing::TelgarTestEnv::SetDword(kSettingsKey, "ResponseTimeout", 250);
  CSdkCtrl fresh;
  testing::TelgarTestEnv::DeleteValue(kSettingsKey, "DstIpAddr");
  testing::TelgarTestEnv::DeleteValue(kSettingsKey, "ResponseTimeout");
  fresh.sdkStartup();
  uint32_t ms = 0;
  fresh.sdkGetResponseTimeout(&ms);
  EXPECT_EQ(ms, 250u);
  char* data = nullptr;
  int len = 0;
  EXPECT_EQ(fresh.sdkRequestCommand(1001, 0, 0, &data, &len), 0);

  CSdkCtrl factory;
  factory.sdkStartup();
  char address[16] = {};
  factory.sdkGetDstIpAddr(address, sizeof address);
  EXPECT_STREQ(address, kFactoryAddress);
  factory.sdkGetResponseTimeout(&ms);
  EXPECT_EQ(ms, kDefaultResponseTimeoutMs);
}

TEST_F(EngineTcp, ASocketSetUpFailureIsReportedAndTheNextStartRecovers) {
  char* data = nullptr;
  int len = 0;
  ASSERT_EQ(Read(1001, &data, &len), 0);
  ASSERT_TRUE(ClosedByClient(1));  // both ends of that exchange have given their descriptors back
  // No descriptor can be created while the limit is below the lowest free one. Only calls made
  // before run meanwhile (a sanitizer's first look at a type may need a descriptor itself).
  CSdkCtrl& e = *engine;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  const int lowest = dup(0);
  ASSERT_GE(lowest, 0);
  close(lowest);
  rlimit tight = old;
  tight.rlim_cur = static_cast<rlim_t>(lowest);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  const int failed = e.sdkRequestCommand(1001, 0, 0, &data, &len);
  const int extended = e.sdkGetExErrCode();
  const int later = e.sdkRequestCommand(1001, 0, 0, &data, &len);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_EQ(failed, -300);
  EXPECT_EQ(extended, -303);  // the connection's abort event is the first thing it needs
  EXPECT_EQ(later, -300);     // not a silent time-out
  EXPECT_EQ(engine->sdkStartup(), 0);
  EXPECT_EQ(Read(1001, &data, &len), 0);
}

TEST_F(EngineTcp, ACancelledRequestReportsTheAbandonedWait) {
  cam.SetRegister(vokacam::Codes::kSerialId, 5);
  char* data = nullptr;
  int len = 0;
  ASSERT_EQ(Read(1001, &data, &len), 0);
  ASSERT_EQ(engine->sdkSetResponseTimeout(5000), 0);
  cam.faults().silent = true;
  std::thread canceller([&] {
    // Once the camera holds the request, the engine is waiting for its answer.
    for (int i = 0; i < 400 && cam.Requests().size() < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int state = 0;
    engine->sdkGetConnectState(&state);
    EXPECT_EQ(state, 2);
    engine->sdkCancelCommand();
  });
  const auto start = Clock::now();
  EXPECT_EQ(Read(1001, &data, &len), -5);
  canceller.join();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3000));
  EXPECT_EQ(len, 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(ClosedByClient(2));
}

}  // namespace
}  // namespace telgar
