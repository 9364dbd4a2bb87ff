#include "ulvolib/Utility/MakeDirectoryPath.h"

#include <sys/stat.h>

#include <cerrno>

namespace ulvo {

bool MakeDirectoryPath(const std::string& path) {
  if (path.empty()) return false;
  std::string work = path;
  if (work.back() != '/') work += '/';
  // The first level begins behind the leading separators of an absolute path.
  std::size_t from = work.find_first_not_of('/');
  if (from == std::string::npos) from = work.size();  // the root alone: nothing to create
  for (std::size_t end = work.find('/', from); end != std::string::npos;
       end = work.find('/', end + 1)) {
    const std::string level = work.substr(0, end);
    if (level.empty() || level.back() == '/') continue;  // "//" inside a path
    if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(work.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace ulvo
