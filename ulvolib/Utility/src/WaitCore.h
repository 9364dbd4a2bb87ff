#pragma once
// The waitable-object core behind HANDLE.
//
// Every waitable object's state and its list of current waiters are guarded by one process-wide
// dispatcher lock. A wait registers one Waiter on each object it waits for, checks the objects,
// and sleeps on its waiter's word; an object that becomes signalled marks every registered
// waiter woken, and each one then re-checks under the lock. Because the check-and-consume
// happens under the single lock, a wait for all consumes its auto-reset objects atomically and
// an auto-reset event releases exactly one waiter per set.
//
// Sleeping waiters are woken only once the dispatcher lock has been released (DispatcherGuard):
// a waiter woken while the waking thread still held the lock would run only to block on the
// lock and be woken a second time, which on a busy machine costs it a second turn of the
// scheduler. Each thread sleeps on a parker of its own (a mutex, a condition variable and a
// flag), shared with the waking thread so that a waiter that has ended its wait meanwhile
// leaves the waker nothing dangling.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "ulvolib/Utility/Handle.h"

namespace ulvo::detail {

// One per thread, made at its first wait. `woken` is set by a waking thread and cleared by the
// sleeper, both under `lock`; a wake that arrives after its wait has ended (by its time-out)
// leaves the flag set, and the thread's next sleep then returns at once and looks again.
struct Parker {
  std::mutex lock;
  std::condition_variable wake;
  bool woken = false;
};

struct Waiter {
  Waiter();
  enum class State { kAwake, kSleeping, kWoken };
  // kAwake: checking, or about to look again; kSleeping: sleeping on its parker (or about to);
  // kWoken: an object changed since it went to sleep. Read and written under the dispatcher lock.
  State state = State::kAwake;
  std::shared_ptr<Parker> parker;  // the calling thread's
};

// The dispatcher lock, held from construction to destruction (or Unlock). Waiters marked woken
// while it is held are woken from their sleep after the lock has been released.
class DispatcherGuard {
 public:
  DispatcherGuard();
  ~DispatcherGuard();
  DispatcherGuard(const DispatcherGuard&) = delete;
  DispatcherGuard& operator=(const DispatcherGuard&) = delete;

  // Marks a registered waiter woken (lock held); a sleeping one is woken once the lock is
  // released.
  void Wake(Waiter& waiter);
  // Sleeps on the waiter's parker with the lock released, until woken, until `deadline`
  // (steady clock; none when `timed` is false) or spuriously; the lock is held again on
  // return. Wakes queued so far go out first.
  void Sleep(Waiter& waiter, bool timed, std::chrono::steady_clock::time_point deadline);
  // The lock itself, for the waits of the thread objects' own condition variable.
  std::unique_lock<std::mutex>& Lock() { return lock_; }
  // Releases the lock and wakes the waiters marked meanwhile.
  void Unlock();

 private:
  void Flush();

  std::unique_lock<std::mutex> lock_;
  // The parkers to wake once the lock is released (the waiter itself may be gone by then).
  std::array<std::shared_ptr<Parker>, 8> first_{};
  std::size_t count_ = 0;
  std::vector<std::shared_ptr<Parker>> more_;
};

class WaitObject {
 public:
  virtual ~WaitObject() = default;

  // The following run with the dispatcher lock held.
  virtual bool Signalled() const = 0;
  // Called once a wait has been satisfied by this object (auto-reset objects clear here).
  virtual void Acquire() {}
  // Called when the handle naming this object has been closed.
  virtual void Closed() {}

  void WakeWaiters(DispatcherGuard& guard);
  std::vector<Waiter*> waiters;
};

std::mutex& DispatcherLock();

// Enters the object into the handle table and returns its new handle (takes the lock itself).
HANDLE OpenHandle(std::shared_ptr<WaitObject> object);

// The object a handle names, or null. Both run with the dispatcher lock held; TakeHandle also
// removes the handle from the table.
std::shared_ptr<WaitObject> Lookup(HANDLE handle);
std::shared_ptr<WaitObject> TakeHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(Lookup(handle));
}

}  // namespace ulvo::detail
