#include "ulvolib/Utility/Event.h"

#include <cerrno>
#include <memory>
#include <new>

#include "ulvolib/Utility/src/WaitCore.h"
#include "ulvolib/Utility/ulvoException.h"

namespace ulvo {
namespace {

class EventObject : public detail::WaitObject {
 public:
  EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), set_(signalled) {}

  bool Signalled() const override { return set_; }
  void Acquire() override {
    if (!manualReset_) set_ = false;
  }
  void Set(detail::DispatcherGuard& guard) {
    if (set_) return;
    set_ = true;
    WakeWaiters(guard);
  }
  void Reset() { set_ = false; }

 private:
  const bool manualReset_;
  bool set_;
};

}  // namespace

HANDLE CreateEvent(bool manualReset, bool initialState) {
  try {
    return detail::OpenHandle(std::make_shared<EventObject>(manualReset, initialState));
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return nullptr;
  }
}

bool SetEvent(HANDLE event) {
  detail::DispatcherGuard guard;
  auto object = detail::LookupAs<EventObject>(event);
  if (!object) {
    errno = EBADF;
    return false;
  }
  object->Set(guard);
  return true;
}

bool ResetEvent(HANDLE event) {
  std::lock_guard lock(detail::DispatcherLock());
  auto object = detail::LookupAs<EventObject>(event);
  if (!object) {
    errno = EBADF;
    return false;
  }
  object->Reset();
  return true;
}

Event::Event(int manualReset) {
  errno = 0;
  HANDLE created = CreateEvent(manualReset != 0, false);
  if (created == nullptr || created == INVALID_HANDLE_VALUE)
    throw ulvoException(__FILE__, __LINE__, errno, errno, "Event : Fail create event. ");
  handle = created;
}

}  // namespace ulvo
