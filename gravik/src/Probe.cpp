// The graphics-card probe and its last error.
#include "gravik/src/Probe.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "gravik/Gravik.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gpu/gpu.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/winregs.h"

TORMAVEX_LIBRARY_VERSION("1.0.0.0")

namespace gravik::detail {
namespace {

struct LastError {
  int runtime = 0;
  int system = 0;
  std::string text;
};

std::mutex g_mutex;
LastError g_last;
std::function<void(const std::string&)> g_sink;

void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (g_sink) {
    g_sink(line);
    return;
  }
  ulvo::DebugOutput("%s", line);
}

// Records a runtime result (-1: a function was missing) as the last error.
void recordError(const platform::gpu::Runtime& rt, int code) {
  const int systemError = errno;
  if (rt.hasErrorString() && code != -1) {
    g_last.runtime = code;
    g_last.system = 0;
  } else {
    g_last.runtime = 0;
    g_last.system = systemError;
    code = 0;
  }
  g_last.text = rt.errorString(code);
}

std::string registeredServer() {
  try {
    ulvo::CRreg key(kServerKey, ulvo::HKEY_CLASSES_ROOT, ulvo::KEY_READ);
    std::string value;
    if (const auto status = key.QueryString("", value); status != 0)
      throw ulvo::RegError(__FILE__, __LINE__, 0, static_cast<int>(status), "RegError");
    value.resize(strnlen(value.c_str(), value.size()));
    return value;
  } catch (const ulvo::RegError&) {
    return {};
  }
}

}  // namespace

std::string runtimePath() {
  const std::string server = registeredServer();
  if (!server.empty()) {
    const size_t slash = server.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : server.substr(0, slash + 1);
    return folder + platform::gpu::kRuntimeFileName;
  }
  const std::string found = platform::gpu::findRuntime();
  return found.empty() ? std::string(platform::gpu::kRuntimeFileName) : found;
}

void setTraceSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

int checkEnvironment() {
  g_last = LastError{};
  const std::string path = runtimePath();
  platform::gpu::Runtime rt = platform::gpu::Runtime::load(path);
  trace("  GRAVik Load %s %s library\n", rt.isLoaded() ? "Success" : "Failed", path.c_str());
  if (!rt.isLoaded()) return 0;
  if (!rt.hasDeviceFunctions()) {
    recordError(rt, -1);
    trace("  Failed Load function.\n");
    return 0;
  }
  int n = 0;
  if (const int result = rt.deviceCount(n); result != 0) {
    recordError(rt, result);
    trace("GPU_CheckEnvironment::Faled cudaGetDeviceCount().\n");
  }
  if (n == 0) trace("GPU_CheckEnvironment::Not exist cudaDevice().\n");
  int usable = 0;
  for (int i = 0; i < n; ++i) {
    platform::gpu::DeviceProperties p;
    if (const int result = rt.deviceProperties(p, i); result != 0) recordError(rt, result);
    trace("\n device = %d", i);
    trace("\n name = %s", p.name.c_str());
    trace("\n totalGlobalMem = %d", static_cast<int>(p.totalGlobalMem));
    trace("\n sharedMemPerBlock = %d", static_cast<int>(p.sharedMemPerBlock));
    trace("\n regsPerBlock = %d", p.regsPerBlock);
    trace("\n warpSize = %d", p.warpSize);
    trace("\n memPitch = %d", static_cast<int>(p.memPitch));
    trace("\n maxThreadsPerBlock = %d", p.maxThreadsPerBlock);
    trace("\n maxThreadsDim[0] = %d, [1] = %d, [2] = %d", p.maxThreadsDim[0], p.maxThreadsDim[1],
          p.maxThreadsDim[2]);
    trace("\n maxGridSize[0] = %d, [1] = %d, [2] = %d", p.maxGridSize[0], p.maxGridSize[1],
          p.maxGridSize[2]);
    trace("\n totalConstMem = %d", static_cast<int>(p.totalConstMem));
    trace("\n major = %d minor=%d", p.major, p.minor);
    trace("\n clockRate = %d", p.clockRate);
    trace("\n textureAlignment = %d", static_cast<int>(p.textureAlignment));
    trace("\n deviceOverlap = %d", p.deviceOverlap);
    trace("\n multiProcessorCount = %d\n", p.multiProcessorCount);
    if (!(p.major == platform::gpu::kEmulationMajor && p.minor == platform::gpu::kEmulationMinor)) ++usable;
  }
  rt.unload();
  return usable > 0 ? 1 : 0;
}

}  // namespace gravik::detail

extern "C" {

GRAVIK_API int GPU_CheckEnvironment(void) {
  std::lock_guard lock(gravik::detail::g_mutex);
  return gravik::detail::checkEnvironment();
}

GRAVIK_API int GetCudaError(int* runtime_error, int* system_error, char* buffer, unsigned size) {
  using gravik::detail::g_last;
  std::lock_guard lock(gravik::detail::g_mutex);
  const unsigned needed = static_cast<unsigned>(g_last.text.size()) + 1;
  if (runtime_error && system_error && buffer && size >= needed) {
    std::memset(buffer, 0, size);
    std::memcpy(buffer, g_last.text.c_str(), needed - 1);
    *runtime_error = g_last.runtime;
    *system_error = g_last.system;
  }
  return static_cast<int>(needed);
}

}  // extern "C"
