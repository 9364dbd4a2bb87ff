#pragma once
// The boundary of a COM-like interface: no C++ exception crosses it. A member's body runs through
// atBoundary, which turns std::bad_alloc into E_OUTOFMEMORY and every other exception into
// E_FAIL, the member's failure result. Dispatch calls run every member this way.

#include <new>

#include "platform/com/hresult.h"

namespace platform::com {

template <class Body>
HRESULT atBoundary(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace platform::com
