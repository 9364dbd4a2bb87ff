#pragma once
// The sequence number of the command lines: 1, 2, ... 4294967295, then 1 again; 0 is never
// issued (a line with sequence 0 awaits no reply). Taken by the command channel and, for the
// target selection, the packet channel: guarded by its own lock.

#include <cstdint>
#include <mutex>

namespace zeloax3 {

class CCommandSequence {
 public:
  // The current number, advancing the counter.
  std::uint32_t Next() {
    std::lock_guard guard(lock_);
    const std::uint32_t current = next_;
    next_ = next_ == 0xFFFFFFFFu ? 1 : next_ + 1;
    return current;
  }
  // The number the next call gives (for tests).
  void Restart(std::uint32_t next) {
    std::lock_guard guard(lock_);
    next_ = next == 0 ? 1 : next;
  }

 private:
  std::mutex lock_;
  std::uint32_t next_ = 1;
};

}  // namespace zeloax3
