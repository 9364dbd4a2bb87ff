// The bar with the real WK controller: ZeloV6.so from the build drives the V6 camera stand-in on
// loopback, and the server's events reach a camera document and its frame through the bar.
#include <gtest/gtest.h>

#include <memory>

#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "testpeers/v6cam/V6Camera.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
using camctl_test::CamCtlTestEnv;

constexpr const char* kV6Key = "SOFTWARE\\VEY\\ZELO_V6";

class BarWithV6Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.deviceType = "wk3 ";
    options.ttdbFolder = TVX_TTDB_DIR;
    options.headSlots = static_cast<uint8_t>(heads == 0 ? 1 : heads);
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    CamCtlTestEnv::SetDword(kV6Key, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(kV6Key, "FindWait", 200);
    bar = std::make_unique<BarFixture>(false, [this] {
      auto real = std::make_unique<CZeloV6Ctl>();
      ctl = real.get();
      return std::unique_ptr<CDraloCtl>(std::move(real));
    });
    doc = &bar->Add(kDocTypeWk, 1, "wk3");
    doc->controller = ctl;
    bar->bar->observer = [this](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
    std::vector<CZeloV6Device> records;
    if (heads == 0) records.emplace_back("wk3 ", 1, "127.0.0.1", 0xFFFF, 0, 1, 1, -1);
    for (int h = 1; h <= heads; ++h) records.emplace_back("wk3 ", 1, "127.0.0.1", static_cast<uint16_t>(h), 0, 1, 1, -1);
    ctl->V6Manager().ConnectDevices(records);
    for (int n = 1; n <= static_cast<int>(records.size()); ++n)
      ASSERT_TRUE(PumpUntil([this, n] { return Seen(App(0x15), NodeHigh(n, 0)); }));
    bar->bar->SetConnectedCounts(0, 0, static_cast<int>(records.size()), 0);
  }
  void TearDown() override {
    if (ctl) ctl->Manager()->Disconnect(0);
    PumpFor(50);
    bar.reset();
    camera.reset();
  }
  bool Seen(UINT m, WPARAM w) const {
    for (const Posted& p : seen)
      if (p.message == m && p.wParam == w) return true;
    return false;
  }
  bool FramePosted(UINT m) const {
    for (const Posted& p : bar->FrameOf(*doc).posted)
      if (p.message == m) return true;
    return false;
  }
  size_t FrameCount(UINT m) const {
    size_t n = 0;
    for (const Posted& p : bar->FrameOf(*doc).posted) n += p.message == m ? 1 : 0;
    return n;
  }

  int heads = 0;  // 0: a camera without head numbers
  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<BarFixture> bar;
  CZeloV6Ctl* ctl = nullptr;
  FakeBarDoc* doc = nullptr;
  std::vector<Posted> seen;
};

TEST_F(BarWithV6Camera, GroupCommandsCompleteAndEventsReachTheFrame) {
  EXPECT_EQ(bar->bar->ArmV6(), 1);
  EXPECT_EQ(camera->tt.Value("L_MODE"), "ARM");
  EXPECT_TRUE(Seen(App(0x41D), NodeHigh(1, 1502)));  // CommandEnd 1502 completed the wait
  EXPECT_EQ(bar->bar->StopAll(), 1);
  EXPECT_NE(camera->tt.Value("L_MODE"), "ARM");
  // The camera's mode changes reach the document and its frame.
  ASSERT_TRUE(PumpUntil([this] { return FramePosted(App(0x5)); }));
  EXPECT_FALSE(doc->m_strState.empty());
  // A changed parameter reaches the frame with its id.
  EXPECT_TRUE(ctl->SetLongAndWait(1, 2020, 5));
  ASSERT_TRUE(PumpUntil([this] { return FramePosted(App(0x4)); }));
  EXPECT_EQ(ctl->PendingCode(), 0);
}

TEST_F(BarWithV6Camera, RefusedCommandsReachTheFrameAndTheLockNoticeComesOnce) {
  camera->faults.refuse = true;
  EXPECT_FALSE(ctl->ViewAndWait(1));
  ASSERT_TRUE(PumpUntil([this] { return FramePosted(App(0x4)); }));
  EXPECT_EQ(FrameCount(App(0xF)), 0u);

  camera->faults.refuse = false;
  camera->tt.SetValue("L_LOCK", {"PC"});
  ASSERT_TRUE(ctl->InquiryAndWait(1, kParamLock, ""));  // the server reads the lock text anew
  ASSERT_EQ(ctl->GetText(1, kParamLock), "PC");
  camera->faults.refuse = true;
  EXPECT_FALSE(ctl->ViewAndWait(1));
  EXPECT_FALSE(ctl->ArmAndWait(1));
  ASSERT_TRUE(PumpUntil([this] { return FrameCount(App(0xF)) > 0; }));
  ASSERT_TRUE(PumpQueued());  // a second notice would have come by now
  EXPECT_EQ(FrameCount(App(0xF)), 1u);
  EXPECT_TRUE(bar->frame.lockNotice);
  camera->faults.refuse = false;
}

// Live images of the stand-in: switched on for every WK camera, polled on timer 114 into the
// document, the rendezvous told, and switched off again.
TEST_F(BarWithV6Camera, LiveImagesArePolledIntoTheDocument) {
  bar->frame.active = doc;
  bar->bar->SetWkLive(1, 0);
  EXPECT_TRUE(ctl->GetBoolean(1, kIdLive));
  bar->bar->StartLivePoll();
  ASSERT_TRUE(bar->bar->IsLivePollRunning());
  ctl->RegisterWait(1, kIdLive, 0, 20000);
  // The timer's ticks fetch until an image has reached the document's frame.
  ASSERT_TRUE(PumpUntil([this] { return FramePosted(kFrameLiveRedraw); }));
  EXPECT_NE(doc->GetFrameBitmap(), nullptr);
  EXPECT_TRUE(ctl->WaitFor(1, kIdLive, 0, 1));
  ASSERT_TRUE(PumpUntil([this] { return bar->bar->IsLivePollRunning(); }));  // resumed after drawing

  bar->bar->SetWkLive(0, 0);
  EXPECT_FALSE(ctl->GetBoolean(1, kIdLive));
  bar->bar->StopLivePoll();
}

// A WK camera window switching its video output on: the select goes to the V6 controller's
// node of the document (the V5 controller has no such camera).
TEST_F(BarWithV6Camera, AWkDocumentsVideoSelectGoesThroughItsOwnController) {
  camera->tt.SetValue("G_VIDEOSEL", {"OFF"});
  ASSERT_TRUE(ctl->InquiryAndWait(1, 1026, ""));
  EXPECT_EQ(bar->bar->SetVideoSelectFor(*doc, 1), 1);
  EXPECT_EQ(camera->tt.Value("G_VIDEOSEL"), "ON");
  EXPECT_EQ(bar->bar->SetVideoSelectFor(*doc, 0), 1);
  EXPECT_EQ(camera->tt.Value("G_VIDEOSEL"), "OFF");
}

// The window comes to the front while the controller waits for a command of its own: its
// selects (off, then on) follow in their order once the command has ended; sent at once they
// would be refused as a second command.
TEST_F(BarWithV6Camera, AVideoSelectAskedWhileTheControllerWaitsFollowsWhenItIsFree) {
  camera->tt.SetValue("G_VIDEOSEL", {"OFF"});
  ASSERT_TRUE(ctl->InquiryAndWait(1, 1026, ""));
  ASSERT_TRUE(ctl->BeginCommand(5003));
  EXPECT_EQ(bar->bar->SetVideoSelectFor(*doc, 0), 1);
  EXPECT_EQ(bar->bar->SetVideoSelectFor(*doc, 1), 1);
  PumpFor(60);
  EXPECT_EQ(camera->tt.Value("G_VIDEOSEL"), "OFF");  // held while the command waits
  ctl->CloseWaitEvents(true);
  EXPECT_TRUE(PumpUntil([this] { return camera->tt.Value("G_VIDEOSEL") == "ON"; }));
  PumpFor(60);
  EXPECT_EQ(camera->tt.Value("G_VIDEOSEL"), "ON");  // "on" came last
}

class BarWithTwoHeadV6Camera : public BarWithV6Camera {
 protected:
  void SetUp() override {
    heads = 2;
    BarWithV6Camera::SetUp();
  }
};

// Two nodes of one camera unit: excluding either leaves the whole unit alone.
TEST_F(BarWithTwoHeadV6Camera, VideoOutputSkipsTheExcludedNodesWholeUnit) {
  camera->tt.SetValue("G_VIDEOSEL", {"OFF"});
  ASSERT_TRUE(ctl->InquiryAndWait(1, 1026, ""));
  bar->bar->SetWkVideoOut(1, 2, false);
  EXPECT_EQ(camera->tt.Value("G_VIDEOSEL"), "OFF");
  bar->bar->SetWkVideoOut(1, 0, false);
  EXPECT_EQ(camera->tt.Value("G_VIDEOSEL"), "ON");
  bar->bar->SetWkVideoOut(0, 1, false);  // node 1 excluded: node 2 of its unit too
  EXPECT_EQ(camera->tt.Value("G_VIDEOSEL"), "ON");
}

TEST_F(BarWithTwoHeadV6Camera, LiveOfTheOtherUnitsLeavesTheExcludedUnitLive) {
  ASSERT_TRUE(ctl->LiveStartAndWait(1));
  ASSERT_TRUE(ctl->GetBoolean(1, kIdLive));
  bar->bar->SetWkLiveOthers(0, 2);  // node 1 shares node 2's unit
  EXPECT_TRUE(ctl->GetBoolean(1, kIdLive));
  bar->bar->SetWkLiveOthers(0, 0);
  EXPECT_FALSE(ctl->GetBoolean(1, kIdLive));
}

}  // namespace
}  // namespace cambar_test
