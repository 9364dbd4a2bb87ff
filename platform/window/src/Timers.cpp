// The timer thread: one thread for the whole process raises every timer when it is due and
// posts WM_TIMER to the timer's target.

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/window/src/TargetCore.h"

namespace platform::window::detail {
namespace {

class TimerService {
 public:
  ~TimerService() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void schedule(const std::shared_ptr<TargetCore>& core, UINT_PTR id, uint64_t generation,
                uint32_t intervalMs) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      auto interval = std::chrono::milliseconds(intervalMs);
      due_.emplace(Clock::now() + interval, Entry{core, id, generation, interval});
      if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    wake_.notify_all();
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    std::weak_ptr<TargetCore> core;
    UINT_PTR id;
    uint64_t generation;
    std::chrono::milliseconds interval;
  };

  void loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (due_.empty()) {
        wake_.wait(lock);
        continue;
      }
      auto first = due_.begin();
      if (first->first > Clock::now()) {
        wake_.wait_until(lock, first->first);
        continue;
      }
      Entry entry = first->second;
      Clock::time_point when = first->first;
      due_.erase(first);
      lock.unlock();
      bool keep = false;
      if (auto core = entry.core.lock()) keep = core->timerDue(entry.id, entry.generation);
      lock.lock();
      if (!keep) continue;
      // Next tick one interval later; a target that fell far behind does not get a burst.
      Clock::time_point next = when + entry.interval;
      Clock::time_point now = Clock::now();
      if (next < now) next = now + entry.interval;
      due_.emplace(next, std::move(entry));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<Clock::time_point, Entry> due_;
  std::thread thread_;
  bool stop_ = false;
};

TimerService& service() {
  static TimerService instance;
  return instance;
}

}  // namespace

void scheduleTimer(const std::shared_ptr<TargetCore>& core, UINT_PTR id, uint64_t generation,
                   uint32_t intervalMs) {
  service().schedule(core, id, generation, intervalMs);
}

}  // namespace platform::window::detail
