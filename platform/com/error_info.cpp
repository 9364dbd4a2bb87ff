#include "platform/com/error_info.h"

#include "platform/com/error_slot.h"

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
