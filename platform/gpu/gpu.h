#pragma once
// The graphics-card runtime, loaded at run time by absolute path: found in the usual library
// folders (never through a search path), or taken from a folder the caller names. Only the
// few functions a device probe needs are bound, by name.
//
// The device property record differs between runtime versions; the runtime is handed a
// buffer larger than any of them and the fields are read where the loaded version puts them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dynlib/dynlib.h"

namespace platform::gpu {

// File name of the runtime library.
inline constexpr const char* kRuntimeFileName = "libcudart.so";

// The folders searched for the runtime, in order.
const std::vector<std::string>& runtimeSearchFolders();
// Absolute path of the runtime in the first of `folders` that holds one ("libcudart.so", else
// the highest-numbered "libcudart.so.N"), or "" when none does.
std::string findRuntime(const std::vector<std::string>& folders = runtimeSearchFolders());

// The fields of a device that a probe reports.
struct DeviceProperties {
  std::string name;
  uint64_t totalGlobalMem = 0;
  uint64_t sharedMemPerBlock = 0;
  int regsPerBlock = 0;
  int warpSize = 0;
  uint64_t memPitch = 0;
  int maxThreadsPerBlock = 0;
  int maxThreadsDim[3] = {};
  int maxGridSize[3] = {};
  int clockRate = 0;
  uint64_t totalConstMem = 0;
  int major = 0;
  int minor = 0;
  uint64_t textureAlignment = 0;
  int deviceOverlap = 0;
  int multiProcessorCount = 0;
};

// The device's fields as the graphics-card traces list them, one "\n name = value" line each,
// ending with a newline.
std::string describeDevice(int index, const DeviceProperties& p);

// Compute capability of the runtime's emulation device.
inline constexpr int kEmulationMajor = 9999;
inline constexpr int kEmulationMinor = 9999;

class Runtime {
 public:
  // Loads the runtime at `absolutePath`; an unloaded Runtime (and the reason in *error) when
  // the path is not absolute or the file cannot be loaded.
  static Runtime load(const std::string& absolutePath, std::string* error = nullptr);

  bool isLoaded() const { return lib_.isLoaded(); }
  const std::string& path() const { return lib_.path(); }
  // The runtime's version (1000 x major + 10 x minor), or 0 when it does not tell.
  int version() const { return version_; }

  // True when both device functions (count and properties) are present.
  bool hasDeviceFunctions() const { return getDeviceCount_ && getDeviceProperties_; }
  bool hasErrorString() const { return getErrorString_ != nullptr; }

  // Runtime result codes (0 = success); -1 when the function is missing.
  int deviceCount(int& count) const;
  int deviceProperties(DeviceProperties& out, int device) const;
  // The runtime's text for a result code; "" when the function is missing.
  std::string errorString(int code) const;
  // Address of another export of the runtime, or null.
  void* symbol(const char* name) const { return lib_.symbol(name); }

  void unload();

 private:
  using CountFn = int (*)(int*);
  using PropertiesFn = int (*)(void*, int);
  using ErrorStringFn = const char* (*)(int);
  using AttributeFn = int (*)(int*, int, int);
  using VersionFn = int (*)(int*);

  platform::dynlib::Library lib_;
  CountFn getDeviceCount_ = nullptr;
  PropertiesFn getDeviceProperties_ = nullptr;
  ErrorStringFn getErrorString_ = nullptr;
  AttributeFn getAttribute_ = nullptr;
  int version_ = 0;
};

}  // namespace platform::gpu
