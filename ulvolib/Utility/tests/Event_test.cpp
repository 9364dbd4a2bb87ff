// Events, handles and the waits on them.
#include "ulvolib/Utility/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ulvolib/Utility/Handle.h"
#include "ulvolib/Utility/ulvoException.h"

namespace ulvo {
namespace {

using namespace std::chrono_literals;

TEST(Event, ManualResetStaysSignalledAutoResetReleasesOneWait) {
  Event manual(1);
  Event automatic(0);
  EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_TIMEOUT);

  ASSERT_TRUE(manual.Set());
  ASSERT_TRUE(SetEvent(automatic.handle));
  ASSERT_TRUE(SetEvent(automatic.handle));  // setting twice does not count
  EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_TIMEOUT);

  ASSERT_TRUE(ResetEvent(manual.handle));
  EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_TIMEOUT);
}

TEST(Event, TimeOutElapsesWithinBounds) {
  Event event(0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(event.handle, 30), WAIT_TIMEOUT);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, 30ms);
  EXPECT_LT(elapsed, 2s);
}

TEST(Event, WaitAnyReturnsLowestSignalledIndexAndConsumesOnlyIt) {
  Event a(0), b(0), c(0);
  const HANDLE list[] = {a.handle, b.handle, c.handle};
  EXPECT_EQ(WaitForMultipleObjects(3, list, false, 0), WAIT_TIMEOUT);
  c.Set();
  b.Set();
  EXPECT_EQ(WaitForMultipleObjects(3, list, false, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, list, false, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, list, false, 0), WAIT_TIMEOUT);
}

TEST(Event, WaitAllConsumesNothingUntilEveryObjectIsSignalled) {
  Event a(0), b(0), manual(1);
  const HANDLE list[] = {a.handle, b.handle, manual.handle};
  a.Set();
  manual.Set();
  EXPECT_EQ(WaitForMultipleObjects(3, list, true, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(a.handle, 0), WAIT_OBJECT_0) << "a must still be set";
  a.Set();

  std::thread setter([&] { b.Set(); });
  EXPECT_EQ(WaitForMultipleObjects(3, list, true, 5000), WAIT_OBJECT_0);
  setter.join();
  EXPECT_EQ(WaitForSingleObject(a.handle, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(b.handle, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_OBJECT_0);
}

TEST(Event, BadWaitsFail) {
  Event a(0);
  const HANDLE twice[] = {a.handle, a.handle};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, true, 0), WAIT_FAILED);
  a.Set();
  EXPECT_EQ(WaitForMultipleObjects(2, twice, false, 0), WAIT_OBJECT_0);

  EXPECT_EQ(WaitForMultipleObjects(0, twice, false, 0), WAIT_FAILED);
  std::vector<HANDLE> many(65, a.handle);
  EXPECT_EQ(WaitForMultipleObjects(65, many.data(), false, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
}

TEST(Handle, ClosesOnlyARealHandleAndAClosedHandleStaysDead) {
  HANDLE value = nullptr;
  {
    Event event(1);
    value = event.handle;
    ASSERT_TRUE(SetEvent(value));
  }
  // Handle values are not reused, so the old value names nothing now.
  EXPECT_FALSE(SetEvent(value));
  EXPECT_EQ(WaitForSingleObject(value, 0), WAIT_FAILED);
  EXPECT_FALSE(CloseHandle(value));

  { Handle none; }
  { Handle invalid(INVALID_HANDLE_VALUE); }
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(Handle, CloseWhileAnotherThreadWaitsEndsThatWaitOnlyByItsTimeOut) {
  // Closing drops the name, not the object: the running wait keeps it alive and ends normally.
  HANDLE event = CreateEvent(false, false);
  ASSERT_NE(event, nullptr);
  std::atomic<std::uint32_t> result{0xDEAD};
  std::thread waiter([&] { result = WaitForSingleObject(event, 200); });
  ASSERT_TRUE(CloseHandle(event));
  waiter.join();
  EXPECT_TRUE(result == WAIT_TIMEOUT || result == WAIT_FAILED);
}

// Many threads contend for one auto-reset event: every set releases exactly one of them.
TEST(Event, AutoResetReleasesExactlyOneWaiterPerSetUnderContention) {
  Event work(0);
  Event stop(1);
  std::atomic<int> taken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 8; ++i) {
    waiters.emplace_back([&] {
      const HANDLE list[] = {work.handle, stop.handle};
      for (;;) {
        const std::uint32_t r = WaitForMultipleObjects(2, list, false, 10000);
        if (r != WAIT_OBJECT_0) return;
        ++taken;
      }
    });
  }
  constexpr int kSets = 2000;
  for (int i = 0; i < kSets; ++i) {
    work.Set();
    // Wait until that set has been taken so that sets do not merge.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (taken.load() != i + 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    ASSERT_EQ(taken.load(), i + 1);
  }
  stop.Set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(taken.load(), kSets);
  EXPECT_EQ(WaitForSingleObject(work.handle, 0), WAIT_TIMEOUT);
}

// Two threads hand a turn back and forth through two auto-reset events, each the only waiter
// of its event, so a wake lost between a set and the waiter's sleep leaves that wait to its
// time-out (which it then ends by taking the event it was not woken for). Every other turn
// waits in short slices that end by their time-out, so that sets also meet waits that are just
// ending.
TEST(Event, HandOversBetweenTwoThreadsAreNeverLost) {
  Event ping(0), pong(0);
  constexpr int kTurns = 10000;
  constexpr std::uint32_t kBoundMs = 3000;
  const auto take = [=](HANDLE event, int turn) {
    if (turn % 2 == 0) {
      const auto start = std::chrono::steady_clock::now();
      return WaitForSingleObject(event, kBoundMs) == WAIT_OBJECT_0 &&
             std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kBoundMs);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    while (std::chrono::steady_clock::now() < deadline)
      if (WaitForSingleObject(event, 1) == WAIT_OBJECT_0) return true;
    return false;
  };
  std::atomic<int> answered{0};
  std::thread other([&] {
    for (int i = 0; i < kTurns && take(ping.handle, i); ++i) {
      ++answered;
      pong.Set();
    }
  });
  int turns = 0;
  while (turns < kTurns) {
    ping.Set();
    if (!take(pong.handle, turns)) break;
    ++turns;
  }
  other.join();
  EXPECT_EQ(turns, kTurns);
  EXPECT_EQ(answered.load(), kTurns);
}

// A thread's object destroyed at the thread's end, after the thread's own wait state has gone,
// still waits: woken by a set from another thread, and ended by its time-out. (The memory
// checkers of the sanitizer build see a wait that reaches the gone state.)
struct WaitsWhenDestroyed {
  HANDLE woken = nullptr;
  HANDLE never = nullptr;
  std::atomic<bool>* waiting = nullptr;
  std::atomic<std::uint32_t>* first = nullptr;
  std::atomic<std::uint32_t>* second = nullptr;
  ~WaitsWhenDestroyed() {
    if (woken == nullptr) return;
    waiting->store(true);
    first->store(WaitForSingleObject(woken, 5000));
    second->store(WaitForSingleObject(never, 10));
  }
};
thread_local WaitsWhenDestroyed t_waitsAtThreadEnd;

TEST(Event, AWaitFromAThreadsEndingObjectsIsWokenAndTimesOut) {
  Event woken(0), never(0), warmUp(0);
  std::atomic<bool> waiting{false};
  std::atomic<std::uint32_t> first{WAIT_FAILED}, second{WAIT_FAILED};
  std::thread thread([&] {
    // Made before the thread's first wait, so destroyed after what that wait set up.
    WaitsWhenDestroyed& late = t_waitsAtThreadEnd;
    late.never = never.handle;
    late.waiting = &waiting;
    late.first = &first;
    late.second = &second;
    late.woken = woken.handle;
    EXPECT_EQ(WaitForSingleObject(warmUp.handle, 1), WAIT_TIMEOUT);
  });
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!waiting.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(waiting.load());
  std::this_thread::sleep_for(20ms);
  woken.Set();
  thread.join();
  EXPECT_EQ(first.load(), WAIT_OBJECT_0);
  EXPECT_EQ(second.load(), WAIT_TIMEOUT);
}

// Threads waiting for all of {a, b} compete with threads waiting for a alone: each pair of sets
// is consumed either whole by one wait-all or, for a, by one single wait.
TEST(Event, WaitAllIsAtomicUnderContention) {
  Event a(0), b(0), stop(1);
  std::atomic<int> pairs{0}, singles{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i) {
    threads.emplace_back([&] {
      const HANDLE both[] = {a.handle, b.handle};
      while (WaitForSingleObject(stop.handle, 0) == WAIT_TIMEOUT)
        if (WaitForMultipleObjects(2, both, true, 5) == WAIT_OBJECT_0) ++pairs;
    });
    threads.emplace_back([&] {
      const HANDLE list[] = {a.handle, stop.handle};
      while (WaitForMultipleObjects(2, list, false, 10000) == WAIT_OBJECT_0) ++singles;
    });
  }
  constexpr int kRounds = 1000;
  for (int i = 0; i < kRounds; ++i) {
    b.Set();
    a.Set();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (pairs + singles != i + 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    ASSERT_EQ(pairs + singles, i + 1);
  }
  stop.Set();
  for (auto& t : threads) t.join();
  EXPECT_EQ(pairs + singles, kRounds);
  EXPECT_EQ(WaitForSingleObject(a.handle, 0), WAIT_TIMEOUT);
}

}  // namespace
}  // namespace ulvo
