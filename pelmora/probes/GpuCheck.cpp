#include "pelmora/probes/GpuCheck.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/dynlib/dynlib.h"
#include "ulvolib/Utility/FormatSystemError.h"

namespace pelmora {

namespace {

using CheckEnvironmentFn = int (*)();
using GetCudaErrorFn = int (*)(int*, int*, char*, unsigned);

// The process-wide state of the probe.
struct GpuCheckState {
  std::mutex lock;
  platform::dynlib::Library library;
  CheckEnvironmentFn checkEnvironment = nullptr;
  GetCudaErrorFn getCudaError = nullptr;

  void Clear() {
    checkEnvironment = nullptr;
    getCudaError = nullptr;
    library.unload();
  }
};

GpuCheckState& State() {
  static GpuCheckState state;
  return state;
}

// The most a probe's error text may ask for.
constexpr int kMaxErrorText = 1 << 16;

}  // namespace

GpuCheck::GpuCheck(const std::string& folder) {
  GpuCheckState& s = State();
  std::lock_guard guard(s.lock);
  s.Clear();
  std::string from = folder.empty() ? platform::dynlib::programFolder() : folder;
  std::string path;
  try {
    path = platform::dynlib::libraryPath(from, kLibraryName);
  } catch (const platform::dynlib::LoadError&) {
    return;
  }
  s.library = platform::dynlib::Library::tryLoad(path);
  if (!s.library.isLoaded()) return;
  s.checkEnvironment = reinterpret_cast<CheckEnvironmentFn>(s.library.symbol("GPU_CheckEnvironment"));
  s.getCudaError = reinterpret_cast<GetCudaErrorFn>(s.library.symbol("GetCudaError"));
}

GpuCheck::~GpuCheck() {
  GpuCheckState& s = State();
  std::lock_guard guard(s.lock);
  s.Clear();
}

int GpuCheck::CheckEnvironment() {
  GpuCheckState& s = State();
  std::lock_guard guard(s.lock);
  return s.checkEnvironment ? s.checkEnvironment() : 0;
}

bool GpuCheck::GetCudaErrorText(int& cudaError, int& systemError, std::string& cudaText,
                                std::string& systemText) {
  GpuCheckState& s = State();
  std::lock_guard guard(s.lock);
  if (!s.getCudaError) return false;
  const int needed = s.getCudaError(nullptr, nullptr, nullptr, 0);
  // The size comes from another library: bounded before it is allocated.
  std::vector<char> text(static_cast<size_t>(needed > 0 && needed <= kMaxErrorText ? needed : 1), '\0');
  int cuda = 0;
  int system = 0;
  s.getCudaError(&cuda, &system, text.data(), static_cast<unsigned>(text.size()));
  text.back() = '\0';
  cudaError = cuda;
  systemError = system;
  cudaText = text.data();
  systemText.clear();
  if (system != 0) ulvo::FormatSystemError(system, systemText);
  return true;
}

bool GpuCheck::IsLoaded() {
  GpuCheckState& s = State();
  std::lock_guard guard(s.lock);
  return s.library.isLoaded();
}

bool GpuCheck::HasCheckEnvironment() {
  GpuCheckState& s = State();
  std::lock_guard guard(s.lock);
  return s.checkEnvironment != nullptr;
}

bool GpuCheck::HasGetCudaError() {
  GpuCheckState& s = State();
  std::lock_guard guard(s.lock);
  return s.getCudaError != nullptr;
}

GpuProbeResult GpuProbe::Check() {
  GpuProbeResult result;
  GpuCheck check(folder_);
  if (check.CheckEnvironment() != 0) {
    result.usable = true;
    return result;
  }
  check.GetCudaErrorText(result.cudaError, result.systemError, result.cudaText, result.systemText);
  return result;
}

}  // namespace pelmora
