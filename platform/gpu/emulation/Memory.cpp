// Device memory, page-locked host memory, arrays, copies and texture bindings of the emulated
// device. Device memory is ordinary process memory; every address a call is given is checked
// against the live blocks, so a copy that leaves its buffer is refused instead of corrupting
// memory.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gpu/emulation/Exports.h"
#include "platform/gpu/emulation/State.h"

namespace platform::gpu::emulation {
namespace {

struct ArrayHandle {};

size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Checks that [p, p + bytes) lies in one live block of `kind`.
cudaError_t checkRange(const State& s, const void* p, size_t bytes, BlockKind kind) {
  if (findBlock(s, p, bytes, kind)) return cudaSuccess;
  return insideAny(s, p, kind) ? cudaErrorInvalidValue : cudaErrorInvalidDevicePointer;
}

// A host-side address may be any process memory, but not device memory, and when it lies in a
// page-locked block the range must stay inside that block.
cudaError_t checkHostSide(const State& s, const void* p, size_t bytes) {
  if (insideAny(s, p, BlockKind::Device) || insideAny(s, p, BlockKind::Array)) return cudaErrorInvalidValue;
  if (insideAny(s, p, BlockKind::Host) && !findBlock(s, p, bytes, BlockKind::Host)) return cudaErrorInvalidValue;
  return p ? cudaSuccess : cudaErrorInvalidValue;
}

cudaError_t allocate(void** out, size_t bytes, BlockKind kind) {
  if (!out) return fail(cudaErrorInvalidValue);
  *out = nullptr;
  const EmulatedFault fault = kind == BlockKind::Host ? kFaultHostAlloc : kFaultDeviceAlloc;
  if (faultStrikes(fault)) return fail(cudaErrorMemoryAllocation);
  if (bytes == 0) return cudaSuccess;
  State& s = state();
  std::lock_guard lock(s.mutex);
  const int device = currentDevice();
  if (s.devices.empty()) return fail(cudaErrorNoDevice);
  if (device < 0 || device >= static_cast<int>(s.devices.size())) return fail(cudaErrorInvalidDevice);
  if (kind != BlockKind::Host) {
    const unsigned long long total = s.devices[static_cast<size_t>(device)].totalMemory;
    const size_t used = usedBytes(s, device);
    if (bytes > total || used > total - bytes) return fail(cudaErrorMemoryAllocation);
  }
  if (bytes > (size_t{1} << 40)) return fail(cudaErrorMemoryAllocation);
  void* p = std::aligned_alloc(kDeviceAlignment, roundUp(bytes, kDeviceAlignment));
  if (!p) return fail(cudaErrorMemoryAllocation);
  s.blocks[reinterpret_cast<uintptr_t>(p)] = MemoryBlock{bytes, kind, device};
  *out = p;
  return cudaSuccess;
}

cudaError_t release(void* p, BlockKind kind) {
  if (!p) return cudaSuccess;
  State& s = state();
  std::lock_guard lock(s.mutex);
  const auto it = s.blocks.find(reinterpret_cast<uintptr_t>(p));
  if (it == s.blocks.end() || it->second.kind != kind)
    return fail(kind == BlockKind::Host ? cudaErrorInvalidValue : cudaErrorInvalidDevicePointer);
  s.blocks.erase(it);
  std::free(p);
  return cudaSuccess;
}

}  // namespace

size_t usedBytes(const State& s, int device) {
  size_t used = 0;
  for (const auto& [start, block] : s.blocks)
    if (block.kind != BlockKind::Host && block.device == device) used += block.bytes;
  return used;
}

const MemoryBlock* findBlock(const State& s, const void* p, size_t bytes, BlockKind kind) {
  if (!p) return nullptr;
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  auto it = s.blocks.upper_bound(a);
  if (it == s.blocks.begin()) return nullptr;
  --it;
  const MemoryBlock& b = it->second;
  if (b.kind != kind) return nullptr;
  const uintptr_t offset = a - it->first;
  if (offset >= b.bytes || bytes > b.bytes - offset) return nullptr;
  return &b;
}

bool insideAny(const State& s, const void* p, BlockKind kind) {
  if (!p) return false;
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  auto it = s.blocks.upper_bound(a);
  if (it == s.blocks.begin()) return false;
  --it;
  return it->second.kind == kind && a - it->first < it->second.bytes;
}

}  // namespace platform::gpu::emulation

using namespace platform::gpu;
using namespace platform::gpu::emulation;

extern "C" {

TVX_EXPORT cudaError_t cudaMalloc(void** p, size_t bytes) { return allocate(p, bytes, BlockKind::Device); }
TVX_EXPORT cudaError_t cudaFree(void* p) { return release(p, BlockKind::Device); }
TVX_EXPORT cudaError_t cudaMallocHost(void** p, size_t bytes) { return allocate(p, bytes, BlockKind::Host); }
TVX_EXPORT cudaError_t cudaFreeHost(void* p) { return release(p, BlockKind::Host); }

TVX_EXPORT cudaError_t cudaMemGetInfo(size_t* freeBytes, size_t* totalBytes) {
  if (!freeBytes || !totalBytes) return fail(cudaErrorInvalidValue);
  State& s = state();
  std::lock_guard lock(s.mutex);
  const int device = currentDevice();
  if (s.devices.empty()) return fail(cudaErrorNoDevice);
  if (device < 0 || device >= static_cast<int>(s.devices.size())) return fail(cudaErrorInvalidDevice);
  const size_t total = static_cast<size_t>(s.devices[static_cast<size_t>(device)].totalMemory);
  const size_t used = usedBytes(s, device);
  *totalBytes = total;
  *freeBytes = used < total ? total - used : 0;
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaMemcpy(void* dst, const void* src, size_t bytes, int kind) {
  if (kind < cudaMemcpyHostToHost || kind > cudaMemcpyDeviceToDevice) return fail(cudaErrorInvalidMemcpyDirection);
  if (bytes == 0) return cudaSuccess;
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const bool dstDevice = kind == cudaMemcpyHostToDevice || kind == cudaMemcpyDeviceToDevice;
    const bool srcDevice = kind == cudaMemcpyDeviceToHost || kind == cudaMemcpyDeviceToDevice;
    cudaError_t e = dstDevice ? checkRange(s, dst, bytes, BlockKind::Device) : checkHostSide(s, dst, bytes);
    if (e == cudaSuccess)
      e = srcDevice ? checkRange(s, src, bytes, BlockKind::Device) : checkHostSide(s, src, bytes);
    if (e != cudaSuccess) return fail(e);
  }
  if (faultStrikes(kFaultCopy)) return fail(cudaErrorLaunchFailure);
  std::memmove(dst, src, bytes);
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaMemset(void* dst, int value, size_t bytes) {
  if (bytes == 0) return cudaSuccess;
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (const cudaError_t e = checkRange(s, dst, bytes, BlockKind::Device); e != cudaSuccess) return fail(e);
  }
  if (faultStrikes(kFaultCopy)) return fail(cudaErrorLaunchFailure);
  std::memset(dst, value, bytes);
  return cudaSuccess;
}

TVX_EXPORT cudaChannelFormatDesc cudaCreateChannelDesc(int x, int y, int z, int w, cudaChannelFormatKind f) {
  return makeChannelDesc(x, y, z, w, f);
}

TVX_EXPORT cudaError_t cudaMallocArray(cudaArray** array, const cudaChannelFormatDesc* desc, size_t width,
                                       size_t height, unsigned flags) {
  if (!array) return fail(cudaErrorInvalidValue);
  *array = nullptr;
  if (!desc || channelElementBytes(*desc) == 0) return fail(cudaErrorInvalidChannelDescriptor);
  if (flags != 0 || width == 0) return fail(cudaErrorInvalidValue);
  if (height == 0) height = 1;
  const size_t element = channelElementBytes(*desc);
  if (width > (size_t{1} << 20) || height > (size_t{1} << 20)) return fail(cudaErrorInvalidValue);
  void* data = nullptr;
  if (const cudaError_t e = allocate(&data, width * height * element, BlockKind::Array); e != cudaSuccess) return e;
  auto* handle = reinterpret_cast<cudaArray*>(new ArrayHandle);
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.arrays[handle] = ArrayInfo{*desc, width, height, element, data};
  *array = handle;
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaFreeArray(cudaArray* array) {
  if (!array) return cudaSuccess;
  void* data = nullptr;
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto it = s.arrays.find(array);
    if (it == s.arrays.end()) return fail(cudaErrorInvalidValue);
    data = it->second.data;
    s.arrays.erase(it);
  }
  delete reinterpret_cast<ArrayHandle*>(array);
  return release(data, BlockKind::Array);
}

TVX_EXPORT cudaError_t cudaMemcpyToArray(cudaArray* array, size_t wOffset, size_t hOffset, const void* src,
                                         size_t bytes, int kind) {
  if (kind != cudaMemcpyHostToDevice && kind != cudaMemcpyDeviceToDevice) return fail(cudaErrorInvalidMemcpyDirection);
  void* target = nullptr;
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto it = s.arrays.find(array);
    if (it == s.arrays.end()) return fail(cudaErrorInvalidValue);
    const ArrayInfo& a = it->second;
    if (wOffset >= a.width || hOffset >= a.height) return fail(cudaErrorInvalidValue);
    const size_t offset = (hOffset * a.width + wOffset) * a.elementBytes;
    if (bytes > a.width * a.height * a.elementBytes - offset) return fail(cudaErrorInvalidValue);
    const cudaError_t e = kind == cudaMemcpyHostToDevice ? checkHostSide(s, src, bytes)
                                                         : checkRange(s, src, bytes, BlockKind::Device);
    if (e != cudaSuccess) return fail(e);
    target = static_cast<uint8_t*>(a.data) + offset;
  }
  if (bytes == 0) return cudaSuccess;
  if (faultStrikes(kFaultCopy)) return fail(cudaErrorLaunchFailure);
  std::memmove(target, src, bytes);
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaBindTexture(size_t* offset, textureReference* ref, const void* devPtr,
                                       const cudaChannelFormatDesc* desc, size_t bytes) {
  if (!ref) return fail(cudaErrorInvalidTexture);
  if (!desc || channelElementBytes(*desc) == 0) return fail(cudaErrorInvalidChannelDescriptor);
  if (!devPtr) return fail(cudaErrorInvalidValue);
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (const cudaError_t e = checkRange(s, devPtr, bytes, BlockKind::Device); e != cudaSuccess) return fail(e);
  }
  if (offset) *offset = 0;
  ref->channelDesc = *desc;
  ref->boundPointer = devPtr;
  ref->boundBytes = bytes;
  ref->boundArray = nullptr;
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaBindTextureToArray(textureReference* ref, const cudaArray* array,
                                              const cudaChannelFormatDesc* desc) {
  if (!ref) return fail(cudaErrorInvalidTexture);
  if (!desc || channelElementBytes(*desc) == 0) return fail(cudaErrorInvalidChannelDescriptor);
  State& s = state();
  std::lock_guard lock(s.mutex);
  const auto it = s.arrays.find(array);
  if (it == s.arrays.end()) return fail(cudaErrorInvalidValue);
  if (channelElementBytes(*desc) != it->second.elementBytes) return fail(cudaErrorInvalidChannelDescriptor);
  ref->channelDesc = *desc;
  ref->boundPointer = it->second.data;
  ref->boundBytes = it->second.width * it->second.height * it->second.elementBytes;
  ref->boundArray = array;
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaUnbindTexture(textureReference* ref) {
  if (!ref) return fail(cudaErrorInvalidTexture);
  ref->boundPointer = nullptr;
  ref->boundBytes = 0;
  ref->boundArray = nullptr;
  return cudaSuccess;
}

}  // extern "C"
