// Faults of the command link against the camera stand-in, each ending within a bounded time:
// a connection set-up that fails once TCP is up is still answered by Disconnect; requests in
// flight when the link drops end with the lost-link status before Disconnected; an unanswered
// command ends with status 7 before the socket layer gives up on the camera, with the default
// settings and with the poll stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "testpeers/shared/testing/WaitUntil.h"
#include "zelov56/RMC/Rmc.h"
#include "zelov56/Util/LinkTimeouts.h"
#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

using namespace platform::com;
using Clock = std::chrono::steady_clock;
using testing::ControlEvents;
using testing::EventLog;
using testing::ZeloTestEnv;
using standin::testing::WaitUntil;

constexpr const char* kKey = "SOFTWARE\\VEY\\ZELO_V6";
constexpr const char* kRmcKey = "SOFTWARE\\VEY\\ZELO_V6\\RMC";

int IndexOf(const std::vector<std::string>& events, const std::string& prefix, size_t from = 0) {
  for (size_t i = from; i < events.size(); ++i)
    if (events[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  return -1;
}

// A control and a camera whose command replies fail from the first one on.
class ZeloConnectFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    v6cam::Options options;
    options.ttdbFolder = ZeloTestEnv::TtdbFolder();
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    env.SetDword(kKey, "FindUDPPort", camera->SearchPort());
    env.SetDword(kKey, "FindWait", 200);
    // The mode inquiry times out after 800 ms; a read gives the camera up after 2800 ms.
    env.SetDword(kRmcKey, "Timeout", 800);
    env.DeleteValue(kKey, "SockReadTimeout");
    control = makeObject<CZeloV6Ctrl>();
    ASSERT_EQ(control->finalConstruct(), S_OK);
    sink = makeObject<ControlEvents>(log);
    ASSERT_EQ(advise(control->asUnknown(), DIID__IZeloV6CtrlEvents, sink->asUnknown(), &cookie), S_OK);
  }
  void TearDown() override {
    unadvise(control->asUnknown(), DIID__IZeloV6CtrlEvents, cookie);
    control.reset();
    camera.reset();
    ZeloTestEnv::DeleteValue(kRmcKey, "Timeout");
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  ComPtr<CZeloV6Ctrl> control;
  EventLog log;
  ComPtr<ControlEvents> sink;
  uint32_t cookie = 0;
};

TEST_F(ZeloConnectFaults, EverySetUpFaultIsFollowedByAnAnsweredDisconnect) {
  struct Case {
    const char* name;
    std::function<void(v6cam::Faults&)> set;
  } cases[] = {
      {"torn reply", [](v6cam::Faults& f) { f.closeMidReply = true; }},
      {"bad tag", [](v6cam::Faults& f) { f.badTag = true; }},
      {"bad type", [](v6cam::Faults& f) { f.badType = true; }},
      {"short length", [](v6cam::Faults& f) { f.shortLength = true; }},
      {"oversized", [](v6cam::Faults& f) { f.oversized = true; }},
      {"slower than the read time-out", [](v6cam::Faults& f) { f.slowMs = 4000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->faults.closeMidReply = camera->faults.badTag = camera->faults.badType = false;
    camera->faults.shortLength = camera->faults.oversized = false;
    camera->faults.slowMs = 0;
    c.set(camera->faults);
    const size_t mark = log.Size();
    const auto start = Clock::now();
    ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
    // The set-up ends with a failed Connected.
    const int ended = log.WaitFor("Connected(", mark, std::chrono::seconds(10));
    ASSERT_GE(ended, 0);
    EXPECT_NE(log.Events()[static_cast<size_t>(ended)], "Connected(0)");
    const size_t before = log.Size();
    ASSERT_EQ(control->Disconnect(), S_OK);
    ASSERT_GE(log.WaitFor("Disconnected(", before, std::chrono::seconds(10)), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    const auto events = log.Events();
    EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "Connected(0)"), 0);

    // The node's channels are idle again: no poll keeps running, no link stays open.
    CZeloTcpThreadManager* node = control->ThreadManager();
    WaitUntil([&] { return node->StateName("RMC") == "Idle" && node->StateName("SIO") == "Idle"; },
              std::chrono::seconds(5));
    EXPECT_EQ(node->StateName("RMC"), "Idle");
    EXPECT_EQ(node->StateName("SIO"), "Idle");
    EXPECT_EQ(static_cast<CRmc*>(node->Find("RMC"))->handlerObject.tick, -1);
  }
  // Without the fault the next Connect works (once the stand-in, which serves one command
  // connection at a time, has sent its slow reply to the closed one and closed it).
  camera->faults.slowMs = 0;
  ASSERT_TRUE(WaitUntil([&] { return camera->connectionsEnded[0] == camera->connections[0]; }, std::chrono::seconds(10)))
      << camera->connections[0] - camera->connectionsEnded[0] << " command connection(s) still served";
  const size_t mark = log.Size();
  ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
  EXPECT_GE(log.WaitFor("Connected(0)", mark), 0) << ::testing::PrintToString(log.Events());
}

// The node's command log is on: it holds every command handed to the socket.
class ZeloLinkFaults : public testing::ConnectedControl {
 protected:
  void SetUp() override {
    ZeloTestEnv::Get().SetDword(kKey, "EnableCmndLog", 1);
    testing::ConnectedControl::SetUp();
  }
  void TearDown() override {
    testing::ConnectedControl::TearDown();
    ZeloTestEnv::DeleteValue(kKey, "EnableCmndLog");
  }
  // The commands of that name in the command log, in the order they were handed to the socket.
  std::vector<std::string> CommandsSent(const std::string& name) {
    std::ifstream in(control->ThreadManager()->LogFolder() + "CmdNode.log");
    std::vector<std::string> sent;
    for (std::string line; std::getline(in, line);)
      if (line.find("< ") != std::string::npos && line.find(name) != std::string::npos) sent.push_back(line);
    return sent;
  }
  // Stops the poll: only the test's own commands go to the camera then.
  void StopPoll() {
    int32_t seq = 0;
    ASSERT_EQ(control->Set(1803, "-1", &seq), S_OK);
    ASSERT_EQ(Status(seq), 0);
  }
  // Waits until the camera has taken a packet more than `packets`: the command sent last is in
  // flight.
  bool InFlight(int packets) {
    return WaitUntil([&] { return camera->packetsReceived > packets; }, std::chrono::seconds(5));
  }
};

TEST_F(ZeloLinkFaults, RequestsInFlightEndBeforeTheLinkIsReportedLost) {
  // A set in flight on a silent camera, an inquiry and an inquire-all waiting behind it: the
  // link drops.
  StopPoll();
  camera->faults.silent = true;
  const size_t mark = log.Size();
  const int packets = camera->packetsReceived;
  int32_t set = 0, inquiry = 0;
  ASSERT_EQ(control->Set(2020, "9", &set), S_OK);
  ASSERT_EQ(control->Inquiry(2020, "", &inquiry), S_OK);
  ASSERT_EQ(control->InqAll(), S_OK);
  ASSERT_TRUE(InFlight(packets)) << "the set never reached the camera";
  const auto start = Clock::now();
  camera->Stop();
  ASSERT_GE(log.WaitFor("Disconnected(0)", mark, std::chrono::seconds(10)), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  const auto events = log.Events();
  const int disconnected = IndexOf(events, "Disconnected(0)", mark);
  const int setEnd = IndexOf(events, "CommandEnd(2020,13," + std::to_string(set) + ")", mark);
  const int inquiryEnd = IndexOf(events, "CommandEnd(2020,13," + std::to_string(inquiry) + ")", mark);
  EXPECT_GE(setEnd, 0);
  EXPECT_GE(inquiryEnd, 0);
  const int inquireAllEnd = IndexOf(events, "InqAllEnd(13)", mark);
  EXPECT_LT(setEnd, disconnected);
  EXPECT_LT(inquiryEnd, disconnected);
  EXPECT_GE(inquireAllEnd, 0);
  EXPECT_LT(inquireAllEnd, disconnected);
  EXPECT_EQ(control->ThreadManager()->PendingCount(), 0u);
}

TEST_F(ZeloLinkFaults, ADisconnectAbortsWhatWaitsOnASilentCamera) {
  StopPoll();
  camera->faults.silent = true;
  const int packets = camera->packetsReceived;
  int32_t seq = 0;
  ASSERT_EQ(control->Inquiry(2020, "", &seq), S_OK);
  ASSERT_TRUE(InFlight(packets)) << "the inquiry never reached the camera";
  const size_t mark = log.Size();
  const auto start = Clock::now();
  ASSERT_EQ(control->Disconnect(), S_OK);
  ASSERT_GE(log.WaitFor("Disconnected(0)", mark, std::chrono::seconds(10)), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  const auto events = log.Events();
  const int end = IndexOf(events, "CommandEnd(2020,16," + std::to_string(seq) + ")", mark);
  EXPECT_GE(end, 0);
  EXPECT_LT(end, IndexOf(events, "Disconnected(0)", mark));
  EXPECT_LT(IndexOf(events, "DrpError(", mark), 0);  // a close asked for is no failure
}

TEST_F(ZeloLinkFaults, ADeadCameraIsReportedOnceTheFirstReplyIsGivenUpWhateverIsQueuedBehindIt) {
  // Only the sets below go to the camera: the poll is stopped first.
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1803, "-1", &seq), S_OK);
  ASSERT_EQ(Status(seq), 0);
  camera->faults.silent = true;
  const size_t mark = log.Size();
  const size_t before = CommandsSent("R_GAIN").size();
  const auto start = Clock::now();
  std::vector<int32_t> sets(8);
  for (int32_t& set : sets) ASSERT_EQ(control->Set(2020, "9", &set), S_OK);
  // The socket gives the first reply up as its dead-peer time ends (the socket's receive waits
  // divide that time, none outlasts it): the link is down then, not after one wait per queued set.
  const int lost = log.WaitFor("Disconnected(", mark, std::chrono::seconds(20));
  ASSERT_GE(lost, 0) << ::testing::PrintToString(log.Events());
  const auto elapsed = Clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::milliseconds(sockReadTimeout + 1200));
  // The link's failure is reported once, before the link-down: the sets queued behind the
  // reply given up are dropped with the connection, not each sent and given up in turn (no
  // further report comes within a command time-out either).
  EXPECT_LT(log.WaitFor("DrpError(", static_cast<size_t>(lost) + 1, std::chrono::milliseconds(commandTimeout)), 0);
  const auto events = log.Events();
  const int report = IndexOf(events, "DrpError(", mark);
  EXPECT_GE(report, 0);
  EXPECT_LT(report, lost);
  EXPECT_EQ(std::count_if(events.begin() + static_cast<long>(mark), events.end(),
                          [](const std::string& e) { return e.rfind("DrpError(", 0) == 0; }),
            1)
      << ::testing::PrintToString(events);
  // Every set has ended once, before the link-down, with its failure: the time-out (7) while
  // the link was up, whether it was in flight or waited its turn behind one; the lost link (13)
  // only for the one in flight as it went down.
  int lostLink = 0;
  for (int32_t set : sets) {
    const std::string suffix = "," + std::to_string(set) + ")";
    std::vector<int> statuses;
    int last = -1;
    for (size_t i = mark; i < events.size(); ++i) {
      const std::string& e = events[i];
      if (e.rfind("CommandEnd(2020,", 0) != 0 || e.size() < suffix.size() ||
          e.compare(e.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      statuses.push_back(std::stoi(e.substr(16)));
      last = static_cast<int>(i);
    }
    ASSERT_EQ(statuses.size(), 1u) << set << ": " << ::testing::PrintToString(events);
    EXPECT_TRUE(statuses[0] == 7 || statuses[0] == 13) << set << " ended with " << statuses[0];
    EXPECT_LT(last, lost) << set;
    lostLink += statuses[0] == 13;
  }
  EXPECT_LE(lostLink, 1) << ::testing::PrintToString(events);
  EXPECT_EQ(control->ThreadManager()->PendingCount(), 0u);
  // The sets reach the camera one at a time, each after the one before has waited its whole
  // time-out; a set that has ended (one timed out while it waited its turn) is never sent.
  const auto sent = CommandsSent("R_GAIN");
  EXPECT_GE(sent.size(), before + 1);
  EXPECT_LE(sent.size() - before, 1 + static_cast<size_t>(elapsed / std::chrono::milliseconds(commandTimeout)))
      << ::testing::PrintToString(sent);
}

// The socket's receive wait cuts the dead-peer time into equal waits of at most 5 s: a time
// below 5 s is one wait, a longer one ends exactly at the end of a wait.
TEST(ZeloReceiveWait, NoWaitOutlastsTheDeadPeerTime) {
  const struct {
    uint32_t deadPeerMs, waitMs;
  } cases[] = {{3500, 3500}, {7000, 3500}, {40000, 5000}, {10001, 3334}, {0xFFFFFFFEu, 5000},
               {0xFFFFFFFFu, 5000}};  // the last: no dead-peer time
  for (const auto& c : cases) EXPECT_EQ(ReceiveWaitMs(c.deadPeerMs), c.waitMs) << c.deadPeerMs;
}

// With the poll stopped an unanswered command still ends with status 7: for a quiet caller, and
// for one that keeps asking every 100 ms while the command waits (each request wakes the command
// channel before its time-out check would come).
class ZeloPollStopped : public testing::ConnectedControl, public ::testing::WithParamInterface<bool> {};

TEST_P(ZeloPollStopped, AnUnansweredCommandTimesOut) {
  const bool asking = GetParam();
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1803, "-1", &seq), S_OK);
  ASSERT_EQ(Status(seq), 0);
  camera->faults.silent = true;
  const size_t mark = log.Size();
  const auto start = Clock::now();
  ASSERT_EQ(control->Set(2020, "9", &seq), S_OK);
  const std::string timedOut = "CommandEnd(2020,7," + std::to_string(seq) + ")";
  int found = -1;
  while (found < 0 && Clock::now() - start < std::chrono::seconds(4)) {
    if (asking) {
      int32_t other = 0;
      ASSERT_EQ(control->Inquiry(1502, "", &other), S_OK);
    }
    found = log.WaitFor(timedOut, mark, std::chrono::milliseconds(100));
  }
  EXPECT_GE(found, 0);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500 + 1500));
}

INSTANTIATE_TEST_SUITE_P(QuietOrAsking, ZeloPollStopped, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Asking" : "Quiet"; });

// No settings in the registry but the server's key and the camera search.
class ZeloDefaultTimeouts : public testing::ConnectedControl {
 protected:
  ZeloDefaultTimeouts() { defaultTimeouts = true; }
};

TEST_F(ZeloDefaultTimeouts, AnUnansweredCommandEndsWithStatus7BeforeTheLinkIsGivenUp) {
  // Only the gain is left unanswered: the polls before it are answered, so the set is the
  // first command the camera keeps waiting.
  camera->tt.LeaveUnanswered("R_GAIN");
  int32_t seq = 0;
  const size_t mark = log.Size();
  const auto start = Clock::now();
  ASSERT_EQ(control->Set(2020, "9", &seq), S_OK);
  const std::string timedOut = "CommandEnd(2020,7," + std::to_string(seq) + ")";
  ASSERT_GE(log.WaitFor(timedOut, mark, std::chrono::seconds(30)), 0);
  const auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::seconds(19));
  EXPECT_LT(elapsed, std::chrono::seconds(23));
  const auto events = log.Events();
  EXPECT_LT(IndexOf(events, "Disconnected(", mark), 0);
  EXPECT_LT(IndexOf(events, "DrpError(", mark), 0);
  // The link is still there; a Disconnect ends it at once.
  const size_t before = log.Size();
  ASSERT_EQ(control->Disconnect(), S_OK);
  EXPECT_GE(log.WaitFor("Disconnected(0)", before, std::chrono::seconds(3)), 0);
}

}  // namespace
}  // namespace zelov56
