#include "pkvdconv/util/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ulvolib/Utility/MakeDirectoryPath.h"

namespace pkvdconv {

int TryOpenFile(std::string& message, const std::string& path) {
  message.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  const int cause = errno != 0 ? errno : EIO;
  message = path + ": " + std::strerror(cause);
  return cause;
}

bool MakeDirectoryPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;  // a relative path would depend on the working folder
  return ulvo::MakeDirectoryPath(path);
}

}  // namespace pkvdconv
