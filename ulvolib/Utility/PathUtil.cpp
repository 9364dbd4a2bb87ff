#include "ulvolib/Utility/PathUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "ulvolib/Utility/FormatSystemError.h"
#include "ulvolib/Utility/StringTableText.h"
#include "ulvolib/Utility/src/ModulePath.h"

namespace ulvo {

namespace {

bool holdsAnyOf(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

int findByPattern(const std::string& pattern, std::vector<std::string>& list, bool folders) {
  const std::size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : pattern.substr(0, slash);
  const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (name.empty()) return -1;

  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return -1;
  bool matched = false;
  std::vector<std::string> found;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view entryName = entry->d_name;
    if (!MatchesWildcard(name, entryName)) continue;
    matched = true;
    struct stat st {};
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0) continue;
    if (folders ? S_ISDIR(st.st_mode) : (S_ISREG(st.st_mode) && entryName.front() != '.')) {
      found.emplace_back(entryName);
    }
  }
  if (!matched) return -1;
  // Directory order is arbitrary; give the names in a stable order.
  std::sort(found.begin(), found.end());
  list.insert(list.end(), found.begin(), found.end());
  return static_cast<int>(found.size());
}

// Label names under /dev/disk/by-label escape unsafe characters as \xHH.
std::string unescapeLabel(std::string_view s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && hex(s[i + 2]) >= 0 &&
        hex(s[i + 3]) >= 0) {
      out += static_cast<char>(hex(s[i + 2]) * 16 + hex(s[i + 3]));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

bool EndsWithBackslash(std::string_view path) { return path.size() >= 3 && path.back() == '/'; }

std::string AddTrailingBackslash(std::string_view path) {
  std::string result(path);
  if (!EndsWithBackslash(path)) result += '/';
  return result;
}

int IsFolderPath(const std::string& path) {
  if (path.empty() || holdsAnyOf(path, "?*<>\"\\|")) return 0;
  struct stat st {};
  if (::stat(AddTrailingBackslash(path).c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? 1 : 0;
}

int FindFilesByPattern(const std::string& pattern, std::vector<std::string>& list) {
  return findByPattern(pattern, list, false);
}

int FindFoldersByPattern(const std::string& pattern, std::vector<std::string>& list) {
  return findByPattern(pattern, list, true);
}

bool FileExistsByPattern(const std::string& pattern) {
  std::vector<std::string> list;
  return FindFilesByPattern(pattern, list) > 0;
}

bool IsNotReservedName(std::string_view name) {
  static constexpr std::array<std::string_view, 23> kReserved = {
      "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "COM1", "COM2", "COM3",
      "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "CON",  "AUX",  "PRN",  "CLOCK$", "NUL"};
  for (std::string_view reserved : kReserved) {
    if (reserved.size() != name.size()) continue;
    if (std::equal(name.begin(), name.end(), reserved.begin(),
                   [](char a, char b) { return upperAscii(a) == b; })) {
      return false;
    }
  }
  return true;
}

int IsValidBaseName(std::string_view name) {
  if (name.empty() || holdsAnyOf(name, "?.,;*:<>\\\"/|")) return 0;
  return IsNotReservedName(name) ? 1 : 0;
}

std::string GetModuleFolder() {
  const std::string exe = detail::modulePath();
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

bool GetModulePathParts(std::string& folder, std::string& fileName) {
  const std::string exe = detail::modulePath();
  const std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return false;
  folder = exe.substr(0, slash + 1);
  fileName = exe.substr(slash + 1);
  return true;
}

std::string ResolveShellLink(const std::string& linkPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (linkPath.empty() || !fs::is_symlink(fs::symlink_status(linkPath, ec))) return {};
  fs::path target = fs::read_symlink(linkPath, ec);
  if (ec) return {};
  if (target.is_relative()) {
    fs::path folder = fs::absolute(fs::path(linkPath), ec).parent_path();
    if (ec) return {};
    target = folder / target;
  }
  return target.lexically_normal().string();
}

bool GetVolumeName(const std::string& path, std::string& name) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  std::string label;
  std::unique_ptr<DIR, DirCloser> dir(::opendir("/dev/disk/by-label"));
  if (dir) {
    while (const dirent* entry = ::readdir(dir.get())) {
      if (entry->d_name[0] == '.') continue;
      struct stat dev {};
      if (::fstatat(::dirfd(dir.get()), entry->d_name, &dev, 0) == 0 && S_ISBLK(dev.st_mode) &&
          dev.st_rdev == st.st_dev) {
        label = unescapeLabel(entry->d_name);
        break;
      }
    }
  }
  name = label;
  return true;
}

bool IsFileInUse(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);  // closing drops the trial lock
  return locked;
}

void GetFileErrorText(int fileError, std::string& text) {
  // In the program's language, as its boxes are (the system's reason follows as it gives it).
  text = LanguageFromLocale() == kStringTableJapanese ? "ファイルを開けません。\n" : "Can't open\n";
  std::string message;
  if (FormatSystemError(fileError, message)) text += message + "\n";
}

}  // namespace ulvo
