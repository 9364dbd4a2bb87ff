#pragma once
// The time-outs of a camera link. The command time-out decides when an unanswered command ends
// (status 7); a socket read takes the camera for dead only later than any command time-out, so
// that the command's own status always arrives first.

#include <cstdint>

#include "zelov56/ServerConfig.h"

namespace zelov56 {

// The command time-out when the registry gives none (RMC\Timeout), in milliseconds.
inline constexpr uint32_t kCommandTimeoutMs = 20000;
// The least time a dead-peer wait adds to the command time-out, in milliseconds.
inline constexpr uint32_t kDeadPeerMarginMs = 2000;
// The longest one socket receive waits before its reader looks at the dead-peer time, in
// milliseconds.
inline constexpr uint32_t kLongestReceiveWaitMs = 5000;

// RMC\Timeout of the server's key, or kCommandTimeoutMs.
uint32_t CommandTimeoutMs(const ServerConfig& config);
// How long a socket read waits for bytes before it takes the camera for dead: SockReadTimeout
// of the server's key when that is longer, else the command time-out plus the larger of itself
// and kDeadPeerMarginMs.
uint32_t DeadPeerTimeoutMs(const ServerConfig& config);
// The socket receive wait for a dead-peer time (milliseconds): that time cut into equal waits of
// at most kLongestReceiveWaitMs, so that the camera is given up as a wait ends and not up to one
// wait later. No dead-peer time (all bits set) gives kLongestReceiveWaitMs.
uint32_t ReceiveWaitMs(uint32_t deadPeerMs);

}  // namespace zelov56
