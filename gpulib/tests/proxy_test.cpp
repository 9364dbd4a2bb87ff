// The graphics-card worker: start-up on a device chosen by name in both builds, the request
// loop with its replies, failures and the end of the worker.
#include <algorithm>

#include "gpulib/CudaProxy.h"
#include "gpulib/GpuSettings.h"
#include "gpulib/tests/GpuTestSupport.h"

namespace {

using namespace gpulib;
using gpulib::testing::EmulatedGpuTest;
namespace gpu = platform::gpu;
namespace emu = platform::gpu::emulation;

class Worker : public EmulatedGpuTest, public ::testing::WithParamInterface<DeviceSetup> {
 protected:
  void SetUp() override {
    EmulatedGpuTest::SetUp();
    SetDeviceSetup(GetParam());
    SetTraceSink([this](const std::string& line) {
      std::lock_guard lock(mutex);
      trace += line;
    });
  }
  void TearDown() override {
    SetTraceSink(nullptr);
    SetDeviceSetup(DeviceSetup::Driver);
    EmulatedGpuTest::TearDown();
  }
  size_t count(const std::string& what) {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1)) ++n;
    return n;
  }
  std::mutex mutex;
  std::string trace;
};

TEST_P(Worker, StartsOnTheNamedDeviceOrItsFallback) {
  ASSERT_TRUE(emu::setDevices({emu::device("Card A"), emu::device("Card B"), emu::device("Card B")}));
  {
    CCudaJdT3Proxy proxy(64, 48, true, "Card A");
    ASSERT_EQ(proxy.Start(), 0);
    ASSERT_EQ(proxy.GetState(), kProxyRunning);
    if (GetParam() == DeviceSetup::Driver) {
      EXPECT_EQ(count("select device[(0):Card A]"), 1u);
    } else {
      EXPECT_EQ(count("selected device[Card A] successed"), 1u);
    }
  }
  trace.clear();
  {
    // A name no device has: the driver build takes the last device, the runtime-only build
    // leaves the runtime's default; neither names a selection.
    CCudaJdT3Proxy proxy(64, 48, true, "Card Z");
    ASSERT_EQ(proxy.Start(), 0);
    EXPECT_EQ(proxy.GetState(), kProxyRunning);
    EXPECT_EQ(count("select"), 0u);
  }
  if (GetParam() == DeviceSetup::Runtime) {
    // Two devices of the configured name, or no name: each is set in turn, the last stays.
    trace.clear();
    CCudaJdT3Proxy named(64, 48, true, "Card B");
    ASSERT_EQ(named.Start(), 0);
    EXPECT_EQ(count("selected device[Card B]"), 2u);
    trace.clear();
    CCudaJdT3Proxy any(64, 48, true, "");
    ASSERT_EQ(any.Start(), 0);
    EXPECT_EQ(count("selected device["), 3u);
  }
}

TEST_P(Worker, WithoutADeviceTheStartUpFails) {
  ASSERT_TRUE(emu::setDevices({}));
  CCudaJdT3Proxy proxy(64, 48, true, "");
  ASSERT_EQ(proxy.Start(), 0);
  EXPECT_EQ(proxy.GetState(), kProxyFailed);
  EXPECT_EQ(proxy.errorCode, 0);
  EXPECT_EQ(proxy.GetFc(), nullptr);
  EXPECT_EQ(count("ThreadInitialize failed"), 1u);
  CCudaProxyMsg reply;
  proxy.SendFrame(reply, nullptr, 0);  // answered at once, not waited for
  EXPECT_EQ(reply.status, 1);
  EXPECT_EQ(reply.code, 224);
  EXPECT_EQ(emu::stats().contexts, before.contexts);
}

TEST_P(Worker, ConversionObjectThatCannotBeBuilt) {
  ASSERT_TRUE(emu::setFault(gpu::kFaultDeviceAlloc, 3));
  CCudaJdT3Proxy proxy(64, 48, true, "");
  ASSERT_EQ(proxy.Start(), 0);
  EXPECT_EQ(proxy.GetState(), kProxyFailed);
  EXPECT_EQ(proxy.errorCode, gpu::cudaErrorMemoryAllocation);
  EXPECT_EQ(emu::stats().contexts, before.contexts);  // the context is gone again
}

TEST_P(Worker, EachReplyCarriesItsOwnOutcome) {
  CCudaJdT3Proxy proxy(64, 48, true, "");
  ASSERT_EQ(proxy.Start(), 0);
  std::vector<uint8_t> frame(64 * 48 * 10 / 8, 0x40);
  CCudaProxyMsg reply;
  EXPECT_EQ(proxy.SendFrame(reply, frame.data(), uint32_t(frame.size())).status, 0);
  EXPECT_NE(reply.threadId, 0u);
  // A runtime failure comes back with its codes; the next request is answered on its own.
  ASSERT_TRUE(emu::setFault(gpu::kFaultCopy));
  proxy.SendFrame(reply, frame.data(), uint32_t(frame.size()));
  EXPECT_EQ(reply.status, 2);
  EXPECT_EQ(reply.code, gpu::cudaErrorLaunchFailure);
  EXPECT_EQ(reply.detail, gpu::cudaErrorLaunchFailure);
  EXPECT_EQ(proxy.SendFrame(reply, frame.data(), uint32_t(frame.size())).status, 0);
  // A short frame is refused rather than read past its end.
  EXPECT_EQ(proxy.SendFrame(reply, frame.data(), 10).status, 2);
  EXPECT_EQ(reply.code, gpu::cudaErrorInvalidValue);
  // Measurements reach the caller only when they succeed.
  float r = -1, g = -1, b = -1;
  EXPECT_EQ(proxy.SendMeasureWBRect(reply, 4, 4, 8, 8, &r, &g, &b).status, 0);
  EXPECT_FLOAT_EQ(g, 1.0f);
  r = g = b = -1;
  ASSERT_TRUE(emu::setFault(gpu::kFaultLaunch, 0, -1));
  EXPECT_EQ(proxy.SendMeasureWB(reply, &r, &g, &b).status, 2);
  EXPECT_EQ(r, -1.0f);
  emu::clearFaults();
  // The stop request is answered, then the worker ends; later requests fail at once.
  EXPECT_EQ(proxy.Send(reply, kReqStop, 0, nullptr).status, 0);
  for (int i = 0; i < 500 && proxy.GetState() != kProxyEnded; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(proxy.GetState(), kProxyEnded);
  EXPECT_EQ(proxy.GetFc(), nullptr);
  proxy.SendFrame(reply, frame.data(), uint32_t(frame.size()));
  EXPECT_EQ(reply.status, 1);
  EXPECT_EQ(reply.code, 224);
}

TEST_P(Worker, ModelProxiesRecordTheirSensors) {
  CCudaQv5Proxy quadrants(64, 48, 10, true, 4, 0xE400, "", 1);
  EXPECT_EQ(quadrants.sensorWidth, 1280);
  EXPECT_EQ(quadrants.sensorHeight, 960);
  CCudaQv5Proxy other(64, 48, 10, true, 2, 0, "", 1);
  EXPECT_EQ(other.sensorWidth, 640);
  EXPECT_EQ(other.sensorHeight, 480);
  CCudaWk1Proxy wk(70, 50, 6, 2, 10, true, "", 2);
  EXPECT_EQ(wk.sensorWidth, 70);
  EXPECT_EQ(wk.sensorHeight, 50);
  ASSERT_EQ(wk.Start(), 0);
  ASSERT_EQ(wk.GetState(), kProxyRunning);
  EXPECT_EQ(wk.GetFc()->GetEffectiveWidth(), 64u);
  CCudaJdZR5QN3Proxy zr5(64, 48, true, "");
  EXPECT_EQ(zr5.sensorWidth, 640);
  CCudaJd6000Proxy j6000(64, 48, true, "");
  EXPECT_EQ(j6000.sensorWidth, 512);
}

INSTANTIATE_TEST_SUITE_P(Builds, Worker, ::testing::Values(DeviceSetup::Driver, DeviceSetup::Runtime),
                         [](const ::testing::TestParamInfo<DeviceSetup>& i) {
                           return i.param == DeviceSetup::Driver ? std::string("Driver") : std::string("RuntimeOnly");
                         });

}  // namespace
