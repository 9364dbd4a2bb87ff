#pragma once
// A control connected to a camera stand-in with the tt tables, its events recorded: the
// starting point of the tests that talk to a camera.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/com/connection_point.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56::testing {

class ConnectedControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    v6cam::Options options;
    options.ttdbFolder = ZeloTestEnv::TtdbFolder();
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", camera->SearchPort());
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
    if (defaultTimeouts) {
      env.DeleteValue("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Timeout");
      env.DeleteValue("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Poling");
      env.DeleteValue("SOFTWARE\\VEY\\ZELO_V6", "SockReadTimeout");
    } else {
      env.SetDword("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Timeout", 1500);
      env.SetDword("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Poling", 200);
      env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "SockReadTimeout", sockReadTimeout);
    }
    control = platform::com::makeObject<CZeloV6Ctrl>();
    ASSERT_EQ(control->finalConstruct(), platform::com::S_OK);
    sink = platform::com::makeObject<ControlEvents>(log);
    ASSERT_EQ(platform::com::advise(control->asUnknown(), DIID__IZeloV6CtrlEvents, sink->asUnknown(), &cookie),
              platform::com::S_OK);
    ASSERT_EQ(control->Connect("wk3 ", 1), platform::com::S_OK);
    ASSERT_GE(log.WaitFor("Connected(0)"), 0);
  }
  void TearDown() override {
    platform::com::unadvise(control->asUnknown(), DIID__IZeloV6CtrlEvents, cookie);
    control.reset();
    camera.reset();
    ZeloTestEnv& env = ZeloTestEnv::Get();
    env.DeleteValue("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Timeout");
    env.DeleteValue("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Poling");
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
  std::string Get(int16_t id) {
    std::string value;
    EXPECT_EQ(control->Get(id, &value), platform::com::S_OK) << id;
    return value;
  }

  // How long a socket waits for a reply before it takes the camera for dead; short, so that
  // silent cameras are noticed quickly (the command time-out of 1500 ms still comes first).
  uint32_t sockReadTimeout = 3500;
  // The command, poll and socket time-outs as the server has them without registry values.
  bool defaultTimeouts = false;
  std::unique_ptr<v6cam::V6Camera> camera;
  platform::com::ComPtr<CZeloV6Ctrl> control;
  EventLog log;
  platform::com::ComPtr<ControlEvents> sink;
  uint32_t cookie = 0;
};

}  // namespace zelov56::testing
