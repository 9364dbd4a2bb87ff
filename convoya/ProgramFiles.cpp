#include "convoya/ProgramFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/UserFolders.h"

namespace convoya {

void Options::Read(const std::string& iniPath) {
  const ulvo::RIniFile ini(iniPath);
  defaultFolder = ini.GetString(kOptionSection, "DEFAULT_FOLDER", "");
  watch = ini.GetInt(kOptionSection, "WATCH_FOLDER_SW", 0) != 0;
  watchSeconds = ini.GetInt(kOptionSection, "WATCH_FOLDER_TIME", 1);
  if (watchSeconds < 1) watchSeconds = 1;
}

bool Options::Write(const std::string& iniPath) const {
  ulvo::WIniFile ini(iniPath);
  bool ok = ini.WriteString(kOptionSection, "DEFAULT_FOLDER", defaultFolder);
  ok = ini.WriteInt(kOptionSection, "WATCH_FOLDER_SW", watch ? 1 : 0) && ok;
  ok = ini.WriteInt(kOptionSection, "WATCH_FOLDER_TIME", watchSeconds) && ok;
  return ok;
}

std::string ProgramFolder() { return ulvo::GetModuleFolder(); }

bool WritableFolder(const std::string& folder) { return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0; }

std::string OptionsPath(const std::string& programFolder) {
  const std::string folder = ulvo::AddTrailingBackslash(programFolder);
  if (WritableFolder(folder)) return folder + "Convoya.ini";
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    config = std::string(home) + "/.config";
  if (config.empty()) return folder + "Convoya.ini";
  config += "/tormavex/";
  ulvo::MakeFolderTree(config);
  return config + "Convoya.ini";
}

std::string LogFolder(const std::string& programFolder) {
  const std::string folder = ulvo::AddTrailingBackslash(programFolder);
  if (WritableFolder(folder)) return folder + "log/";
  const std::string user = ulvo::UserLogFolder();
  return user.empty() ? folder + "log/" : user;
}

std::string TimeStamp() {
  if (const char* fixed = std::getenv("TORMAVEX_CONVOYA_CLOCK");
      fixed != nullptr && std::strlen(fixed) == 14 && std::strspn(fixed, "0123456789") == 14)
    return fixed;
  const ulvo::LocalTime t = ulvo::currentLocalTime();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year % 10000, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

bool RunLog::Open(const std::string& path) {
  Close();
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void RunLog::Write(const std::string& text) {
  if (file_ == nullptr) return;
  std::fputs(text.c_str(), file_);
  std::fflush(file_);
}

void RunLog::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace convoya
