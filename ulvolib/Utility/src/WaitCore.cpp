#include "ulvolib/Utility/src/WaitCore.h"

#include <new>
#include <unordered_map>

namespace ulvo::detail {
namespace {

struct Dispatcher {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<WaitObject>> table;
  std::uintptr_t next = 0x100;
};

// Never destroyed: detached threads may still signal their objects while the process exits.
// It lives in static storage rather than on the heap, and its table gives its buckets back
// whenever it empties (TakeHandle), so a shared library holding this code leaves no heap block
// behind when it is unloaded with every handle closed.
Dispatcher& TheDispatcher() {
  alignas(Dispatcher) static unsigned char storage[sizeof(Dispatcher)];
  static Dispatcher* dispatcher = new (storage) Dispatcher;
  return *dispatcher;
}

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Set once the thread's parker has been destroyed at the thread's (or the process's) end; a
// plain flag stays valid until the thread is gone.
thread_local bool t_parkerGone = false;

struct ThreadParker {
  std::shared_ptr<Parker> parker = std::make_shared<Parker>();
  ~ThreadParker() { t_parkerGone = true; }
};

// The thread's parker. Waits made after it has gone (from the destructor of another of the
// thread's objects, or of a static object or exit handler on the main thread) get one of their
// own.
std::shared_ptr<Parker> ThisThreadsParker() {
  if (t_parkerGone) return std::make_shared<Parker>();
  thread_local ThreadParker slot;
  return slot.parker;
}

}  // namespace

Waiter::Waiter() : parker(ThisThreadsParker()) {}

DispatcherGuard::DispatcherGuard() : lock_(TheDispatcher().lock) {}

DispatcherGuard::~DispatcherGuard() {
  if (lock_.owns_lock()) Unlock();
}

void DispatcherGuard::Wake(Waiter& waiter) {
  // A waiter already marked (or not asleep) needs no second wake.
  const Waiter::State before = waiter.state;
  waiter.state = Waiter::State::kWoken;
  if (before != Waiter::State::kSleeping) return;
  if (count_ < first_.size())
    first_[count_++] = waiter.parker;
  else
    more_.push_back(waiter.parker);
}

void DispatcherGuard::Unlock() {
  lock_.unlock();
  Flush();
}

namespace {
void Unpark(std::shared_ptr<Parker>& parker) {
  {
    std::lock_guard lock(parker->lock);
    parker->woken = true;
  }
  parker->wake.notify_one();
  parker.reset();
}
}  // namespace

void DispatcherGuard::Flush() {
  for (std::size_t i = 0; i < count_; ++i) Unpark(first_[i]);
  for (auto& parker : more_) Unpark(parker);
  count_ = 0;
  more_.clear();
}

void DispatcherGuard::Sleep(Waiter& waiter, bool timed, std::chrono::steady_clock::time_point deadline) {
  waiter.state = Waiter::State::kSleeping;
  lock_.unlock();
  Flush();
  {
    Parker& parker = *waiter.parker;
    std::unique_lock lock(parker.lock);
    if (timed)
      parker.wake.wait_until(lock, deadline, [&] { return parker.woken; });
    else
      parker.wake.wait(lock, [&] { return parker.woken; });
    parker.woken = false;
  }
  lock_.lock();
  waiter.state = Waiter::State::kAwake;
}

void WaitObject::WakeWaiters(DispatcherGuard& guard) {
  for (Waiter* waiter : waiters) guard.Wake(*waiter);
}

std::mutex& DispatcherLock() { return TheDispatcher().lock; }

HANDLE OpenHandle(std::shared_ptr<WaitObject> object) {
  Dispatcher& d = TheDispatcher();
  std::lock_guard lock(d.lock);
  const std::uintptr_t value = d.next;
  d.table.emplace(value, std::move(object));
  d.next += 4;
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<WaitObject> Lookup(HANDLE handle) {
  if (!Usable(handle)) return nullptr;
  Dispatcher& d = TheDispatcher();
  auto it = d.table.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == d.table.end() ? nullptr : it->second;
}

std::shared_ptr<WaitObject> TakeHandle(HANDLE handle) {
  if (!Usable(handle)) return nullptr;
  Dispatcher& d = TheDispatcher();
  auto it = d.table.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == d.table.end()) return nullptr;
  std::shared_ptr<WaitObject> object = std::move(it->second);
  d.table.erase(it);
  if (d.table.empty()) decltype(d.table)().swap(d.table);  // the buckets go with the last handle
  return object;
}

}  // namespace ulvo::detail

