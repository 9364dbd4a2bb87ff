#pragma once
// The calling convention the main program's server drivers share: a call on a driver without
// an object is a failed call, and a result that does not convert to the type asked for is one
// too (OleException with the conversion's code).

#include <string>
#include <vector>

#include "platform/com/dispatch_driver.h"

namespace pelmora::detail {

inline platform::com::Variant InvokeOrThrow(const platform::com::DispatchDriver& driver, platform::com::DISPID id,
                                            platform::com::DispatchFlags flags,
                                            std::vector<platform::com::Variant> args = {}) {
  if (!driver.isAttached()) throw platform::com::OleException(platform::com::E_POINTER);
  return driver.invoke(id, flags, std::move(args));
}

inline platform::com::Variant ConvertOrThrow(const platform::com::Variant& value, platform::com::VARTYPE type) {
  platform::com::Variant converted;
  if (const platform::com::HRESULT hr = platform::com::changeType(converted, value, type); platform::com::failed(hr))
    throw platform::com::OleException(hr);
  return converted;
}

}  // namespace pelmora::detail
