#pragma once
// The boundary of a COM-like interface: no standard C++ exception crosses it. A member's body
// runs through atBoundary, which turns std::bad_alloc into E_OUTOFMEMORY and every other
// std::exception into E_FAIL, the member's failure result. Dispatch calls run every member this
// way. The suite's own exception records (which derive from no standard exception) are how some
// servers report a failure with its code and text to their in-process clients, and pass through.

#include <exception>
#include <new>

#include "platform/com/hresult.h"

namespace platform::com {

template <class Body>
HRESULT atBoundary(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception&) {
    return E_FAIL;
  }
}

}  // namespace platform::com
