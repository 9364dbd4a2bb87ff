// Hand-overs between two threads, the way the channels of a server pass work to each other:
// - "event": each thread sets the other's auto-reset event and waits for its own;
// - "queue": each thread posts a message to the other's message queue, waits for its queue's
//   event and pops what came;
// against the same ping-pong through a mutex and condition variable per side written plainly
// (the anchor: what one hand-over costs on this machine with nothing shared between pairs).
// With `pairs` > 1, that many pairs run at once in the process: the library's waits share one
// dispatcher lock, the plain pairs share nothing.
//
// Each round runs the library's form and the plain form in turn; the benchmark reports the
// median round trips per second of both over the rounds and their ratio (library / plain).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessageQueue.h"

namespace {

constexpr int kTrips = 4000;  // round trips a pair makes in one round
constexpr int kRounds = 9;
constexpr std::uint32_t kWaitBoundMs = 10000;

using Clock = std::chrono::steady_clock;

// One side of a plain pair: a flag under its own mutex.
struct PlainSide {
  std::mutex lock;
  std::condition_variable changed;
  bool set = false;
  void Set() {
    {
      std::lock_guard guard(lock);
      set = true;
    }
    changed.notify_one();
  }
  bool Wait() {
    std::unique_lock guard(lock);
    if (!changed.wait_for(guard, std::chrono::milliseconds(kWaitBoundMs), [&] { return set; })) return false;
    set = false;
    return true;
  }
};

// Runs `pairs` pairs at once, each making kTrips round trips with `trip(pair, side)`; the
// round trips per second of one pair (median over pairs' own times), or -1 when a wait ran out.
double RunPairs(int pairs, const std::function<bool(int pair, int side)>& trip) {
  std::vector<double> rates(static_cast<std::size_t>(pairs), -1);
  std::vector<std::thread> threads;
  std::atomic<bool> failed{false};
  std::atomic<int> ready{0};
  for (int p = 0; p < pairs; ++p) {
    threads.emplace_back([&, p] {
      ++ready;
      while (ready.load() < 2 * pairs) std::this_thread::yield();
      for (int i = 0; i < kTrips && !failed; ++i)
        if (!trip(p, 1)) failed = true;
    });
    threads.emplace_back([&, p] {
      ++ready;
      while (ready.load() < 2 * pairs) std::this_thread::yield();
      const auto start = Clock::now();
      for (int i = 0; i < kTrips && !failed; ++i)
        if (!trip(p, 0)) failed = true;
      rates[static_cast<std::size_t>(p)] = kTrips / std::chrono::duration<double>(Clock::now() - start).count();
    });
  }
  for (auto& t : threads) t.join();
  if (failed) return -1;
  std::sort(rates.begin(), rates.end());
  return rates[rates.size() / 2];
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Side 0 starts each trip: it hands over and waits for the answer; side 1 waits and answers.
double EventTrips(int pairs) {
  std::vector<std::unique_ptr<ulvo::Event>> events;
  for (int i = 0; i < 2 * pairs; ++i) events.push_back(std::make_unique<ulvo::Event>(0));
  return RunPairs(pairs, [&](int p, int side) {
    ulvo::Event& mine = *events[static_cast<std::size_t>(2 * p + side)];
    ulvo::Event& other = *events[static_cast<std::size_t>(2 * p + 1 - side)];
    if (side == 0) other.Set();
    if (ulvo::WaitForSingleObject(mine.handle, kWaitBoundMs) != ulvo::WAIT_OBJECT_0) return false;
    if (side == 1) other.Set();
    return true;
  });
}

double QueueTrips(int pairs) {
  std::vector<std::unique_ptr<ulvo::CMessageQueue>> queues;
  for (int i = 0; i < 2 * pairs; ++i) queues.push_back(std::make_unique<ulvo::CMessageQueue>());
  return RunPairs(pairs, [&](int p, int side) {
    ulvo::CMessageQueue& mine = *queues[static_cast<std::size_t>(2 * p + side)];
    ulvo::CMessageQueue& other = *queues[static_cast<std::size_t>(2 * p + 1 - side)];
    const ulvo::CMsgObject message("bench", 1053, 0, nullptr);
    if (side == 0) other.Post(message, 5);
    ulvo::CMsgObject got;
    while (!mine.Pop(got))
      if (ulvo::WaitForSingleObject(mine.handle, kWaitBoundMs) != ulvo::WAIT_OBJECT_0) return false;
    if (side == 1) other.Post(message, 5);
    return true;
  });
}

double PlainTrips(int pairs) {
  std::vector<std::unique_ptr<PlainSide>> sides;
  for (int i = 0; i < 2 * pairs; ++i) sides.push_back(std::make_unique<PlainSide>());
  return RunPairs(pairs, [&](int p, int side) {
    PlainSide& mine = *sides[static_cast<std::size_t>(2 * p + side)];
    PlainSide& other = *sides[static_cast<std::size_t>(2 * p + 1 - side)];
    if (side == 0) other.Set();
    if (!mine.Wait()) return false;
    if (side == 1) other.Set();
    return true;
  });
}

void Compare(benchmark::State& state, const char* what, double (*library)(int)) {
  const int pairs = static_cast<int>(state.range(0));
  std::vector<double> ours, plain;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const double a = library(pairs);
      const double b = PlainTrips(pairs);
      if (a < 0 || b < 0) {
        state.SkipWithError("a hand-over was lost (a wait ran out)");
        return;
      }
      ours.push_back(a);
      plain.push_back(b);
    }
    state.SetIterationTime(kTrips / Median(ours));
  }
  const double a = Median(ours), b = Median(plain);
  state.counters["trips_per_s"] = a;
  state.counters["plain_trips_per_s"] = b;
  state.counters["ratio"] = a / b;
  std::printf("%s, %d pair(s): %.0f round trips/s (%.1f us), plain %.0f (%.1f us), ratio %.2f (medians of %d rounds)\n",
              what, pairs, a, 1e6 / a, b, 1e6 / b, a / b, kRounds);
}

void BM_EventHandOver(benchmark::State& state) { Compare(state, "event", EventTrips); }
void BM_QueueHandOver(benchmark::State& state) { Compare(state, "queue", QueueTrips); }

BENCHMARK(BM_EventHandOver)->Arg(1)->Arg(4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueueHandOver)->Arg(1)->Arg(4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
