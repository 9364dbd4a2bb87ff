#pragma once
// The tabs that name folders and files: "Default Folder", "Auto Conversion" (the conversion
// parameter file applied when a recording opens), "Log Save" (days the activity logs are kept)
// and "One-shot Conversion" (output of the special camera's one-shot conversion).

#include <functional>
#include <string>

#include "pelmora/options/OptionSheets.h"

namespace pelmora {

class CPrescriptFolderPage : public COptionPage {
  Q_OBJECT
 public:
  explicit CPrescriptFolderPage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnKillActive() override;
  // The folder check: valid folders enable the sheet's OK.
  bool CheckFolder(const std::string& folder);
  void OnBrowse(int editId);
  // Takes the edits' texts into the members.
  void TakeValues();
  void PutValues();

  std::string loadFolder, saveFolder, snapFolder, convFolder;
  int autoSaveParams = 0;
  int keepLastFolder = 0;
  int showConvFolder = 1;
  bool suppress = false;
  // The folder chooser (tests replace it): true with the chosen folder.
  std::function<bool(const std::string& start, std::string& chosen)> browse;
};

class CAutoFcvSettingPage : public COptionPage {
  Q_OBJECT
 public:
  explicit CAutoFcvSettingPage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnKillActive() override;
  // Reads 1212; valid when empty or when files match it. Enables or disables the sheet's OK.
  bool Check();
  void OnBrowse();

  std::string file;
  int autoApply = 0;
  // The application's chooser of the file: true when it set DEF_AUTO_CONV_FILE.
  std::function<bool(std::string& file)> chooseFile;
};

class CLogSavePage : public COptionPage {
  Q_OBJECT
 public:
  static constexpr int kMaxDays = 65535;
  explicit CLogSavePage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnKillActive() override;

  int days = 10;
};

class CTumblevoxSettingPage : public COptionPage {
  Q_OBJECT
 public:
  explicit CTumblevoxSettingPage(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnKillActive() override;
  void OnTypeChange();
  void OnQuality();
  void ShowQuality();

  std::string folder;
  int saveType = 3;
  int quality = 7500;
  bool suppress = false;
  // The JPEG quality chooser (tests replace it): true with the new quality 0..100.
  std::function<bool(int& quality)> chooseQuality;
};

}  // namespace pelmora
