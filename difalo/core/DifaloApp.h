#pragma once
// The application object of the download diagnostician: the settings of the program's whole
// life (read at start from Difalo.ini, written back at exit), finding the camera table file
// through the main program's install folder, the network-settings check of the connection
// type, and small text and path helpers. The windows reach the one object through
// CDifaloApp::Current().
//
// Difalo.ini lies beside the program; when the program's folder cannot be written it lies in
// the per-user configuration folder ($XDG_CONFIG_HOME/tormavex/).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace difalo {

class CDifaloApp {
 public:
  // The count-down of the recording sequence when the settings name none.
  static constexpr int32_t kDefaultRecordTimerMs = 10000;

  // `iniPath` empty: Difalo.ini where DefaultIniPath puts it.
  explicit CDifaloApp(std::string iniPath = {});
  ~CDifaloApp();
  CDifaloApp(const CDifaloApp&) = delete;
  CDifaloApp& operator=(const CDifaloApp&) = delete;

  // The object made last that still exists (null before the first).
  static CDifaloApp* Current();

  // The program's start: the settings are read, then `runMainDialog` runs the main dialog
  // modally. False in every case, so that the program ends when the main dialog closes.
  bool InitInstance(const std::function<void()>& runMainDialog);
  // At the program's end: SaveSettings.
  int ExitInstance();
  // Read and write the settings; both true.
  bool LoadSettings();
  bool SaveSettings();

  // The camera table file to use: the first existing of TORMAVEX.tbl, TORMAVEX.tbl.lnk,
  // TORMAVEXjd.tbl and TORMAVEXjd.tbl.lnk (a link counts when its target exists) in the main
  // program's install folder (INSTALLDIR of SOFTWARE\vey\Quorvel), else in the program's
  // folder; empty when none.
  std::string FindCameraTablePath() const;
  // The target of a link file, or empty.
  static std::string ResolveShortcut(const std::string& path);
  // The check of the network settings for CONNECT_TYPE; true when they pass or no check
  // applies.
  bool CheckNetworkSettings(void* owner) const;

  static std::string DefaultIniPath();
  const std::string& IniPath() const { return iniPath_; }

  // The settings.
  int32_t pkvdSize = 0;        // DOWNLOAD PKVDSIZE, MB
  int32_t downloadCount = 0;   // DOWNLOAD DOWNLOAD_COUNT
  std::string downloadFile;    // DOWNLOAD DOWNLOAD_FILE
  std::string logSaveFolder;   // LOG LOG_SAVE_FOLDER
  int32_t connectType = 1;     // OPTION CONNECT_TYPE: 0 TCP/IP, 1 FC-AL, 2 iSCSI
  int32_t regchkWarnEnb = 1;   // OPTION REGCHK_WARNENB (written as ITEM_REGCHK_WARNENB)
  int32_t recordTimerMs = kDefaultRecordTimerMs;  // REC TIMER, seconds in the file

 private:
  std::string iniPath_;
  CDifaloApp* previous_ = nullptr;
};

// Every non-empty piece of the text between separators, trimmed of blanks when asked; true
// when the list is not empty.
bool SplitText(const std::string& text, char separator, std::vector<std::string>& list, bool trim);
// The program's own folder with its trailing '/'.
std::string GetProgramFolder();
// The folder of the user's own diagnosis files (the default download file and log folder lie in
// it): $XDG_DATA_HOME/tormavex/Difalo/ (or ~/.local/share/tormavex/Difalo/), with its trailing
// '/'; the program's folder when the user has none.
std::string GetDataFolder();
// The path with a trailing '/' unless it has at least 3 characters and ends with one.
std::string AppendBackslash(const std::string& path);
bool EndsWithBackslash(const std::string& path);

}  // namespace difalo
