#pragma once
// The exception of all graphics-card code: a runtime call failed.

namespace gpulib {

class CudaRuntimeException {
 public:
  CudaRuntimeException(const char* source, int line, int code, int lastError)
      : source(source), line(line), code(code), lastError(lastError) {}

  const char* source;  // "cuda_fc", "cuda_develix_wb", ...
  int line;            // source line
  int code;            // the runtime's result of the failing call (0 when none failed)
  int lastError;       // the runtime's last error right after it
};

}  // namespace gpulib
