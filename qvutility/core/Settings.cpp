#include "qvutility/core/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dynlib/dynlib.h"
#include "ulvolib/Utility/IniFile.h"

namespace qvutility {

namespace {

// The value of a text key, or its default when the value is empty or the key missing.
std::string ReadText(const ulvo::RIniFile& ini, const char* section, const char* key,
                     const std::string& def) {
  std::string value = ini.GetString(section, key, "");
  return value.empty() ? def : value;
}

int ReadNumber(const ulvo::RIniFile& ini, const char* section, const char* key, const char* def) {
  return std::atoi(ReadText(ini, section, key, def).c_str());
}

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A password file that a write has just created takes its mode from the umask; with a umask
// that lets the group write, the next start would refuse the file. Group and others lose write
// access to a file created here.
bool ShutNewFile(const std::string& path, bool existed) {
  if (existed) return true;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return ::chmod(path.c_str(), st.st_mode & 07777 & ~(S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool PasswordFileIsTrusted(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

CQvSettings::CQvSettings(std::string settingsPath) : settingsPath_(std::move(settingsPath)) {
  if (settingsPath_.empty()) settingsPath_ = platform::dynlib::programFolder() + "/" + kSettingsFileName;
}

void CQvSettings::Read() {
  const ulvo::RIniFile ini(settingsPath_);
  passwordPath_ = ReadText(ini, "INI_Path", "Path", settingsPath_);
  verCheck = ReadNumber(ini, "RF_Write", "VerCheck", "1");
  timeOut = ReadNumber(ini, "RF_Write", "TimeOut", "0");
  firmwarePath = ReadText(ini, "RF_Write", "Path", "");
  if (firmwarePath.empty()) {
    const std::string folder = settingsPath_.substr(0, settingsPath_.rfind('/') + 1);
    const std::string candidate = folder + kDefaultFirmwareFile;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0) firmwarePath = candidate;
  }

  passwordTrusted_ = PasswordFileIsTrusted(passwordPath_);
  const ulvo::RIniFile password(passwordPath_);
  need = ReadNumber(password, "Password", "Need", "1");
  passCheck = ReadNumber(password, "Password", "PassCheck", "1");
  code = ReadText(password, "Password", "Code", "");

  deviceNames.clear();
  const int count = ini.GetInt("DEVICE_TABLE", "COUNT", 0);
  for (int i = 1; i <= count && i <= 10000; ++i) {
    const std::string entry = ini.GetString("DEVICE_TABLE", std::to_string(i).c_str(), "");
    if (entry.empty()) continue;
    // Tokens as a tokenizer gives them: runs of commas are skipped.
    std::vector<std::string> tokens;
    size_t at = 0;
    while (tokens.size() < 2) {
      const size_t start = entry.find_first_not_of(',', at);
      if (start == std::string::npos) break;
      const size_t end = entry.find(',', start);
      tokens.push_back(entry.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      at = end;
    }
    if (tokens.empty()) continue;
    deviceNames.push_back({tokens[0], tokens.size() > 1 ? tokens[1] : std::string()});
  }
}

bool CQvSettings::WriteAll() {
  const std::string iniPath = ulvo::RIniFile(settingsPath_).GetString("INI_Path", "Path", "");
  const bool passwordFileExisted = Exists(passwordPath_);
  ulvo::WIniFile ini(settingsPath_);
  ini.WriteString("INI_Path", "Path", iniPath);
  ini.WriteInt("RF_Write", "VerCheck", verCheck);
  ini.WriteString("RF_Write", "Path", firmwarePath);
  ini.WriteInt("RF_Write", "TimeOut", timeOut);
  // The settings file written just now may be the password file.
  if (Exists(passwordPath_) && !ShutNewFile(passwordPath_, passwordFileExisted)) return false;
  if (!passwordTrusted_ || !PasswordFileIsTrusted(passwordPath_)) return false;
  ulvo::WIniFile password(passwordPath_);
  bool ok = password.WriteInt("Password", "Need", need);
  ok = password.WriteInt("Password", "PassCheck", passCheck) && ok;
  ok = password.WriteString("Password", "Code", code) && ok;
  ok = ShutNewFile(passwordPath_, passwordFileExisted) && ok;
  if (ok) return true;
  // A password file that cannot be written (a folder only the administrator may write) but
  // already holds these values loses nothing.
  const ulvo::RIniFile stored(passwordPath_);
  return ReadNumber(stored, "Password", "Need", "1") == need &&
         ReadNumber(stored, "Password", "PassCheck", "1") == passCheck &&
         ReadText(stored, "Password", "Code", "") == code;
}

bool CQvSettings::WriteFirmwarePath(const std::string& path) {
  const bool passwordFileExisted = Exists(passwordPath_);
  if (!ulvo::WIniFile(settingsPath_).WriteString("RF_Write", "Path", path)) return false;
  // The settings file created just now may be the password file.
  if (Exists(passwordPath_) && !ShutNewFile(passwordPath_, passwordFileExisted)) return false;
  firmwarePath = path;
  return true;
}

bool CQvSettings::WritePasswordCode(const std::string& newCode) {
  if (!passwordTrusted_ || !PasswordFileIsTrusted(passwordPath_)) return false;
  const bool existed = Exists(passwordPath_);
  if (!ulvo::WIniFile(passwordPath_).WriteString("Password", "Code", newCode)) return false;
  if (!ShutNewFile(passwordPath_, existed)) return false;
  code = newCode;
  return true;
}

std::string CQvSettings::DisplayName(const std::string& codeText) const {
  const std::string wanted = Trim(codeText);
  for (const DeviceName& d : deviceNames)
    if (Trim(d.code) == wanted && !d.name.empty()) return d.name;
  return codeText;
}

std::string CQvSettings::CodeOfDisplayName(const std::string& name) const {
  for (const DeviceName& d : deviceNames)
    if (d.name == name) return d.code;
  return name;
}

}  // namespace qvutility
