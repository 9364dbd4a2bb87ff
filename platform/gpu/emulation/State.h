#pragma once
// Internal state of the emulated graphics device: the configured devices, the live memory
// blocks, the contexts, the armed faults and each thread's last error and current device.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gpu/DeviceApi.h"

namespace platform::gpu::emulation {

enum class BlockKind { Device, Host, Array };

struct MemoryBlock {
  size_t bytes = 0;
  BlockKind kind = BlockKind::Device;
  int device = 0;
};

struct ArrayInfo {
  cudaChannelFormatDesc desc{};
  size_t width = 0;
  size_t height = 0;
  size_t elementBytes = 0;
  void* data = nullptr;
};

struct FaultPlan {
  int after = 0;   // calls that still succeed before the fault strikes
  int times = 0;   // failures left; negative = for ever
};

struct State {
  std::mutex mutex;
  std::vector<EmulatedDeviceSpec> devices;
  std::map<uintptr_t, MemoryBlock> blocks;  // by start address
  std::map<const cudaArray*, ArrayInfo> arrays;
  unsigned contexts = 0;
  unsigned long long launches = 0;
  FaultPlan faults[kFaultCount] = {};
  bool reverseBlocks = false;
};

State& state();
void resetDevices(State& s);

// True when the armed fault of `kind` strikes now (counts the call).
bool faultStrikes(EmulatedFault kind);

// The calling thread's last error and current device.
cudaError_t fail(cudaError_t code);  // records and returns `code`
cudaError_t& lastError();
int& currentDevice();
// The device count (takes the lock).
int deviceCount();

// Memory bookkeeping, with the lock held by the caller.
size_t usedBytes(const State& s, int device);
// The live block holding [p, p + bytes), or null; `kind` must match.
const MemoryBlock* findBlock(const State& s, const void* p, size_t bytes, BlockKind kind);
// True when p lies inside any live block of `kind`.
bool insideAny(const State& s, const void* p, BlockKind kind);

}  // namespace platform::gpu::emulation
