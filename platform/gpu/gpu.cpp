#include "platform/gpu/gpu.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/gpu/DeviceRecord.h"

namespace platform::gpu {
namespace {

bool isFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The older runtimes' record (up to version 9) is read at its fields' offsets. Newer runtimes
// put 32 bytes of identifiers after the name and are read through device attributes instead.
struct OldLayout {
  static constexpr size_t name = offsetof(OldDeviceRecord, name),
                          totalGlobalMem = offsetof(OldDeviceRecord, totalGlobalMem),
                          sharedMemPerBlock = offsetof(OldDeviceRecord, sharedMemPerBlock),
                          regsPerBlock = offsetof(OldDeviceRecord, regsPerBlock),
                          warpSize = offsetof(OldDeviceRecord, warpSize),
                          memPitch = offsetof(OldDeviceRecord, memPitch),
                          maxThreadsPerBlock = offsetof(OldDeviceRecord, maxThreadsPerBlock),
                          maxThreadsDim = offsetof(OldDeviceRecord, maxThreadsDim),
                          maxGridSize = offsetof(OldDeviceRecord, maxGridSize),
                          clockRate = offsetof(OldDeviceRecord, clockRate),
                          totalConstMem = offsetof(OldDeviceRecord, totalConstMem),
                          major = offsetof(OldDeviceRecord, major), minor = offsetof(OldDeviceRecord, minor),
                          textureAlignment = offsetof(OldDeviceRecord, textureAlignment),
                          deviceOverlap = offsetof(OldDeviceRecord, deviceOverlap),
                          multiProcessorCount = offsetof(OldDeviceRecord, multiProcessorCount);
};
static_assert(OldLayout::name == 0 && OldLayout::multiProcessorCount == 348, "the older runtimes' 64-bit record");
constexpr size_t kNewTotalGlobalMem = 288;
constexpr size_t kRecordBuffer = 16384;  // larger than the record of any runtime version

template <class T>
T fieldAt(const uint8_t* record, size_t offset) {
  T v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

// Device attribute numbers of the runtime.
enum Attribute {
  kMaxThreadsPerBlock = 1, kMaxBlockDimX = 2, kMaxGridDimX = 5, kMaxSharedMemoryPerBlock = 8,
  kTotalConstantMemory = 9, kWarpSize = 10, kMaxPitch = 11, kMaxRegistersPerBlock = 12,
  kClockRate = 13, kTextureAlignment = 14, kGpuOverlap = 15, kMultiProcessorCount = 16,
  kComputeCapabilityMajor = 75, kComputeCapabilityMinor = 76,
};

}  // namespace

const std::vector<std::string>& runtimeSearchFolders() {
  static const std::vector<std::string> folders = {
      "/usr/local/cuda/lib64", "/usr/local/cuda/lib", "/usr/lib/x86_64-linux-gnu",
      "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib", "/usr/local/lib"};
  return folders;
}

std::string findRuntime(const std::vector<std::string>& folders) {
  const std::string base = kRuntimeFileName;
  for (const std::string& folder : folders) {
    if (folder.empty() || folder.front() != '/') continue;
    const std::string exact = folder + "/" + base;
    if (isFile(exact)) return exact;
    // Otherwise the highest-numbered "libcudart.so.N".
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) continue;
    std::string best;
    int bestNumber = -1;
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string_view name = entry->d_name;
      if (name.size() <= base.size() + 1 || name.substr(0, base.size() + 1) != base + ".") continue;
      const std::string_view rest = name.substr(base.size() + 1);
      int number = 0;
      const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
      if (ec != std::errc() || (end != rest.data() + rest.size() && *end != '.')) continue;
      if (number > bestNumber && isFile(folder + "/" + std::string(name))) {
        bestNumber = number;
        best = folder + "/" + std::string(name);
      }
    }
    if (!best.empty()) return best;
  }
  return {};
}

Runtime Runtime::load(const std::string& absolutePath, std::string* error) {
  Runtime rt;
  rt.lib_ = platform::dynlib::Library::tryLoad(absolutePath, error);
  if (!rt.lib_.isLoaded()) return rt;
  rt.getDeviceCount_ = reinterpret_cast<CountFn>(rt.lib_.symbol("cudaGetDeviceCount"));
  rt.getDeviceProperties_ = reinterpret_cast<PropertiesFn>(rt.lib_.symbol("cudaGetDeviceProperties"));
  rt.getErrorString_ = reinterpret_cast<ErrorStringFn>(rt.lib_.symbol("cudaGetErrorString"));
  rt.getAttribute_ = reinterpret_cast<AttributeFn>(rt.lib_.symbol("cudaDeviceGetAttribute"));
  if (auto versionFn = reinterpret_cast<VersionFn>(rt.lib_.symbol("cudaRuntimeGetVersion"))) {
    int v = 0;
    if (versionFn(&v) == 0) rt.version_ = v;
  }
  return rt;
}

int Runtime::deviceCount(int& count) const {
  count = 0;
  if (!getDeviceCount_) return -1;
  int n = 0;
  const int result = getDeviceCount_(&n);
  count = result == 0 ? std::max(n, 0) : 0;
  return result;
}

int Runtime::deviceProperties(DeviceProperties& out, int device) const {
  out = DeviceProperties{};
  if (!getDeviceProperties_) return -1;
  alignas(16) static thread_local uint8_t record[kRecordBuffer];
  std::memset(record, 0, sizeof record);
  const int result = getDeviceProperties_(record, device);
  out.name.assign(reinterpret_cast<const char*>(record), strnlen(reinterpret_cast<const char*>(record), 256));
  if (version_ >= 10000 && getAttribute_) {
    auto attr = [&](int which) {
      int v = 0;
      return getAttribute_(&v, which, device) == 0 ? v : 0;
    };
    out.totalGlobalMem = fieldAt<uint64_t>(record, kNewTotalGlobalMem);
    out.sharedMemPerBlock = static_cast<uint32_t>(attr(kMaxSharedMemoryPerBlock));
    out.regsPerBlock = attr(kMaxRegistersPerBlock);
    out.warpSize = attr(kWarpSize);
    out.memPitch = static_cast<uint32_t>(attr(kMaxPitch));
    out.maxThreadsPerBlock = attr(kMaxThreadsPerBlock);
    for (int i = 0; i < 3; ++i) {
      out.maxThreadsDim[i] = attr(kMaxBlockDimX + i);
      out.maxGridSize[i] = attr(kMaxGridDimX + i);
    }
    out.clockRate = attr(kClockRate);
    out.totalConstMem = static_cast<uint32_t>(attr(kTotalConstantMemory));
    out.major = attr(kComputeCapabilityMajor);
    out.minor = attr(kComputeCapabilityMinor);
    out.textureAlignment = static_cast<uint32_t>(attr(kTextureAlignment));
    out.deviceOverlap = attr(kGpuOverlap);
    out.multiProcessorCount = attr(kMultiProcessorCount);
    return result;
  }
  using L = OldLayout;
  out.totalGlobalMem = fieldAt<uint64_t>(record, L::totalGlobalMem);
  out.sharedMemPerBlock = fieldAt<uint64_t>(record, L::sharedMemPerBlock);
  out.regsPerBlock = fieldAt<int32_t>(record, L::regsPerBlock);
  out.warpSize = fieldAt<int32_t>(record, L::warpSize);
  out.memPitch = fieldAt<uint64_t>(record, L::memPitch);
  out.maxThreadsPerBlock = fieldAt<int32_t>(record, L::maxThreadsPerBlock);
  for (int i = 0; i < 3; ++i) {
    out.maxThreadsDim[i] = fieldAt<int32_t>(record, L::maxThreadsDim + 4 * i);
    out.maxGridSize[i] = fieldAt<int32_t>(record, L::maxGridSize + 4 * i);
  }
  out.clockRate = fieldAt<int32_t>(record, L::clockRate);
  out.totalConstMem = fieldAt<uint64_t>(record, L::totalConstMem);
  out.major = fieldAt<int32_t>(record, L::major);
  out.minor = fieldAt<int32_t>(record, L::minor);
  out.textureAlignment = fieldAt<uint64_t>(record, L::textureAlignment);
  out.deviceOverlap = fieldAt<int32_t>(record, L::deviceOverlap);
  out.multiProcessorCount = fieldAt<int32_t>(record, L::multiProcessorCount);
  return result;
}

std::string Runtime::errorString(int code) const {
  if (!getErrorString_) return {};
  const char* text = getErrorString_(code);
  return text ? std::string(text) : std::string();
}

void Runtime::unload() {
  getDeviceCount_ = nullptr;
  getDeviceProperties_ = nullptr;
  getErrorString_ = nullptr;
  getAttribute_ = nullptr;
  version_ = 0;
  lib_.unload();
}

std::string describeDevice(int index, const DeviceProperties& p) {
  std::string text;
  auto line = [&text](const char* format, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    text += buffer;
  };
  line("\n device = %d", index);
  line("\n name = %s", p.name.c_str());
  line("\n totalGlobalMem = %d", static_cast<int>(p.totalGlobalMem));
  line("\n sharedMemPerBlock = %d", static_cast<int>(p.sharedMemPerBlock));
  line("\n regsPerBlock = %d", p.regsPerBlock);
  line("\n warpSize = %d", p.warpSize);
  line("\n memPitch = %d", static_cast<int>(p.memPitch));
  line("\n maxThreadsPerBlock = %d", p.maxThreadsPerBlock);
  line("\n maxThreadsDim[0] = %d, [1] = %d, [2] = %d", p.maxThreadsDim[0], p.maxThreadsDim[1], p.maxThreadsDim[2]);
  line("\n maxGridSize[0] = %d, [1] = %d, [2] = %d", p.maxGridSize[0], p.maxGridSize[1], p.maxGridSize[2]);
  line("\n totalConstMem = %d", static_cast<int>(p.totalConstMem));
  line("\n major = %d minor=%d", p.major, p.minor);
  line("\n clockRate = %d", p.clockRate);
  line("\n textureAlignment = %d", static_cast<int>(p.textureAlignment));
  line("\n deviceOverlap = %d", p.deviceOverlap);
  line("\n multiProcessorCount = %d\n", p.multiProcessorCount);
  return text;
}

}  // namespace platform::gpu
