#include "pelmora/common/src/ProgramPath.h"

#include <unistd.h>

#include <climits>

namespace pelmora::detail {

bool ProgramPathParts(std::string& folder, std::string& fileName) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return false;
  const std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 >= path.size()) return false;
  folder = path.substr(0, slash + 1);
  fileName = path.substr(slash + 1);
  return true;
}

}  // namespace pelmora::detail
