#include "ulvolib/Utility/Handle.h"

#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include "ulvolib/Utility/src/WaitCore.h"

namespace ulvo {
namespace {

using detail::WaitObject;
using detail::Waiter;

// Keeps a waiter registered on a set of objects for the duration of one wait.
class Registration {
 public:
  Registration(Waiter& waiter, const std::vector<std::shared_ptr<WaitObject>>& objects)
      : waiter_(waiter), objects_(objects) {
    for (const auto& object : objects_) object->waiters.push_back(&waiter_);
  }
  ~Registration() {
    for (const auto& object : objects_) {
      auto& list = object->waiters;
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == &waiter_) {
          list.erase(it);
          break;
        }
      }
    }
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  Waiter& waiter_;
  const std::vector<std::shared_ptr<WaitObject>>& objects_;
};

}  // namespace

bool CloseHandle(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  std::shared_ptr<WaitObject> object;  // released after the lock
  {
    std::lock_guard lock(detail::DispatcherLock());
    object = detail::TakeHandle(handle);
    if (!object) {
      errno = EBADF;
      return false;
    }
    object->Closed();
  }
  return true;
}

std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t timeoutMs) {
  return WaitForMultipleObjects(1, &handle, false, timeoutMs);
}

std::uint32_t WaitForMultipleObjects(std::uint32_t count, const HANDLE* handles, bool waitAll,
                                     std::uint32_t timeoutMs) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    errno = EINVAL;
    return WAIT_FAILED;
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);

  std::vector<std::shared_ptr<WaitObject>> objects;
  objects.reserve(count);  // outside the lock, which every thread of the process shares
  detail::DispatcherGuard guard;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto object = detail::Lookup(handles[i]);
    if (!object) {
      errno = EBADF;
      return WAIT_FAILED;
    }
    if (waitAll) {
      for (const auto& earlier : objects) {
        if (earlier == object) {
          errno = EINVAL;
          return WAIT_FAILED;
        }
      }
    }
    objects.push_back(std::move(object));
  }

  detail::Waiter waiter;
  Registration registration(waiter, objects);
  for (;;) {
    if (waitAll) {
      bool all = true;
      for (const auto& object : objects) all = all && object->Signalled();
      if (all) {
        for (const auto& object : objects) object->Acquire();
        return WAIT_OBJECT_0;
      }
    } else {
      for (std::uint32_t i = 0; i < count; ++i) {
        if (objects[i]->Signalled()) {
          objects[i]->Acquire();
          return WAIT_OBJECT_0 + i;
        }
      }
    }
    if (timeoutMs != INFINITE && (timeoutMs == 0 || Clock::now() >= deadline)) return WAIT_TIMEOUT;
    guard.Sleep(waiter, timeoutMs != INFINITE, deadline);
  }
}

Handle::~Handle() {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

}  // namespace ulvo
