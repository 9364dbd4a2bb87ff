#pragma once
// A fixed list of up to 64 handles to wait on together. The handles are not owned: they belong
// to the events and threads that created them.

#include <cstdint>

#include "ulvolib/Utility/Handle.h"

namespace ulvo {

class CWaitObjects {
 public:
  struct overflow {};

  static constexpr std::uint32_t kMaxHandles = MAXIMUM_WAIT_OBJECTS;

  CWaitObjects() = default;
  virtual ~CWaitObjects() = default;

  // Appends a handle; throws overflow, adding nothing, when 64 are already held.
  void Add(HANDLE handle);

  // Waits for any or all of the handles. WAIT_OBJECT_0 + i names the handle added i-th,
  // WAIT_TIMEOUT the time-out; WAIT_FAILED at once when no handle was added.
  std::uint32_t Wait(bool waitAll, std::uint32_t timeoutMs);
  // The same wait, run through WaitPumpingMessages so the user interface keeps running when
  // called on its thread.
  std::uint32_t WaitPumping(bool waitAll, std::uint32_t timeoutMs);

  std::uint32_t Count() const { return count; }
  HANDLE At(std::uint32_t index) const { return index < count ? handles[index] : nullptr; }

 private:
  HANDLE handles[kMaxHandles] = {};
  std::uint32_t count = 0;
};

}  // namespace ulvo
