#include "addin/wave_acq/AddinIni.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "ulvolib/Utility/UserFolders.h"

namespace quillon {

namespace {

std::string FallbackFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/tormavex/addins";
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string AddinIniReadPath(const std::string& folder, const std::string& name) {
  const std::string fallback = FallbackFolder();
  if (!fallback.empty() && ::access(folder.c_str(), W_OK) != 0 && Exists(fallback + "/" + name + ".ini")) {
    return fallback + "/" + name + ".ini";
  }
  return folder + "/" + name + ".ini";
}

std::string AddinIniWritePath(const std::string& folder, const std::string& name) {
  if (::access(folder.c_str(), W_OK) == 0) return folder + "/" + name + ".ini";
  const std::string fallback = FallbackFolder();
  if (fallback.empty() || !ulvo::MakeFolderTree(fallback)) return folder + "/" + name + ".ini";
  return fallback + "/" + name + ".ini";
}

}  // namespace quillon
