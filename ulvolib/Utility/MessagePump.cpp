#include "ulvolib/Utility/MessagePump.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>

#include "ulvolib/Utility/Event.h"

namespace ulvo {
namespace {

std::atomic<MessagePump*> installedPump{nullptr};

// Auto-reset: one wake runs one pump. Made once and kept for the life of the process, so that
// a post from a thread that outlives the window layer never finds it gone.
HANDLE WakeEvent() {
  static const HANDLE wake = CreateEvent(false, false);
  return wake;
}

}  // namespace

void WakePumpThread() {
  if (const HANDLE wake = WakeEvent()) SetEvent(wake);
}

MessagePump* setMessagePump(MessagePump* pump) { return installedPump.exchange(pump); }

MessagePump* messagePump() { return installedPump.load(); }

std::uint32_t WaitPumpingMessages(std::uint32_t count, const HANDLE* handles, bool waitAll,
                                  std::uint32_t timeoutMs) {
  MessagePump* pump = installedPump.load();
  if (pump == nullptr || !pump->IsPumpThread())
    return WaitForMultipleObjects(count, handles, waitAll, timeoutMs);

  // A wait for any object also watches the wake, after the caller's objects, so that their
  // indices and their precedence stay as they are. A zero time-out only looks, as before.
  std::array<HANDLE, MAXIMUM_WAIT_OBJECTS> watched{};
  const HANDLE wake = WakeEvent();
  const bool wakes = !waitAll && timeoutMs != 0 && wake != nullptr && handles != nullptr &&
                     count >= 1 && count < MAXIMUM_WAIT_OBJECTS;
  if (wakes) {
    std::copy(handles, handles + count, watched.begin());
    watched[count] = wake;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (;;) {
    std::uint32_t slice = kPumpWaitSliceMs;
    if (timeoutMs != INFINITE) {
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      const std::uint32_t left =
          elapsed >= timeoutMs ? 0 : timeoutMs - static_cast<std::uint32_t>(elapsed);
      slice = std::min(slice, left);
    }
    const std::uint32_t result = wakes ? WaitForMultipleObjects(count + 1, watched.data(), false, slice)
                                       : WaitForMultipleObjects(count, handles, waitAll, slice);
    const bool woken = wakes && result == WAIT_OBJECT_0 + count;
    if (woken && slice == 0) {
      SetEvent(wake);  // the time is up: the wake stays for the pump that comes next
      return WAIT_TIMEOUT;
    }
    if (!woken && (result != WAIT_TIMEOUT || slice == 0)) return result;
    // The pump may have been removed by a handler while we waited; use the current one.
    pump = installedPump.load();
    if (pump == nullptr) {
      // No pump any more: finish the wait plainly.
      if (timeoutMs == INFINITE) return WaitForMultipleObjects(count, handles, waitAll, INFINITE);
      continue;
    }
    pump->Pump(kPumpRunMs);
  }
}

}  // namespace ulvo
