// Kernel launches of the emulated device: the launch geometry is checked as a device of its
// generation would check it, then every block of the grid runs on the calling thread, one after
// the other, each with its own zero-filled shared memory.
#include <cstring>
#include <vector>

#include "platform/gpu/emulation/Exports.h"
#include "platform/gpu/emulation/State.h"

using namespace platform::gpu;
using namespace platform::gpu::emulation;

namespace {

bool inRange(const dim3& d, const int (&limit)[3]) {
  return d.x >= 1 && d.y >= 1 && d.z >= 1 && d.x <= unsigned(limit[0]) && d.y <= unsigned(limit[1]) &&
         d.z <= unsigned(limit[2]);
}

}  // namespace

extern "C" {

TVX_EXPORT cudaError_t tvxLaunchKernel(dim3 grid, dim3 block, size_t sharedBytes, KernelBlockFn fn,
                                       const void* args) {
  bool reverse = false;
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.devices.empty()) return fail(cudaErrorNoDevice);
    reverse = s.reverseBlocks;
  }
  if (!fn) return fail(cudaErrorInvalidDeviceFunction);
  if (!inRange(grid, kMaxGridDim) || !inRange(block, kMaxBlockDim) ||
      size_t{block.x} * block.y * block.z > size_t(kMaxThreadsPerBlock))
    return fail(cudaErrorInvalidConfiguration);
  if (sharedBytes > kMaxSharedBytes) return fail(cudaErrorLaunchOutOfResources);
  if (faultStrikes(kFaultLaunch)) return fail(cudaErrorLaunchFailure);

  std::vector<std::max_align_t> shared((sharedBytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
  KernelBlock kb{};
  kb.blockDim = block;
  kb.gridDim = grid;
  kb.shared = shared.empty() ? nullptr : shared.data();
  kb.sharedBytes = sharedBytes;
  const size_t blocks = size_t{grid.x} * grid.y * grid.z;
  try {
    for (size_t n = 0; n < blocks; ++n) {
      const size_t i = reverse ? blocks - 1 - n : n;
      kb.blockIdx = dim3(unsigned(i % grid.x), unsigned(i / grid.x % grid.y), unsigned(i / grid.x / grid.y));
      if (!shared.empty()) std::memset(shared.data(), 0, shared.size() * sizeof(std::max_align_t));
      fn(&kb, args);
    }
  } catch (...) {
    return fail(cudaErrorLaunchFailure);
  }
  State& s = state();
  std::lock_guard lock(s.mutex);
  ++s.launches;
  return cudaSuccess;
}

}  // extern "C"
