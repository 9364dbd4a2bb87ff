// A connection that fails once the command link is up ends with one Connected carrying the
// failure's status, whatever the camera does wrong (no answer to the first inquiry, a slow, torn
// or malformed reply), within the command time-out, and with no Disconnected the client never
// asked for; the next Connect to a camera that behaves works. For both servers.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "testpeers/shared/testing/WaitUntil.h"
#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

using namespace platform::com;
using Clock = std::chrono::steady_clock;
using testing::ControlEvents;
using testing::EventLog;
using testing::StandInOf;
using testing::ZeloTestEnv;
using standin::testing::WaitUntil;

// The command time-out and the read time-out the tests set (ms): the camera's silence is found
// by the command time-out, well before the socket gives the link up.
constexpr uint32_t kCommandTimeoutMs = 800;
constexpr uint32_t kReadTimeoutMs = 2800;

template <class Control>
class ConnectFaults : public ::testing::Test {
 protected:
  using StandIn = StandInOf<Control>;
  const ServerConfig& config = StandIn::Config();

  void SetUp() override {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    v6cam::Options options;
    options.family = StandIn::kFamily;
    options.deviceType = StandIn::kDevice;
    options.ttdbFolder = StandIn::TtdbFolder();
    options.headKinds = StandIn::HeadKinds();
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    env.SetDword(config.registryKey, "FindUDPPort", camera->SearchPort());
    env.SetDword(config.registryKey, "FindWait", 200);
    env.SetDword(config.rmcKey, "Timeout", kCommandTimeoutMs);
    env.SetDword(config.registryKey, "SockReadTimeout", kReadTimeoutMs);
    control = makeObject<Control>();
    ASSERT_EQ(control->finalConstruct(), S_OK);
    sink = makeObject<ControlEvents>(log, config.eventsIid);
    ASSERT_EQ(advise(control->asUnknown(), config.eventsIid, sink->asUnknown(), &cookie), S_OK);
  }
  void TearDown() override {
    unadvise(control->asUnknown(), config.eventsIid, cookie);
    control.reset();
    camera.reset();
    ZeloTestEnv::DeleteValue(config.rmcKey, "Timeout");
    ZeloTestEnv::DeleteValue(config.registryKey, "SockReadTimeout");
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  ComPtr<Control> control;
  EventLog log;
  ComPtr<ControlEvents> sink;
  uint32_t cookie = 0;
};

using Servers = ::testing::Types<CZeloV6Ctrl, CZeloV5Ctrl>;
TYPED_TEST_SUITE(ConnectFaults, Servers);

TYPED_TEST(ConnectFaults, AFailedSetUpEndsWithOneConnectedAndTheNextConnectWorks) {
  // An unanswered first inquiry ends the set-up with the connection time-out (22) once the
  // command time-out has passed; a reply that breaks the packet format is a connection error (5).
  struct Case {
    const char* name;
    std::function<void(v6cam::V6Camera&)> set;
    const char* connected;
  } cases[] = {
      {"the first inquiry unanswered", [](v6cam::V6Camera& c) { c.tt.LeaveUnanswered("L_MODE"); },
       "Connected(22)"},
      {"silent", [](v6cam::V6Camera& c) { c.faults.silent = true; }, "Connected(22)"},
      {"slower than the read time-out", [](v6cam::V6Camera& c) { c.faults.slowMs = 4000; },
       "Connected(22)"},
      {"torn reply", [](v6cam::V6Camera& c) { c.faults.closeMidReply = true; }, "Connected(5)"},
      {"bad tag", [](v6cam::V6Camera& c) { c.faults.badTag = true; }, "Connected(5)"},
      {"bad type", [](v6cam::V6Camera& c) { c.faults.badType = true; }, "Connected(5)"},
      {"short length", [](v6cam::V6Camera& c) { c.faults.shortLength = true; }, "Connected(5)"},
      {"oversized", [](v6cam::V6Camera& c) { c.faults.oversized = true; }, "Connected(5)"},
  };
  const std::string device = TestFixture::StandIn::kDevice;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*this->camera);
    const size_t mark = this->log.Size();
    const auto start = Clock::now();
    ASSERT_EQ(this->control->Connect(device, 1), S_OK);
    const int first = this->log.WaitFor("Connected(", mark, std::chrono::seconds(15));
    const auto elapsed = Clock::now() - start;
    // The failed link is let go: the stand-in, which serves one command connection at a time,
    // has seen it close (after a reply it still owed it) and is free for the next one.
    v6cam::V6Camera& camera = *this->camera;
    EXPECT_TRUE(WaitUntil([&] { return camera.connectionsEnded[0] == camera.connections[0]; }, std::chrono::seconds(10)))
        << "the failed command connection is still open";
    // No state marks that no more events come: whatever else comes of the closed link comes
    // within a short look.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto events = this->log.Events();
    std::vector<std::string> tail(events.begin() + static_cast<long>(mark), events.end());
    EXPECT_GE(first, 0) << ::testing::PrintToString(tail);
    if (first < 0) continue;
    EXPECT_EQ(events[static_cast<size_t>(first)], c.connected) << ::testing::PrintToString(tail);
    EXPECT_EQ(std::count_if(tail.begin(), tail.end(),
                            [](const std::string& e) { return e.rfind("Connected(", 0) == 0; }),
              1)
        << ::testing::PrintToString(tail);
    EXPECT_EQ(std::count_if(tail.begin(), tail.end(),
                            [](const std::string& e) { return e.rfind("Disconnected(", 0) == 0; }),
              0)
        << ::testing::PrintToString(tail);
    // The search's wait, the command time-out and one time-out check at most.
    EXPECT_LT(elapsed, std::chrono::milliseconds(kCommandTimeoutMs + 1500));
    EXPECT_FALSE(this->control->ThreadManager() && this->control->ThreadManager()->connected);

    // The camera behaves again: one Connect is enough.
    camera.tt.LeaveUnanswered("");
    camera.faults.silent = camera.faults.closeMidReply = false;
    camera.faults.badTag = camera.faults.badType = false;
    camera.faults.shortLength = camera.faults.oversized = false;
    camera.faults.slowMs = 0;
    const size_t again = this->log.Size();
    ASSERT_EQ(this->control->Connect(device, 1), S_OK);
    const int next = this->log.WaitFor("Connected(", again, std::chrono::seconds(15));
    ASSERT_GE(next, 0);
    EXPECT_EQ(this->log.Events()[static_cast<size_t>(next)], "Connected(0)") << ::testing::PrintToString(this->log.Events());
    const size_t before = this->log.Size();
    ASSERT_EQ(this->control->Disconnect(), S_OK);
    ASSERT_GE(this->log.WaitFor("Disconnected(", before, std::chrono::seconds(10)), 0);
  }
}

}  // namespace
}  // namespace zelov56
