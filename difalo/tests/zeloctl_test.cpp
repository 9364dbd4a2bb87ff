// The camera command layer against a scripted control object: completion slots, the awaited
// id, the status rule with the last error, a second command refused during a wait, aborts and
// the time limit with a fast clock, and the typed reads.

#include "difalo/core/ZeloCtl.h"

#include <gtest/gtest.h>

#include <memory>

#include "difalo/tests/DifaloTestEnv.h"
#include "difalo/tests/ScriptedControl.h"
#include "platform/window/WindowTarget.h"

namespace difalo {
namespace {

using testing::DifaloTestEnv;
using testing::ScriptedControl;
namespace com = platform::com;
namespace win = platform::window;

class ZeloCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DifaloTestEnv::Get();
    control = com::makeObject<ScriptedControl>();
    ctl = std::make_unique<CZeloCtl>();
    ctl->AttachControl(com::ComPtr<com::IDispatch>(static_cast<com::IDispatch*>(control.get())));
  }
  // Completes every command at once through the control's events.
  void CompleteWith(int16_t node, int32_t id, int32_t status) {
    control->onCall = [=, this](com::DISPID, const std::vector<com::Variant>&) {
      ctl->OnCommandEnd(node, id, status);
    };
  }
  com::ComPtr<ScriptedControl> control;
  std::unique_ptr<CZeloCtl> ctl;
};

TEST_F(ZeloCtlTest, CompletionSlotsAndAwaitedId) {
  ctl->SetNodeState(3, 0);
  EXPECT_FALSE(ctl->IsNodeActive(0));
  EXPECT_FALSE(ctl->IsNodeActive(1));  // never reported
  EXPECT_TRUE(ctl->IsNodeActive(3));
  EXPECT_EQ(ctl->NodeStates(), (std::vector<int32_t>{3, 3, 0}));

  // Node 3 completes through slot 1 of a single-node command.
  CompleteWith(3, 1082, 0);
  EXPECT_EQ(ctl->SetLongAndWait(3, 1082, 0), 1);
  EXPECT_EQ(ctl->AwaitedId(), 0);
  EXPECT_EQ(ctl->SlotCount(), 0);

  // A completion of another command changes nothing: the wait runs into its limit.
  CompleteWith(3, 1083, 0);
  uint32_t now = 0;
  ctl->SetTickSource([&] { return now += 15000; });
  EXPECT_EQ(ctl->SetLongAndWait(3, 1082, 0), 0);
  EXPECT_EQ(ctl->AwaitedId(), 0);

  // Every node of a command on node 0 completes in its own slot.
  control->regSize = 2;
  ctl->SetTickSource({});
  control->onCall = [&](com::DISPID, const std::vector<com::Variant>&) {
    ctl->OnCommandEnd(2, 1028, 19);
    ctl->OnCommandEnd(1, 1028, 3);
  };
  EXPECT_EQ(ctl->ViewAndWait(0), 1);
}

TEST_F(ZeloCtlTest, StatusRuleAndLastError) {
  ctl->SetNodeState(1, 2);
  for (int32_t status : {0, 3, 19}) {
    CompleteWith(1, 3037, status);
    EXPECT_EQ(ctl->SetRangeAndWait(1, 3037, 0, 10), 1) << status;
  }
  CompleteWith(1, 3037, 1);
  EXPECT_EQ(ctl->SetRangeAndWait(1, 3037, 0, 10), 0);
  EXPECT_EQ(ctl->LastError(), 1);
  // A write on an inactive node is not sent.
  const size_t calls = control->Calls().size();
  EXPECT_EQ(ctl->SetLongAndWait(2, 1082, 0), 0);
  EXPECT_EQ(control->Calls().size(), calls);
  // A mode command the control refuses does not wait.
  control->answers[156] = false;
  EXPECT_EQ(ctl->StopAndWait(1), 0);
  EXPECT_EQ(ctl->AwaitedId(), 0);
  // An inquiry selects the node first and waits for the FuncID.
  CompleteWith(1, 1082, 0);
  EXPECT_EQ(ctl->InquiryAndWait(1, 1082), 1);
  const auto all = control->Calls();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[all.size() - 2].id, 10);
  EXPECT_EQ(all.back().id, 137);
}

TEST_F(ZeloCtlTest, SecondCommandRefusedAndAbort) {
  ctl->SetNodeState(1, 0);
  win::WindowTarget window;
  int nested = -1;
  window.setHandler([&](win::UINT m, win::WPARAM, win::LPARAM) -> win::LRESULT {
    if (m == win::WM_APP + 1) {
      nested = ctl->SetLongAndWait(1, 1082, 0);  // refused while the first is awaited
      ctl->OnCommandEnd(1, 1026, 0);
    } else if (m == win::WM_APP + 2) {
      ctl->SignalAbort();
    }
    return 0;
  });
  control->onCall = [&](com::DISPID, const std::vector<com::Variant>&) { window.post(win::WM_APP + 1); };
  EXPECT_EQ(ctl->InquiryAndWait(1, 1026), 1);
  EXPECT_EQ(nested, 0);

  // An abort (a camera disconnected) ends the wait at once with failure.
  control->onCall = [&](com::DISPID, const std::vector<com::Variant>&) { window.post(win::WM_APP + 2); };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ctl->InqAllAndWait(0), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(ctl->CommandTimeout(), CZeloCtl::kCommandTimeoutMs);
}

TEST_F(ZeloCtlTest, TimeLimitWithAFastClock) {
  ctl->SetNodeState(1, 0);
  uint32_t now = 1000;
  ctl->SetTickSource([&] { return now += 10001; });  // three reads pass the 30 s
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ctl->ArmAndWait(1), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(ctl->AwaitedId(), 0);
  // The inquiry of all parameters has ten minutes: the same clock does not end it yet.
  now = 0;
  int woke = 0;
  ctl->SetTickSource([&] {
    if (++woke == 4) ctl->OnCommandEnd(1, 8000, 0);
    return now += 60000;
  });
  EXPECT_EQ(ctl->InqAllAndWait(1), 1);
}

TEST_F(ZeloCtlTest, TypedReads) {
  control->longs = {{1082, 42}, {3024, 4}, {3021, 1}};
  control->texts = {{3030, "1280x1024"}};
  EXPECT_EQ(ctl->GetLong(2, 1082), 42);
  EXPECT_EQ(ctl->GetShort(2, 3024), 4);
  EXPECT_TRUE(ctl->GetBoolean(2, 3021));
  EXPECT_EQ(ctl->GetString(2, 3030), "1280x1024");
  EXPECT_EQ(ctl->GetString(2, 1027), "");
  control->longs.erase(1082);
  try {
    ctl->GetLong(2, 1082);
    ADD_FAILURE() << "no error";
  } catch (const CZeloReadError& e) {
    EXPECT_EQ(e.message, "GetLong(2 , 1082)\n");
  }
  // An error of the control call passes out of SetLongAndWait and leaves no command awaited.
  ctl->SetNodeState(1, 0);
  control->failWith = com::E_FAIL;
  EXPECT_ANY_THROW(ctl->SetLongAndWait(1, 1082, 0));
  EXPECT_EQ(ctl->AwaitedId(), 0);
  EXPECT_EQ(ctl->SetShortAndWait(1, 3024, 0), 0);
  EXPECT_EQ(ctl->ViewAndWait(1), 0);
}

}  // namespace
}  // namespace difalo
