#include "jd_pkvd_fc/fc/src/DebuggerOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace jd_pkvd_fc::detail {

bool DebuggerOutputEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("TORMAVEX_DEBUG_OUTPUT");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return enabled;
}

void DebuggerOutput(const char* format, ...) {
  if (!DebuggerOutputEnabled()) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

}  // namespace jd_pkvd_fc::detail
