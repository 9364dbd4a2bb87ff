#include "zelov56/Util/LinkTimeouts.h"

#include <algorithm>

#include "zelov56/Util/Registry.h"

namespace zelov56 {

uint32_t CommandTimeoutMs(const ServerConfig& config) {
  uint32_t timeout = kCommandTimeoutMs;
  ReadRegistryDword(config.rmcKey, "Timeout", timeout);
  return timeout;
}

uint32_t DeadPeerTimeoutMs(const ServerConfig& config) {
  const uint64_t command = CommandTimeoutMs(config);
  const uint64_t floor = std::min<uint64_t>(command + std::max<uint64_t>(command, kDeadPeerMarginMs), 0xFFFFFFFEu);
  uint32_t configured = 0;
  ReadRegistryDword(config.registryKey, "SockReadTimeout", configured);
  return static_cast<uint32_t>(std::max<uint64_t>(configured, floor));
}

uint32_t ReceiveWaitMs(uint32_t deadPeerMs) {
  if (deadPeerMs == 0xFFFFFFFFu) return kLongestReceiveWaitMs;
  const uint64_t time = std::max<uint32_t>(1, deadPeerMs);
  const uint64_t waits = (time + kLongestReceiveWaitMs - 1) / kLongestReceiveWaitMs;
  return static_cast<uint32_t>((time + waits - 1) / waits);
}

}  // namespace zelov56
