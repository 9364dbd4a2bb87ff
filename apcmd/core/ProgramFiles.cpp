#include "apcmd/core/ProgramFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/UserFolders.h"

namespace qvapcmd {

namespace {

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

std::string UserConfigFolder() {
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    config = std::string(home) + "/.config";
  if (config.empty()) return {};
  config += "/tormavex/";
  return ulvo::MakeFolderTree(config) ? config : std::string();
}

}  // namespace

std::string DefaultCommandFolder() {
  const std::string data = ulvo::UserDataFolder();
  if (data.empty()) return WithoutTrailingSlash(ProgramFolder());
  return data + "QVAPCmdEdit";
}

void MakeDefaultCommandFolder(const std::string& folder) {
  if (folder == DefaultCommandFolder()) ulvo::MakeFolderTree(folder);
}

std::string ProgramFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  return ulvo::GetModuleFolder();
}

void SetProgramFolder(const std::string& folder) {
  FolderOverride() = folder.empty() ? folder : ulvo::AddTrailingBackslash(folder);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WritableFolder(const std::string& folder) {
  return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string SettingsPath() {
  const std::string folder = ProgramFolder();
  if (WritableFolder(folder)) return folder + kSettingsName;
  const std::string config = UserConfigFolder();
  return (config.empty() ? folder : config) + kSettingsName;
}

std::string LogPath() {
  const std::string folder = ProgramFolder();
  if (WritableFolder(folder)) return folder + kLogName;
  const std::string user = ulvo::UserLogFolder();
  if (!user.empty() && ulvo::MakeFolderTree(user)) return user + kLogName;
  return folder + kLogName;
}

}  // namespace qvapcmd
