#include "pelmora/writers/src/ConversionThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>

namespace pelmora::detail {

int ConversionThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
  const char* text = std::getenv("TORMAVEX_THREADS");
  if (text == nullptr || *text == '\0') return processors;
  char* end = nullptr;
  const long cap = std::strtol(text, &end, 10);
  if (*end != '\0' || cap < 1) return processors;
  return static_cast<int>(std::min<long>(cap, processors));
}

bool ServerTurns::Take(int64_t turn) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return stopped_ || (next_ == turn && !busy_ && holds_ == 0); });
  if (stopped_) return false;
  busy_ = true;
  return true;
}

void ServerTurns::Release(bool failed) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = false;
    ++next_;
    if (failed) stopped_ = true;
  }
  changed_.notify_all();
}

void ServerTurns::Hold() {
  std::unique_lock<std::mutex> lock(mutex_);
  ++holds_;
  changed_.wait(lock, [&] { return !busy_; });
}

void ServerTurns::Resume() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (holds_ > 0) --holds_;
  }
  changed_.notify_all();
}

void ServerTurns::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

}  // namespace pelmora::detail
