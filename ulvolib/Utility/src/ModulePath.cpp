#include "ulvolib/Utility/src/ModulePath.h"

#include <unistd.h>

#include <climits>

namespace ulvo::detail {

std::string modulePath() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace ulvo::detail
