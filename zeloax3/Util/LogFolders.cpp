#include "zeloax3/Util/LogFolders.h"

#include <cstdio>

#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/MakeDirectoryPath.h"
#include "ulvolib/Utility/UserFolders.h"

namespace zeloax3 {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string UserLogFolderMade() {
  const std::string folder = ulvo::UserLogFolder();
  if (folder.empty() || !ulvo::MakeDirectoryPath(folder)) return {};
  return folder;
}

std::string UsableLogFolder(const std::string& folder) {
  if (!folder.empty() && ulvo::MakeDirectoryPath(folder)) return folder;
  return UserLogFolderMade();
}

std::string MakeActLogFolder(const std::string& folder, std::time_t start) {
  std::string dated = folder.empty() ? ulvo::UserLogFolder() : folder;
  if (dated.empty()) return {};
  if (dated.back() != '/') dated += '/';
  const ulvo::LocalTime t = ulvo::toLocalTime(start);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  dated += stamp;
  dated += '/';
  if (ulvo::MakeDirectoryPath(dated)) return dated;
  return UserLogFolderMade();
}

}  // namespace zeloax3
