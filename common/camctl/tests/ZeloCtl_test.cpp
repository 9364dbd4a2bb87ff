// The V3 control's command-and-wait against a fake control object whose completions arrive
// from a thread of its own, as the control's response thread delivers them: slots of one and of
// several nodes, refused statuses, the time-out report, a Disconnected that cancels, InqAll2's
// long time-out, sets refused on inactive nodes, typed getters, the live-image rendezvous, a
// wrapper destroyed inside its own wait, mode names and the synchronisation status mask.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "common/camctl/DraloCtl.h"
#include "common/camctl/SyncStatusMask.h"
#include "common/camctl/ZeloCtl.h"
#include "common/camctl/tests/CamCtlTestSupport.h"
#include "platform/com/dispatch.h"
#include "platform/com/object.h"

namespace pelmora {
namespace {

namespace com = platform::com;
using namespace std::chrono_literals;
using camctl_test::QueuePump;
using platform::window::LPARAM;
using platform::window::LRESULT;
using platform::window::QueueTarget;
using platform::window::UINT;
using platform::window::WPARAM;

// A control object: every call is logged as "dispid(args)"; methods answer true unless told
// otherwise; `react` runs for each call and may answer from a thread of its own.
class FakeAx3 : public com::Object<FakeAx3, com::IDispatch> {
 public:
  com::HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<com::DISPID> ids) override {
    for (com::DISPID& id : ids) id = com::DISPID_UNKNOWN;
    return com::DISP_E_UNKNOWNNAME;
  }
  com::HRESULT Invoke(com::DISPID id, com::DispatchFlags flags, com::DispParams& params,
                      com::Variant* result, com::ExcepInfo*, unsigned*) override {
    std::string call = std::to_string(id) + "(";
    for (size_t i = 0; i < params.args.size(); ++i) {
      const com::Variant v = params.args[i].dereferenced();
      com::Variant t;
      call += (i ? "," : "") +
              (com::succeeded(com::changeType(t, v, com::VT_BSTR)) ? t.bstr() : std::string("?"));
    }
    call += ")";
    {
      std::lock_guard guard(lock);
      calls.push_back(call);
    }
    if (failing.count(id)) return com::E_FAIL;
    if (id == zeloax3_dispid::ConnectionRegSize && result) *result = com::Variant(regSize);
    if (id == zeloax3_dispid::GetLong) *params.args[2].ref<int32_t>() = 1234;
    if (id == zeloax3_dispid::GetString) *params.args[2].ref<std::string>() = "text";
    if ((flags & com::DISPATCH_METHOD) && result) *result = com::Variant(!refused.count(id));
    if (react) react(id);
    return com::S_OK;
  }

  std::vector<std::string> Calls() {
    std::lock_guard guard(lock);
    return calls;
  }

  std::mutex lock;
  std::vector<std::string> calls;
  std::map<com::DISPID, bool> refused, failing;
  int32_t regSize = 1;
  std::function<void(com::DISPID)> react;
};

class ZeloCtlWaits : public ::testing::Test {
 protected:
  ZeloCtlWaits()
      : owner([this](UINT m, WPARAM w, LPARAM l) { return Handle(m, w, l); }), pump(owner) {
    previous = ulvo::setMessagePump(&pump);
    fake = com::makeObject<FakeAx3>();
    ctl = std::make_unique<CZeloCtl>();
    ctl->AttachControl(com::ComPtr<com::IDispatch>(static_cast<com::IDispatch*>(fake.get())));
    ctl->SetOwnerWindow(owner.ref());
  }
  ~ZeloCtlWaits() override {
    threads.clear();
    ctl.reset();
    ulvo::setMessagePump(previous);
  }
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) {
    if (m == kZeloCtlWaitErrorMessage)
      reports.emplace_back(static_cast<int16_t>(w), *reinterpret_cast<const std::string*>(l));
    if (m == kDestroy) ctl.reset();
    return 0;
  }
  // The control's response thread: runs `what` after a delay.
  void Later(int delayMs, std::function<void()> what) {
    threads.emplace_back([delayMs, what = std::move(what)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      what();
    });
  }
  // Completes the next call of `member` with the statuses per node.
  void Answer(com::DISPID member, int code, std::vector<std::pair<int16_t, int32_t>> statuses) {
    fake->react = [=, this](com::DISPID id) {
      if (id != member) return;
      Later(30, [=, this] {
        for (const auto& [node, status] : statuses) ctl->Complete(node, code, status);
      });
    };
  }

  static constexpr UINT kDestroy = platform::window::WM_APP + 0x700;
  QueueTarget owner;
  QueuePump pump;
  ulvo::MessagePump* previous = nullptr;
  com::ComPtr<FakeAx3> fake;
  std::unique_ptr<CZeloCtl> ctl;
  std::vector<std::pair<int16_t, std::string>> reports;
  std::vector<std::jthread> threads;
};

TEST_F(ZeloCtlWaits, ModeCommandsEndByTheirCompletion) {
  struct Row {
    const char* name;
    std::function<bool(CZeloCtl&)> command;
    com::DISPID member;
    int code;
    int32_t status;
    bool result;
  } rows[] = {
      {"View2", [](CZeloCtl& c) { return c.View2AndWait(1); }, 157, 1028, 0, true},
      {"Rec2 status 3", [](CZeloCtl& c) { return c.Rec2AndWait(1); }, 159, 1028, 3, true},
      {"Stop2 status 19", [](CZeloCtl& c) { return c.Stop2AndWait(1); }, 156, 1028, 19, true},
      {"Arm2 refused status", [](CZeloCtl& c) { return c.Arm2AndWait(1); }, 158, 1028, 5, false},
      {"SyncStart2", [](CZeloCtl& c) { return c.SyncStart2AndWait(1); }, 164, 1041, 0, true},
      {"Save2", [](CZeloCtl& c) { return c.Save2AndWait(1, "f.pkv", false); }, 161, 1028, 0, true},
      {"Inquiry", [](CZeloCtl& c) { return c.InquiryAndWait(1, 2001); }, 137, 2001, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Answer(r.member, r.code, {{1, r.status}});
    EXPECT_EQ(r.command(*ctl), r.result);
    EXPECT_EQ(ctl->PendingCode(), 0);
    EXPECT_EQ(ctl->SlotCount(), 0);
  }
  EXPECT_EQ(ctl->LastRejectedStatus(), 5);
  const auto calls = fake->Calls();
  EXPECT_EQ(calls[0], "157(1)");
  EXPECT_EQ(calls[5].rfind("161(1,f.pkv,", 0), 0u);
  EXPECT_EQ(calls[6], "10(1)");  // Select before the inquiry
  EXPECT_EQ(calls[7], "137(2001)");
  EXPECT_TRUE(reports.empty());

  // A command the control refuses ends at once and leaves no pending code.
  fake->refused[157] = true;
  EXPECT_FALSE(ctl->View2AndWait(1));
  EXPECT_EQ(ctl->PendingCode(), 0);
}

TEST_F(ZeloCtlWaits, SeveralNodesHaveASlotEachWithoutANodeTable) {
  fake->regSize = 2;  // node 0: three slots
  int slotCount = 0;
  fake->react = [&](com::DISPID id) {
    if (id != 160) return;
    slotCount = ctl->SlotCount();
    Later(30, [this] {
      ctl->Complete(5, 1028, 0);  // no slot: ignored
      ctl->Complete(2, 1028, 0);
      ctl->Complete(1, 1028, 0);
    });
  };
  EXPECT_TRUE(ctl->Play2AndWait(0));
  EXPECT_EQ(slotCount, 3);

  // One node's refusal fails the whole command.
  Answer(167, 1028, {{2, 0}, {1, 7}});
  EXPECT_FALSE(ctl->LPlay2AndWait(0));
  EXPECT_EQ(ctl->LastRejectedStatus(), 7);
}

TEST_F(ZeloCtlWaits, TimeOutIsReportedAndDisconnectedCancels) {
  ctl->SetCommandTimeout(700);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl->View2AndWait(2));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The wait counts whole milliseconds of the tick counter: up to one less in real time.
  EXPECT_GE(elapsed, 699ms);
  EXPECT_LT(elapsed, 1300ms);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, 2);
  EXPECT_EQ(reports[0].second, "CommandEnd TimeOut [700]ms, ParameterID[1028] (mode command: VIEW, ARM, REC, PLAY, LOOP, READY or SAVE)");
  EXPECT_EQ(ctl->PendingCode(), 0);

  // The bar's Disconnected handler on the response thread: node state 3, then the cancel.
  ctl->SetCommandTimeout(30000);
  ctl->OnNodeState(1, 0);
  fake->react = [&](com::DISPID id) {
    if (id == 157) Later(50, [this] {
        ctl->OnNodeState(1, 3);
        ctl->CancelWait();
      });
  };
  const auto cancelStart = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl->View2AndWait(1));
  EXPECT_LT(std::chrono::steady_clock::now() - cancelStart, 5s);
  EXPECT_EQ(reports.size(), 1u);  // no text for a cancel
  EXPECT_EQ(ctl->PendingCode(), 0);
}

TEST_F(ZeloCtlWaits, InqAll2WaitsLongAndRestoresTheTimeOut) {
  uint32_t during = 0;
  fake->react = [&](com::DISPID id) {
    if (id != 166) return;
    during = ctl->CommandTimeout();
    Later(30, [this] { ctl->Complete(1, 8000, 0); });
  };
  EXPECT_TRUE(ctl->InqAll2AndWait(1));
  EXPECT_EQ(during, 600000u);
  EXPECT_EQ(ctl->CommandTimeout(), 30000u);
}

TEST_F(ZeloCtlWaits, SetsNeedAnActiveNodeAndWaitEvenWhenTheCallFails) {
  EXPECT_FALSE(ctl->SetLongAndWait(1, 2001, 5));  // no node state yet: refused
  EXPECT_FALSE(ctl->IsNodeActive(0));
  ctl->OnNodeState(3, 2);
  EXPECT_FALSE(ctl->IsNodeActive(1));  // grown entries count as 3
  EXPECT_TRUE(ctl->IsNodeActive(3));
  EXPECT_FALSE(ctl->SetShortAndWait(1, 2001, 5));
  EXPECT_TRUE(fake->Calls().empty());

  ctl->OnNodeState(1, 0);
  Answer(147, 2001, {{1, 0}});
  EXPECT_TRUE(ctl->SetLongAndWait(1, 2001, 5));
  Answer(155, 3012, {{1, 0}});
  EXPECT_TRUE(ctl->SetRangeAndWait(1, 3012, 1, 9));
  // The set call fails: the wait still runs to its completion, the result is false.
  fake->refused[151] = true;
  Answer(151, 2002, {{1, 0}});
  EXPECT_FALSE(ctl->SetStringAndWait(1, 2002, "ON"));
  EXPECT_EQ(ctl->PendingCode(), 0);
  // A set that raises leaves no pending code behind.
  fake->failing[153] = true;
  EXPECT_FALSE(ctl->SetBooleanAndWait(1, 2003, true));
  EXPECT_EQ(ctl->PendingCode(), 0);
  const auto calls = fake->Calls();
  EXPECT_EQ(calls[0], "147(1,2001,5)");
  EXPECT_EQ(calls[1], "155(1,3012,1,9)");
}

TEST_F(ZeloCtlWaits, GettersAndTheSettingsMode) {
  EXPECT_EQ(ctl->GetLongValue(1, 2000), 1234);
  EXPECT_EQ(ctl->GetStringValue(1, 2000), "text");
  fake->refused[146] = true;
  try {
    ctl->GetLongValue(1, 2000);
    ADD_FAILURE() << "no error";
  } catch (const CCamCtlError& e) {
    EXPECT_EQ(e.Text(), "GetLong(1 , 2000)\n");
  }
  fake->refused[152] = true;
  EXPECT_THROW(ctl->GetBooleanValue(2, 7), CCamCtlError);
  fake->failing[150] = true;
  EXPECT_EQ(ctl->GetStringValue(1, 2000), "");
  fake->failing[178] = true;
  EXPECT_NO_THROW(ctl->SetConnectedSettingsMode(true));
  EXPECT_TRUE(ctl->SetCurrentFrame(1, 77));
  EXPECT_EQ(fake->Calls().back(), "147(1,3004,77)");
}

TEST_F(ZeloCtlWaits, LiveImageRendezvous) {
  EXPECT_TRUE(ctl->RegisterWait(1, kZeloAx3LiveImageId, 0, 2000));
  EXPECT_FALSE(ctl->RegisterWait(1, kZeloAx3LiveImageId, 0, 2000));  // armed already
  Later(20, [this] {
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(20ms);
      ctl->Signal(1, kZeloAx3LiveImageId, 0);
    }
  });
  EXPECT_TRUE(ctl->WaitFor(1, kZeloAx3LiveImageId, 0, 3));
  EXPECT_TRUE(ctl->RestartWait(1, kZeloAx3LiveImageId, 0, 100));
  EXPECT_FALSE(ctl->WaitFor(1, kZeloAx3LiveImageId, 0, 1));  // no image within the time-out
  EXPECT_FALSE(ctl->Signal(2, kZeloAx3LiveImageId, 0));       // nobody waits for node 2
}

TEST_F(ZeloCtlWaits, AWrapperDestroyedInsideItsWaitEndsTheWait) {
  fake->react = [&](com::DISPID id) {
    if (id == 157) owner.post(kDestroy, 0, 0);
  };
  CZeloCtl* raw = ctl.get();
  EXPECT_FALSE(raw->View2AndWait(1));
  EXPECT_EQ(ctl, nullptr);
}

// The wrapper goes in a message that the wait's own pump run dispatches (the second pump run
// of a short wait: the first belongs to the pumping wait, the second to the wrapper's pump);
// the wait ends without touching the destroyed wrapper (a sanitised or valgrind run shows it).
TEST_F(ZeloCtlWaits, AWrapperDestroyedInItsPumpRunEndsTheWait) {
  class DestroyingPump : public ulvo::MessagePump {
   public:
    explicit DestroyingPump(std::unique_ptr<CZeloCtl>& target)
        : target_(target), thread_(std::this_thread::get_id()) {}
    bool IsPumpThread() const override { return std::this_thread::get_id() == thread_; }
    void Pump(std::uint32_t) override {
      if (++runs_ == 2) target_.reset();
    }
    int runs_ = 0;

   private:
    std::unique_ptr<CZeloCtl>& target_;
    std::thread::id thread_;
  } destroying(ctl);
  ulvo::MessagePump* fixturePump = ulvo::setMessagePump(&destroying);
  ctl->SetCommandTimeout(5);
  CZeloCtl* raw = ctl.get();
  EXPECT_FALSE(raw->View2AndWait(1));
  ulvo::setMessagePump(fixturePump);
  EXPECT_EQ(ctl, nullptr);
  EXPECT_TRUE(reports.empty());
}

TEST(ZeloCtlModes, NamesAndTests) {
  const std::map<int, std::string> names = {{-2, ""},     {-1, "UNKNOWN"}, {0, "Detached"},
                                            {3, "READY"}, {18, "LOOP"},    {21, "REC"},
                                            {22, "CANCEL"}, {23, ""}};
  for (const auto& [mode, name] : names) EXPECT_EQ(CZeloCtl::ModeName(mode), name) << mode;
  EXPECT_TRUE(CZeloCtl::IsStop(3) && CZeloCtl::IsPlay(4) && CZeloCtl::IsView(5) &&
              CZeloCtl::IsArm(6) && CZeloCtl::IsRec(7) && CZeloCtl::IsLoopPlay(18));
  EXPECT_FALSE(CZeloCtl::IsRec(21));
}

TEST(SyncStatusMask, FromValuesAndTexts) {
  struct Row {
    int a, b, c;
    const char* text;
  } rows[] = {{1, 1, 0, "11011"}, {0, 0, 1, "00111"}, {0, 0, 0, "00001"}, {1, 0, 0, "11001"}};
  for (const Row& r : rows) {
    const CSyncStatusMaskParam mask(r.a, r.b, r.c);
    EXPECT_EQ(mask.text, r.text);
    EXPECT_EQ(mask.AnySet(), std::string(r.text).substr(0, 4) != "0000");
  }
  const CSyncStatusMaskParam four("1011");
  EXPECT_FALSE(four.AnySet());
  EXPECT_EQ(four.ToText(), "00000");
  EXPECT_EQ(four.text, "1011");
  const CSyncStatusMaskParam five("00010x");
  EXPECT_TRUE(five.AnySet());
  EXPECT_EQ(five.ToText(), "00010");
}

}  // namespace
}  // namespace pelmora
