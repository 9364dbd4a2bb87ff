// The thread framework: queue order and urgency, the state machine's unhandled events and
// redirected transitions, stop after a pending message, the wait-set limit, the item pool and
// the payloads of messages left in a queue.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ulvolib/Utility/RingBuffer.h"
#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {
namespace {

// Records the events its states see.
struct Journal {
  std::mutex lock;
  std::vector<std::string> lines;
  void Add(std::string line) {
    std::lock_guard g(lock);
    lines.push_back(std::move(line));
  }
};

class RecordingState : public CVeyTTStateBase {
 public:
  RecordingState(const char* name, Journal& journal)
      : CVeyTTStateBase("T", nullptr, name), journal(journal) {}
  void OnEnter(void*) override { journal.Add(std::string("enter ") + name); }
  void OnExit(void*) override { journal.Add(std::string("exit ") + name); }
  void OnEvent(int32_t event, void*) override {
    journal.Add(std::string("unhandled ") + std::to_string(event));
  }
  Journal& journal;
};

class TestHandler : public CVeyTTHandler {
 public:
  explicit TestHandler(Journal& journal)
      : CVeyTTHandler("T", nullptr), a("A", journal), b("B", journal), c("C", journal) {
    idle.SetTransition(1, &a);
    a.SetTransition(2, &b, [](CxState* s, void*) { s->currentEvent = 3; });  // redirected to C
    a.SetTransition(3, &c);
    a.SetTransition(4, &b, [](CxState* s, void*) { s->currentEvent = 99; });  // no entry: B
  }
  ~TestHandler() override { DropQueued(); }
  int32_t EventOf(const CMsgObject& m) override { return m.id; }
  void FreePayload(const CMsgObject& m) override { delete static_cast<int*>(m.data); }

  RecordingState a, b, c;
};

TEST(ZeloFramework, StateMachineRedirectsAndLeavesUnhandledEventsAlone) {
  Journal journal;
  TestHandler h(journal);
  CxState* s = h.idle.HandleEvent(1, nullptr);
  EXPECT_EQ(s, &h.a);
  EXPECT_EQ(s->HandleEvent(7, nullptr), &h.a);  // no transition: unhandled, state stays
  EXPECT_EQ(s->HandleEvent(2, nullptr), &h.c);  // the action redirected 2 to 3
  EXPECT_EQ(h.a.HandleEvent(4, nullptr), &h.b);  // a redirect without an entry keeps B
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter A", "unhandled 7", "exit A",
                                                     "enter C", "exit A", "enter B"}));
}

// A state of a registered thread that notes, as its entry runs, the thread's state as the other
// threads of the node read it.
class WitnessState : public CVeyTTStateBase {
 public:
  WitnessState(const char* name, CThreadManager* manager, std::string& seen)
      : CVeyTTStateBase("T", manager, name), seen(seen) {}
  void OnEnter(void* data) override {
    CVeyTTStateBase::OnEnter(data);
    seen = manager->StateName("T");
  }
  std::string& seen;
};

class WitnessHandler : public CVeyTTHandler {
 public:
  WitnessHandler(CThreadManager* manager, std::string& seen) : CVeyTTHandler("T", manager), live("Live", manager, seen) {
    idle.SetTransition(1, &live);
  }
  int32_t EventOf(const CMsgObject& m) override { return m.id; }
  WitnessState live;
};

struct WitnessThread : CVeyTTThread {
  using CVeyTTThread::CVeyTTThread;
  void ConnectChannels() override {}
};

// What a state's entry sends out may be acted on at once by another thread that reads this
// thread's state (the live channel's start result, after which the API thread takes a live stop
// only from a live channel): the state is the thread's current one before its entry runs.
TEST(ZeloFramework, AStateIsTheThreadsCurrentOneWhileItsEntryRuns) {
  CThreadManager manager;
  std::string seen;
  WitnessHandler handler(&manager, seen);
  manager.directory["T"] = std::make_unique<WitnessThread>(&handler, "T", &manager);
  EXPECT_EQ(handler.idle.HandleEvent(1, nullptr), &handler.live);
  EXPECT_EQ(seen, "Live");
  manager.directory.clear();
}

TEST(ZeloFramework, QueueServesPriorityThenPostingOrderAndUrgentOvertakes) {
  ulvo::CMessageQueue q("Q");
  q.Post(CMsgObject(nullptr, 1), 5);
  q.Post(CMsgObject(nullptr, 2), 5);
  q.Post(CMsgObject(nullptr, 3), 5, true, true);  // urgent: ahead of its own priority
  q.Post(CMsgObject(nullptr, 4), 3);
  std::vector<int> order;
  CMsgObject m;
  while (q.Pop(m)) order.push_back(m.id);
  EXPECT_EQ(order, (std::vector<int>{4, 3, 1, 2}));
}

TEST(ZeloFramework, HandlerDrainsTheQueueBeforeItStops) {
  Journal journal;
  TestHandler h(journal);
  ulvo::MyThread thread(&h, "T", ulvo::CREATE_SUSPENDED);
  h.queue.Post(CMsgObject("X", 1), 5);
  h.RequestStop();  // posted and stopped before the thread ever ran
  ulvo::ResumeThread(thread.handle);
  ASSERT_EQ(ulvo::WaitForSingleObject(thread.handle, 20000), ulvo::WAIT_OBJECT_0);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"enter A"});
  EXPECT_EQ(h.current, &h.a);
  EXPECT_STREQ(h.currentName.load(), "A");
}

TEST(ZeloFramework, QueuedPayloadsAreFreedWithTheHandlerAndWaitSetsAreBounded) {
  Journal journal;
  {
    TestHandler h(journal);
    h.queue.Post(CMsgObject(nullptr, 1, 0, new int(5)), 5);  // freed by the handler's destructor
    for (uint32_t i = h.waitSet.Count(); i < ulvo::CWaitObjects::kMaxHandles; ++i)
      h.waitSet.Add(h.stopEvent.handle);
    EXPECT_THROW(h.waitSet.Add(h.stopEvent.handle), ulvo::CWaitObjects::overflow);
  }

  ulvo::CRingBuffer<int> pool;
  pool.Allocate(2);
  int* first = pool.Acquire();
  int* second = pool.Acquire();
  EXPECT_NE(first, second);
  EXPECT_EQ(pool.Acquire(), nullptr);
  pool.Release(first);
  EXPECT_EQ(pool.Acquire(), first);
  int outside = 0;
  pool.Release(&outside);  // not in the pool: ignored
  EXPECT_EQ(pool.InUse(), 2u);
  pool.Clear();
}

TEST(ZeloFramework, GuardedOperationsTurnEveryFailureIntoAnError) {
  std::vector<ulvoException> reports;
  auto report = [&](const ulvoException& e) { reports.push_back(e); };
  RunGuarded("API:[Idle] ", 101, "API/api", "os error occurred.",
             [] { throw ulvoException("x", 1, 7, 0, "boom"); }, report);
  RunGuarded("API:[Idle] ", 101, "API/api", "os error occurred.", [] { throw 42; }, report);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].message, "API:[Idle] boom");
  EXPECT_EQ(reports[0].code, 7);
  EXPECT_EQ(reports[1].message, "API:[Idle] os error occurred.");
  EXPECT_EQ(reports[1].code, 101);
  Journal journal;
  RecordingState state("LongStateName", journal);
  EXPECT_EQ(state.LogPrefix(), "T:[LongStateName] ");
}

}  // namespace
}  // namespace zelov56
