// The WK controller end to end: ZeloV6.so from the build, registered in the test's registry
// store, drives the camera stand-in on loopback; a stand-in of the control bar on the test
// thread (which plays the user-interface thread) hands the servers' events to the controller
// inside its waits and takes its wait-error reports.
#include "common/camctl/ZeloV6Ctl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloManage.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/camctl/tests/CamCtlTestSupport.h"
#include "testpeers/v6cam/V6Camera.h"

// Built with the address sanitizer (gcc says so with a macro, clang as a feature).
#if defined(__SANITIZE_ADDRESS__)
#define CAMCTL_TEST_INSTRUMENTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAMCTL_TEST_INSTRUMENTED 1
#endif
#endif

#if __has_include(<QApplication>)
#include <QApplication>

#include "platform/window/QtWindow.h"
#include "platform/window/WindowTarget.h"
#define CAMCTL_TEST_QT 1
#endif

using namespace camctl_test;
using pelmora::CZeloV6Ctl;
using pelmora::CZeloV6Device;

namespace {

constexpr const char* kV6Key = "SOFTWARE\\VEY\\ZELO_V6";

// The control bar's part: completions, InqAll ends and attention ends go to the controller;
// text and image objects are taken and freed; everything is recorded.
class BarStandIn {
 public:
  struct Event {
    int index;
    int16_t node;
    uint16_t low;
    LPARAM value;
    std::string text;
  };

  // On the Qt loop the owner is a window target and the waits run the Qt loop (the installed
  // Qt pump); otherwise a queue target whose queue a test pump runs.
  explicit BarStandIn(bool onQtLoop) : qt_(onQtLoop) {
    auto handler = [this](UINT m, WPARAM w, LPARAM l) { return Handle(m, w, l); };
#ifdef CAMCTL_TEST_QT
    if (qt_) target_ = std::make_unique<WindowTarget>(handler);
#endif
    if (!target_) {
      auto queue = std::make_unique<QueueTarget>(handler);
      pump_ = std::make_unique<QueuePump>(*queue);
      target_ = std::move(queue);
      previous_ = ulvo::setMessagePump(pump_.get());
    }
  }
  ~BarStandIn() {
    Pump();  // frees what is still queued
    if (pump_) ulvo::setMessagePump(previous_);
  }

  void Attach(CZeloV6Ctl& ctl) {
    ctl_ = &ctl;
    for (const auto& [index, message] : ctl.V6Manager().EventMessages()) indexOf_[message] = index;
    ctl.SetOwnerWindow(target_->ref());
  }
  void Detach() {
    Pump();
    ctl_ = nullptr;
  }
  // Runs the queue until an event satisfies the predicate or the time is up.
  bool PumpUntil(const std::function<bool(const Event&)>& predicate,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto limit = std::chrono::steady_clock::now() + timeout;
    for (size_t seen = 0;;) {
      Pump();
      for (; seen < events.size(); ++seen)
        if (predicate(events[seen])) return true;
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void Pump() {
#ifdef CAMCTL_TEST_QT
    if (qt_) {
      QCoreApplication::processEvents();
      return;
    }
#endif
    static_cast<QueueTarget&>(*target_).dispatchPending();
  }
  size_t Count(int index, uint16_t low) const {
    size_t n = 0;
    for (const Event& e : events) n += (e.index == index && e.low == low) ? 1 : 0;
    return n;
  }

  std::vector<Event> events;
  std::vector<std::pair<int16_t, std::string>> waitErrors;
  // Runs first for every event message, inside whatever wait is running.
  std::function<void(const Event&)> onEvent;

 private:
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) {
    if (m == pelmora::kZeloV6WaitErrorMessage) {
      waitErrors.emplace_back(static_cast<int16_t>(static_cast<intptr_t>(w)),
                              *reinterpret_cast<const std::string*>(l));
      return 0;
    }
    auto it = indexOf_.find(m);
    if (it == indexOf_.end()) return 0;
    Event e{it->second, static_cast<int16_t>(HIWORD(w)), LOWORD(w), l, {}};
    using namespace pelmora;
    switch (e.index) {
      case kEvModeChanged: case kEvParameterChanged: case kEvSaveStarted: case kEvSaving:
      case kEvDrpWarning: case kEvFcStart: case kEvFcIng: case kEvAuxText:
        if (l != 0) e.text = *TakeEventText(l);
        break;
      case kEvFcPtrate:
        if (l != 0) TakeEventImage(l);
        break;
      default: break;
    }
    events.push_back(e);
    if (onEvent) onEvent(e);
    if (ctl_ == nullptr) return 0;
    if (e.index == kEvCommandEnd) ctl_->Complete(e.node, e.low, static_cast<int32_t>(l));
    if (e.index == kEvInqAllEnd)
      ctl_->Complete(e.node, kCodeInqAll, ctl_->IsConnected(e.node) ? static_cast<int32_t>(l) : 3);
    if (e.index == kEvAttentionInqEnd) ctl_->OnAttentionInqEnd(e.node, static_cast<long>(l));
    return 0;
  }

  bool qt_;
  std::unique_ptr<MessageTarget> target_;
  std::unique_ptr<QueuePump> pump_;
  ulvo::MessagePump* previous_ = nullptr;
  CZeloV6Ctl* ctl_ = nullptr;
  std::map<UINT, int> indexOf_;
};

class V6ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.deviceType = "wk3 ";
    options.ttdbFolder = TVX_TTDB_DIR;
    options.headSlots = static_cast<uint8_t>(heads == 0 ? 1 : heads);
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    CamCtlTestEnv::SetDword(kV6Key, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(kV6Key, "FindWait", 200);

    bar = std::make_unique<BarStandIn>(onQtLoop);
    ctl = std::make_unique<CZeloV6Ctl>();
    bar->Attach(*ctl);
    std::vector<CZeloV6Device> records;
    if (heads == 0) records.emplace_back(recordType, 1, "127.0.0.1", 0xFFFF, 0, 1, 1, -1);
    for (int h = 1; h <= heads; ++h)
      records.emplace_back(recordType, 1, "127.0.0.1", static_cast<uint16_t>(h), 0, 1, 1, -1);
    ctl->V6Manager().ConnectDevices(records);
    for (int n = 1; n <= static_cast<int>(records.size()); ++n)
      ASSERT_TRUE(bar->PumpUntil([n](const BarStandIn::Event& e) {
        return e.index == pelmora::kEvConnected && e.node == n && e.value == 0;
      })) << "node " << n << " not connected";
  }
  void TearDown() override {
    if (bar) bar->Detach();
    ctl.reset();
    bar.reset();
    camera.reset();
  }

  int heads = 0;  // 0: a camera without head numbers
  bool onQtLoop = false;
  std::string recordType = "wk3 ";  // the device type of the records, as the search gives it
  std::unique_ptr<v6cam::V6Camera> camera;
  std::unique_ptr<BarStandIn> bar;
  std::unique_ptr<CZeloV6Ctl> ctl;
};

}  // namespace

TEST_F(V6ControllerTest, ModeCommandsCompleteOnTheirCommandEnd) {
  EXPECT_EQ(ctl->ConnectedCount(), 1);
  EXPECT_EQ(ctl->NodeCount(), 1);
  EXPECT_EQ(ctl->DistinctConnectedCount(), 1);
  EXPECT_TRUE(ctl->ViewAndWait(1));
  EXPECT_EQ(camera->tt.Value("L_MODE"), "VIEW");
  EXPECT_TRUE(ctl->ArmAndWait(1));
  EXPECT_TRUE(ctl->StopAndWait(0));  // every camera
  EXPECT_EQ(bar->Count(pelmora::kEvCommandEnd, 1502), 3u);
  EXPECT_TRUE(bar->waitErrors.empty());
  EXPECT_EQ(ctl->PendingCode(), 0);
}

TEST_F(V6ControllerTest, InqAllUsesItsOwnTimeOutAndParametersReadBack) {
  ctl->SetCommandTimeout(1);  // far too short for an InqAll: its own time-out applies
  EXPECT_TRUE(ctl->InqAllAndWait(1));
  EXPECT_EQ(ctl->CommandTimeout(), 1u);
  ctl->SetCommandTimeout(pelmora::kDefaultCommandTimeoutMs);
  EXPECT_EQ(ctl->GetLong(1, 2020), std::stol(camera->tt.Value("R_GAIN")));
  EXPECT_TRUE(ctl->SetLongAndWait(1, 2020, 5));
  EXPECT_EQ(camera->tt.Value("R_GAIN"), "5");
  EXPECT_EQ(ctl->GetShort(1, 2020), 5);
  EXPECT_TRUE(bar->waitErrors.empty());
}

TEST_F(V6ControllerTest, RefusedAndUnansweredCommandsFail) {
  camera->faults.refuse = true;
  EXPECT_FALSE(ctl->ViewAndWait(1));
  EXPECT_EQ(ctl->LastRejectedStatus(), 103);
  EXPECT_TRUE(bar->waitErrors.empty());
  camera->faults.refuse = false;

  camera->faults.silent = true;
  ctl->SetCommandTimeout(500);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl->ArmAndWait(1));
  EXPECT_LT(MsSince(start), 5000);
  ASSERT_EQ(bar->waitErrors.size(), 1u);
  EXPECT_EQ(bar->waitErrors[0].first, 1);
  EXPECT_EQ(bar->waitErrors[0].second, "CommandEnd TimeOut [500]ms, ParameterID[1502] (mode command: VIEW, ARM, REC, PLAY, LOOP or READY)");
  EXPECT_EQ(ctl->PendingCode(), 0);
}

TEST_F(V6ControllerTest, SecondCommandFromAHandlerIsRefusedWhileTheFirstCompletes) {
  int nested = -1;
  bar->onEvent = [&](const BarStandIn::Event& e) {
    if (nested == -1 && e.index == pelmora::kEvCommandEnd) nested = ctl->ArmAndWait(1) ? 1 : 0;
  };
  EXPECT_TRUE(ctl->ViewAndWait(1));
  EXPECT_EQ(nested, 0);
  bar->onEvent = nullptr;
  EXPECT_EQ(camera->tt.Value("L_MODE"), "VIEW");  // the Arm never went out
}

TEST_F(V6ControllerTest, LiveImagesReachTheReader) {
  EXPECT_TRUE(ctl->LiveStartAndWait(1));
  pelmora::CLiveData* data = nullptr;
  bool ok = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (data == nullptr && std::chrono::steady_clock::now() < limit) {
    bar->Pump();
    data = ctl->GetLiveData(1, ok);
    if (data == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data->image, nullptr);
  EXPECT_EQ(data->GetField(0), "1");
  EXPECT_TRUE(ctl->GetBoolean(1, 1900));  // the node's live status
  ctl->ReleaseLiveData(1, data);

  std::vector<pelmora::CLiveData*> all;
  std::vector<int32_t> flags;
  ctl->GetAllLiveData(1, all, flags);
  EXPECT_EQ(all.size(), 1u);
  EXPECT_EQ(flags.size(), 1u);
  ctl->ReleaseAllLiveData(1, all);
  EXPECT_TRUE(all.empty());
  EXPECT_TRUE(ctl->LiveStopAndWait(1));
}

TEST_F(V6ControllerTest, RecordingIsSavedWithItsProgressTexts) {
  EXPECT_TRUE(ctl->RecAndWait(1));
  const std::string file = CamCtlTestEnv::Get().Folder("save") + "/take.pkv";
  EXPECT_TRUE(ctl->SaveAndWait(1, file));
  ASSERT_TRUE(bar->PumpUntil([](const BarStandIn::Event& e) { return e.index == pelmora::kEvSaveEnd; }));
  bool started = false;
  for (const auto& e : bar->events)
    if (e.index == pelmora::kEvSaveStarted) started = !e.text.empty() && std::stoll(e.text) > 0;
  EXPECT_TRUE(started);
  EXPECT_TRUE(std::filesystem::exists(file));
}

namespace {
// A camera registered in the camera table as "wk3", the camera's own code without its blank.
class V6RegisteredTypeTest : public V6ControllerTest {
 protected:
  V6RegisteredTypeTest() { recordType = "wk3"; }
};

TEST_F(V6RegisteredTypeTest, ARecordWithoutThePaddingBlankConnects) {
  EXPECT_EQ(ctl->ConnectedCount(), 1);
  EXPECT_TRUE(ctl->ViewAndWait(1));
  EXPECT_EQ(camera->tt.Value("L_MODE"), "VIEW");
}

class V6TwoHeadTest : public V6ControllerTest {
 protected:
  void SetUp() override {
    heads = 2;
    V6ControllerTest::SetUp();
  }
};
}  // namespace

TEST_F(V6TwoHeadTest, HeadsOfOneCameraCountOnceAndCompleteTheirOwnCommands) {
  EXPECT_EQ(ctl->NodeCount(), 2);
  EXPECT_EQ(ctl->ConnectedCount(), 2);
  EXPECT_EQ(ctl->DistinctConnectedCount(), 1);
  EXPECT_TRUE(ctl->ViewAndWait(2));   // its CommandEnd comes back to node 2
  EXPECT_TRUE(ctl->StopAndWait(0));   // one server object: one awaited node
  EXPECT_TRUE(bar->waitErrors.empty());
}

#ifdef CAMCTL_TEST_QT
namespace {
// The owner is a window target on the Qt loop of the test thread (offscreen), as the control
// bar is: the waits run the Qt loop through the installed pump.
class V6ControllerOnTheQtLoopTest : public V6ControllerTest {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "camctl-tests";
    static char* argv[] = {name, nullptr};
    // Made once and kept to the end of the program: Qt's own data goes away at exit before a
    // static application object would.
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
    platform::window::installQtSupport();
    onQtLoop = true;
    V6ControllerTest::SetUp();
  }
  void TearDown() override {
    V6ControllerTest::TearDown();
    platform::window::removeQtSupport();
  }
};
}  // namespace

TEST_F(V6ControllerOnTheQtLoopTest, WaitsCompleteAndTimeOutWhileTheQtLoopRuns) {
  EXPECT_TRUE(ctl->ViewAndWait(1));
  EXPECT_TRUE(ctl->InqAllAndWait(0));
  camera->faults.silent = true;
  ctl->SetCommandTimeout(300);
  EXPECT_FALSE(ctl->StopAndWait(1));
  ASSERT_EQ(bar->waitErrors.size(), 1u);
  EXPECT_EQ(bar->waitErrors[0].second, "CommandEnd TimeOut [300]ms, ParameterID[1502] (mode command: VIEW, ARM, REC, PLAY, LOOP or READY)");
}

TEST_F(V6ControllerOnTheQtLoopTest, ASavesWaitEndsAsTheSaveStartsNotWhenItsQuietSliceEnds) {
  // The save's command end and SaveStarted come as the stand-in opens the recording. Without a
  // wake the pump would run them only when the wait's 10 ms slice ends, so that every save would
  // take about that long to start.
  ASSERT_TRUE(ctl->RecAndWait(1));
  const std::string folder = CamCtlTestEnv::Get().Folder("save-wake");
  // Rounds of nine saves: without the wake no round is quick; on a loaded machine a round can be
  // slow for want of a processor, so a few rounds are tried and the quickest one counts.
#ifdef CAMCTL_TEST_INSTRUMENTED
  constexpr int kRounds = 1;
#else
  constexpr int kRounds = 4;
#endif
  constexpr int kSaves = 9;
  std::vector<std::vector<double>> rounds;
  double quickest = 1e9;
  for (int round = 0; round < kRounds && quickest >= 6.0; ++round) {
    std::vector<double> ms;
    for (int i = 0; i < kSaves; ++i) {
      const size_t ends = bar->Count(pelmora::kEvSaveEnd, 0);
      const auto start = std::chrono::steady_clock::now();
      const std::string take = std::to_string(round) + "-" + std::to_string(i);
      ASSERT_TRUE(ctl->SaveAndWait(1, folder + "/take" + take + ".pkv"));
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      ASSERT_TRUE(bar->PumpUntil([&](const BarStandIn::Event&) { return bar->Count(pelmora::kEvSaveEnd, 0) > ends; }));
    }
    std::sort(ms.begin(), ms.end());
    quickest = std::min(quickest, ms[ms.size() / 2]);
    rounds.push_back(std::move(ms));
  }
#ifdef CAMCTL_TEST_INSTRUMENTED
  // An instrumented build spends longer than the slice on a save's own work, which hides the
  // difference this times; ZeloSinkFake's wake test checks the wake itself.
  GTEST_SKIP() << "save times of an instrumented build, ms: " << ::testing::PrintToString(rounds);
#endif
  EXPECT_LT(quickest, 6.0) << "median of " << kSaves << " saves in the quickest of " << rounds.size()
                           << " rounds; save times, ms: " << ::testing::PrintToString(rounds);
}
#endif
