// The command-and-wait of the camera controllers, against scripted cameras and an owner whose
// handlers complete the waits from inside them.
#include "common/camctl/CamCtlBase.h"

#include <gtest/gtest.h>

#include "common/camctl/CamCtlTexts.h"
#include "common/camctl/tests/CamCtlTestSupport.h"

using namespace camctl_test;
using pelmora::kCodeMode;

namespace {

struct WaitCase {
  const char* name;
  int16_t node;
  std::vector<int16_t> connectedNodes;
  std::vector<ScriptedCtl::Completion> script;
  bool expected;
  const char* report;  // the text the owner gets, "" for none
  int minMs;           // bounds of the wait's duration
  int maxMs;
};

constexpr uint32_t kLimitMs = 400;

}  // namespace

TEST(CamCtlWait, CasesOfOneCommand) {
  const std::string timeout = "CommandEnd TimeOut [400]ms, ParameterID[1502] (mode command: VIEW, ARM, REC, PLAY, LOOP or READY)";
  const std::vector<WaitCase> cases = {
      {"one node completes", 1, {1}, {{1, kCodeMode, 0, 0}}, true, "", 0, 2000},
      {"status 3 is success", 1, {1}, {{1, kCodeMode, 3, 0}}, true, "", 0, 2000},
      {"status 19 is success", 1, {1}, {{1, kCodeMode, 19, 0}}, true, "", 0, 2000},
      {"a refused status fails", 1, {1}, {{1, kCodeMode, 7, 0}}, false, "", 0, 2000},
      {"another code does not end the wait", 1, {1}, {{1, 2021, 0, 0}}, false, timeout.c_str(),
       390, 1000},
      {"completion later than the time-out", 1, {1}, {{1, kCodeMode, 0, 900}}, false,
       timeout.c_str(), 390, 850},
      {"node 0, three nodes all complete", 0, {1, 2, 3},
       {{3, kCodeMode, 0, 0}, {1, kCodeMode, 19, 0}, {2, kCodeMode, 0, 40}}, true, "", 0, 2000},
      // Three nodes give the wait three limits, but the first wake-up past one limit ends it
      // with the limit's text.
      {"node 0, three nodes, one silent", 0, {1, 2, 3},
       {{1, kCodeMode, 0, 0}, {2, kCodeMode, 0, 0}}, false, timeout.c_str(), 390, 1000},
      {"node 0, one of three refuses", 0, {1, 2, 3},
       {{1, kCodeMode, 0, 0}, {2, kCodeMode, 9, 0}, {3, kCodeMode, 0, 0}}, false, "", 0, 2000},
      {"a node outside the command is ignored", 0, {1, 2},
       {{5, kCodeMode, 0, 0}, {1, kCodeMode, 0, 0}}, false, timeout.c_str(), 390, 1000},
      // Only the cancel slot: the wait ends at its first wake-up, without a text.
      {"node 0 with no node connected", 0, {}, {{1, kCodeMode, 0, 0}}, false, "", 0, 300},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestOwner owner;
    ScriptedCtl ctl(owner);
    ctl.SetCommandTimeout(kLimitMs);
    for (int16_t n : c.connectedNodes) ctl.connected[n] = true;
    ctl.script = c.script;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ctl.ViewAndWait(c.node), c.expected);
    const auto took = MsSince(start);
    EXPECT_GE(took, c.minMs);
    EXPECT_LE(took, c.maxMs);
    if (*c.report == 0) {
      EXPECT_TRUE(owner.reports.empty());
    } else {
      ASSERT_EQ(owner.reports.size(), 1u);
      EXPECT_EQ(owner.reports[0].first, c.node);
      EXPECT_EQ(owner.reports[0].second, c.report);
    }
    // Back to idle in every case.
    EXPECT_EQ(ctl.PendingCode(), 0);
    EXPECT_FALSE(ctl.HasWaitEvents());
  }
}

TEST(CamCtlWait, RefusedStatusIsKeptAsTheLastRejected) {
  TestOwner owner;
  ScriptedCtl ctl(owner);
  ctl.connected[2] = true;
  ctl.script = {{2, pelmora::kCodeSave, -21, 0}};
  EXPECT_FALSE(ctl.SaveAndWait(2, "a.pkv"));
  EXPECT_EQ(ctl.LastRejectedStatus(), -21);
}

TEST(CamCtlWait, LateCompletionIsIgnoredAndTheNextCommandRunsAtOnce) {
  TestOwner owner;
  ScriptedCtl ctl(owner);
  ctl.SetCommandTimeout(100);
  ctl.connected[1] = true;
  ctl.script = {{1, kCodeMode, 0, 250}};
  EXPECT_FALSE(ctl.ArmAndWait(1));
  ASSERT_EQ(owner.reports.size(), 1u);
  EXPECT_EQ(owner.reports[0].second, "CommandEnd TimeOut [100]ms, ParameterID[1502] (mode command: VIEW, ARM, REC, PLAY, LOOP or READY)");
  // The late completion arrives while nothing waits for it.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (owner.target.pendingCount() == 0 && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(owner.target.pendingCount(), 0u) << "the late completion never came";
  owner.target.dispatchPending();
  ctl.script = {{1, kCodeMode, 0, 0}};
  EXPECT_TRUE(ctl.StopAndWait(1));
  EXPECT_EQ(owner.reports.size(), 1u);
}

TEST(CamCtlWait, SecondCommandFromAHandlerIsRefusedAndTheFirstCompletes) {
  TestOwner owner;
  ScriptedCtl ctl(owner);
  ctl.connected[1] = true;
  ctl.script = {{1, kCodeMode, 0, 60}};
  int nested = -1;
  size_t sentBefore = 0;
  owner.onCompletion = [&](int16_t, int, int32_t) {
    sentBefore = ctl.sent.size();
    nested = ctl.ArmAndWait(1) ? 1 : 0;  // runs inside the View's wait
  };
  EXPECT_TRUE(ctl.ViewAndWait(1));
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(ctl.sent.size(), sentBefore);  // the refused Arm sent nothing
  EXPECT_EQ(ctl.sent, std::vector<std::string>{"View 1"});
}

// A handler run from the wait (a camera window that waits for READY and runs the events
// itself) holds the wait past its limit; the completion it let through meanwhile still counts.
TEST(CamCtlWait, CompletionTakenWhileAHandlerHeldTheWaitPastItsLimitCounts) {
  constexpr int kHoldCode = 4711;
  TestOwner owner;
  ScriptedCtl ctl(owner);
  ctl.SetCommandTimeout(100);
  ctl.connected[1] = true;
  ctl.script = {{1, kHoldCode, 0, 0}, {1, kCodeMode, 0, 0}};
  owner.onCompletion = [&](int16_t, int code, int32_t) {
    if (code != kHoldCode) return;
    owner.target.dispatchPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  };
  EXPECT_TRUE(ctl.ViewAndWait(1));
  EXPECT_TRUE(owner.reports.empty());
  EXPECT_EQ(ctl.PendingCode(), 0);
  // Without its completion the held wait still ends with the time-out text.
  ctl.script = {{1, kHoldCode, 0, 0}};
  EXPECT_FALSE(ctl.ViewAndWait(1));
  ASSERT_EQ(owner.reports.size(), 1u);
  EXPECT_EQ(owner.reports[0].second, "CommandEnd TimeOut [100]ms, ParameterID[1502] (mode command: VIEW, ARM, REC, PLAY, LOOP or READY)");
}

TEST(CamCtlWait, CommandsThatCannotStartOrFailReleaseThePendingSlot) {
  TestOwner owner;
  ScriptedCtl ctl(owner);
  // Not connected: nothing prepared, nothing sent. A set to node 0 always fails.
  EXPECT_FALSE(ctl.ViewAndWait(4));
  ctl.connected[1] = true;
  EXPECT_FALSE(ctl.SetAndWait(0, 2021, "SET"));
  EXPECT_TRUE(ctl.sent.empty());
  // Another command pending: refused, its events stay.
  ASSERT_TRUE(ctl.BeginCommand(1502));
  EXPECT_FALSE(ctl.LiveStartAndWait(1));
  EXPECT_EQ(ctl.PendingCode(), 1502);
  ctl.CloseWaitEvents(true);
  EXPECT_TRUE(ctl.sent.empty());
  // The operation fails or throws: false at once and idle again.
  ctl.operationResult = false;
  EXPECT_FALSE(ctl.LiveStopAndWait(1));
  EXPECT_EQ(ctl.PendingCode(), 0);
  ctl.operationResult = true;
  ctl.throwInOperation = true;
  EXPECT_FALSE(ctl.RecAndWait(1));
  EXPECT_EQ(ctl.PendingCode(), 0);
  EXPECT_FALSE(ctl.HasWaitEvents());
  EXPECT_TRUE(owner.reports.empty());
}

TEST(CamCtlWait, CancelAndDisconnectionEndTheWaitWithoutText) {
  TestOwner owner;
  ScriptedCtl ctl(owner);
  ctl.SetCommandTimeout(5000);
  ctl.connected[1] = true;
  ctl.script = {{1, 4711, 0, 50}};  // a message that does not complete the command
  owner.onCompletion = [&](int16_t, int, int32_t) { ctl.Cancel(); };
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.LoopPlayAndWait(1));
  EXPECT_LT(MsSince(start), 1000);

  owner.onCompletion = [&](int16_t node, int, int32_t) { ctl.connected[node] = false; };
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.ViewAndWait(1));
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_TRUE(owner.reports.empty());
  // A cancel ends only the wait it was meant for.
  owner.onCompletion = nullptr;
  ctl.connected[1] = true;
  ctl.script = {{1, kCodeMode, 0, 0}};
  EXPECT_TRUE(ctl.ViewAndWait(1));
}

// A command's time-out names the command its awaited code stands for, after the text as it is;
// a parameter's id names none.
TEST(CamCtlTexts, ACommandsTimeOutNamesTheCommand) {
  struct Case {
    int code;
    bool v3Control;
    const char* text;
  } cases[] = {
      {5006, false, "CommandEnd TimeOut [29997]ms, ParameterID[5006] (Stop: READY)"},
      {5004, false, "CommandEnd TimeOut [100]ms, ParameterID[5004] (Save)"},
      {1028, true, "CommandEnd TimeOut [100]ms, ParameterID[1028] (mode command: VIEW, ARM, REC, PLAY, LOOP, READY or SAVE)"},
      {1028, false, "CommandEnd TimeOut [100]ms, ParameterID[1028]"},
      {2020, false, "CommandEnd TimeOut [100]ms, ParameterID[2020]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pelmora::CamCtlCommandTimeOutText(c.code == 5006 ? 29997 : 100, c.code, c.v3Control), c.text);
}

TEST(CamCtlTexts, TimeOutTextsComeFromTheInstalledTableAndFallBackToEnglish) {
  using pelmora::CamCtlFormat;
  using pelmora::SetCamCtlTextSource;
  EXPECT_EQ(CamCtlFormat(pelmora::kStrCommandEndTimeOut, 30000, 1502),
            "CommandEnd TimeOut [30000]ms, ParameterID[1502]");
  SetCamCtlTextSource([](int id) -> std::string {
    if (id == pelmora::kStrCommandEndTimeOut) return "Timeout %d ms (%ld)";
    if (id == pelmora::kStrAttentionTimeOut) return "%s %d";  // not two integers: not used
    return {};
  });
  EXPECT_EQ(CamCtlFormat(pelmora::kStrCommandEndTimeOut, 500, 5001), "Timeout 500 ms (5001)");
  EXPECT_EQ(CamCtlFormat(pelmora::kStrAttentionTimeOut, 15000, 5),
            "AttentionInq TimeOut [15000]ms, EventID[5]");
  SetCamCtlTextSource(nullptr);
  EXPECT_EQ(pelmora::CamCtlText(1), "");
}
