#pragma once
// Process-wide settings of the graphics-card code: where its diagnostic lines go, and how a
// worker sets up its device.

#include <functional>
#include <string>

namespace gpulib {

// Diagnostic lines (debugger output) of the graphics-card code. By default they go to the
// utility library's debug output; a test can take them.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetTraceSink(std::function<void(const std::string&)> sink);

// How a worker gets its device context. Driver: the worker initialises the driver, picks the
// device by name (else the last one) and creates a context on it. Runtime: the runtime-only
// build; the conversion object selects the device itself (CCudaFc::SelectDevice) and the
// runtime makes the thread's context at its first call. The build chooses the default
// (-DTORMAVEX_GPU_RUNTIME_ONLY=ON for the runtime-only build).
enum class DeviceSetup { Driver, Runtime };
DeviceSetup CurrentDeviceSetup();
void SetDeviceSetup(DeviceSetup setup);

}  // namespace gpulib
