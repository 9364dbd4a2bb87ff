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

// RMC\Timeout of the server's key, or kCommandTimeoutMs.
uint32_t CommandTimeoutMs(const ServerConfig& config);
// How long a socket read waits for bytes before it takes the camera for dead: SockReadTimeout
// of the server's key when that is longer, else the command time-out plus the larger of itself
// and kDeadPeerMarginMs.
uint32_t DeadPeerTimeoutMs(const ServerConfig& config);

}  // namespace zelov56
