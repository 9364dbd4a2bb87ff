// Attention waits and the live-image rendezvous of the camera controllers, with a scripted
// controller as their host.
#include "common/camctl/AttentionWait.h"

#include <gtest/gtest.h>

#include "common/camctl/WaitEventParam.h"
#include "common/camctl/tests/CamCtlTestSupport.h"

using namespace camctl_test;
using pelmora::CAttentionWait;
using pelmora::CWaitEventList;

namespace {

class AttentionTest : public ::testing::Test {
 protected:
  AttentionTest() : ctl(owner), attention(ctl) {
    ctl.connected[1] = true;
    ctl.connected[2] = true;
  }

  // Posts AttentionInqEnd-like calls into the owner's queue: they reach the attention wait
  // from inside the wait, as the control bar's handler does.
  void EndLater(int16_t node, long eventId, int delayMs) {
    TargetRef ref = owner.target.ref();
    owner.later.emplace_back([ref, node, eventId, delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      ref.post(kCompletionMessage, MAKEWPARAM(0, static_cast<uint16_t>(node)), eventId);
    });
  }
  void SetUp() override {
    owner.controller = nullptr;
    owner.onCompletion = [this](int16_t node, int, int32_t eventId) {
      attention.OnAttentionInqEnd(node, eventId);
    };
  }

  TestOwner owner;
  ScriptedCtl ctl;
  CAttentionWait attention;
};

}  // namespace

TEST_F(AttentionTest, EventIdsOfParameterChanges) {
  struct Case {
    int id;
    const char* value;
    const char* serverMode;
    int expected;
  };
  const Case cases[] = {
      {2021, "SET", "VIEW", 5},   {2021, "AUTO", "VIEW", 0},  {3012, "1 100", "PLAY", 14},
      {3012, "1 100", "VIEW", 0}, {3521, "1 100", "PLAY", 14}, {3047, "1 100", "VIEW", 14},
      {1065, "ON", "", 13},       {2067, "ON", "", 13},        {1078, "EXT", "", 16},
      {1562, "", "", 17},         {2103, "", "", 18},          {2514, "640 480", "", 1},
      {2500, "2", "", 3},         {3500, "2", "", 4},          {1502, "VIEW", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ctl.parameters[1553] = c.serverMode;
    EXPECT_EQ(attention.EventKindOf(1, c.id, c.value), c.expected);
  }
  // A server mode that cannot be read is not "PLAY".
  ctl.parameters.erase(1553);
  EXPECT_EQ(attention.EventKindOf(1, 3012, "1 100"), 0);
}

TEST_F(AttentionTest, KeysAndTimeOutSums) {
  EXPECT_FALSE(attention.PrepareAttention(1, {2021}, "AUTO"));  // no attention event
  EXPECT_FALSE(attention.IsPrepared());
  ASSERT_TRUE(attention.PrepareAttention(1, {2021}, "SET"));
  EXPECT_EQ(attention.Keys(), (std::vector<std::string>{"0,0", "1,5"}));
  EXPECT_EQ(attention.Timeout(), 15000u);
  attention.CloseAttentionEvents();

  // Two cameras prepared before one collective wait: the second preparation sets the sum.
  ASSERT_TRUE(attention.CreateAttentionEvents(1, {13}));
  ASSERT_TRUE(attention.CreateAttentionEvents(2, {13}));
  EXPECT_EQ(attention.Keys(), (std::vector<std::string>{"0,0", "1,13", "2,13"}));
  EXPECT_EQ(attention.Timeout(), 20000u);
  // Nothing new: the time-out becomes 0.
  ASSERT_TRUE(attention.CreateAttentionEvents(2, {13}));
  EXPECT_EQ(attention.Timeout(), 0u);
  attention.CloseAttentionEvents();

  ASSERT_TRUE(attention.CreateAttentionEvents(1, {17, 16, 18, 4, 30}));
  EXPECT_EQ(attention.Timeout(), 60000u + 40000u + 60000u + 15000u + 0u);
}

TEST_F(AttentionTest, WaitEndsWhenEveryEventArrived) {
  ASSERT_TRUE(attention.CreateAttentionEvents(1, {13}));
  ASSERT_TRUE(attention.CreateAttentionEvents(2, {13}));
  attention.OnAttentionInqEnd(2, 13);  // before the wait: kept until the wait takes it
  attention.OnAttentionInqEnd(3, 13);  // not prepared: dropped
  EndLater(1, 13, 50);
  EXPECT_TRUE(attention.WaitAttentionIfPrepared());
  EXPECT_FALSE(attention.IsPrepared());
  EXPECT_TRUE(owner.reports.empty());
  // Nothing prepared: no wait, and an end that arrives now is dropped.
  attention.OnAttentionInqEnd(1, 13);
  EXPECT_FALSE(attention.WaitAttentionIfPrepared());
}

TEST_F(AttentionTest, TimeOutIsReportedWithTheFirstCameraAndEventOfTheTable) {
  attention.SetLowLightTimeout(150);
  ASSERT_TRUE(attention.CreateAttentionEvents(1, {13}));
  ASSERT_TRUE(attention.CreateAttentionEvents(2, {13}));
  EndLater(2, 13, 20);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(attention.WaitAttentionEvents());
  EXPECT_GE(MsSince(start), 140);
  ASSERT_EQ(owner.reports.size(), 1u);
  EXPECT_EQ(owner.reports[0].first, 1);
  EXPECT_EQ(owner.reports[0].second, "AttentionInq TimeOut [150]ms, EventID[13]");

  // A preparation that added nothing waits 0 ms: the report comes at once.
  owner.reports.clear();
  ASSERT_TRUE(attention.CreateAttentionEvents(1, {5}));
  ASSERT_TRUE(attention.CreateAttentionEvents(1, {5}));
  EXPECT_FALSE(attention.WaitAttentionEvents());
  ASSERT_EQ(owner.reports.size(), 1u);
  EXPECT_EQ(owner.reports[0].second, "AttentionInq TimeOut [0]ms, EventID[5]");
}

TEST_F(AttentionTest, EventTakenWhileAHandlerHeldTheWaitPastItsTimeOutCounts) {
  constexpr int32_t kHold = -3;
  owner.onCompletion = [this](int16_t node, int, int32_t what) {
    if (what != kHold) return attention.OnAttentionInqEnd(node, what);
    owner.target.dispatchPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  };
  attention.SetLowLightTimeout(100);
  ASSERT_TRUE(attention.CreateAttentionEvents(1, {13}));
  owner.target.post(kCompletionMessage, MAKEWPARAM(0, 1), kHold);
  owner.target.post(kCompletionMessage, MAKEWPARAM(0, 1), 13);
  EXPECT_TRUE(attention.WaitAttentionEvents());
  EXPECT_TRUE(owner.reports.empty());
}

TEST_F(AttentionTest, ZeroKeyAndDisconnectionEndTheWaitWithFalse) {
  constexpr int32_t kDisconnect = -2;
  owner.onCompletion = [this](int16_t node, int, int32_t what) {
    if (what == kDisconnect)
      ctl.connected[node] = false;
    else
      attention.OnAttentionInqEnd(node, what);
  };
  for (int32_t what : {0, kDisconnect}) {
    SCOPED_TRACE(what);
    ctl.connected[1] = true;
    ASSERT_TRUE(attention.CreateAttentionEvents(1, {17}));  // 60 s
    EndLater(what == 0 ? 0 : 1, what, 30);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(attention.WaitAttentionEvents());
    EXPECT_LT(MsSince(start), 2000);
    EXPECT_FALSE(attention.IsPrepared());
  }
  EXPECT_TRUE(owner.reports.empty());
}

namespace {

class RendezvousTest : public ::testing::Test {
 protected:
  RendezvousTest() : ctl(owner), list(ctl) {
    owner.controller = nullptr;
    owner.onCompletion = [this](int16_t node, int, int32_t frameKey) {
      if (frameKey == 0)
        list.Signal(node, pelmora::kLiveImageEventId, 0);
      else
        list.SignalFrame(node, static_cast<int16_t>(frameKey), 7);
    };
  }
  void ImageLater(int16_t node, int32_t frameKey, int delayMs) {
    TargetRef ref = owner.target.ref();
    owner.later.emplace_back([ref, node, frameKey, delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      ref.post(kCompletionMessage, MAKEWPARAM(0, static_cast<uint16_t>(node)), frameKey);
    });
  }

  TestOwner owner;
  ScriptedCtl ctl;
  CWaitEventList list;
};

}  // namespace

TEST_F(RendezvousTest, WaitCountsSeparateSignals) {
  ASSERT_TRUE(list.RegisterWait(1, 1900, 0, 2000));
  // Two signals between two polls count once; the wait needs three arrivals.
  list.Signal(1, 1900, 0);
  list.Signal(1, 1900, 0);
  ImageLater(1, 0, 40);
  ImageLater(1, 0, 120);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(list.WaitFor(1, 1900, 0, 3));
  EXPECT_GE(MsSince(start), 110);
  ASSERT_EQ(list.Records().size(), 1u);
  EXPECT_EQ(list.Records()[0].armed, 0);
}

TEST_F(RendezvousTest, WaitTimesOutAndRegistrationOfAnArmedRecordOnlyExtendsIt) {
  ASSERT_TRUE(list.RegisterWait(2, 1900, 0, 100));
  EXPECT_FALSE(list.RegisterWait(2, 1900, 0, 120));  // still armed
  ASSERT_EQ(list.Records().size(), 1u);
  EXPECT_EQ(list.Records()[0].timeout, 120u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(list.WaitFor(2, 1900, 0, 1));
  EXPECT_GE(MsSince(start), 115);
  EXPECT_EQ(list.Records()[0].armed, 0);
  EXPECT_TRUE(owner.reports.empty());
  // Disarmed: a new registration takes the record again; a restart keeps its state.
  EXPECT_TRUE(list.RegisterWait(2, 1900, 0, 50));
  EXPECT_TRUE(list.RestartWait(2, 1900, 0, 80));
  EXPECT_EQ(list.Records()[0].armed, 1);
  EXPECT_EQ(list.Records()[0].timeout, 80u);
  // Nothing registered for these keys.
  EXPECT_FALSE(list.WaitFor(3, 1900, 0, 1));
  EXPECT_FALSE(list.Signal(3, 1900, 0));
}

TEST_F(RendezvousTest, FrameWaitMatchesItsFrameOnly) {
  ASSERT_TRUE(list.RegisterFrameWait(1, 5, 7, 1000));
  ASSERT_TRUE(list.RegisterWait(1, 1900, 0, 1000));
  ImageLater(1, 0, 10);  // a plain live image: not the frame waited for
  ImageLater(1, 5, 60);
  EXPECT_TRUE(list.WaitForFrame(1, 5, 7, 1));
  EXPECT_EQ(list.Records().size(), 2u);
}
