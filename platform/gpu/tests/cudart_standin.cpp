// A stand-in graphics runtime for tests, with the device functions of the older runtimes and
// their property record. TVX_CUDART_STANDIN picks what it reports: "one" (default) one device,
// "emulation" only the emulation device, "none" no device, "fail" a failing count.
// Built a second time without cudaGetDeviceProperties.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gpu/DeviceRecord.h"

namespace {

using OldRecord = platform::gpu::OldDeviceRecord;

std::string mode() {
  const char* m = std::getenv("TVX_CUDART_STANDIN");
  return m ? m : "one";
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int cudaGetDeviceCount(int* count) {
  const std::string m = mode();
  if (m == "fail") return 38;
  *count = m == "none" ? 0 : 1;
  return 0;
}

#ifndef STANDIN_WITHOUT_PROPERTIES
__attribute__((visibility("default"))) int cudaGetDeviceProperties(void* record, int device) {
  if (device != 0) return 10;
  OldRecord r{};
  std::strcpy(r.name, mode() == "emulation" ? "Device Emulation (CPU)" : "Tormavex Test Device");
  r.totalGlobalMem = 1u << 30;
  r.sharedMemPerBlock = 16384;
  r.regsPerBlock = 32768;
  r.warpSize = 32;
  r.memPitch = 2147483647;
  r.maxThreadsPerBlock = 512;
  r.maxThreadsDim[0] = 512; r.maxThreadsDim[1] = 512; r.maxThreadsDim[2] = 64;
  r.maxGridSize[0] = 65535; r.maxGridSize[1] = 65535; r.maxGridSize[2] = 1;
  r.clockRate = 1400000;
  r.totalConstMem = 65536;
  r.major = mode() == "emulation" ? 9999 : 2;
  r.minor = mode() == "emulation" ? 9999 : 0;
  r.textureAlignment = 256;
  r.deviceOverlap = 1;
  r.multiProcessorCount = 14;
  std::memcpy(record, &r, sizeof r);
  return 0;
}
#endif

__attribute__((visibility("default"))) const char* cudaGetErrorString(int code) {
  switch (code) {
    case 0: return "no error";
    case 38: return "no CUDA-capable device is detected";
    default: return "unknown error";
  }
}

}  // extern "C"
