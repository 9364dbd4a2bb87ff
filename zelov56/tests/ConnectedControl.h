#pragma once
// A control connected to a camera stand-in with the tt tables, its events recorded: the
// starting point of the tests that talk to a camera. ConnectedControl is the V6 server with a
// WK camera; ConnectedControlOf<CZeloV5Ctrl> the V5 server with a QV camera.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/connection_point.h"
#include "testpeers/shared/testing/WaitUntil.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56::testing {

using standin::testing::WaitUntil;

// What a server's tests connect to: its family's stand-in with its device type and tables.
template <class Control>
struct StandInOf;
template <>
struct StandInOf<CZeloV6Ctrl> {
  static const ServerConfig& Config() { return ServerConfig::V6(); }
  static constexpr v6cam::Family kFamily = v6cam::Family::V6;
  static constexpr const char* kDevice = "wk3 ";
  static std::string TtdbFolder() { return ZeloTestEnv::TtdbFolder(); }
  static std::vector<uint8_t> HeadKinds() { return {}; }
  static constexpr v6cam::RecordingBuilder kRecording = nullptr;  // WK recordings
};
template <>
struct StandInOf<CZeloV5Ctrl> {
  static const ServerConfig& Config() { return ServerConfig::V5(); }
  static constexpr v6cam::Family kFamily = v6cam::Family::V5;
  static constexpr const char* kDevice = "qv5 ";
  static std::string TtdbFolder() { return ZeloTestEnv::V5TtdbFolder(); }
  // A P1V1 head 1 and a B1S4 head 2 (over slots 2 to 5): two heads the server addresses as 1 and
  // 2. A DE-5 cannot be wired so (v5cam's own camera has heads 1 and 5), and the stand-in then
  // answers the port texts L_POINFO and G_CAMINFO with its placeholder; the server needs neither.
  static std::vector<uint8_t> HeadKinds() { return {2, 4}; }
  static constexpr v6cam::RecordingBuilder kRecording = v5cam::BuildQvFile;
};

template <class Control>
class ConnectedControlOf : public ::testing::Test {
 protected:
  using StandIn = StandInOf<Control>;
  const ServerConfig& config = StandIn::Config();

  void SetUp() override {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    v6cam::Options options;
    options.family = StandIn::kFamily;
    options.deviceType = device;
    options.ttdbFolder = StandIn::TtdbFolder();
    options.headKinds = headKinds;
    options.recording = StandIn::kRecording;
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    env.SetDword(config.registryKey, "FindUDPPort", camera->SearchPort());
    env.SetDword(config.registryKey, "FindWait", 200);
    if (defaultTimeouts) {
      env.DeleteValue(config.rmcKey, "Timeout");
      env.DeleteValue(config.rmcKey, "Poling");
      env.DeleteValue(config.registryKey, "SockReadTimeout");
    } else {
      env.SetDword(config.rmcKey, "Timeout", commandTimeout);
      env.SetDword(config.rmcKey, "Poling", pollPeriod);
      env.SetDword(config.registryKey, "SockReadTimeout", sockReadTimeout);
    }
    if (sendBufCount > 0)
      env.SetDword(config.rmcKey, "SendBufCount", sendBufCount);
    else
      env.DeleteValue(config.rmcKey, "SendBufCount");
    control = platform::com::makeObject<Control>();
    ASSERT_EQ(control->finalConstruct(), platform::com::S_OK);
    sink = platform::com::makeObject<ControlEvents>(log, config.eventsIid);
    ASSERT_EQ(platform::com::advise(control->asUnknown(), config.eventsIid, sink->asUnknown(), &cookie),
              platform::com::S_OK);
    ASSERT_EQ(control->Connect(device, 1), platform::com::S_OK);
    ASSERT_GE(log.WaitFor("Connected(0)"), 0);
    // The API thread reports the connection from its transition to Ready and takes the state a
    // moment later: the tests start from a node that is Ready.
    for (int i = 0; i < 100 && control->ThreadManager()->StateName("API") != "Ready"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  void TearDown() override {
    if (control) platform::com::unadvise(control->asUnknown(), config.eventsIid, cookie);
    control.reset();
    camera.reset();
    ZeloTestEnv& env = ZeloTestEnv::Get();
    env.DeleteValue(config.rmcKey, "Timeout");
    env.DeleteValue(config.rmcKey, "Poling");
    env.DeleteValue(config.rmcKey, "SendBufCount");
  }
  // Waits for the CommandEnd of a request number; its status, or -999.
  int Status(int32_t seq, size_t from = 0) {
    const std::string prefix = "CommandEnd(";
    const std::string suffix = "," + std::to_string(seq) + ")";
    for (int tries = 0; tries < 300; ++tries) {
      const auto events = log.Events();
      for (size_t i = from; i < events.size(); ++i) {
        const std::string& e = events[i];
        if (e.rfind(prefix, 0) == 0 && e.size() > suffix.size() &&
            e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
          const std::string inner = e.substr(prefix.size(), e.size() - prefix.size() - suffix.size());
          return std::stoi(inner.substr(inner.find(',') + 1));
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -999;
  }
  // Waits until the server has read a multiple-attention list naming every head of the camera's
  // attentionHeads (set before: the lists counted from `from` on); false after `bound`.
  bool HeadsListed(int from = 0, std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (camera->tt.MultiHeadListsServed() < from + 2) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  std::string Get(int16_t id) {
    std::string value;
    EXPECT_EQ(control->Get(id, &value), platform::com::S_OK) << id;
    return value;
  }

  // The camera's device type (the stand-in's and the one given to Connect) and its heads.
  std::string device = StandIn::kDevice;
  std::vector<uint8_t> headKinds = StandIn::HeadKinds();
  // How long a socket waits for a reply before it takes the camera for dead; short, so that
  // silent cameras are noticed quickly (the command time-out of 1500 ms still comes first).
  uint32_t sockReadTimeout = 3500;
  // The command time-out and the poll period (ms), and the command channel's send buffers (four
  // per count; 0: the server's default).
  uint32_t commandTimeout = 1500;
  uint32_t pollPeriod = 200;
  uint32_t sendBufCount = 0;
  // The command, poll and socket time-outs as the server has them without registry values.
  bool defaultTimeouts = false;
  std::unique_ptr<v6cam::V6Camera> camera;
  platform::com::ComPtr<Control> control;
  EventLog log;
  platform::com::ComPtr<ControlEvents> sink;
  uint32_t cookie = 0;
};

using ConnectedControl = ConnectedControlOf<CZeloV6Ctrl>;

}  // namespace zelov56::testing
