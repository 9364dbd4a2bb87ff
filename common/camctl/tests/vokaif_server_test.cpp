// The VOKA Eye controller over a stand-in of the controller object registered as
// "voka_ctrl.Vokaif": the owner's message table with its lParam packing, the document's state
// texts changed on the owner's thread only, awaited commands ended by CommandEnd (status 3 and
// 0x10000 fail), LiveStart's CommandEnd fired before the call returns, the child frame's
// parameter-change table, and a controller object that cannot be created.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "common/camctl/VokaifManage.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/camctl/tests/CamCtlTestSupport.h"
#include "platform/com/variant.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;
using camctl_test::IFakeZelo;
using camctl_test::QueuePump;
using platform::com::Variant;
using namespace platform::window;
using namespace std::chrono_literals;

struct Message {
  UINT message;
  WPARAM w;
  LPARAM l;
};

class StateDoc : public IVokaStateTexts {
 public:
  std::string GetStateText() const override { return state; }
  void SetStateText(const std::string& t) override { state = t; }
  void SetPreviousStateText(const std::string& t) override { previous = t; }
  std::string state = "READY", previous;
};

class VokaifController : public ::testing::Test {
 protected:
  VokaifController()
      : owner([this](UINT m, WPARAM w, LPARAM l) { return Handle(m, w, l); }), pump(owner) {
    CamCtlTestEnv::UseFakeServers();
    previous = ulvo::setMessagePump(&pump);
  }
  ~VokaifController() override {
    workers.clear();
    ctl.reset();
    ulvo::setMessagePump(previous);
  }
  void Make() {
    const int before = CamCtlTestEnv::FakeCount();
    ctl = std::make_unique<CVokaifManage>(owner.ref());
    ASSERT_EQ(CamCtlTestEnv::FakeCount(), before + 1);
    fake = CamCtlTestEnv::Fake(before);
  }
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) {
    {
      std::lock_guard guard(lock);
      messages.push_back({m, w, l});
    }
    // Through the base, as a bar holding controllers of every kind hands completions on.
    if (m == voka_msg::kCommandEnd && ctl)
      static_cast<CCamCtlBase*>(ctl.get())
          ->Complete(static_cast<int16_t>(w >> 16), VokaCommandEndId(l), VokaCommandEndStatus(l));
    if (m == voka_msg::kModeChanged && ctl) ctl->Events()->ApplyModeChange();
    if (m == kVokaWaitErrorMessage) reports.push_back(*reinterpret_cast<const std::string*>(l));
    return 0;
  }
  // Fires from the controller's worker thread (here: a thread of the test) after a delay.
  void FireLater(int delayMs, platform::com::DISPID id, std::vector<Variant> args) {
    IFakeZelo* f = fake;
    workers.emplace_back([=] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      f->Fire(id, args);
    });
  }
  std::vector<Message> Messages() {
    std::lock_guard guard(lock);
    return messages;
  }
  void PumpFor(std::chrono::milliseconds d) {
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
      owner.dispatchPending();
      std::this_thread::sleep_for(5ms);
    }
  }

  QueueTarget owner;
  QueuePump pump;
  ulvo::MessagePump* previous = nullptr;
  std::unique_ptr<CVokaifManage> ctl;
  IFakeZelo* fake = nullptr;
  std::mutex lock;
  std::vector<Message> messages;
  std::vector<std::string> reports;
  std::vector<std::jthread> workers;
};

TEST_F(VokaifController, EventsBecomeOwnerMessages) {
  Make();
  ctl->Events()->SetNode(5);
  StateDoc doc;
  ctl->Events()->SetDocument(&doc);
  std::vector<uint8_t> image(kVokaLiveImageBytes, 0x5A);
  struct Row {
    platform::com::DISPID id;
    std::vector<Variant> args;
    UINT message;
    LPARAM lParam;
  };
  const std::vector<Row> rows = {
      {1, {Variant(int32_t{0})}, voka_msg::kConnected, 0},
      {2, {Variant(int32_t{2})}, voka_msg::kDisconnected, 2},
      {3, {Variant(std::string("VIEW"))}, voka_msg::kModeChanged, 0},
      {4, {Variant(std::string("1,2")), Variant::fromPointer(image.data())}, voka_msg::kLiveRedraw, 1},
      {5, {}, voka_msg::kRecEnded, 0},
      {6, {}, voka_msg::kRecStarted, 0},
      {7, {Variant(std::string("12345"))}, voka_msg::kSaveStarted, 12345},
      {7, {Variant(std::string("abc"))}, voka_msg::kSaveStarted, 0},
      {8, {Variant(std::string("77"))}, voka_msg::kSaving, 77},
      {9, {}, voka_msg::kSaveEnd, 0},
      {10, {Variant(int16_t{-1}), Variant(std::string("x"))}, voka_msg::kParameterChanged, -1},
      {11, {Variant(int32_t{3}), Variant(int32_t{0x20001})}, voka_msg::kDrpError, 0x00010003},
      {12, {Variant(int32_t{1502}), Variant(int32_t{0x10000}), Variant(int32_t{9})},
       voka_msg::kCommandEnd, static_cast<LPARAM>(0x0001000000000000LL | 1502)},
      {13, {Variant(int32_t{42}), Variant(std::string("t"))}, voka_msg::kFrameChanged, 42},
  };
  // The events come from another thread; the document changes only when the owner handles
  // the ModeChanged message here.
  std::jthread worker([&] {
    for (const Row& r : rows) fake->Fire(r.id, r.args);
  });
  worker.join();
  EXPECT_EQ(doc.state, "READY");
  owner.dispatchPending();
  const auto got = Messages();
  ASSERT_EQ(got.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(got[i].message, rows[i].message) << i;
    EXPECT_EQ(got[i].w, WPARAM{5} << 16) << i;
    EXPECT_EQ(got[i].l, rows[i].lParam) << i;
  }
  EXPECT_EQ(VokaCommandEndStatus(got[12].l), 0x10000);
  EXPECT_EQ(doc.state, "VIEW");
  EXPECT_EQ(doc.previous, "READY");
  // The live image was copied at its event: taken once, whole.
  std::fill(image.begin(), image.end(), uint8_t{0});
  std::vector<uint8_t> taken(kVokaLiveImageBytes);
  ASSERT_TRUE(ctl->Events()->TakeLiveImage(taken));
  EXPECT_EQ(taken, std::vector<uint8_t>(kVokaLiveImageBytes, 0x5A));
  EXPECT_FALSE(ctl->Events()->TakeLiveImage(taken));
  // An event without an image posts nothing.
  fake->Fire(4, {Variant(std::string()), Variant::fromPointer(nullptr)});
  owner.dispatchPending();
  EXPECT_EQ(Messages().size(), rows.size());
}

TEST_F(VokaifController, AwaitedCommandsEndByCommandEnd) {
  Make();
  fake->SetResult(15, Variant(true));  // IsConnected
  struct Row {
    int32_t status;
    bool result;
  } rows[] = {{0, true}, {3, false}, {0x10000, false}};
  for (const Row& r : rows) {
    FireLater(40, 12, {Variant(int32_t{1502}), Variant(r.status), Variant(int32_t{1})});
    EXPECT_EQ(ctl->ViewAndWait(1), r.result) << r.status;
    EXPECT_EQ(ctl->PendingCode(), 0);
  }
  FireLater(40, 12, {Variant(int32_t{2026}), Variant(int32_t{0}), Variant(int32_t{2})});
  EXPECT_TRUE(ctl->SetAndWait(1, 2026, "1/1000"));
  // LiveStart's CommandEnd is fired before the call returns; its message ends the wait.
  EXPECT_TRUE(ctl->LiveStartAndWait(1));
  fake->SetResult(9, Variant(std::string("ON")));
  EXPECT_EQ(ctl->GetText(1, 2001), "ON");
  const auto calls = fake->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "#10(2026,1/1000)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "#11()"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "#9(2001)"), calls.end());

  // Nobody answers: the time-out text goes to the owner.
  ctl->SetCommandTimeout(200);
  EXPECT_FALSE(ctl->StopAndWait(1));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "CommandEnd TimeOut [200]ms, ParameterID[1502] (mode command: VIEW, ARM, REC, PLAY, LOOP or READY)");
}

TEST_F(VokaifController, ParameterChangeTable) {
  struct Row {
    int id;
    VokaParamAction action;
    int first;
  } rows[] = {{2033, VokaParamAction::RefreshControls, 1356}, {2026, VokaParamAction::RefreshControls, 1356},
              {2021, VokaParamAction::RefreshControls, 1358}, {3021, VokaParamAction::RefreshControls, 1358},
              {3012, VokaParamAction::RebuildBlockList, 0},   {3047, VokaParamAction::ReloadSaveRange, 0},
              {9999, VokaParamAction::None, 0},               {-1, VokaParamAction::None, 0}};
  for (const Row& r : rows) {
    const VokaParamChange change = VokaParameterChange(r.id);
    EXPECT_EQ(change.action, r.action) << r.id;
    EXPECT_EQ(change.controls[0], r.first) << r.id;
  }
  EXPECT_EQ(VokaParameterChange(2026).controls[1], 1365);
  EXPECT_EQ(VokaParameterChange(3021).controls[1], 1367);
}

TEST_F(VokaifController, AControllerThatCannotBeCreatedAnswersFalse) {
  namespace reg = platform::registry;
  ASSERT_EQ(reg::deleteKeyTree(reg::Root::ClassesRoot, kVokaifProgId), reg::kSuccess);
  MessageBoxScript boxes;
  const int before = CamCtlTestEnv::FakeCount();
  ctl = std::make_unique<CVokaifManage>(owner.ref());
  EXPECT_EQ(CamCtlTestEnv::FakeCount(), before);
  EXPECT_EQ(boxes.calls().size(), 1u);
  EXPECT_FALSE(ctl->HasServer());
  std::string text;
  EXPECT_FALSE(ctl->View(1));
  EXPECT_FALSE(ctl->SetParameter(1, 2026, "x"));
  EXPECT_FALSE(ctl->GetParameter(1, 2026, text));
  EXPECT_FALSE(ctl->LiveStart(1));
  EXPECT_FALSE(ctl->Connect("voka", "00-11-22-33-44-55"));
  EXPECT_FALSE(ctl->IsConnected(0));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl->ViewAndWait(0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(boxes.calls().size(), 1u);  // reported once
  ctl.reset();
  CamCtlTestEnv::UseFakeServers();  // registered again for the other tests
}

}  // namespace
}  // namespace pelmora
