#include "zeloax3/Control/SplitPath.h"

namespace zeloax3 {

SplitPathParts split_path(const std::string& path) {
  SplitPathParts parts;
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  parts.directory = path.substr(0, nameStart);
  const std::string file = path.substr(nameStart);
  const std::size_t dot = file.find_last_of('.');
  if (dot == std::string::npos) {
    parts.name = file;
  } else {
    parts.name = file.substr(0, dot);
    parts.extension = file.substr(dot);
  }
  // No drive of its own: the directory's first component stands for it.
  const std::size_t first = parts.directory.find_first_not_of('/');
  if (first != std::string::npos) {
    const std::size_t next = parts.directory.find('/', first);
    const std::size_t cut = next == std::string::npos ? parts.directory.size() : next;
    parts.drive = parts.directory.substr(0, cut);
    parts.directory.erase(0, cut);
  }
  return parts;
}

}  // namespace zeloax3
