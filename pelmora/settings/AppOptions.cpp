#include "pelmora/settings/AppOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/ErrorLog.h"
#include "common/registry_settings.h"
#include "platform/profile/profile.h"
#include "pelmora/settings/src/OptionsIo.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

void AppOptions::ReadOptions(const std::string& path, const OptionsReadHooks& hooks) {
  optionsPath = path.empty() ? OptionsFilePath() : path;
  // The file is read once: every key below (the input-signal and display records' too) comes
  // from one load of it instead of one per key. A read that cannot start the batch (no lock
  // beside the file) still reads key by key.
  platform::profile::Batch once(optionsPath);
  const detail::OptionsReader r(optionsPath);
  const std::string programFolder =
      hooks.programFolder.empty() ? ulvo::GetModuleFolder() : ulvo::AddTrailingBackslash(hooks.programFolder);
  dataFolder = detail::DataFolderFor(programFolder);
  boardAvailable = hooks.probeBoard ? hooks.probeBoard() : false;

  detail::ReadOptionFirstPart(*this, r, hooks);
  ioSignal.ReadIni(optionsPath);
  osd.ReadIni(optionsPath);
  // The registration password as the maintenance utility stores it (a salted one-way hash); it
  // is handed on unread.
  const ulvo::RIniFile utility(programFolder + "QVUtility.ini");
  userSettingPassword = utility.GetString("Password", "Code", "");
  if (utility.GetInt("Password", "Need", 0) == 0) userSettingPassword.clear();

  detail::ReadOptionSecondPart(*this, r);
  detail::ReadModeColors(*this, r);
  detail::ReadConversion(*this, r, hooks);
  detail::ReadCameraAndWindowSections(*this, r);
  pkvSaveMode = ReadPkvSaveMode();
  once.commit();  // reading changes nothing, so nothing is written
}

bool AppOptions::WriteOptions(const std::string& path, std::string* error) const {
  std::string target = path.empty() ? optionsPath : path;
  if (target.empty()) target = OptionsFilePath();
  // The per-user configuration folder may not exist yet on a first run.
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
  }
  // Every key, those the records write themselves included, goes into one save of the file.
  platform::profile::Batch batch(target);
  detail::OptionsWriter w(target);
  detail::WriteAll(*this, w);
  // What could be written is saved even when some keys were refused.
  const bool saved = batch.commit();
  const int saveErrno = errno;
  if (w.ok() && saved) return true;
  if (error != nullptr) {
    *error = "cannot write the options file " + target;
    if (!w.ok()) {
      *error += " (" + std::to_string(w.failures()) + " writes failed, first " + w.firstFailure() + ")";
      if (w.firstErrno() != 0) *error += ": " + std::string(std::strerror(w.firstErrno()));
    } else {
      *error += ": " + std::string(std::strerror(saveErrno));
    }
  }
  return false;
}

bool WriteOptionsAtExit(const AppOptions& options, CPelmoraErrLog* log, std::string* error) {
  std::string text;
  if (options.WriteOptions(options.optionsPath, &text)) return true;
  if (log != nullptr) log->Write(CPelmoraErrLog::AppEntry("Error", text));
  if (error != nullptr) *error = text;
  return false;
}

std::string AppOptions::GetQvSyncTimeOnText() const {
  return zelo.qvSyncTime == 3 ? "ON" : "OFF";
}

std::string AppOptions::GetQvSyncTimeText() const {
  return zelo.qvSyncTime == 1 ? "INT" : "EXT";
}

std::string AppOptions::GetQvSyncSignalText() const {
  if (zelo.qvSyncSignal == 1) return "OFF";
  const CIoParamEx& io = ioSignal.GetIoParam(2);
  return io.FormatEstSelect() + " " + FormatPolarity(io.GetSignalValue(4)) + " " +
         FormatPolarity(io.GetSignalValue(5));
}

std::string AppOptions::GetQvSyncTimeEstViewText() const {
  if (zelo.qvSyncTimeEstView == 1) return "INT";
  if (zelo.qvSyncTimeEstView == 4) return "EST";
  return "";
}

std::string AppOptions::GetInputSignalText1() const {
  const CIoParamEx& io = ioSignal.GetIoParam(2);
  return io.FormatTriggerSelect() + " " + FormatPolarity(io.GetSignalValue(1)) + " " +
         FormatPolarity(io.GetSignalValue(2));
}

std::string AppOptions::GetInputSignalText2() const {
  const CIoParamEx& io = ioSignal.GetIoParam(2);
  return FormatPolarity(io.GetSignalValue(7)) + " " + FormatPolarity(io.GetSignalValue(8)) + " " +
         FormatPolarity(io.GetSignalValue(6));
}

std::string AppOptions::GetJdSyncSignalText() const {
  if (zelo.jdSyncSignal == 1) return "OFF";
  if (zelo.jdSyncSignal == 4) return "ON";
  return "";
}

namespace {

bool CanWriteThere(const std::string& file) {
  const std::filesystem::path p(file);
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
  // Files are replaced through a new file in the same folder, so the folder must be writable.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode) && ::access(file.c_str(), W_OK) == 0;
}

std::string UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tormavex/";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/tormavex/";
  return {};
}

}  // namespace

std::string OptionsFilePathFor(const std::string& defaultPath) {
  if (!defaultPath.empty() && CanWriteThere(defaultPath)) return defaultPath;
  const std::string name =
      defaultPath.empty() ? "Pelmora.ini" : std::filesystem::path(defaultPath).filename().string();
  const std::string folder = UserConfigFolder();
  // Without any per-user folder the program's own file is still the best answer.
  if (folder.empty()) return defaultPath.empty() ? name : defaultPath;
  return folder + name;
}

std::string OptionsFilePath() { return OptionsFilePathFor(ulvo::RIniFile(nullptr).path()); }

}  // namespace pelmora
