#include "ulvolib/Utility/src/WaitCore.h"

#include <cstdint>
#include <unordered_map>

namespace ulvo::detail {
namespace {

struct Dispatcher {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<WaitObject>> table;
  std::uintptr_t next = 0x100;
};

// Never destroyed: detached threads may still signal their objects while the process exits.
Dispatcher& TheDispatcher() {
  static Dispatcher* dispatcher = new Dispatcher;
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
  return object;
}

}  // namespace ulvo::detail

