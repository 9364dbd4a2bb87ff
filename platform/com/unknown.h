#pragma once
// The root interface of every component object: interface lookup and reference counting.
//
// An interface is an abstract class deriving from IUnknown (directly or through another
// interface) with a static member `iid`. Objects are reference counted: AddRef and Release
// return the new count, and the object destroys itself when the count reaches zero. Hold
// references with ComPtr (com_ptr.h) rather than by hand.
//
// Objects are not bound to a thread: a call arrives on whatever thread makes it. An object
// whose state is not safe for that says so and is called from one thread only.

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace platform::com {

inline constexpr IID IID_IUnknown = makeGuid("{00000000-0000-0000-C000-000000000046}");

class IUnknown {
 public:
  static constexpr const IID& iid = IID_IUnknown;

  // On success stores an added reference in *out; otherwise stores null and returns
  // E_NOINTERFACE (or E_POINTER when out is null).
  virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

}  // namespace platform::com
