#pragma once
// GpuCheck: asks the graphics-card probe library Gravik whether the graphics card can be used
// for conversion. The library is loaded (by absolute path, from the program's folder) while a
// GpuCheck lives and freed with it; the library handle and its two exports are process-wide,
// so at most one GpuCheck is in use at a time (start-up makes one on the user-interface thread).

#include <string>

#include "pelmora/shell/ShellServices.h"

namespace pelmora {

class GpuCheck {
 public:
  static constexpr const char* kLibraryName = "Gravik.so";

  // Frees a library loaded before and loads the probe from the program's folder, or from
  // `folder` when one is given. A missing library or export leaves its address null; nothing
  // is reported.
  explicit GpuCheck(const std::string& folder = {});
  virtual ~GpuCheck();
  GpuCheck(const GpuCheck&) = delete;
  GpuCheck& operator=(const GpuCheck&) = delete;

  // Non-zero when the graphics card can be used; 0 when the export is missing.
  int CheckEnvironment();
  // The probe's last error: its graphics-runtime and system error numbers and texts, and the
  // system's message for the system error (empty when it has none). False when the library
  // has no GetCudaError.
  bool GetCudaErrorText(int& cudaError, int& systemError, std::string& cudaText,
                        std::string& systemText);

  // Whether the library and each export were found (for tests and diagnostics).
  static bool IsLoaded();
  static bool HasCheckEnvironment();
  static bool HasGetCudaError();
};

// The start-up's graphics-card probe over GpuCheck (the shell's IGpuProbe slot).
class GpuProbe : public IGpuProbe {
 public:
  explicit GpuProbe(std::string folder = {}) : folder_(std::move(folder)) {}
  GpuProbeResult Check() override;

 private:
  std::string folder_;
};

}  // namespace pelmora
