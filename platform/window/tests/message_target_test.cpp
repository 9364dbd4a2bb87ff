#include "platform/window/MessageTarget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace platform::window;
using namespace std::chrono_literals;

namespace {

// A worker thread that owns a queue target and drains it until told to stop.
class Worker {
 public:
  explicit Worker(MessageTarget::Handler handler) {
    std::promise<void> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, handler, &ready] {
      target_ = std::make_unique<QueueTarget>(handler);
      ready.set_value();
      while (!stop_) target_->waitAndDispatch(5ms);
      target_.reset();
    });
    started.wait();
  }
  ~Worker() {
    stop_ = true;
    thread_.join();
  }
  QueueTarget& target() { return *target_; }
  std::thread::id id() const { return thread_.get_id(); }

 private:
  std::atomic<bool> stop_{false};
  std::unique_ptr<QueueTarget> target_;
  std::thread thread_;
};

}  // namespace

TEST(MessageTarget, PostedMessagesArriveInOrderOnTheOwnerThread) {
  std::vector<std::pair<UINT, LPARAM>> seen;
  std::vector<std::thread::id> threads;
  std::promise<void> all;
  Worker worker([&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    seen.emplace_back(m, l);
    threads.push_back(std::this_thread::get_id());
    if (seen.size() == 3) all.set_value();
    return 0;
  });
  EXPECT_TRUE(worker.target().post(WM_APP + 1, 0, 10));
  EXPECT_TRUE(worker.target().post(WM_APP + 2, 0, 20));
  EXPECT_TRUE(worker.target().ref().post(WM_APP + 3, 0, 30));
  ASSERT_EQ(all.get_future().wait_for(5s), std::future_status::ready);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(WM_APP + 1, LPARAM{10}));
  EXPECT_EQ(seen[2], std::make_pair(WM_APP + 3, LPARAM{30}));
  for (auto id : threads) EXPECT_EQ(id, worker.id());
}

TEST(MessageTarget, SendBlocksAndReturnsTheHandlersResult) {
  std::atomic<bool> handled{false};
  Worker worker([&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    std::this_thread::sleep_for(30ms);
    handled = true;
    return static_cast<LRESULT>(w) + l;
  });
  EXPECT_EQ(worker.target().send(WM_USER + 5, 40, 2), 42);
  EXPECT_TRUE(handled);  // send returned only after the handler ran

  // On the owner thread itself the handler is called directly, without the queue.
  QueueTarget local([](UINT, WPARAM, LPARAM) -> LRESULT { return 7; });
  EXPECT_EQ(local.send(WM_USER), 7);
  EXPECT_EQ(local.pendingCount(), 0u);
}

TEST(MessageTarget, ThreadsThatSendToEachOtherDoNotLockUp) {
  // The main thread owns `mine`; the worker's handler sends back to it while the main thread
  // is blocked sending to the worker.
  QueueTarget mine([](UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) * 2; });
  TargetRef back = mine.ref();
  Worker worker([&](UINT, WPARAM w, LPARAM) -> LRESULT { return back.send(WM_APP, w) + 1; });
  EXPECT_EQ(worker.target().send(WM_APP, 20), 41);
}

TEST(MessageTarget, SendTimeoutWithdrawsAnUnhandledMessage) {
  std::atomic<int> calls{0};
  QueueTarget idle([&](UINT, WPARAM, LPARAM) -> LRESULT { return ++calls; });
  LRESULT result = -1;
  bool answered = true;
  std::thread other([&] { answered = idle.sendTimeout(WM_APP, 0, 0, 30ms, &result); });
  other.join();
  EXPECT_FALSE(answered);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(idle.dispatchPending(), 1);  // the queued entry is consumed but not handled
  EXPECT_EQ(calls, 0);
}

TEST(MessageTarget, GoneTargetRefusesPostsAndReleasesBlockedSenders) {
  auto target = std::make_unique<QueueTarget>([](UINT, WPARAM, LPARAM) -> LRESULT { return 9; });
  TargetRef ref = target->ref();
  EXPECT_TRUE(ref.isAlive());

  std::promise<LRESULT> sent;
  std::thread sender([&] { sent.set_value(ref.send(WM_APP)); });
  while (target->pendingCount() == 0) std::this_thread::sleep_for(1ms);
  target.reset();  // never handled: the sender gets 0
  sender.join();
  EXPECT_EQ(sent.get_future().get(), 0);

  EXPECT_FALSE(ref.isAlive());
  EXPECT_FALSE(ref.post(WM_APP));
  EXPECT_EQ(ref.send(WM_APP), 0);
  EXPECT_FALSE(TargetRef().post(WM_APP));
}

TEST(MessageTarget, TimersTickUntilKilledAndDoNotPileUp) {
  std::vector<WPARAM> ticks;
  QueueTarget target([&](UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == WM_TIMER) ticks.push_back(w);
    return 0;
  });
  ASSERT_TRUE(target.setTimer(7, 10));
  auto until = std::chrono::steady_clock::now() + 5s;
  while (ticks.size() < 3 && std::chrono::steady_clock::now() < until)
    target.waitAndDispatch(50ms);
  ASSERT_GE(ticks.size(), 3u);
  for (auto id : ticks) EXPECT_EQ(id, 7u);

  // Not drained for a while: only one tick waits.
  std::this_thread::sleep_for(80ms);
  EXPECT_EQ(target.pendingCount(), 1u);

  EXPECT_TRUE(target.killTimer(7));
  EXPECT_FALSE(target.killTimer(7));
  ticks.clear();
  target.dispatchPending();  // the tick queued before the kill is dropped
  std::this_thread::sleep_for(40ms);
  target.dispatchPending();
  EXPECT_TRUE(ticks.empty());
}
