// A DA-8 document on the QV camera stand-in through the real V5 camera server: it connects,
// its live images are composed into its display bitmap, the trigger record switch goes through
// the camera-mode machine in READY and in VIEW (held until the camera's mode report), and it
// walks VIEW, ARM and REC back to READY with the recording's block list.
#include <gtest/gtest.h>

#include <QTimer>
#include <memory>
#include <string>

#include "common/camctl/LiveData.h"
#include "pelmora/cambar/LivePicture.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/Qv8ModeMachine.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {
namespace {

using camdocs_test::QvPumpUntil;

constexpr uint64_t kQv8RecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr uint64_t kQv8ModeAttention = 0x1;
constexpr int kQv8TickMs = 5;

class Da8OnV5Camera : public camdocs_test::QvOnV5CameraBase<CQV8Doc> {
 protected:
  void SetUp() override {
    Connect(true);
    if (HasFatalFailure()) return;
    ReportMode();
  }
  void TearDown() override {
    QvOnV5CameraBase::TearDown();
    machine.reset();
    target.reset();
  }
  std::string DeviceType() const override { return "qv8 "; }
  // The frame's part: its window target carries the machine's events, and the camera's mode
  // reports go into the machine.
  void PrepareDocument(CQV8Doc& d) override {
    target = std::make_unique<platform::window::WindowTarget>(
        [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
          return m == CQV8ModeMachine::kMsgCamEvent ? machine->DispatchCamEvent(w, l) : 0;
        });
    machine = std::make_unique<CQV8ModeMachine>(CQV8ModeMachine::Hooks{
        [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
          return target->post(m, w, l);
        },
        [this](int id, const std::string& text) { return doc->SetParamText(id, text); }});
    d.m_sendTrecSwitch = [this](const std::string& value) { return machine->SendCamCommand(value); };
  }
  // What the frame does on a mode change: the camera's L_MODE into the machine (once the
  // server reports the expected mode).
  void ReportMode(const std::string& expected = std::string()) {
    // The camera tells the server of its new mode.
    if (!expected.empty()) camera->tt.RaiseHeadAttention(1, kQv8ModeAttention);
    if (!expected.empty()) {
      EXPECT_TRUE(QvPumpUntil([&] {
        doc->RefreshCameraState();
        return doc->GetParamText(1502) == expected;
      })) << doc->GetParamText(1502);
    }
    const int event = CQV8ModeMachine::ModeEventOf(doc->GetParamText(1502));
    if (event >= 0) machine->PostCamEvent(event);
    QvPumpUntil([] { return false; }, 20);
  }

  std::unique_ptr<platform::window::WindowTarget> target;
  std::unique_ptr<CQV8ModeMachine> machine;
};

TEST_F(Da8OnV5Camera, LiveImagesModesAndTheTriggerRecordSwitch) {
  EXPECT_STREQ(machine->CurrentStateName(), "READY");
  // READY: the switch is written at once.
  ASSERT_EQ(doc->SetTrecSwitch("ON"), 1);
  EXPECT_EQ(doc->GetTrecSwText(), "ON");
  EXPECT_STREQ(machine->CurrentStateName(), "READY");

  // VIEW with live images handed over as the bar does.
  ASSERT_EQ(doc->ViewAndWait(), 1);
  ReportMode("VIEW");
  EXPECT_STREQ(machine->CurrentStateName(), "VIEW");
  QTimer liveTimer;
  liveTimer.setInterval(kQv8TickMs);
  QObject::connect(&liveTimer, &QTimer::timeout, [this] {
    bool ok = true;
    if (CLiveData* live = ctl->GetLiveData(1, ok)) {
      doc->OnLiveInformation(live->text);
      doc->TakeLiveImage(cambar::LivePictureFromDib(live->image));
      ctl->ReleaseLiveData(1, live);
    }
  });
  liveTimer.start();
  ASSERT_EQ(doc->SetLiveImage(true), 1);
  ASSERT_TRUE(QvPumpUntil([this] { return doc->GetFrameBitmap() != nullptr && doc->m_nLiveWidth > 0; }));
  EXPECT_EQ(doc->GetFrameBitmap()->bitCount(), 24);

  // VIEW: the switch is written and the caller held until the camera reports its mode.
  QTimer::singleShot(100, [this] { ReportMode("VIEW"); });
  EXPECT_EQ(doc->SetTrecSwitch("OFF"), 1);
  EXPECT_EQ(doc->GetTrecSwText(), "OFF");
  QvPumpUntil([] { return false; }, 50);
  EXPECT_STREQ(machine->CurrentStateName(), "VIEW");
  liveTimer.stop();
  doc->SetLiveImage(false);

  // ARM and REC: not sent.
  ASSERT_EQ(doc->ArmAndWait(), 1);
  ReportMode("ARM");
  EXPECT_STREQ(machine->CurrentStateName(), "ARM_REC");
  EXPECT_EQ(doc->SetTrecSwitch("ON"), 0);
  EXPECT_EQ(doc->GetTrecSwText(), "OFF");
  ASSERT_EQ(doc->RecAndWait(), 1);
  camera->tt.RaiseHeadAttention(1, kQv8RecordingAttention);
  ASSERT_TRUE(QvPumpUntil([this] { return !doc->IsMemoryEmpty(); }));
  ASSERT_TRUE(doc->WaitUntilReady());
  ReportMode("READY");
  EXPECT_STREQ(machine->CurrentStateName(), "READY");
  EXPECT_TRUE(doc->RefreshBlockInfo());
  EXPECT_GT(doc->GetBlockList().GetCount(), 0);
}

TEST_F(Da8OnV5Camera, VariableRatePairsCarryBothValues) {
  // The speed ratio and frame count, recording (R_TRECRATE) and recorded (P_TRECRATE), are two
  // values each, read and written as a pair.
  camera->tt.SetValue("R_TRECRATE", {"50", "100"});
  camera->tt.SetValue("P_TRECRATE", {"25", "200"});
  ctl->SetInqAllTimeout(5000);
  ASSERT_TRUE(ctl->InqAllAndWait(1));
  // (The recording pair's frame count is then held to what the camera's memory takes.)
  EXPECT_EQ(doc->GetTrecRateText(), "50 100");
  std::string rate, frames;
  ASSERT_EQ(doc->GetTrecRatePair(rate, frames), 1);
  EXPECT_EQ(rate, "50");
  ASSERT_EQ(doc->GetPlayTrecRatePair(rate, frames), 1) << doc->GetPlayTrecRateText();
  EXPECT_EQ(rate + " " + frames, "25 200");
  ClearSets();
  ASSERT_EQ(doc->SetTrecRate("40 300"), 1);
  EXPECT_EQ(SetsOf("R_TRECRATE"), (std::vector<std::string>{"R_TRECRATE 40 300"}));
  EXPECT_EQ(camera->tt.Value("R_TRECRATE"), "40 300");
}

}  // namespace
}  // namespace pelmora
