#include "ulvolib/Utility/src/WaitCore.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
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

std::uint32_t* WordOf(std::atomic<std::uint32_t>* word) {
  static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                std::atomic<std::uint32_t>::is_always_lock_free);
  return reinterpret_cast<std::uint32_t*>(word);
}

// Sleeps while *word == expected, at most until the absolute steady-clock time (none: null).
void FutexWait(std::atomic<std::uint32_t>* word, std::uint32_t expected, const timespec* until) {
  // FUTEX_WAIT_BITSET takes an absolute time on the monotonic clock, the steady clock's.
  ::syscall(SYS_futex, WordOf(word), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, expected, until,
            nullptr, FUTEX_BITSET_MATCH_ANY);
}

// Wakes the thread sleeping on the word, if any. The word's memory is not touched: a waiter
// that has already left its wait may have reused or freed it, which at worst gives some other
// sleeper on that address a spurious wake-up.
void FutexWake(std::atomic<std::uint32_t>* word) {
  ::syscall(SYS_futex, WordOf(word), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr, nullptr, 0);
}

}  // namespace

DispatcherGuard::DispatcherGuard() : lock_(TheDispatcher().lock) {}

DispatcherGuard::~DispatcherGuard() {
  if (lock_.owns_lock()) Unlock();
}

void DispatcherGuard::Wake(Waiter& waiter) {
  // A waiter already marked (or not asleep) needs no second system call.
  if (waiter.word.exchange(Waiter::kWoken, std::memory_order_relaxed) != Waiter::kSleeping) return;
  if (count_ < first_.size())
    first_[count_++] = &waiter.word;
  else
    more_.push_back(&waiter.word);
}

void DispatcherGuard::Unlock() {
  lock_.unlock();
  Flush();
}

void DispatcherGuard::Flush() {
  for (std::size_t i = 0; i < count_; ++i) FutexWake(first_[i]);
  for (auto* word : more_) FutexWake(word);
  count_ = 0;
  more_.clear();
}

void DispatcherGuard::Sleep(Waiter& waiter, std::int64_t deadlineNs) {
  waiter.word.store(Waiter::kSleeping, std::memory_order_relaxed);
  lock_.unlock();
  Flush();
  timespec until{};
  if (deadlineNs != 0) {
    until.tv_sec = static_cast<std::time_t>(deadlineNs / 1000000000);
    until.tv_nsec = static_cast<long>(deadlineNs % 1000000000);
  }
  FutexWait(&waiter.word, Waiter::kSleeping, deadlineNs != 0 ? &until : nullptr);
  lock_.lock();
  waiter.word.store(Waiter::kAwake, std::memory_order_relaxed);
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

