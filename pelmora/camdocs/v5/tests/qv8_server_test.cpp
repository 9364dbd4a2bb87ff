// A DA-8 document on the QV camera stand-in through the real V5 camera server: it connects,
// its live images are composed into its display bitmap, the trigger record switch goes through
// the camera-mode machine in READY and in VIEW (held until the camera's mode report), and it
// walks VIEW, ARM and REC back to READY with the recording's block list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/LivePicture.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/Qv8ModeMachine.h"
#include "platform/window/MessageBox.h"
#include "platform/window/WindowTarget.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr const char* kQv8ServerKey = "SOFTWARE\\VEY\\ZELO_V5";
constexpr int kQv8WaitMs = 20000;
constexpr uint32_t kQv8CommandTimeoutMs = 5000;
constexpr uint64_t kQv8RecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr uint64_t kQv8ModeAttention = 0x1;
constexpr int kQv8TickMs = 5;

bool Qv8PumpUntil(const std::function<bool()>& done, int limitMs = kQv8WaitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    platform::window::dispatchIncomingSends();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

class Da8OnV5Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = "qv8 ";
    options.ttdbFolder = TVX_TTDB_DIR "/v5";
    options.recording = v5cam::BuildQvFile;
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    CamCtlTestEnv::SetDword(kQv8ServerKey, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(kQv8ServerKey, "FindWait", 200);
    ZeloBarControllers controllers;
    controllers.v5 = [this] {
      auto real = std::make_unique<CZeloV5Ctl>();
      ctl = real.get();
      return std::unique_ptr<CDraloCtl>(std::move(real));
    };
    bar = std::make_unique<CZeloBar>(ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kQv8CommandTimeoutMs);
    doc = std::make_unique<CQV8Doc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_nNode = 1;
    ASSERT_EQ(bar->RegisterCameraDoc(doc.get()), 0);
    // The frame's part: its window target carries the machine's events, and the camera's mode
    // reports go into the machine.
    target = std::make_unique<platform::window::WindowTarget>(
        [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
          return m == CQV8ModeMachine::kMsgCamEvent ? machine->DispatchCamEvent(w, l) : 0;
        });
    machine = std::make_unique<CQV8ModeMachine>(CQV8ModeMachine::Hooks{
        [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
          return target->post(m, w, l);
        },
        [this](int id, const std::string& text) { return doc->SetParamText(id, text); }});
    doc->m_sendTrecSwitch = [this](const std::string& value) { return machine->SendCamCommand(value); };

    std::vector<CZeloV5Device> records;
    ASSERT_EQ(ctl->V5Manager().FindDevices(0, records), 1);
    ctl->V5Manager().ConnectDevices(records);
    ASSERT_TRUE(Qv8PumpUntil([this] { return doc->IsCameraConnected(); }));
    ASSERT_TRUE(Qv8PumpUntil([this] {
      doc->RefreshCameraState();
      return doc->IsStateReady();
    })) << doc->m_strState;
    ReportMode();
  }
  void TearDown() override {
    if (bar && doc) bar->UnregisterCameraDoc(doc.get());
    if (ctl) ctl->Manager()->Disconnect(0);
    Qv8PumpUntil([] { return false; }, 50);
    bar.reset();
    doc.reset();
    machine.reset();
    target.reset();
    camera.reset();
  }
  // What the frame does on a mode change: the camera's L_MODE into the machine (once the
  // server reports the expected mode).
  void ReportMode(const std::string& expected = std::string()) {
    // The camera tells the server of its new mode.
    if (!expected.empty()) camera->tt.RaiseHeadAttention(1, kQv8ModeAttention);
    if (!expected.empty())
      EXPECT_TRUE(Qv8PumpUntil([&] {
        doc->RefreshCameraState();
        return doc->GetParamText(1502) == expected;
      })) << doc->GetParamText(1502);
    const int event = CQV8ModeMachine::ModeEventOf(doc->GetParamText(1502));
    if (event >= 0) machine->PostCamEvent(event);
    Qv8PumpUntil([] { return false; }, 20);
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<CZeloBar> bar;
  CZeloV5Ctl* ctl = nullptr;
  std::unique_ptr<CQV8Doc> doc;
  std::unique_ptr<platform::window::WindowTarget> target;
  std::unique_ptr<CQV8ModeMachine> machine;
  platform::window::MessageBoxScript boxes;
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
  ASSERT_TRUE(Qv8PumpUntil([this] { return doc->GetFrameBitmap() != nullptr && doc->m_nLiveWidth > 0; }));
  EXPECT_EQ(doc->GetFrameBitmap()->bitCount(), 24);

  // VIEW: the switch is written and the caller held until the camera reports its mode.
  QTimer::singleShot(100, [this] { ReportMode("VIEW"); });
  EXPECT_EQ(doc->SetTrecSwitch("OFF"), 1);
  EXPECT_EQ(doc->GetTrecSwText(), "OFF");
  Qv8PumpUntil([] { return false; }, 50);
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
  ASSERT_TRUE(Qv8PumpUntil([this] { return !doc->IsMemoryEmpty(); }));
  ASSERT_TRUE(doc->WaitUntilReady());
  ReportMode("READY");
  EXPECT_STREQ(machine->CurrentStateName(), "READY");
  EXPECT_TRUE(doc->RefreshBlockInfo());
  EXPECT_GT(doc->GetBlockList().GetCount(), 0);
}

}  // namespace
}  // namespace pelmora
