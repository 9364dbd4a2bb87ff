#include "zelov56/Util/Tick.h"

#include "platform/net/SyncSocket.h"

namespace zelov56 {

uint32_t GetTickCount() { return static_cast<uint32_t>(platform::net::MonotonicMs()); }

}  // namespace zelov56
