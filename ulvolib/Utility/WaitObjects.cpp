#include "ulvolib/Utility/WaitObjects.h"

#include "ulvolib/Utility/MessagePump.h"

namespace ulvo {

void CWaitObjects::Add(HANDLE handle) {
  if (count >= kMaxHandles) throw overflow{};
  handles[count++] = handle;
}

std::uint32_t CWaitObjects::Wait(bool waitAll, std::uint32_t timeoutMs) {
  if (count == 0) return WAIT_FAILED;
  return WaitForMultipleObjects(count, handles, waitAll, timeoutMs);
}

std::uint32_t CWaitObjects::WaitPumping(bool waitAll, std::uint32_t timeoutMs) {
  if (count == 0) return WAIT_FAILED;
  return WaitPumpingMessages(count, handles, waitAll, timeoutMs);
}

}  // namespace ulvo
