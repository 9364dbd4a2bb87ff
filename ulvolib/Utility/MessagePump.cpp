#include "ulvolib/Utility/MessagePump.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace ulvo {
namespace {

std::atomic<MessagePump*> installedPump{nullptr};

}  // namespace

MessagePump* setMessagePump(MessagePump* pump) { return installedPump.exchange(pump); }

MessagePump* messagePump() { return installedPump.load(); }

std::uint32_t WaitPumpingMessages(std::uint32_t count, const HANDLE* handles, bool waitAll,
                                  std::uint32_t timeoutMs) {
  MessagePump* pump = installedPump.load();
  if (pump == nullptr || !pump->IsPumpThread())
    return WaitForMultipleObjects(count, handles, waitAll, timeoutMs);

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
    const std::uint32_t result = WaitForMultipleObjects(count, handles, waitAll, slice);
    if (result != WAIT_TIMEOUT || slice == 0) return result;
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
