#pragma once
// The graphics-device runtime and driver calls the suite makes, bound by name from the runtime
// file "libcudart.so" in the runtime folder: by default the folder of the library (or program)
// that holds this code, which is where the suite installs its emulated device. Calls made
// while no runtime is loaded answer cudaErrorInitializationError (driver calls
// CUDA_ERROR_NOT_INITIALIZED).
//
// The emulated device runs the suite's kernels on the processor (launchKernel). A runtime file
// without that entry cannot run the suite's kernels and is not used.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/gpu/DeviceApi.h"
#include "platform/gpu/gpu.h"

namespace platform::gpu {

// Folder the runtime file is loaded from; setting it makes the next call load from there.
void setRuntimeFolder(const std::string& folder);
std::string runtimeFolder();
// True when a runtime with everything the suite calls is loaded (loading it if need be).
bool deviceRuntimeAvailable();
// Path of the loaded runtime, or the path tried.
std::string deviceRuntimePath();

// ---- runtime calls ----
cudaError_t cudaGetDeviceCount(int* count);
cudaError_t cudaGetDeviceProperties(DeviceProperties* properties, int device);
cudaError_t cudaSetDevice(int device);
cudaError_t cudaGetDevice(int* device);
cudaError_t cudaSetDeviceFlags(unsigned flags);
cudaError_t cudaThreadSynchronize();
cudaError_t cudaThreadExit();
cudaError_t cudaGetLastError();
cudaError_t cudaPeekAtLastError();
const char* cudaGetErrorString(cudaError_t code);

cudaError_t cudaMalloc(void** p, size_t bytes);
cudaError_t cudaFree(void* p);
cudaError_t cudaMallocHost(void** p, size_t bytes);
cudaError_t cudaFreeHost(void* p);
cudaError_t cudaMemGetInfo(size_t* freeBytes, size_t* totalBytes);
cudaError_t cudaMemcpy(void* dst, const void* src, size_t bytes, cudaMemcpyKind kind);
cudaError_t cudaMemset(void* dst, int value, size_t bytes);

cudaChannelFormatDesc cudaCreateChannelDesc(int x, int y, int z, int w, cudaChannelFormatKind f);
// The channel format of one element of T (16-bit signed or unsigned, 32-bit unsigned, float).
template <class T>
cudaChannelFormatDesc cudaCreateChannelDesc() {
  constexpr cudaChannelFormatKind kind =
      std::is_floating_point_v<T> ? cudaChannelFormatKindFloat
                                  : (std::is_signed_v<T> ? cudaChannelFormatKindSigned : cudaChannelFormatKindUnsigned);
  return cudaCreateChannelDesc(int(sizeof(T) * 8), 0, 0, 0, kind);
}
cudaError_t cudaMallocArray(cudaArray** array, const cudaChannelFormatDesc* desc, size_t width,
                            size_t height = 0, unsigned flags = 0);
cudaError_t cudaFreeArray(cudaArray* array);
cudaError_t cudaMemcpyToArray(cudaArray* array, size_t wOffset, size_t hOffset, const void* src,
                              size_t bytes, cudaMemcpyKind kind);

cudaError_t cudaBindTexture(size_t* offset, textureReference* ref, const void* devPtr,
                            const cudaChannelFormatDesc* desc, size_t bytes);
cudaError_t cudaBindTextureToArray(textureReference* ref, const cudaArray* array,
                                   const cudaChannelFormatDesc* desc);
cudaError_t cudaUnbindTexture(textureReference* ref);

// Runs `fn` for every block of `grid` (blocks of `block` threads, `sharedBytes` of shared
// memory each); the result is that of the launch (a geometry the device refuses, a failed
// launch), which also becomes the thread's last error.
cudaError_t launchKernel(dim3 grid, dim3 block, size_t sharedBytes, KernelBlockFn fn, const void* args);

// ---- driver calls ----
CUresult cuInit(unsigned flags);
CUresult cuDeviceGetCount(int* count);
CUresult cuDeviceGet(CUdevice* device, int ordinal);
CUresult cuDeviceGetName(char* name, int length, CUdevice device);
CUresult cuCtxCreate(CUcontext* context, unsigned flags, CUdevice device);
CUresult cuCtxDestroy(CUcontext context);

// ---- the emulated device, for tests ----
namespace emulation {
// True when the loaded runtime is the emulated device.
bool active();
EmulatedDeviceSpec device(const std::string& name, int major = 2, int minor = 0,
                          unsigned long long totalMemory = 1ull << 30);
// Replaces the device list (0 to 16 devices); false when refused.
bool setDevices(const std::vector<EmulatedDeviceSpec>& devices);
// One device of the default kind.
void resetDevices();
// The call of `fault` fails `times` times (negative: every time) after `after` more successes.
bool setFault(EmulatedFault fault, int after = 0, int times = 1);
void clearFaults();
// Runs the blocks of every launch in reverse order (kernels must not depend on block order).
void setReverseBlockOrder(bool reverse);
EmulatedStats stats();
}  // namespace emulation

}  // namespace platform::gpu
