#pragma once
// The waitable-object core behind HANDLE.
//
// Every waitable object's state and its list of current waiters are guarded by one process-wide
// dispatcher lock. A wait registers one Waiter (with its own condition variable) on each object
// it waits for, checks the objects, and sleeps on that condition variable; an object that becomes
// signalled wakes every registered waiter, which then re-checks under the lock. Because the
// check-and-consume happens under the single lock, a wait for all consumes its auto-reset objects
// atomically and an auto-reset event releases exactly one waiter per set.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "ulvolib/Utility/Handle.h"

namespace ulvo::detail {

struct Waiter {
  std::condition_variable wake;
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

  void WakeWaiters();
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
