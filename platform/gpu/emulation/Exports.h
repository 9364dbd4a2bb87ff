#pragma once
// What the emulated device exports and the limits of its launches.

#include "platform/gpu/DeviceApi.h"

#define TVX_EXPORT __attribute__((visibility("default")))

namespace platform::gpu::emulation {

inline constexpr int kMaxThreadsPerBlock = 1024;
inline constexpr int kMaxBlockDim[3] = {1024, 1024, 64};
inline constexpr int kMaxGridDim[3] = {65535, 65535, 1};
inline constexpr size_t kMaxSharedBytes = 49152;
// Device memory is handed out on this boundary.
inline constexpr size_t kDeviceAlignment = 256;

}  // namespace platform::gpu::emulation
