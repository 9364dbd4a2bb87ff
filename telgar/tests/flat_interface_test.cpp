// Telgar.so as its callers see it: loaded by absolute path, functions bound by name; the
// default engine's counted starts, the caller's own engines (two cameras at once never cross
// answers), the event window and the local address.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/dynlib/dynlib.h"
#include "telgar/Telgar.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace telgar {
namespace {

class FlatInterface : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::TelgarTestEnv::Get();  // the default engine reads the registry when it loads
    library = new platform::dynlib::Library(platform::dynlib::Library::load(TVX_TELGAR_SO));
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }
  template <class Fn>
  static Fn Bind(const char* name) {
    return library->function<Fn>(name);
  }
  static platform::dynlib::Library* library;
};
platform::dynlib::Library* FlatInterface::library = nullptr;

TEST_F(FlatInterface, DefaultEngineCountsItsStarts) {
  auto request = Bind<TlgRequestCommandFn>("tlgRequestCommand");
  auto startup = Bind<TlgStartupFn>("tlgStartup");
  auto cleanup = Bind<TlgCleanupFn>("tlgCleanup");
  auto mode = Bind<int (*)(int*)>("tlgGetRemoteMode");
  auto setAddress = Bind<TlgSetDstIpAddrFn>("tlgSetDstIpAddr");
  char* data = nullptr;
  int len = 0;
  EXPECT_EQ(request(1001, 0, 0, &data, &len), -2);  // before tlgStartup: nothing is sent

  vokacam::VokaCamera cam;
  ASSERT_TRUE(cam.Start());
  cam.SetRegister(vokacam::Codes::kSerialId, 41);
  ASSERT_EQ(startup(), 0);  // one caller
  ASSERT_EQ(startup(), 0);  // another
  char address[16] = {};
  cam.Address().copy(address, 15);
  ASSERT_EQ(setAddress(address, sizeof address), 0);
  ASSERT_EQ(cleanup(), 0);  // the other caller leaves; the first one goes on
  int m = -1;
  mode(&m);
  EXPECT_EQ(m, 1);
  ASSERT_EQ(request(1001, 0, 0, &data, &len), 0);
  EXPECT_EQ(data[0], 41);
  ASSERT_EQ(cleanup(), 0);
  mode(&m);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(request(1001, 0, 0, &data, &len), -2);
  EXPECT_EQ(cleanup(), 0);  // more cleanups than starts do no harm

  // Every flat function is there under both names.
  for (const char* name : {"RequestCommand", "GetExErrCode", "SetSciStopBits", "GetCommandInfo",
                           "SetEventWindow", "GetSciEnableComPort"}) {
    EXPECT_NE(library->symbol((std::string("tlg") + name).c_str()), nullptr) << name;
    EXPECT_NE(library->symbol((std::string("sdk") + name).c_str()), nullptr) << name;
  }
}

TEST_F(FlatInterface, TwoEnginesTalkToTwoCamerasAtOnce) {
  auto create = Bind<TlgCreateEngineFn>("tlgCreateEngine");
  auto destroy = Bind<TlgDestroyEngineFn>("tlgDestroyEngine");
  auto request = Bind<TlgEngineRequestCommandFn>("tlgEngineRequestCommand");
  auto setAddress = Bind<TlgEngineSetDstIpAddrFn>("tlgEngineSetDstIpAddr");
  auto getAddress = Bind<TlgEngineGetDstIpAddrFn>("tlgEngineGetDstIpAddr");
  auto setPort = Bind<TlgEngineSetDstPortFn>("tlgEngineSetDstPort");
  auto getPort = Bind<TlgEngineGetDstPortFn>("tlgEngineGetDstPort");
  auto exErr = Bind<TlgEngineGetExErrCodeFn>("tlgEngineGetExErrCode");

  vokacam::VokaCamera camA, camB;
  ASSERT_TRUE(camA.Start());
  ASSERT_TRUE(camB.Start());
  camA.SetRegister(vokacam::Codes::kSerialId, 0xA);
  camB.SetRegister(vokacam::Codes::kSerialId, 0xB);
  camB.faults().chunkBytes = 3;  // slower answers on one side, to interleave them
  TlgEngine* a = create();
  TlgEngine* b = create();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  char address[16] = {};
  camA.Address().copy(address, 15);
  ASSERT_EQ(setAddress(a, address, sizeof address), 0);
  std::memset(address, 0, sizeof address);
  camB.Address().copy(address, 15);
  ASSERT_EQ(setAddress(b, address, sizeof address), 0);
  char back[16] = {};
  ASSERT_EQ(getAddress(b, back, sizeof back), 0);
  EXPECT_EQ(camB.Address(), back);
  int port = 0;
  ASSERT_EQ(getPort(a, &port), 0);
  EXPECT_EQ(port, 63000);

  std::atomic<int> crossed{0}, failed{0};
  auto run = [&](TlgEngine* engine, char expected) {
    for (int i = 0; i < 40; ++i) {
      char* data = nullptr;
      int len = 0;
      if (request(engine, 1001, 0, 0, &data, &len) != 0 || len != 4) {
        ++failed;
      } else if (data[0] != expected) {
        ++crossed;
      }
    }
  };
  std::thread ta(run, a, 0xA), tb(run, b, 0xB);
  ta.join();
  tb.join();
  EXPECT_EQ(crossed.load(), 0);
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(camA.Requests().size(), 40u);
  EXPECT_EQ(camB.Requests().size(), 40u);

  // One engine's end leaves the other running.
  ASSERT_EQ(destroy(a), 0);
  char* data = nullptr;
  int len = 0;
  EXPECT_EQ(request(b, 1001, 0, 0, &data, &len), 0);
  EXPECT_EQ(setPort(b, 65536), -300);
  EXPECT_EQ(exErr(b), -320);

  // Handles that are not live engines are refused.
  EXPECT_EQ(destroy(a), -1);
  EXPECT_EQ(request(a, 1001, 0, 0, &data, &len), -1);
  EXPECT_EQ(request(nullptr, 1001, 0, 0, &data, &len), -1);
  ASSERT_EQ(destroy(b), 0);
}

TEST_F(FlatInterface, EventWindowIsStoredAsAPointerAndLocalAddressIsDotted) {
  auto setWindow = Bind<int (*)(TlgWindow, int)>("tlgSetEventWindow");
  auto getWindow = Bind<int (*)(TlgWindow*, int*)>("tlgGetEventWindow");
  auto delWindow = Bind<int (*)()>("tlgDelEventWindow");
  auto srcAddress = Bind<int (*)(char*, int)>("tlgGetSrcIpAddr");
  auto info = Bind<int (*)(int, CMDINFO*)>("tlgGetCommandInfo");

  int object = 0;
  TlgWindow window = &object;  // a full-width pointer survives
  EXPECT_EQ(setWindow(nullptr, 1), -1);
  EXPECT_EQ(setWindow(window, 0), -1);
  ASSERT_EQ(setWindow(window, 0x8001), 0);
  TlgWindow got = nullptr;
  int message = 0;
  ASSERT_EQ(getWindow(&got, &message), 0);
  EXPECT_EQ(got, window);
  EXPECT_EQ(message, 0x8001);
  ASSERT_EQ(delWindow(), 0);
  ASSERT_EQ(getWindow(&got, &message), 0);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(message, 0);
  EXPECT_EQ(getWindow(nullptr, &message), -1);

  char text[16] = {};
  ASSERT_EQ(srcAddress(text, sizeof text), 0);
  unsigned a, b, c, d;
  EXPECT_EQ(std::sscanf(text, "%u.%u.%u.%u", &a, &b, &c, &d), 4) << text;
  char tiny[4];
  EXPECT_EQ(srcAddress(tiny, 0), -1);

  CMDINFO record{};
  ASSERT_EQ(info(1161, &record), 0);
  EXPECT_STREQ(record.name, "AB_MODE");
  EXPECT_EQ(record.index, 167u);
}

TEST_F(FlatInterface, AnEnginesWaitIsAbandonedFromAnotherThread) {
  auto create = Bind<TlgCreateEngineFn>("tlgCreateEngine");
  auto destroy = Bind<TlgDestroyEngineFn>("tlgDestroyEngine");
  auto request = Bind<TlgEngineRequestCommandFn>("tlgEngineRequestCommand");
  auto setAddress = Bind<TlgEngineSetDstIpAddrFn>("tlgEngineSetDstIpAddr");
  auto cancel = Bind<TlgEngineCancelCommandFn>("tlgEngineCancelCommand");
  ASSERT_NE(cancel, nullptr);

  vokacam::VokaCamera cam;
  ASSERT_TRUE(cam.Start());
  TlgEngine* engine = create();
  ASSERT_NE(engine, nullptr);
  char address[16] = {};
  cam.Address().copy(address, 15);
  ASSERT_EQ(setAddress(engine, address, sizeof address), 0);
  EXPECT_EQ(cancel(engine), 0);  // nothing under way: nothing to abandon
  char* data = nullptr;
  int len = 0;
  ASSERT_EQ(request(engine, 1001, 0, 0, &data, &len), 0);

  cam.faults().silent = true;
  std::thread canceller([&] {
    for (int i = 0; i < 400 && cam.Requests().size() < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Nothing shows the engine inside its wait once the request is out: a short pause to get there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(cancel(engine), 0);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(request(engine, 1001, 0, 0, &data, &len), -5);
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
  cam.faults().silent = false;
  EXPECT_EQ(request(engine, 1001, 0, 0, &data, &len), 0);  // the next request is answered
  EXPECT_EQ(cancel(nullptr), -1);
  EXPECT_EQ(destroy(engine), 0);
}

}  // namespace
}  // namespace telgar
