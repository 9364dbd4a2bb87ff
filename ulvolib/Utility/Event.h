#pragma once
// An unnamed event, created non-signalled. A manual-reset event stays signalled until it is
// reset; an auto-reset event releases one waiter per set and then clears itself.

#include <cstdint>

#include "ulvolib/Utility/Handle.h"

namespace ulvo {

// Creates an unnamed event; null when it cannot be created.
HANDLE CreateEvent(bool manualReset, bool initialState);
// False when the handle does not name an open event.
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);

class Event : public Handle {
 public:
  // Throws ulvoException ("Event : Fail create event. ") when the event cannot be created.
  explicit Event(int manualReset);

  bool Set() { return SetEvent(handle); }
  bool Reset() { return ResetEvent(handle); }
};

}  // namespace ulvo
