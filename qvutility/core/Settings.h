#pragma once
// The utility's settings file "QVUtility.ini" beside the program: the firmware-update settings
// (RF_Write), the password (Password, possibly in a second file named by INI_Path/Path) and the
// display names of device-type codes (DEVICE_TABLE). Read once at start, written back at the
// end; the firmware file and the password code are also written at once when they change.
//
// An empty value and a missing key mean the same: the key's default. The password lives in a
// file that only its owner (this user or the system administrator) may write; a password file
// that others could write is refused, and the gate then refuses every job.

#include <string>
#include <utility>
#include <vector>

namespace qvutility {

// The firmware file looked for beside the program when RF_Write/Path is empty.
#ifndef QVUTILITY_DEFAULT_FIRMWARE
#define QVUTILITY_DEFAULT_FIRMWARE "ORVIK3.s"
#endif
inline constexpr const char* kDefaultFirmwareFile = QVUTILITY_DEFAULT_FIRMWARE;
inline constexpr const char* kSettingsFileName = "QVUtility.ini";

struct DeviceName {
  std::string code;
  std::string name;
};

class CQvSettings {
 public:
  // `settingsPath` empty: QVUtility.ini in the program's folder.
  explicit CQvSettings(std::string settingsPath = {});

  void Read();
  // Writes everything back (DEVICE_TABLE is never written). False when a key of the Password
  // section could not be written and the file does not already hold its value (or the password
  // file is refused, when nothing is written there).
  bool WriteAll();
  // Writes RF_Write/Path at once.
  bool WriteFirmwarePath(const std::string& path);
  // Writes Password/Code at once; on failure the stored code stays what it was.
  bool WritePasswordCode(const std::string& code);

  // A device-type code shown by its display name, and back (the text itself when none matches).
  std::string DisplayName(const std::string& code) const;
  std::string CodeOfDisplayName(const std::string& name) const;

  const std::string& SettingsPath() const { return settingsPath_; }
  const std::string& PasswordPath() const { return passwordPath_; }
  // False when the password file is there but belongs to someone else or others may write it.
  bool PasswordFileTrusted() const { return passwordTrusted_; }

  int verCheck = 1;
  int timeOut = 0;
  std::string firmwarePath;
  int need = 1;
  int passCheck = 1;
  std::string code;
  std::vector<DeviceName> deviceNames;

 private:
  std::string settingsPath_;
  std::string passwordPath_;
  bool passwordTrusted_ = true;
};

// True when the file is missing, or is owned by this user or the system administrator and no one
// else may write it.
bool PasswordFileIsTrusted(const std::string& path);

}  // namespace qvutility
