// Device and host buffers of the graphics-card conversion.
#include "gpulib/CudaBuffers.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/gpu/DeviceRuntime.h"

namespace gpulib {

namespace gpu = platform::gpu;

namespace {

// The buffers report their failures under the library's own unit name.
constexpr const char* kBuffersSource = "gpulib\\cuda_fc";

// Raises for a failed runtime call, with the last error right after it.
#define TVX_CHECK(call)                                                                         \
  do {                                                                                          \
    const gpu::cudaError_t tvxResult = (call);                                                  \
    if (tvxResult != gpu::cudaSuccess)                                                          \
      throw CudaRuntimeException(kBuffersSource, __LINE__, tvxResult, gpu::cudaGetLastError()); \
  } while (0)

}  // namespace

uint32_t CheckedSize(uint64_t w, uint64_t h, uint64_t perPixel, uint64_t divisor) {
  // Each factor below 2^21 keeps the product inside 64 bits before the check.
  if (w >= (1u << 21) || h >= (1u << 21) || perPixel >= (1u << 21) || divisor == 0)
    throw CudaRuntimeException(kBuffersSource, __LINE__, gpu::cudaErrorMemoryAllocation, 0);
  const uint64_t bytes = w * h * perPixel / divisor;
  if (bytes > UINT32_MAX) throw CudaRuntimeException(kBuffersSource, __LINE__, gpu::cudaErrorMemoryAllocation, 0);
  return static_cast<uint32_t>(bytes);
}

void CCudaMem::Clear() { TVX_CHECK(gpu::cudaMemset(ptr, 0, size)); }

// ---- device memory ----

CCudaDevMem::CCudaDevMem(uint32_t size) : CCudaMem(size) {
  size_t freeBytes = 0, totalBytes = 0;
  TVX_CHECK(gpu::cudaMemGetInfo(&freeBytes, &totalBytes));
  if (freeBytes < size) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    throw CudaRuntimeException(kBuffersSource, __LINE__, 0, gpu::cudaGetLastError());
  }
  TVX_CHECK(gpu::cudaMalloc(&ptr, size));
}

CCudaDevMem::~CCudaDevMem() { gpu::cudaFree(ptr); }

void CCudaDevMem::CopyToDevice(void* dst) const { TVX_CHECK(gpu::cudaMemcpy(dst, ptr, size, gpu::cudaMemcpyDeviceToDevice)); }
void CCudaDevMem::CopyToHost(void* dst) const { TVX_CHECK(gpu::cudaMemcpy(dst, ptr, size, gpu::cudaMemcpyDeviceToHost)); }
void CCudaDevMem::CopyFromDevice(const void* src) { TVX_CHECK(gpu::cudaMemcpy(ptr, src, size, gpu::cudaMemcpyDeviceToDevice)); }
void CCudaDevMem::CopyFromHost(const void* src) { TVX_CHECK(gpu::cudaMemcpy(ptr, src, size, gpu::cudaMemcpyHostToDevice)); }
void CCudaDevMem::Clear() { TVX_CHECK(gpu::cudaMemset(ptr, 0, size)); }

void CCudaDevMem::CopyToHostMax(void* dst, size_t length) const {
  TVX_CHECK(gpu::cudaMemcpy(dst, ptr, std::min<size_t>(size, length), gpu::cudaMemcpyDeviceToHost));
}

// ---- page-locked host memory ----

CCudaHostMem::CCudaHostMem(uint32_t size) : CCudaMem(size) { TVX_CHECK(gpu::cudaMallocHost(&ptr, size)); }

CCudaHostMem::~CCudaHostMem() { gpu::cudaFreeHost(ptr); }

void CCudaHostMem::CopyToDevice(void* dst) const { TVX_CHECK(gpu::cudaMemcpy(dst, ptr, size, gpu::cudaMemcpyHostToDevice)); }
void CCudaHostMem::CopyToHost(void* dst) const { TVX_CHECK(gpu::cudaMemcpy(dst, ptr, size, gpu::cudaMemcpyHostToHost)); }
void CCudaHostMem::CopyFromDevice(const void* src) { TVX_CHECK(gpu::cudaMemcpy(ptr, src, size, gpu::cudaMemcpyDeviceToHost)); }
void CCudaHostMem::CopyFromHost(const void* src) { TVX_CHECK(gpu::cudaMemcpy(ptr, src, size, gpu::cudaMemcpyHostToHost)); }
void CCudaHostMem::Clear() {
  if (ptr) std::memset(ptr, 0, size);
}

// ---- enhancement coefficients ----

CCudaDevEnhCoef::CCudaDevEnhCoef(uint32_t w, uint32_t h) : CCuda2DBase(w, h), size(CheckedSize(w, h, 4)) {
  desc = gpu::cudaCreateChannelDesc<float>();
  TVX_CHECK(gpu::cudaMallocArray(&array, &desc, w, h, 0));
}

CCudaDevEnhCoef::~CCudaDevEnhCoef() { gpu::cudaFreeArray(array); }

void CCudaDevEnhCoef::Upload(const void* src) {
  TVX_CHECK(gpu::cudaMemcpyToArray(array, 0, 0, src, size, gpu::cudaMemcpyHostToDevice));
}

// ---- defect lists ----

void CCudeDevDefect::Upload(const std::vector<uint32_t>& values) {
  if (values.size() != m_num) throw CudaRuntimeException(kBuffersSource, __LINE__, gpu::cudaErrorInvalidValue, 0);
  CopyFromHost(values.data());
}

}  // namespace gpulib
