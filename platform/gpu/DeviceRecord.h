#pragma once
// The device property record of the older runtime generations (up to version 9), as a 64-bit
// process lays it out: what the emulated device answers and what the loader reads there.

#include <cstddef>

namespace platform::gpu {

struct OldDeviceRecord {
  char name[256];
  size_t totalGlobalMem;
  size_t sharedMemPerBlock;
  int regsPerBlock;
  int warpSize;
  size_t memPitch;
  int maxThreadsPerBlock;
  int maxThreadsDim[3];
  int maxGridSize[3];
  int clockRate;
  size_t totalConstMem;
  int major;
  int minor;
  size_t textureAlignment;
  int deviceOverlap;
  int multiProcessorCount;
  int reserved[32];  // fields the suite does not read
};

}  // namespace platform::gpu
