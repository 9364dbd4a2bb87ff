#include "ulvolib/Utility/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ulvo {

bool DebugOutputEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("TORMAVEX_DEBUG_OUTPUT");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return enabled;
}

void DebugOutput(const char* format, ...) {
  if (!DebugOutputEnabled()) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

}  // namespace ulvo
