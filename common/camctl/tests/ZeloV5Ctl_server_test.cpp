// The QV controller end to end: ZeloV5.so from the build, registered in the test's registry
// store, drives the QV camera stand-in on loopback; a stand-in of the control bar on the test
// thread hands the server's completions to the controller inside its waits and takes its
// wait-error reports.
#include "common/camctl/ZeloV5Ctl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloManage.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/camctl/tests/CamCtlTestSupport.h"
#include "testpeers/v6cam/V6Camera.h"

using namespace camctl_test;
using pelmora::CZeloV5Ctl;
using pelmora::CZeloV5Device;

namespace {

constexpr const char* kQvServerKey = "SOFTWARE\\VEY\\ZELO_V5";

// The bar's part: completions and InqAll ends go to the controller, text objects are freed,
// wait errors (WM_APP+0x18) are kept.
class V5BarStandIn {
 public:
  V5BarStandIn()
      : target_([this](UINT m, WPARAM w, LPARAM l) { return Handle(m, w, l); }), pump_(target_) {
    previous_ = ulvo::setMessagePump(&pump_);
  }
  ~V5BarStandIn() {
    target_.dispatchPending();
    ulvo::setMessagePump(previous_);
  }
  void Attach(CZeloV5Ctl& ctl) {
    ctl_ = &ctl;
    for (const auto& [index, message] : ctl.V5Manager().EventMessages()) indexOf_[message] = index;
    ctl.SetOwnerWindow(target_.ref());
  }
  void Detach() {
    target_.dispatchPending();
    ctl_ = nullptr;
  }
  // Runs the queue until `count` Connected events with status 0 arrived or the time is up.
  bool WaitConnected(int count) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (connected_ < count) {
      target_.dispatchPending();
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  void Pump() { target_.dispatchPending(); }

  std::vector<std::pair<int16_t, std::string>> waitErrors;

 private:
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) {
    if (m == pelmora::kZeloV5WaitErrorMessage) {
      waitErrors.emplace_back(static_cast<int16_t>(static_cast<intptr_t>(w)),
                              *reinterpret_cast<const std::string*>(l));
      return 0;
    }
    auto it = indexOf_.find(m);
    if (it == indexOf_.end()) return 0;
    using namespace pelmora;
    const int index = it->second;
    const auto node = static_cast<int16_t>(HIWORD(w));
    switch (index) {
      case kEvModeChanged: case kEvParameterChanged: case kEvSaveStarted: case kEvSaving:
      case kEvDrpWarning: case kEvFcStart: case kEvFcIng:
        if (l != 0) TakeEventText(l);
        break;
      case kEvFcPtrate:
        if (l != 0) TakeEventImage(l);
        break;
      default: break;
    }
    if (index == kEvConnected && l == 0) ++connected_;
    if (ctl_ == nullptr) return 0;
    if (index == kEvCommandEnd) ctl_->Complete(node, LOWORD(w), static_cast<int32_t>(l));
    if (index == kEvInqAllEnd) ctl_->Complete(node, kCodeInqAll, static_cast<int32_t>(l));
    if (index == kEvAttentionInqEnd) ctl_->OnAttentionInqEnd(node, static_cast<long>(l));
    return 0;
  }

  QueueTarget target_;
  QueuePump pump_;
  ulvo::MessagePump* previous_ = nullptr;
  CZeloV5Ctl* ctl_ = nullptr;
  std::map<UINT, int> indexOf_;
  int connected_ = 0;
};

class V5ControllerTest : public ::testing::Test {
 protected:
  // Connects `heads` heads of one QV camera (0: a camera without head numbers).
  void Start(int heads) {
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = "qv5 ";
    options.ttdbFolder = TVX_TTDB_DIR "/v5";
    if (heads > 0) options.headKinds.assign(static_cast<size_t>(heads), 2);
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    CamCtlTestEnv::SetDword(kQvServerKey, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(std::string(kQvServerKey) + "\\Live", "LivePolingTime", 50);

    bar = std::make_unique<V5BarStandIn>();
    ctl = std::make_unique<CZeloV5Ctl>();
    bar->Attach(*ctl);
    CamCtlTestEnv::SetDword(kQvServerKey, "FindWait", 200);
    std::vector<CZeloV5Device> records;
    ASSERT_EQ(ctl->V5Manager().FindDevices(0, records), 1);
    ASSERT_EQ(records.size(), static_cast<size_t>(heads == 0 ? 1 : heads));
    ctl->V5Manager().ConnectDevices(records);
    ASSERT_TRUE(bar->WaitConnected(static_cast<int>(records.size())));
  }
  void TearDown() override {
    if (bar) bar->Detach();
    ctl.reset();
    bar.reset();
    camera.reset();
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<V5BarStandIn> bar;
  std::unique_ptr<CZeloV5Ctl> ctl;
};

}  // namespace

TEST(V5ControllerNoCamera, EmptyManagerHasNoNodesAndLeavesTheLiveFlagAlone) {
  CZeloV5Ctl ctl;
  EXPECT_EQ(ctl.BuildNodeTable(0), 1);
  EXPECT_EQ(ctl.BuildNodeTable(3), 2);
  EXPECT_EQ(ctl.NodeCount(), 0);
  EXPECT_EQ(ctl.ConnectedCount(), 0);
  EXPECT_EQ(ctl.DistinctConnectedCount(), 0);
  for (bool flag : {false, true}) {
    bool ok = flag;
    EXPECT_EQ(ctl.GetLiveData(1, ok), nullptr);
    EXPECT_EQ(ok, flag);
  }
  ctl.ReleaseLiveData(1, nullptr);  // nothing for a node the manager does not hold
}

TEST_F(V5ControllerTest, UnansweredCommandReportsItsTextToTheOwner) {
  Start(0);
  EXPECT_EQ(ctl->NodeCount(), 1);
  EXPECT_EQ(ctl->ConnectedCount(), 1);
  EXPECT_EQ(ctl->DistinctConnectedCount(), 1);
  camera->faults.silent = true;
  ctl->SetCommandTimeout(300);
  EXPECT_FALSE(ctl->ArmAndWait(1));
  ASSERT_EQ(bar->waitErrors.size(), 1u);
  EXPECT_EQ(bar->waitErrors[0].first, 1);
  EXPECT_EQ(bar->waitErrors[0].second, "CommandEnd TimeOut [300]ms, ParameterID[1502] (mode command: VIEW, ARM, REC, PLAY, LOOP or READY)");
  EXPECT_EQ(ctl->PendingCode(), 0);
}

TEST_F(V5ControllerTest, HeadsOfOneConnectionCountOnce) {
  Start(2);
  EXPECT_EQ(ctl->NodeCount(), 2);
  EXPECT_EQ(ctl->ConnectedCount(), 2);
  EXPECT_EQ(ctl->DistinctConnectedCount(), 1);
  EXPECT_EQ(ctl->BuildNodeTable(0), 2);  // one server object serves both heads
}

TEST_F(V5ControllerTest, LiveItemIsLentUntilGivenBack) {
  Start(0);
  camera->live.mode = 1;
  camera->live.width = 64;
  camera->live.height = 48;
  ASSERT_TRUE(ctl->LiveStartAndWait(1));
  auto take = [&](bool& ok) {
    pelmora::CLiveData* data = nullptr;
    for (int i = 0; i < 2000 && data == nullptr; ++i) {
      bar->Pump();
      data = ctl->GetLiveData(1, ok);
      if (data == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return data;
  };
  bool ok = false;
  pelmora::CLiveData* data = take(ok);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(ok);
  EXPECT_EQ(data->GetField(0), "1");
  // Lent out: later images do not make a second take succeed.
  const int sent = camera->live.images.load();
  for (int i = 0; i < 500 && camera->live.images.load() < sent + 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  bool again = true;
  EXPECT_EQ(ctl->GetLiveData(1, again), nullptr);
  bool beyond = false;
  EXPECT_EQ(ctl->GetLiveData(5, beyond), nullptr);
  EXPECT_FALSE(beyond);
  ctl->ReleaseLiveData(1, data);
  EXPECT_NE(take(ok), nullptr);  // given back: the next image can be taken
  ctl->ReleaseLiveData(1, nullptr);

  std::vector<pelmora::CLiveData*> all;
  std::vector<int32_t> flags;
  ctl->GetAllLiveData(1, all, flags);
  EXPECT_EQ(all.size(), 1u);
  EXPECT_EQ(flags.size(), 1u);
  ctl->ReleaseAllLiveData(1, all);
  EXPECT_TRUE(all.empty());
  EXPECT_TRUE(ctl->LiveStopAndWait(1));
}

// A command and the full inquiry go out to the camera and end with their completions.
TEST_F(V5ControllerTest, ViewAndInqAllComplete) {
  Start(0);
  // Until the server has read the camera's mode after connecting it answers commands with
  // status 3, which counts as success although nothing was sent.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ctl->GetText(1, 1502).empty() && std::chrono::steady_clock::now() < limit) {
    bar->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(ctl->GetText(1, 1502), "READY");
  ctl->SetCommandTimeout(3000);
  ctl->SetInqAllTimeout(3000);
  EXPECT_TRUE(ctl->ViewAndWait(1));
  EXPECT_EQ(camera->tt.Value("L_MODE"), "VIEW");  // it reached the camera
  EXPECT_TRUE(ctl->InqAllAndWait(1));
  EXPECT_TRUE(bar->waitErrors.empty());
}
