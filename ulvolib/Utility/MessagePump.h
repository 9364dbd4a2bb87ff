#pragma once
// Waiting on the user-interface thread without freezing the windows.
//
// The utility library knows nothing of the window system. The window layer installs a
// MessagePump once, on its user-interface thread, before it starts waiting on events, and
// removes it (setMessagePump(nullptr)) on the same thread before the pump object goes away.
//
// Contract of a pump:
//   - IsPumpThread() is called from any thread that waits; it answers true only on the thread
//     whose user-interface events Pump() runs. It must be cheap and must not block.
//   - Pump(maxMs) is called only on that thread. It runs the events already pending (input,
//     paint, timers, posted window messages) for at most about maxMs milliseconds and returns;
//     it does not sleep waiting for new events. It may re-enter WaitPumpingMessages (a handler
//     that itself waits); that nested wait pumps too.
//
// WaitPumpingMessages waits like WaitForMultipleObjects and returns the same values. On the pump
// thread with a pump installed it alternates short waits (a few milliseconds) with Pump()
// calls until an object is signalled or the overall time-out has elapsed; it never returns
// because input arrived. On any other thread, or with no pump installed, it is a plain wait.
// A short wait for any of its objects also ends at once when another thread hands the pump
// thread work (WakePumpThread): the pump runs then, not when the slice ends.

#include <cstdint>

#include "ulvolib/Utility/Handle.h"

namespace ulvo {

class MessagePump {
 public:
  virtual ~MessagePump() = default;
  virtual bool IsPumpThread() const = 0;
  virtual void Pump(std::uint32_t maxMs) = 0;
};

// Installs the pump (not owned); nullptr removes it. Returns the pump it replaces.
MessagePump* setMessagePump(MessagePump* pump);
MessagePump* messagePump();

// How long one quiet wait lasts between two pump runs, and how long one pump run may take.
inline constexpr std::uint32_t kPumpWaitSliceMs = 10;
inline constexpr std::uint32_t kPumpRunMs = 20;

std::uint32_t WaitPumpingMessages(std::uint32_t count, const HANDLE* handles, bool waitAll,
                                  std::uint32_t timeoutMs);

// Called (from any thread) after something was queued for the pump thread's events, such as the
// messages a camera event posted to its windows: a pumping wait in progress pumps at once, and
// the next one, when none is in progress, pumps before its first slice ends. The wake belongs
// to this copy of the library: a module with a copy of its own wakes nobody here.
void WakePumpThread();

}  // namespace ulvo
