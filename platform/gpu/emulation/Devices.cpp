// The emulated device's devices, contexts, errors and test set-up.
#include <algorithm>
#include <cstring>
#include <set>
#include <thread>

#include "platform/dynlib/dynlib.h"
#include "platform/gpu/DeviceRecord.h"
#include "platform/gpu/emulation/Exports.h"
#include "platform/gpu/emulation/State.h"

TORMAVEX_LIBRARY_VERSION("1.0.0.0")

namespace platform::gpu::emulation {
namespace {

using DeviceRecord = OldDeviceRecord;

constexpr EmulatedDeviceSpec kDefaultDevice = {"TORMAVEX Emulated Device", 2, 0, 1ull << 30};

struct Context {};
std::set<const CUctx_st*>& liveContexts() {
  static std::set<const CUctx_st*> contexts;
  return contexts;
}
bool g_driverInitialised = false;
thread_local CUcontext t_context = nullptr;

}  // namespace

State& state() {
  // An object of the library, not a heap block: it goes when the runtime is unloaded, so that
  // every load and unload of the runtime leaves nothing behind.
  static struct Holder {
    Holder() { resetDevices(s); }
    State s;
  } holder;
  return holder.s;
}

void resetDevices(State& s) { s.devices.assign(1, kDefaultDevice); }

bool faultStrikes(EmulatedFault kind) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  FaultPlan& f = s.faults[kind];
  if (f.times == 0) return false;
  if (f.after > 0) {
    --f.after;
    return false;
  }
  if (f.times > 0) --f.times;
  return true;
}

cudaError_t& lastError() {
  thread_local cudaError_t error = cudaSuccess;
  return error;
}

cudaError_t fail(cudaError_t code) {
  lastError() = code;
  return code;
}

int& currentDevice() {
  thread_local int device = 0;
  return device;
}

int deviceCount() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.devices.size());
}

}  // namespace platform::gpu::emulation

using namespace platform::gpu;
using namespace platform::gpu::emulation;

extern "C" {

// ---- runtime: devices and errors ----

TVX_EXPORT cudaError_t cudaRuntimeGetVersion(int* version) {
  if (!version) return fail(cudaErrorInvalidValue);
  *version = 4020;
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaGetDeviceCount(int* count) {
  if (!count) return fail(cudaErrorInvalidValue);
  if (faultStrikes(kFaultDeviceCount)) {
    *count = 0;
    return fail(cudaErrorNoDevice);
  }
  *count = deviceCount();
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaGetDeviceProperties(void* record, int device) {
  if (!record) return fail(cudaErrorInvalidValue);
  EmulatedDeviceSpec spec{};
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (device < 0 || device >= static_cast<int>(s.devices.size())) return fail(cudaErrorInvalidDevice);
    spec = s.devices[static_cast<size_t>(device)];
  }
  DeviceRecord r{};
  std::memcpy(r.name, spec.name, sizeof r.name);
  r.name[sizeof r.name - 1] = '\0';
  r.totalGlobalMem = static_cast<size_t>(spec.totalMemory);
  r.sharedMemPerBlock = kMaxSharedBytes;
  r.regsPerBlock = 32768;
  r.warpSize = 32;
  r.memPitch = 2147483647;
  r.maxThreadsPerBlock = kMaxThreadsPerBlock;
  r.maxThreadsDim[0] = kMaxBlockDim[0];
  r.maxThreadsDim[1] = kMaxBlockDim[1];
  r.maxThreadsDim[2] = kMaxBlockDim[2];
  r.maxGridSize[0] = kMaxGridDim[0];
  r.maxGridSize[1] = kMaxGridDim[1];
  r.maxGridSize[2] = kMaxGridDim[2];
  r.clockRate = 1000000;
  r.totalConstMem = 65536;
  r.major = spec.major;
  r.minor = spec.minor;
  r.textureAlignment = 512;
  r.deviceOverlap = 1;
  r.multiProcessorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::memcpy(record, &r, sizeof r);
  return cudaSuccess;
}

TVX_EXPORT const char* cudaGetErrorString(cudaError_t code) {
  switch (code) {
    case cudaSuccess: return "no error";
    case cudaErrorMissingConfiguration: return "launch without configuration";
    case cudaErrorMemoryAllocation: return "device out of memory";
    case cudaErrorInitializationError: return "device initialisation failed";
    case cudaErrorLaunchFailure: return "kernel launch failed";
    case cudaErrorLaunchOutOfResources: return "launch needs more resources than a block has";
    case cudaErrorInvalidDeviceFunction: return "no such kernel";
    case cudaErrorInvalidConfiguration: return "launch geometry out of range";
    case cudaErrorInvalidDevice: return "no such device";
    case cudaErrorInvalidValue: return "argument out of range";
    case cudaErrorInvalidDevicePointer: return "not a device address";
    case cudaErrorInvalidTexture: return "bad texture reference";
    case cudaErrorInvalidChannelDescriptor: return "bad channel format";
    case cudaErrorInvalidMemcpyDirection: return "bad copy direction";
    case cudaErrorNoDevice: return "no graphics device present";
    default: return "unknown error";
  }
}

TVX_EXPORT cudaError_t cudaGetLastError() {
  const cudaError_t e = lastError();
  lastError() = cudaSuccess;
  return e;
}

TVX_EXPORT cudaError_t cudaPeekAtLastError() { return lastError(); }

TVX_EXPORT cudaError_t cudaSetDevice(int device) {
  if (device < 0 || device >= deviceCount()) return fail(cudaErrorInvalidDevice);
  currentDevice() = device;
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaGetDevice(int* device) {
  if (!device) return fail(cudaErrorInvalidValue);
  *device = currentDevice();
  return cudaSuccess;
}

TVX_EXPORT cudaError_t cudaSetDeviceFlags(unsigned flags) {
  if (flags > 0x1F) return fail(cudaErrorInvalidValue);
  if (deviceCount() == 0) return fail(cudaErrorNoDevice);
  return cudaSuccess;
}

// Launches run to completion, so waiting only reports the thread's pending error.
TVX_EXPORT cudaError_t cudaThreadSynchronize() { return lastError(); }
TVX_EXPORT cudaError_t cudaDeviceSynchronize() { return lastError(); }

TVX_EXPORT cudaError_t cudaThreadExit() {
  currentDevice() = 0;
  lastError() = cudaSuccess;
  return cudaSuccess;
}

// ---- driver ----

TVX_EXPORT CUresult cuInit(unsigned flags) {
  if (flags != 0) return CUDA_ERROR_INVALID_VALUE;
  if (faultStrikes(kFaultDriverInit)) return CUDA_ERROR_NO_DEVICE;
  State& s = state();
  std::lock_guard lock(s.mutex);
  g_driverInitialised = true;
  return CUDA_SUCCESS;
}

TVX_EXPORT CUresult cuDeviceGetCount(int* count) {
  if (!g_driverInitialised) return CUDA_ERROR_NOT_INITIALIZED;
  if (!count) return CUDA_ERROR_INVALID_VALUE;
  *count = deviceCount();
  return CUDA_SUCCESS;
}

TVX_EXPORT CUresult cuDeviceGet(CUdevice* device, int ordinal) {
  if (!g_driverInitialised) return CUDA_ERROR_NOT_INITIALIZED;
  if (!device) return CUDA_ERROR_INVALID_VALUE;
  if (ordinal < 0 || ordinal >= deviceCount()) return CUDA_ERROR_INVALID_DEVICE;
  *device = ordinal;
  return CUDA_SUCCESS;
}

TVX_EXPORT CUresult cuDeviceGetName(char* name, int length, CUdevice device) {
  if (!g_driverInitialised) return CUDA_ERROR_NOT_INITIALIZED;
  if (!name || length <= 0) return CUDA_ERROR_INVALID_VALUE;
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (device < 0 || device >= static_cast<int>(s.devices.size())) return CUDA_ERROR_INVALID_DEVICE;
  const char* text = s.devices[static_cast<size_t>(device)].name;
  const size_t n = std::min(strnlen(text, sizeof s.devices[0].name), static_cast<size_t>(length) - 1);
  std::memcpy(name, text, n);
  name[n] = '\0';
  return CUDA_SUCCESS;
}

TVX_EXPORT CUresult cuCtxCreate_v2(CUcontext* context, unsigned flags, CUdevice device) {
  if (!g_driverInitialised) return CUDA_ERROR_NOT_INITIALIZED;
  if (!context) return CUDA_ERROR_INVALID_VALUE;
  if (device < 0 || device >= deviceCount()) return CUDA_ERROR_INVALID_DEVICE;
  if (faultStrikes(kFaultContext)) return CUDA_ERROR_OUT_OF_MEMORY;
  auto* ctx = reinterpret_cast<CUcontext>(new Context);
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    liveContexts().insert(ctx);
    ++s.contexts;
  }
  *context = ctx;
  t_context = ctx;
  currentDevice() = device;
  return CUDA_SUCCESS;
}

TVX_EXPORT CUresult cuCtxDestroy_v2(CUcontext context) {
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!context || liveContexts().erase(context) == 0) return CUDA_ERROR_INVALID_CONTEXT;
    --s.contexts;
  }
  delete reinterpret_cast<Context*>(context);
  if (t_context == context) t_context = nullptr;
  return CUDA_SUCCESS;
}

// ---- set-up for tests ----

TVX_EXPORT int tvxEmuSetDevices(int count, const EmulatedDeviceSpec* devices) {
  if (count < 0 || count > 16 || (count > 0 && !devices)) return cudaErrorInvalidValue;
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.devices.assign(devices, devices + count);
  for (EmulatedDeviceSpec& d : s.devices) d.name[sizeof d.name - 1] = '\0';
  return cudaSuccess;
}

TVX_EXPORT void tvxEmuResetDevices() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  resetDevices(s);
}

TVX_EXPORT int tvxEmuSetFault(int kind, int after, int times) {
  if (kind <= 0 || kind >= kFaultCount || after < 0) return cudaErrorInvalidValue;
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.faults[kind] = FaultPlan{after, times};
  return cudaSuccess;
}

TVX_EXPORT void tvxEmuClearFaults() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (FaultPlan& f : s.faults) f = FaultPlan{};
}

TVX_EXPORT void tvxEmuSetBlockOrder(int reverse) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.reverseBlocks = reverse != 0;
}

TVX_EXPORT void tvxEmuGetStats(EmulatedStats* out) {
  if (!out) return;
  State& s = state();
  std::lock_guard lock(s.mutex);
  EmulatedStats st{};
  for (const auto& [start, block] : s.blocks) {
    if (block.kind == BlockKind::Host) {
      st.hostBytes += block.bytes;
      ++st.hostBlocks;
    } else {
      st.deviceBytes += block.bytes;
      if (block.kind == BlockKind::Device) ++st.deviceBlocks;
    }
  }
  st.arrays = static_cast<unsigned>(s.arrays.size());
  st.contexts = s.contexts;
  st.launches = s.launches;
  *out = st;
}

}  // extern "C"
