#pragma once
// A lock that is set up on first use: the owner either builds it ready (initNow) or calls Init
// itself before the lock is shared between threads. Like the system's critical section it may
// be entered again by the thread that holds it.

#include <mutex>
#include <optional>

namespace ulvo {

class CLockSection {
 public:
  explicit CLockSection(bool initNow = true) {
    if (initNow) Init();
  }
  CLockSection(const CLockSection&) = delete;
  CLockSection& operator=(const CLockSection&) = delete;
  ~CLockSection() = default;

  // Sets up the lock; calling it again while set up does nothing.
  void Init();
  // Tears the lock down when it is set up; otherwise does nothing. It must not be held.
  void Delete();
  void Term() { Delete(); }

  // Enter and leave the section. Entering a section that was never set up throws
  // ulvoException instead of touching an invalid lock.
  void Enter();
  void Leave();

  // So that std::lock_guard and std::unique_lock can hold it.
  void lock() { Enter(); }
  void unlock() { Leave(); }

  int initialised = 0;  // 1 while `section` is valid

 private:
  std::optional<std::recursive_mutex> section;
};

}  // namespace ulvo
