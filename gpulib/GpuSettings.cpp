#include "gpulib/GpuSettings.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "ulvolib/Utility/DebugOutput.h"

namespace gpulib {
namespace {

std::mutex g_sinkMutex;
std::function<void(const std::string&)> g_sink;

#if defined(TVX_GPU_RUNTIME_ONLY)
std::atomic<DeviceSetup> g_setup{DeviceSetup::Runtime};
#else
std::atomic<DeviceSetup> g_setup{DeviceSetup::Driver};
#endif

}  // namespace

void Trace(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard lock(g_sinkMutex);
  if (g_sink) {
    g_sink(line);
    return;
  }
  ulvo::DebugOutput("%s", line);
}

void SetTraceSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(g_sinkMutex);
  g_sink = std::move(sink);
}

DeviceSetup CurrentDeviceSetup() { return g_setup.load(); }
void SetDeviceSetup(DeviceSetup setup) { g_setup.store(setup); }

}  // namespace gpulib
