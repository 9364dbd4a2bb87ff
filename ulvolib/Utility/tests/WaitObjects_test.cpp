// The wait list and the message-pumping wait.
#include "ulvolib/Utility/WaitObjects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"

namespace ulvo {
namespace {

using namespace std::chrono_literals;

TEST(CWaitObjects, HoldsExactlySixtyFourHandlesAndIndexesThemInAddingOrder) {
  std::vector<std::unique_ptr<Event>> events;
  CWaitObjects waits;
  for (int i = 0; i < 64; ++i) {
    events.push_back(std::make_unique<Event>(0));
    waits.Add(events.back()->handle);
  }
  EXPECT_EQ(waits.Count(), 64u);
  Event extra(0);
  EXPECT_THROW(waits.Add(extra.handle), CWaitObjects::overflow);
  EXPECT_EQ(waits.Count(), 64u);

  EXPECT_EQ(waits.Wait(false, 0), WAIT_TIMEOUT);
  events[63]->Set();
  events[17]->Set();
  EXPECT_EQ(waits.Wait(false, 0), WAIT_OBJECT_0 + 17);
  EXPECT_EQ(waits.Wait(false, 0), WAIT_OBJECT_0 + 63);
  for (auto& e : events) e->Set();
  EXPECT_EQ(waits.Wait(true, 0), WAIT_OBJECT_0);
  EXPECT_EQ(waits.Wait(false, 0), WAIT_TIMEOUT);
}

TEST(CWaitObjects, EmptyListFailsAtOnceWhateverTheTimeOut) {
  CWaitObjects waits;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(waits.Wait(false, INFINITE), 0xFFFFFFFFu);
  EXPECT_EQ(waits.Wait(true, 1000), 0xFFFFFFFFu);
  EXPECT_EQ(waits.WaitPumping(false, INFINITE), 0xFFFFFFFFu);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(CWaitObjects, WaitWakesWhenAnotherThreadSignals) {
  Event queueEvent(0), stopEvent(1);
  CWaitObjects waits;
  waits.Add(queueEvent.handle);
  waits.Add(stopEvent.handle);
  std::thread stopper([&] { stopEvent.Set(); });
  EXPECT_EQ(waits.Wait(false, 10000), WAIT_OBJECT_0 + 1);
  stopper.join();
}

// A pump for the test: the thread that installs it is the user-interface thread.
class TestPump : public MessagePump {
 public:
  TestPump() : uiThread(std::this_thread::get_id()) {}
  bool IsPumpThread() const override { return std::this_thread::get_id() == uiThread; }
  void Pump(std::uint32_t maxMs) override {
    ++calls;
    lastMax = maxMs;
    if (calls == setOnCall && toSet != nullptr) SetEvent(toSet);
  }
  const std::thread::id uiThread;
  std::atomic<int> calls{0};
  std::uint32_t lastMax = 0;
  int setOnCall = 0;
  HANDLE toSet = nullptr;
};

class PumpInstalled : public ::testing::Test {
 protected:
  void SetUp() override { previous = setMessagePump(&pump); }
  void TearDown() override { setMessagePump(previous); }
  TestPump pump;
  MessagePump* previous = nullptr;
};

TEST_F(PumpInstalled, WaitOnThePumpThreadRunsThePumpUntilTheEventIsSet) {
  // The event is set by work that runs inside the pump, as a window message handler would:
  // the wait can only end if it pumps.
  Event done(0);
  pump.setOnCall = 3;
  pump.toSet = done.handle;
  CWaitObjects waits;
  waits.Add(done.handle);
  EXPECT_EQ(waits.WaitPumping(false, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(pump.calls.load(), 3);
  EXPECT_GT(pump.lastMax, 0u);
}

TEST_F(PumpInstalled, PumpingWaitKeepsItsOverallTimeOut) {
  Event never(0);
  const HANDLE list[] = {never.handle};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitPumpingMessages(1, list, false, 60), WAIT_TIMEOUT);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, 60ms);
  EXPECT_LT(elapsed, 2s);
  EXPECT_GT(pump.calls.load(), 0);

  // A zero time-out only looks.
  const int before = pump.calls;
  EXPECT_EQ(WaitPumpingMessages(1, list, false, 0), WAIT_TIMEOUT);
  EXPECT_EQ(pump.calls.load(), before);
}

TEST_F(PumpInstalled, WakesRunThePumpButEndNeitherTheWaitNorItsTimeOut) {
  // Work handed to the pump thread runs at once; the wait still ends only for its own object
  // or its time-out.
  Event never(0);
  std::atomic<bool> stop{false};
  std::thread waker([&] {
    while (!stop) {
      WakePumpThread();
      std::this_thread::sleep_for(1ms);
    }
  });
  const HANDLE list[] = {never.handle};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitPumpingMessages(1, list, false, 60), WAIT_TIMEOUT);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  stop = true;
  waker.join();
  EXPECT_GE(elapsed, 60ms);
  // A slice lasts 10 ms: without the wakes the pump would have run about six times.
  EXPECT_GT(pump.calls.load(), 12);
  WaitPumpingMessages(1, list, false, 5);  // takes a last wake, which would pump the next test
}

TEST_F(PumpInstalled, OtherThreadsWaitPlainly) {
  Event done(0);
  std::uint32_t result = 0;
  std::thread worker([&] {
    const HANDLE list[] = {done.handle};
    result = WaitPumpingMessages(1, list, false, 10000);
  });
  done.Set();
  worker.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  EXPECT_EQ(pump.calls.load(), 0);
}

TEST(MessagePump, WithoutAPumpTheWaitIsPlain) {
  ASSERT_EQ(messagePump(), nullptr);
  Event done(1);
  done.Set();
  const HANDLE list[] = {done.handle};
  EXPECT_EQ(WaitPumpingMessages(1, list, true, 0), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace ulvo
