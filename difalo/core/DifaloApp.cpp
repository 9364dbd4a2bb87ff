#include "difalo/core/DifaloApp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/cfgchk/cfgchk.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/UserFolders.h"
#include "ulvolib/Utility/winregs.h"

namespace difalo {

namespace {

CDifaloApp* gDifaloCurrentApp = nullptr;

// Longest INSTALLDIR value taken as a folder.
constexpr std::size_t kInstallDirLimit = 4096;
// The longest count-down whose milliseconds fit the timer setting.
constexpr int kMaxRecordTimerSeconds = INT32_MAX / 1000;

bool DifaloPathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool DifaloTargetExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::string DifaloUserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : "") + "/.config";
  }
  return folder + "/tormavex/";
}

}  // namespace

CDifaloApp::CDifaloApp(std::string iniPath) : iniPath_(std::move(iniPath)), previous_(gDifaloCurrentApp) {
  gDifaloCurrentApp = this;
}

CDifaloApp::~CDifaloApp() {
  if (gDifaloCurrentApp == this) gDifaloCurrentApp = previous_;
}

CDifaloApp* CDifaloApp::Current() { return gDifaloCurrentApp; }

std::string CDifaloApp::DefaultIniPath() {
  const std::string folder = ulvo::GetModuleFolder();
  if (!folder.empty() && ::access(folder.c_str(), W_OK) == 0) return folder + "Difalo.ini";
  const std::string user = DifaloUserConfigFolder();
  ulvo::MakeFolderTree(user);
  return user + "Difalo.ini";
}

bool CDifaloApp::LoadSettings() {
  if (iniPath_.empty()) iniPath_ = DefaultIniPath();
  const ulvo::RIniFile ini(iniPath_);
  pkvdSize = ini.GetInt("DOWNLOAD", "PKVDSIZE", pkvdSize);
  downloadCount = ini.GetInt("DOWNLOAD", "DOWNLOAD_COUNT", downloadCount);
  downloadFile = ini.GetString("DOWNLOAD", "DOWNLOAD_FILE", downloadFile);
  logSaveFolder = ini.GetString("LOG", "LOG_SAVE_FOLDER", logSaveFolder);
  connectType = ini.GetInt("OPTION", "CONNECT_TYPE", connectType);
  regchkWarnEnb = ini.GetInt("OPTION", "REGCHK_WARNENB", regchkWarnEnb);
  // The count-down is held in milliseconds: a number of seconds whose milliseconds do not fit
  // is taken as no setting, like 0.
  const int seconds = ini.GetInt("REC", "TIMER", 0);
  if (seconds != 0 && seconds <= kMaxRecordTimerSeconds && seconds >= -kMaxRecordTimerSeconds)
    recordTimerMs = seconds * 1000;
  return true;
}

bool CDifaloApp::SaveSettings() {
  if (iniPath_.empty()) iniPath_ = DefaultIniPath();
  ulvo::WIniFile ini(iniPath_);
  bool written = ini.WriteInt("DOWNLOAD", "PKVDSIZE", pkvdSize);
  written = ini.WriteInt("DOWNLOAD", "DOWNLOAD_COUNT", downloadCount) && written;
  written = ini.WriteString("DOWNLOAD", "DOWNLOAD_FILE", downloadFile) && written;
  written = ini.WriteString("LOG", "LOG_SAVE_FOLDER", logSaveFolder) && written;
  written = ini.WriteInt("OPTION", "CONNECT_TYPE", connectType) && written;
  // The switch is read from REGCHK_WARNENB and written to ITEM_REGCHK_WARNENB, so a value set
  // by hand in REGCHK_WARNENB stays in force.
  written = ini.WriteInt("OPTION", "ITEM_REGCHK_WARNENB", regchkWarnEnb) && written;
  written = ini.WriteInt("REC", "TIMER", recordTimerMs / 1000) && written;
  if (!written) ulvo::DebugOutput("Difalo: the settings could not be written to %s\n", iniPath_.c_str());
  return true;
}

bool CDifaloApp::InitInstance(const std::function<void()>& runMainDialog) {
  LoadSettings();
  runMainDialog();
  return false;
}

int CDifaloApp::ExitInstance() {
  SaveSettings();
  return 0;
}

std::string CDifaloApp::ResolveShortcut(const std::string& path) { return ulvo::ResolveShellLink(path); }

std::string CDifaloApp::FindCameraTablePath() const {
  std::string folder;
  try {
    ulvo::CRreg key("SOFTWARE\\vey\\Quorvel", ulvo::HKEY_LOCAL_MACHINE);
    if (key.QueryString("INSTALLDIR", folder) != 0 || folder.size() > kInstallDirLimit) folder.clear();
    // A stored text keeps its terminating zero.
    folder = folder.substr(0, folder.find('\0'));
  } catch (const ulvo::RegError&) {
    ulvo::DebugOutput("RegError\n");
    folder.clear();
  }
  if (folder.empty()) folder = GetProgramFolder();
  folder = AppendBackslash(folder);
  for (const char* name : {"TORMAVEX.tbl", "TORMAVEX.tbl.lnk", "TORMAVEXjd.tbl", "TORMAVEXjd.tbl.lnk"}) {
    const std::string path = folder + name;
    if (!DifaloPathExists(path)) continue;
    if (std::string(name).find(".lnk") != std::string::npos) {
      const std::string target = ResolveShortcut(path);
      if (DifaloTargetExists(target)) return target;
      continue;
    }
    return path;
  }
  return {};
}

bool CDifaloApp::CheckNetworkSettings(void* owner) const {
  std::string folder = GetProgramFolder();
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  namespace chk = platform::cfgchk;
  switch (connectType) {
    case 0: return chk::Chk_TcpDelAckTicks(owner, regchkWarnEnb) == chk::kSettingsAcceptable;
    case 1: return chk::Chk_MaximumSGList(owner, regchkWarnEnb, 1, folder) == chk::kSettingsAcceptable;
    case 2: return chk::Chk_iSCSI(owner, regchkWarnEnb, 1, folder) == chk::kSettingsAcceptable;
    default: return true;
  }
}

bool SplitText(const std::string& text, char separator, std::vector<std::string>& list, bool trim) {
  list.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    if (trim) {
      const std::size_t first = piece.find_first_not_of(' ');
      piece = first == std::string::npos ? std::string() : piece.substr(first, piece.find_last_not_of(' ') - first + 1);
    }
    if (!piece.empty()) list.push_back(std::move(piece));
    start = end + 1;
  }
  return !list.empty();
}

std::string GetProgramFolder() { return ulvo::GetModuleFolder(); }

std::string GetDataFolder() {
  const std::string data = ulvo::UserDataFolder();
  if (data.empty()) return GetProgramFolder();
  return data + "Difalo/";
}

bool EndsWithBackslash(const std::string& path) { return ulvo::EndsWithBackslash(path); }

std::string AppendBackslash(const std::string& path) { return ulvo::AddTrailingBackslash(path); }

}  // namespace difalo
