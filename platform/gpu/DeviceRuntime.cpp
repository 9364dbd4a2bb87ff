// Binding the runtime file's calls by name and forwarding to them.
#include "platform/gpu/DeviceRuntime.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <utility>

#include "platform/dynlib/dynlib.h"

namespace platform::gpu {
namespace {

struct Api {
  Runtime runtime;  // device count, properties and error texts
  // runtime
  cudaError_t (*setDevice)(int) = nullptr;
  cudaError_t (*getDevice)(int*) = nullptr;
  cudaError_t (*setDeviceFlags)(unsigned) = nullptr;
  cudaError_t (*threadSynchronize)() = nullptr;
  cudaError_t (*threadExit)() = nullptr;
  cudaError_t (*getLastError)() = nullptr;
  cudaError_t (*peekAtLastError)() = nullptr;
  const char* (*getErrorString)(cudaError_t) = nullptr;
  cudaError_t (*malloc)(void**, size_t) = nullptr;
  cudaError_t (*free)(void*) = nullptr;
  cudaError_t (*mallocHost)(void**, size_t) = nullptr;
  cudaError_t (*freeHost)(void*) = nullptr;
  cudaError_t (*memGetInfo)(size_t*, size_t*) = nullptr;
  cudaError_t (*memcpy)(void*, const void*, size_t, int) = nullptr;
  cudaError_t (*memset)(void*, int, size_t) = nullptr;
  cudaChannelFormatDesc (*createChannelDesc)(int, int, int, int, cudaChannelFormatKind) = nullptr;
  cudaError_t (*mallocArray)(cudaArray**, const cudaChannelFormatDesc*, size_t, size_t, unsigned) = nullptr;
  cudaError_t (*freeArray)(cudaArray*) = nullptr;
  cudaError_t (*memcpyToArray)(cudaArray*, size_t, size_t, const void*, size_t, int) = nullptr;
  cudaError_t (*bindTexture)(size_t*, textureReference*, const void*, const cudaChannelFormatDesc*, size_t) = nullptr;
  cudaError_t (*bindTextureToArray)(textureReference*, const cudaArray*, const cudaChannelFormatDesc*) = nullptr;
  cudaError_t (*unbindTexture)(textureReference*) = nullptr;
  cudaError_t (*launch)(dim3, dim3, size_t, KernelBlockFn, const void*) = nullptr;
  // driver (optional)
  CUresult (*init)(unsigned) = nullptr;
  CUresult (*deviceGetCount)(int*) = nullptr;
  CUresult (*deviceGet)(CUdevice*, int) = nullptr;
  CUresult (*deviceGetName)(char*, int, CUdevice) = nullptr;
  CUresult (*ctxCreate)(CUcontext*, unsigned, CUdevice) = nullptr;
  CUresult (*ctxDestroy)(CUcontext) = nullptr;
  // emulated device set-up (optional)
  int (*emuSetDevices)(int, const EmulatedDeviceSpec*) = nullptr;
  void (*emuResetDevices)() = nullptr;
  int (*emuSetFault)(int, int, int) = nullptr;
  void (*emuClearFaults)() = nullptr;
  void (*emuSetBlockOrder)(int) = nullptr;
  void (*emuGetStats)(EmulatedStats*) = nullptr;
};

template <class Fn>
bool bind(const Runtime& rt, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(rt.symbol(name));
  return out != nullptr;
}

bool bindAll(Api& a) {
  const Runtime& r = a.runtime;
  bool ok = r.hasDeviceFunctions() && r.hasErrorString();
  ok &= bind(r, "cudaSetDevice", a.setDevice) & bind(r, "cudaGetDevice", a.getDevice) &
        bind(r, "cudaSetDeviceFlags", a.setDeviceFlags) & bind(r, "cudaThreadSynchronize", a.threadSynchronize) &
        bind(r, "cudaThreadExit", a.threadExit) & bind(r, "cudaGetLastError", a.getLastError) &
        bind(r, "cudaPeekAtLastError", a.peekAtLastError) & bind(r, "cudaGetErrorString", a.getErrorString) &
        bind(r, "cudaMalloc", a.malloc) & bind(r, "cudaFree", a.free) & bind(r, "cudaMallocHost", a.mallocHost) &
        bind(r, "cudaFreeHost", a.freeHost) & bind(r, "cudaMemGetInfo", a.memGetInfo) &
        bind(r, "cudaMemcpy", a.memcpy) & bind(r, "cudaMemset", a.memset) &
        bind(r, "cudaCreateChannelDesc", a.createChannelDesc) & bind(r, "cudaMallocArray", a.mallocArray) &
        bind(r, "cudaFreeArray", a.freeArray) & bind(r, "cudaMemcpyToArray", a.memcpyToArray) &
        bind(r, "cudaBindTexture", a.bindTexture) & bind(r, "cudaBindTextureToArray", a.bindTextureToArray) &
        bind(r, "cudaUnbindTexture", a.unbindTexture) & bind(r, "tvxLaunchKernel", a.launch);
  bind(r, "cuInit", a.init);
  bind(r, "cuDeviceGetCount", a.deviceGetCount);
  bind(r, "cuDeviceGet", a.deviceGet);
  bind(r, "cuDeviceGetName", a.deviceGetName);
  bind(r, "cuCtxCreate_v2", a.ctxCreate);
  bind(r, "cuCtxDestroy_v2", a.ctxDestroy);
  bind(r, "tvxEmuSetDevices", a.emuSetDevices);
  bind(r, "tvxEmuResetDevices", a.emuResetDevices);
  bind(r, "tvxEmuSetFault", a.emuSetFault);
  bind(r, "tvxEmuClearFaults", a.emuClearFaults);
  bind(r, "tvxEmuSetBlockOrder", a.emuSetBlockOrder);
  bind(r, "tvxEmuGetStats", a.emuGetStats);
  return ok;
}

std::string ownFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
  const std::string path = info.dli_fname;
  if (path.empty() || path.front() != '/') return platform::dynlib::programFolder();
  return platform::dynlib::folderOf(path);
}

struct Holder {
  std::mutex mutex;
  std::string folder;  // empty = not chosen yet
  std::string triedPath;
  bool attempted = false;
  std::atomic<const Api*> current{nullptr};
  std::list<Api> loaded;  // never unloaded: a thread may still be inside a call
};

Holder& holder() {
  static Holder* h = new Holder;
  return *h;
}

const Api* api() {
  Holder& h = holder();
  if (const Api* a = h.current.load(std::memory_order_acquire)) return a;
  std::lock_guard lock(h.mutex);
  if (const Api* a = h.current.load(std::memory_order_relaxed)) return a;
  if (h.attempted) return nullptr;
  h.attempted = true;
  if (h.folder.empty()) h.folder = ownFolder();
  try {
    h.triedPath = platform::dynlib::libraryPath(h.folder, kRuntimeFileName);
  } catch (const platform::dynlib::LoadError&) {
    h.triedPath = kRuntimeFileName;
    return nullptr;
  }
  Api a;
  a.runtime = Runtime::load(h.triedPath);
  if (!a.runtime.isLoaded() || !bindAll(a)) return nullptr;
  h.loaded.push_back(std::move(a));
  h.current.store(&h.loaded.back(), std::memory_order_release);
  return &h.loaded.back();
}

// The facade's own last error while no runtime is loaded.
cudaError_t& unloadedError() {
  thread_local cudaError_t e = cudaSuccess;
  return e;
}

cudaError_t unavailable() { return unloadedError() = cudaErrorInitializationError; }

}  // namespace

void setRuntimeFolder(const std::string& folder) {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  h.folder = folder;
  h.attempted = false;
  h.current.store(nullptr, std::memory_order_release);
}

std::string runtimeFolder() {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  return h.folder.empty() ? ownFolder() : h.folder;
}

bool deviceRuntimeAvailable() { return api() != nullptr; }

std::string deviceRuntimePath() {
  api();
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  return h.triedPath;
}

// ---- runtime calls ----

cudaError_t cudaGetDeviceCount(int* count) {
  const Api* a = api();
  if (!a) {
    if (count) *count = 0;
    return unavailable();
  }
  if (!count) return cudaErrorInvalidValue;
  return a->runtime.deviceCount(*count);
}

cudaError_t cudaGetDeviceProperties(DeviceProperties* properties, int device) {
  const Api* a = api();
  if (!a) return unavailable();
  if (!properties) return cudaErrorInvalidValue;
  return a->runtime.deviceProperties(*properties, device);
}

#define TVX_FORWARD(call, ...)      \
  const Api* a = api();             \
  if (!a) return unavailable();     \
  return a->call(__VA_ARGS__)

cudaError_t cudaSetDevice(int device) { TVX_FORWARD(setDevice, device); }
cudaError_t cudaGetDevice(int* device) { TVX_FORWARD(getDevice, device); }
cudaError_t cudaSetDeviceFlags(unsigned flags) { TVX_FORWARD(setDeviceFlags, flags); }
cudaError_t cudaThreadSynchronize() { TVX_FORWARD(threadSynchronize); }
cudaError_t cudaThreadExit() { TVX_FORWARD(threadExit); }
cudaError_t cudaMalloc(void** p, size_t bytes) { TVX_FORWARD(malloc, p, bytes); }
cudaError_t cudaFree(void* p) { TVX_FORWARD(free, p); }
cudaError_t cudaMallocHost(void** p, size_t bytes) { TVX_FORWARD(mallocHost, p, bytes); }
cudaError_t cudaFreeHost(void* p) { TVX_FORWARD(freeHost, p); }
cudaError_t cudaMemGetInfo(size_t* freeBytes, size_t* totalBytes) { TVX_FORWARD(memGetInfo, freeBytes, totalBytes); }
cudaError_t cudaMemcpy(void* dst, const void* src, size_t bytes, cudaMemcpyKind kind) {
  TVX_FORWARD(memcpy, dst, src, bytes, kind);
}
cudaError_t cudaMemset(void* dst, int value, size_t bytes) { TVX_FORWARD(memset, dst, value, bytes); }
cudaError_t cudaMallocArray(cudaArray** array, const cudaChannelFormatDesc* desc, size_t width, size_t height,
                            unsigned flags) {
  TVX_FORWARD(mallocArray, array, desc, width, height, flags);
}
cudaError_t cudaFreeArray(cudaArray* array) { TVX_FORWARD(freeArray, array); }
cudaError_t cudaMemcpyToArray(cudaArray* array, size_t wOffset, size_t hOffset, const void* src, size_t bytes,
                              cudaMemcpyKind kind) {
  TVX_FORWARD(memcpyToArray, array, wOffset, hOffset, src, bytes, kind);
}
cudaError_t cudaBindTexture(size_t* offset, textureReference* ref, const void* devPtr,
                            const cudaChannelFormatDesc* desc, size_t bytes) {
  TVX_FORWARD(bindTexture, offset, ref, devPtr, desc, bytes);
}
cudaError_t cudaBindTextureToArray(textureReference* ref, const cudaArray* array, const cudaChannelFormatDesc* desc) {
  TVX_FORWARD(bindTextureToArray, ref, array, desc);
}
cudaError_t cudaUnbindTexture(textureReference* ref) { TVX_FORWARD(unbindTexture, ref); }
cudaError_t launchKernel(dim3 grid, dim3 block, size_t sharedBytes, KernelBlockFn fn, const void* args) {
  TVX_FORWARD(launch, grid, block, sharedBytes, fn, args);
}
#undef TVX_FORWARD

cudaError_t cudaGetLastError() {
  const Api* a = api();
  if (!a) return std::exchange(unloadedError(), cudaSuccess);
  return a->getLastError();
}

cudaError_t cudaPeekAtLastError() {
  const Api* a = api();
  return a ? a->peekAtLastError() : unloadedError();
}

const char* cudaGetErrorString(cudaError_t code) {
  const Api* a = api();
  if (a) return a->getErrorString(code);
  return code == cudaSuccess ? "no error" : "graphics runtime not loaded";
}

cudaChannelFormatDesc cudaCreateChannelDesc(int x, int y, int z, int w, cudaChannelFormatKind f) {
  // A plain record: built here, so it does not depend on a loaded runtime.
  return makeChannelDesc(x, y, z, w, f);
}

// ---- driver calls ----

#define TVX_DRIVER(call, ...)                                  \
  const Api* a = api();                                        \
  if (!a || !a->call) return CUDA_ERROR_NOT_INITIALIZED;       \
  return a->call(__VA_ARGS__)

CUresult cuInit(unsigned flags) { TVX_DRIVER(init, flags); }
CUresult cuDeviceGetCount(int* count) { TVX_DRIVER(deviceGetCount, count); }
CUresult cuDeviceGet(CUdevice* device, int ordinal) { TVX_DRIVER(deviceGet, device, ordinal); }
CUresult cuDeviceGetName(char* name, int length, CUdevice device) { TVX_DRIVER(deviceGetName, name, length, device); }
CUresult cuCtxCreate(CUcontext* context, unsigned flags, CUdevice device) { TVX_DRIVER(ctxCreate, context, flags, device); }
CUresult cuCtxDestroy(CUcontext context) { TVX_DRIVER(ctxDestroy, context); }
#undef TVX_DRIVER

// ---- emulated device set-up ----

namespace emulation {

bool active() {
  const Api* a = api();
  return a && a->emuSetDevices && a->emuSetFault && a->emuGetStats;
}

EmulatedDeviceSpec device(const std::string& name, int major, int minor, unsigned long long totalMemory) {
  EmulatedDeviceSpec d{};
  std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
  d.major = major;
  d.minor = minor;
  d.totalMemory = totalMemory;
  return d;
}

bool setDevices(const std::vector<EmulatedDeviceSpec>& devices) {
  const Api* a = api();
  return a && a->emuSetDevices &&
         a->emuSetDevices(static_cast<int>(devices.size()), devices.data()) == cudaSuccess;
}

void resetDevices() {
  if (const Api* a = api(); a && a->emuResetDevices) a->emuResetDevices();
}

bool setFault(EmulatedFault fault, int after, int times) {
  const Api* a = api();
  return a && a->emuSetFault && a->emuSetFault(fault, after, times) == cudaSuccess;
}

void clearFaults() {
  if (const Api* a = api(); a && a->emuClearFaults) a->emuClearFaults();
}

void setReverseBlockOrder(bool reverse) {
  if (const Api* a = api(); a && a->emuSetBlockOrder) a->emuSetBlockOrder(reverse ? 1 : 0);
}

EmulatedStats stats() {
  EmulatedStats s{};
  if (const Api* a = api(); a && a->emuGetStats) a->emuGetStats(&s);
  return s;
}

}  // namespace emulation

}  // namespace platform::gpu
