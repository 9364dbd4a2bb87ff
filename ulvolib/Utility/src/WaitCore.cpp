#include "ulvolib/Utility/src/WaitCore.h"

#include <cstdint>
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

}  // namespace

void WaitObject::WakeWaiters() {
  for (Waiter* waiter : waiters) waiter->wake.notify_one();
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

