#include "common/ui/PathFunctions.h"

#include <sys/stat.h>

namespace pelmora {

void SplitPath(const std::string& path, std::string& drive, std::string& folder, std::string& name,
               std::string& extension) {
  drive.clear();
  const size_t slash = path.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = last.find_last_of('.');
  name = dot == std::string::npos ? last : last.substr(0, dot);
  extension = dot == std::string::npos ? std::string() : last.substr(dot);
}

std::string GetFolderOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void GetFolderOfPath(const std::string& path, std::string& folder) { folder = GetFolderOfPath(path); }

bool ContainsNoneOf(const std::string& text, const std::string& characters) {
  return text.find_first_of(characters) == std::string::npos;
}

bool IsExistingPath(const std::string& path) {
  if (path.size() <= 2) return false;
  std::string drive, folder, name, extension;
  SplitPath(path, drive, folder, name, extension);
  if (!ContainsNoneOf(folder, "?*:<>\\|\"")) return false;
  if (!ContainsNoneOf(name, "?*:<>\\/|.\"")) return false;
  std::string probe = path;
  if (probe.size() > 1 && probe.back() == '/') probe.pop_back();
  struct stat st {};
  return ::stat(probe.c_str(), &st) == 0;
}

bool FolderExists(const std::string& path) {
  if (!IsExistingPath(path)) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace pelmora
