#pragma once
// The calling convention between the suite and a graphics-device runtime file: result codes,
// the plain records the runtime and driver calls take, and the calls by which the emulated
// device runs kernels and is set up for tests. The emulated runtime (built as libcudart.so
// beside the programs) exports exactly these; DeviceRuntime.h binds them by name.
//
// Everything here is a C-compatible record, shared by both sides of the library boundary.

#include <cstddef>
#include <cstdint>

namespace platform::gpu {

// ---- runtime result codes ----
using cudaError_t = int;
inline constexpr cudaError_t cudaSuccess = 0;
inline constexpr cudaError_t cudaErrorMissingConfiguration = 1;
inline constexpr cudaError_t cudaErrorMemoryAllocation = 2;
inline constexpr cudaError_t cudaErrorInitializationError = 3;
inline constexpr cudaError_t cudaErrorLaunchFailure = 4;
inline constexpr cudaError_t cudaErrorLaunchOutOfResources = 7;
inline constexpr cudaError_t cudaErrorInvalidDeviceFunction = 8;
inline constexpr cudaError_t cudaErrorInvalidConfiguration = 9;
inline constexpr cudaError_t cudaErrorInvalidDevice = 10;
inline constexpr cudaError_t cudaErrorInvalidValue = 11;
inline constexpr cudaError_t cudaErrorInvalidDevicePointer = 17;
inline constexpr cudaError_t cudaErrorInvalidTexture = 18;
inline constexpr cudaError_t cudaErrorInvalidChannelDescriptor = 20;
inline constexpr cudaError_t cudaErrorInvalidMemcpyDirection = 21;
inline constexpr cudaError_t cudaErrorUnknown = 30;
inline constexpr cudaError_t cudaErrorNoDevice = 38;

// ---- driver result codes ----
using CUresult = int;
inline constexpr CUresult CUDA_SUCCESS = 0;
inline constexpr CUresult CUDA_ERROR_INVALID_VALUE = 1;
inline constexpr CUresult CUDA_ERROR_OUT_OF_MEMORY = 2;
inline constexpr CUresult CUDA_ERROR_NOT_INITIALIZED = 3;
inline constexpr CUresult CUDA_ERROR_NO_DEVICE = 100;
inline constexpr CUresult CUDA_ERROR_INVALID_DEVICE = 101;
inline constexpr CUresult CUDA_ERROR_INVALID_CONTEXT = 201;

using CUdevice = int;
struct CUctx_st;
using CUcontext = CUctx_st*;
inline constexpr unsigned CU_CTX_SCHED_AUTO = 0;

// ---- records ----
struct dim3 {
  unsigned x = 1, y = 1, z = 1;
  constexpr dim3() = default;
  constexpr dim3(unsigned x, unsigned y = 1, unsigned z = 1) : x(x), y(y), z(z) {}
};

enum cudaMemcpyKind : int {
  cudaMemcpyHostToHost = 0,
  cudaMemcpyHostToDevice = 1,
  cudaMemcpyDeviceToHost = 2,
  cudaMemcpyDeviceToDevice = 3,
};

enum cudaChannelFormatKind : int {
  cudaChannelFormatKindSigned = 0,
  cudaChannelFormatKindUnsigned = 1,
  cudaChannelFormatKindFloat = 2,
  cudaChannelFormatKindNone = 3,
};

// Bits per component and the kind of the components of one texture element.
struct cudaChannelFormatDesc {
  int x = 0, y = 0, z = 0, w = 0;
  cudaChannelFormatKind f = cudaChannelFormatKindNone;
};

inline cudaChannelFormatDesc makeChannelDesc(int x, int y, int z, int w, cudaChannelFormatKind f) {
  cudaChannelFormatDesc d;
  d.x = x;
  d.y = y;
  d.z = z;
  d.w = w;
  d.f = f;
  return d;
}

// Bytes of one element of a channel format; 0 when the format names no whole bytes.
constexpr size_t channelElementBytes(const cudaChannelFormatDesc& d) {
  const int bits = d.x + d.y + d.z + d.w;
  return bits > 0 && bits % 8 == 0 && d.f != cudaChannelFormatKindNone ? size_t(bits / 8) : 0;
}

// A two-dimensional device array (opaque to the suite).
struct cudaArray;

enum cudaTextureFilterMode : int { cudaFilterModePoint = 0, cudaFilterModeLinear = 1 };
enum cudaTextureAddressMode : int { cudaAddressModeWrap = 0, cudaAddressModeClamp = 1 };

// A texture reference of a kernel module: how the kernels sample it, and what it is bound to
// (written by the runtime's bind and unbind calls).
struct textureReference {
  int normalized = 0;
  cudaTextureFilterMode filterMode = cudaFilterModePoint;
  cudaTextureAddressMode addressMode[3] = {cudaAddressModeClamp, cudaAddressModeClamp,
                                           cudaAddressModeClamp};
  cudaChannelFormatDesc channelDesc{};
  // The binding: linear device memory (pointer and byte count) or an array; null when unbound.
  const void* boundPointer = nullptr;
  size_t boundBytes = 0;
  const cudaArray* boundArray = nullptr;
};

// ---- kernel launches (emulated device) ----
// One block of a launch as the emulated device runs it: the block's place in the grid, the
// launch's geometry and the block's shared memory (zero-filled before the block starts).
struct KernelBlock {
  dim3 blockIdx;
  dim3 blockDim;
  dim3 gridDim;
  void* shared;
  size_t sharedBytes;
};
// Runs every thread of one block, phase by phase (a barrier separates the phases).
using KernelBlockFn = void (*)(const KernelBlock* block, const void* args);

// ---- emulated device set-up (tests) ----
struct EmulatedDeviceSpec {
  char name[256];
  int major;
  int minor;
  unsigned long long totalMemory;  // bytes
};

// Calls that can be made to fail, for tests of the failure paths.
enum EmulatedFault : int {
  kFaultDeviceAlloc = 1,   // device memory and arrays: out of memory
  kFaultHostAlloc = 2,     // page-locked host memory: out of memory
  kFaultLaunch = 3,        // a kernel launch fails and runs nothing
  kFaultDeviceCount = 4,   // the device count query fails
  kFaultDriverInit = 5,    // the driver's initialisation fails
  kFaultContext = 6,       // context creation fails
  kFaultCopy = 7,          // a copy or a fill fails
  kFaultCount = 8,
};

struct EmulatedStats {
  unsigned long long deviceBytes;  // live device memory (arrays included)
  unsigned long long hostBytes;    // live page-locked host memory
  unsigned deviceBlocks;
  unsigned hostBlocks;
  unsigned arrays;
  unsigned contexts;
  unsigned long long launches;     // kernel launches that ran
};

}  // namespace platform::gpu
