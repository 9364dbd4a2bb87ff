#pragma once
// A VOKA Eye document on the camera stand-in through the controller server and the VOKA Eye
// controller, the test thread playing the user-interface thread and the control bar's part for
// the one camera: the controller's events handed to the document as the bar hands them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/camctl/VokaifManage.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "ulvolib/Utility/MessagePump.h"
#include "voka_ctrl/tests/VokaifTestKit.h"

namespace pelmora::voka_test {

using namespace platform::window;
using namespace std::chrono_literals;

constexpr auto kVokaStandInWait = 10s;

class VokaQueuePump : public ulvo::MessagePump {
 public:
  explicit VokaQueuePump(QueueTarget& target) : target_(target), thread_(std::this_thread::get_id()) {}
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
struct VokaStandInFixture : ::testing::Test {
  VokaStandInFixture() : owner([this](UINT m, WPARAM w, LPARAM l) { return Handle(m, w, l); }), pump(owner) {
    previous = ulvo::setMessagePump(&pump);
    hosts = CurrentV4DocHosts();
    CurrentV4DocHosts() = {};
    voka_ctrl::testing::VokaifEnv::Get();
  }
  ~VokaStandInFixture() override {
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
        // The bar takes the image the event sink copied for it.
        if (l != 0 && ctl && ctl->Events()->TakeLiveImage(doc.LiveBlock())) liveImages += doc.ShowLiveImage();
        break;
      case voka_msg::kSaveEnd: ++saveEnds; break;
      case kVokaWaitErrorMessage: waitErrors.push_back(*reinterpret_cast<const std::string*>(l)); break;
      default: break;
    }
    return 0;
  }
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kVokaStandInWait;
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
  VokaQueuePump pump;
  ulvo::MessagePump* previous = nullptr;
  V4DocHosts hosts;
  vokacam::VokaCamera camera;
  std::unique_ptr<CVokaifManage> ctl;
  CV4Doc doc;
  int liveImages = 0;
  int saveEnds = 0;
  std::vector<std::string> waitErrors;  // the failures the controller's waits told
};

}  // namespace pelmora::voka_test
