// The VOKA Eye Detail settings end to end: the VOKA Eye document on the camera stand-in
// through the controller server; a trigger delay typed and applied with Return reaches the
// camera as parameter 6202 and comes back from the controller; a delay out of range, or one the
// camera refuses, leaves the old one on screen and in the camera.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "common/camctl/VokaifManage.h"
#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "ulvolib/Utility/MessagePump.h"
#include "voka_ctrl/tests/VokaifTestKit.h"

namespace pelmora {
namespace {

using namespace platform::window;
using namespace std::chrono_literals;

constexpr auto kV4DetailOnVokaCameraWait = 10s;

class V4DetailQueuePump : public ulvo::MessagePump {
 public:
  explicit V4DetailQueuePump(QueueTarget& target) : target_(target), thread_(std::this_thread::get_id()) {}
  bool IsPumpThread() const override { return std::this_thread::get_id() == thread_; }
  void Pump(std::uint32_t) override {
    dispatchIncomingSends();
    target_.dispatchPending();
  }

 private:
  QueueTarget& target_;
  std::thread::id thread_;
};

// The bar's part for one VOKA Eye camera: the controller's events handed to the document.
struct V4DetailOnVokaCamera : ::testing::Test {
  V4DetailOnVokaCamera() : owner([this](UINT m, WPARAM w, LPARAM l) { return Handle(m, w, l); }), pump(owner) {
    previous = ulvo::setMessagePump(&pump);
    hosts = CurrentV4DocHosts();
    CurrentV4DocHosts() = {};
    voka_ctrl::testing::VokaifEnv::Get();
  }
  ~V4DetailOnVokaCamera() override {
    if (ctl && ctl->IsConnected(1)) {
      ctl->Disconnect();
      PumpUntil([&] { return !ctl->IsConnected(1); });
    }
    ctl.reset();
    ulvo::setMessagePump(previous);
    CurrentV4DocHosts() = hosts;
  }
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) {
    const int16_t node = static_cast<int16_t>(w >> 16);
    switch (m) {
      case voka_msg::kConnected: doc.TakeConnection(static_cast<int>(l)); break;
      case voka_msg::kModeChanged:
        if (ctl) ctl->Events()->ApplyModeChange();
        doc.TakeModeChange();
        break;
      case voka_msg::kCommandEnd:
        if (ctl) ctl->Complete(node, VokaCommandEndId(l), VokaCommandEndStatus(l));
        doc.TakeCommandEnd(l);
        break;
      case voka_msg::kLiveRedraw:
        if (l != 0) {
          std::memcpy(doc.LiveBlock().data(), reinterpret_cast<const uint8_t*>(l), kVokaLiveBlockBytes);
          liveImages += doc.ShowLiveImage();
        }
        break;
      case voka_msg::kSaveEnd: ++saveEnds; break;
      default: break;
    }
    return 0;
  }
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kV4DetailOnVokaCameraWait;
    while (std::chrono::steady_clock::now() < end) {
      owner.dispatchPending();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return done();
  }
  void Connect() {
    ASSERT_TRUE(camera.Start());
    ctl = std::make_unique<CVokaifManage>(owner.ref());
    ASSERT_TRUE(ctl->HasServer());
    doc.m_nNode = 1;
    doc.BindController(nullptr, ctl.get());
    ctl->Events()->SetNode(1);
    ctl->Events()->SetDocument(&doc);
    ASSERT_TRUE(ctl->SetIpAddress(camera.Address()));
    ASSERT_TRUE(ctl->Connect("voka", "cam1"));
    ASSERT_TRUE(PumpUntil([&] { return doc.IsCameraConnected() && doc.IsStateReady(); })) << doc.m_strState;
  }

  QueueTarget owner;
  V4DetailQueuePump pump;
  ulvo::MessagePump* previous = nullptr;
  V4DocHosts hosts;
  vokacam::VokaCamera camera;
  std::unique_ptr<CVokaifManage> ctl;
  CV4Doc doc;
  int liveImages = 0;
  int saveEnds = 0;
};

TEST_F(V4DetailOnVokaCamera, TriggerDelayReachesTheCameraAndOutOfRangeKeepsTheOldOne) {
  Connect();
  const ParameterSetHosts saved = CurrentParameterSetHosts();
  CurrentParameterSetHosts() = ParameterSetHosts{};
  doc.SetActiveInFrame(true);
  {
    CV4ParameterSetDlg dialog(&doc, nullptr);
    dialog.EnsureInitialised();
    auto type = [&](const std::string& text) {
      SetControlText(&dialog, 1765, text);
      ControlWidget(&dialog, 1765)->setFocus();
      dialog.ApplyEdits(true);
    };
    type("1234.5");
    const std::string kept = doc.GetVokaSettingText();
    EXPECT_EQ(std::atof(kept.c_str()), 1234.5) << kept;
    EXPECT_EQ(ControlText(&dialog, 1765), kept) << "the refresh shows the camera's text";
    // 1234.5 us: 0 s, 1 ms, 234 us, 5 x 100 ns in the camera's four delay words.
    EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 2), 1u);
    EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 4), 234u);
    EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 6), 5u);
    type("16000000");
    EXPECT_EQ(doc.GetVokaSettingText(), kept) << "out of range: nothing sent";
    EXPECT_EQ(ControlText(&dialog, 1765), kept);
    EXPECT_EQ(std::atof(doc.GetVokaSettingText().c_str()), 1234.5);
  }
  CurrentParameterSetHosts() = saved;
}

TEST_F(V4DetailOnVokaCamera, ARefusedTriggerDelayFailsAndLeavesTheOldOne) {
  Connect();
  const ParameterSetHosts saved = CurrentParameterSetHosts();
  CurrentParameterSetHosts() = ParameterSetHosts{};
  doc.SetActiveInFrame(true);
  {
    CV4ParameterSetDlg dialog(&doc, nullptr);
    dialog.EnsureInitialised();
    ASSERT_EQ(doc.SetVokaSettingText("1234.5"), 1);
    const std::string kept = doc.GetVokaSettingText();
    camera.faults().nakAll = true;
    EXPECT_EQ(dialog.SetParam(1765, "99.5"), 0) << "the refusal is reported";
    EXPECT_EQ(doc.GetVokaSettingText(), kept) << "the controller keeps what the camera has";
    EXPECT_EQ(ControlText(&dialog, 1765), kept);
    EXPECT_EQ(doc.SetVokaSettingText("2000"), 0);
    EXPECT_EQ(doc.GetVokaSettingText(), kept);
    camera.faults().nakAll = false;
    EXPECT_EQ(camera.Register(vokacam::Codes::kTriggerDelay + 4), 234u);
  }
  CurrentParameterSetHosts() = saved;
}

}  // namespace
}  // namespace pelmora
