#pragma once
// The per-camera settings file "voka_<MAC>.ini": the general settings (section GEN), the
// recording parameter set (REC) and the play parameter set (PLAY). It is written at every
// disconnect and read at connect when the registry switch "UploadMode" is set.
//
// The file lies beside the controller's module when that folder can be written, else in the
// per-user configuration folder ($XDG_CONFIG_HOME/tormavex/); it is read from the first of the
// two that holds it.

#include <string>

#include "ulvolib/Utility/IniFile.h"
#include "voka_ctrl/ParameterSet.h"

namespace voka_ctrl {

struct SettingsFolders {
  std::string module;  // the controller's module folder ("" when unknown)
  std::string user;    // the per-user configuration folder ("" when unknown)

  // The folders of the controller registered under `clsid`.
  static SettingsFolders ForController(const std::string& clsid);
};

// "voka_" + the twelve hexadecimal digits of the MAC address + ".ini".
std::string SettingsFileName(const CV4Settings& data);

class CV4RIniFile {
 public:
  explicit CV4RIniFile(SettingsFolders folders) : folders_(std::move(folders)) {}

  // Reads the camera's file from the first folder that holds it (a file that is nowhere gives
  // the defaults, as a missing file does); returns the path read.
  std::string LoadCamera(CV4Settings& data) const;
  std::string PathToRead(const CV4Settings& data) const;

  static void ReadGen(const ulvo::RIniFile& ini, CV4Settings& data);
  static void ReadRec(const ulvo::RIniFile& ini, CV4Rec& set);
  static void ReadPlay(const ulvo::RIniFile& ini, CV4Play& set);

 private:
  static void ReadCommon(const ulvo::RIniFile& ini, const char* section, CV4& set);
  SettingsFolders folders_;
};

class CV4WIniFile {
 public:
  explicit CV4WIniFile(SettingsFolders folders) : folders_(std::move(folders)) {}

  // Writes the camera's file in one replacement; returns its path. Throws ulvoException
  // ("VokaIF settings file write error. " and the path, value = the system error) when
  // neither folder takes it or a key cannot be written.
  std::string SaveCamera(const CV4Settings& data) const;
  std::string PathToWrite(const CV4Settings& data) const;

  // Each returns false when a key could not be written.
  static bool WriteGen(ulvo::WIniFile& ini, const CV4Settings& data);
  static bool WriteRec(ulvo::WIniFile& ini, const CV4Rec& set);
  static bool WritePlay(ulvo::WIniFile& ini, const CV4Play& set);

 private:
  static bool WriteCommon(ulvo::WIniFile& ini, const char* section, const CV4& set);
  SettingsFolders folders_;
};

}  // namespace voka_ctrl
