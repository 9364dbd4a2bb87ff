#include "platform/com/error_info.h"

// The accessor has default visibility (the rest of this library is hidden), and programs export
// it (see CMakeLists.txt), so a server library loaded later binds to the program's record and a
// failure reported inside a server reaches its caller.
extern "C" __attribute__((visibility("default"))) std::optional<platform::com::ErrorRecord>*
tvx_com_thread_error_slot() {
  thread_local std::optional<platform::com::ErrorRecord> record;
  return &record;
}

namespace platform::com {

void setErrorInfo(ErrorRecord record) { *tvx_com_thread_error_slot() = std::move(record); }

std::optional<ErrorRecord> getErrorInfo() {
  std::optional<ErrorRecord> r = std::move(*tvx_com_thread_error_slot());
  tvx_com_thread_error_slot()->reset();
  return r;
}

void clearErrorInfo() { tvx_com_thread_error_slot()->reset(); }

HRESULT reportError(HRESULT hr, const IID& iid, std::string source, std::string description) {
  setErrorInfo(ErrorRecord{iid, std::move(source), std::move(description)});
  return hr;
}

}  // namespace platform::com
