#include "common/ActivityLogCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/registry_settings.h"
#include "ulvolib/Utility/LocalTime.h"

namespace pelmora {

namespace {

// Deeper trees than this are left alone rather than holding one descriptor per level.
constexpr int kMaxDepth = 128;

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The date of a dated folder's name, as days; false for any other name. The year must be
// one the program's two-digit dates can hold (2000 to 2079) and the date a real one.
bool DatedFolderDays(const std::string& name, long long& days) {
  if (name.size() != 15 || name[0] != '2') return false;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(name.c_str(), "%4d%2d%2d %2d%2d%2d", &y, &mo, &d, &h, &mi, &s) != 6) {
    return false;
  }
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 2000 || y > 2079 || mo < 1 || mo > 12 || d < 1) return false;
  if (d > kMonthDays[mo - 1] + (mo == 2 && IsLeap(y) ? 1 : 0)) return false;
  days = DaysFromCivil(y, mo, d);
  return true;
}

long long CutOffDays(int days) {
  const ulvo::LocalTime today = ulvo::currentLocalTime();
  return DaysFromCivil(today.year, today.month, today.day) - days;
}

bool IsRealDirectoryAt(int dirFd, const char* name) {
  struct stat st {};
  return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Names of the real directories in `dirFd` that begin with `prefix`.
std::vector<std::string> DirectoriesAt(int dirFd, const char* prefix) {
  std::vector<std::string> names;
  const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return names;
  }
  const std::string p = prefix;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.compare(0, p.size(), p) == 0 && name != "." && name != ".." &&
        IsRealDirectoryAt(dirFd, e->d_name)) {
      names.push_back(name);
    }
  }
  ::closedir(dir);
  return names;
}

// Removes the directory `name` of `parentFd` with everything in it, never following a link.
bool RemoveTreeAt(int parentFd, const char* name, int depth) {
  if (depth > kMaxDepth) return false;
  const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  std::vector<std::string> entries;
  while (const dirent* e = ::readdir(dir)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") entries.push_back(n);
  }
  for (const auto& n : entries) {
    if (IsRealDirectoryAt(fd, n.c_str())) {
      RemoveTreeAt(fd, n.c_str(), depth + 1);
    } else {
      ::unlinkat(fd, n.c_str(), 0);  // files and links alike; a link's target is untouched
    }
  }
  ::closedir(dir);  // closes fd
  return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

bool IsFileSystemRoot(const std::string& path) {
  return path.find_first_not_of('/') == std::string::npos;
}

void DeleteOldDatedFolders(int dirFd, long long cutOff) {
  for (const auto& name : DirectoriesAt(dirFd, "2")) {
    long long days = 0;
    if (DatedFolderDays(name, days) && cutOff > days) RemoveTreeAt(dirFd, name.c_str(), 0);
  }
}

}  // namespace

LogMgr::LogMgr(const std::string& root) {
  if (root.empty() || IsFileSystemRoot(root)) return;
  // Also "/.", "/tmp/.." and links that lead to the file-system root.
  if (char* real = ::realpath(root.c_str(), nullptr)) {
    const bool isRoot = IsFileSystemRoot(real);
    std::free(real);
    if (isRoot) return;
  }
  root_ = root.back() == '/' ? root : root + "/";
}

void LogMgr::DeleteOldLogFolders(int days) const {
  if (root_.empty()) return;
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DeleteOldDatedFolders(fd, CutOffDays(days));
  ::close(fd);
}

void LogMgr::DeleteOldGroupLogFolders(int days) const {
  if (root_.empty()) return;
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const long long cutOff = CutOffDays(days);
  for (const auto& group : DirectoriesAt(fd, "qv")) {
    const int groupFd = ::openat(fd, group.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (groupFd < 0) continue;
    DeleteOldDatedFolders(groupFd, cutOff);
    ::close(groupFd);
    ::unlinkat(fd, group.c_str(), AT_REMOVEDIR);  // succeeds only when it is empty
  }
  ::close(fd);
}

bool DeleteFolderTree(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty() || IsFileSystemRoot(p)) return false;
  const size_t slash = p.rfind('/');
  const std::string parent =
      slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : p.substr(0, slash));
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  const bool removed = RemoveTreeAt(parentFd, name.c_str(), 0);
  ::close(parentFd);
  return removed;
}

void CleanUpActivityLogs(int logSaveDays) {
  if (logSaveDays <= 0) return;
  if (const std::string v3 = ReadActivityLogPath("ZELO_V3"); !v3.empty()) {
    LogMgr(v3).DeleteOldLogFolders(logSaveDays);
  }
  if (const std::string v5 = ReadActivityLogPath("ZELO_V5"); !v5.empty()) {
    const LogMgr mgr(v5);
    mgr.DeleteOldGroupLogFolders(logSaveDays);
    mgr.DeleteOldLogFolders(logSaveDays);
  }
}

}  // namespace pelmora
