// The one definition of the thread's error record (see platform/com/error_slot.h).
#include "platform/com/error_slot.h"

#include "platform/com/error_info.h"

extern "C" std::optional<platform::com::ErrorRecord>* tvx_com_thread_error_slot() {
  thread_local std::optional<platform::com::ErrorRecord> record;
  return &record;
}
