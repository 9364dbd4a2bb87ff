#pragma once
// Every user-settable option of the main program, read once at start from the options file and
// written back once at exit. A plain structure: the shell's application object holds one and
// the rest of the program reads its members. No user interface is needed to read or write it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pelmora/settings/CameraOptions.h"
#include "pelmora/settings/ColorText.h"
#include "pelmora/settings/GeneralOptions.h"
#include "pelmora/settings/IoSignalParam.h"
#include "pelmora/settings/OsdParam.h"
#include "pelmora/settings/UserSetting.h"
#include "pelmora/settings/ViewOptions.h"

namespace pelmora {

class AppOptions;

// What reading the options needs from the rest of the program. Every member is optional.
struct OptionsReadHooks {
  // The program's folder with its trailing '/'; empty: the running program's folder. The data
  // folder and "QVUtility.ini" are found from it.
  std::string programFolder;
  // Whether the conversion board is present; absent: not present.
  std::function<bool()> probeBoard;
  // Loads the automatic-conversion parameter file named by option.defAutoConvFile with
  // option.convertType as its method and copies the superimpose settings it holds into the
  // options; answers whether it was read. Called only when AUTO_CONV is on and the file exists.
  std::function<bool(AppOptions&)> loadAutoConvParam;
  // The default codec name of FCSAVE_COMPSTR in the program's language.
  std::string uncompressedCodecName = "(uncompress)";
};

class AppOptions {
 public:
  static constexpr int kUserSettingCount = 3;

  AppOptions() = default;

  // Reads the whole options file at `path` (empty: OptionsFilePath()) into the members, in the
  // order the file's readers depend on. A missing file, section or key keeps the defaults;
  // values out of range are corrected. Also reads the registry switches PkvSaveMode,
  // MaxOpenCount and jdGUICompati. Never fails.
  void ReadOptions(const std::string& path = {}, const OptionsReadHooks& hooks = {});

  // Writes every written-back key to `path` (empty: optionsPath), creating the file and its
  // folder when missing. False when any write failed; `error` then tells the file and reason.
  bool WriteOptions(const std::string& path = {}, std::string* error = nullptr) const;

  // Text forms of the synchronisation settings shown by the multi-camera control bar.
  std::string GetQvSyncTimeOnText() const;       // "ON" for QV_SYNC_TIME 3, else "OFF"
  std::string GetQvSyncTimeText() const;         // "INT" for QV_SYNC_TIME 1, else "EXT"
  std::string GetQvSyncSignalText() const;
  std::string GetQvSyncTimeEstViewText() const;  // "INT" 1, "EST" 4, else empty
  std::string GetInputSignalText1() const;
  std::string GetInputSignalText2() const;
  std::string GetJdSyncSignalText() const;       // "OFF" 1, "ON" 4, else empty

  // Where the file was read from; WriteOptions writes there by default.
  std::string optionsPath;
  // The built-in data folder: the user's own "qvData" ($XDG_DATA_HOME/tormavex/qvData).
  std::string dataFolder;
  // Whether the conversion board was found when the options were read.
  bool boardAvailable = false;

  OptionSettings option;
  ModeColorMap modeColors;            // section COLOR (read only)
  ConversionSettings conversion;
  CQvIOSignalParam ioSignal;          // input-signal assignments ([OPTION], [ZELO])
  CCS_QVODSParam osd;                 // on-screen display settings ([ZELO])
  // The user-setting registration password exactly as "QVUtility.ini" holds it (the stored
  // form of common/PasswordHash.h); empty when none is needed. Never written, logged or shown.
  std::string userSettingPassword;

  ZeloSettings zelo;
  DebugSettings debug;
  ZoomSettings zoom;
  SliderSettings slider;
  ProgramSettings program;
  CamCtrlSettings camCtrl;
  ClientDllSettings clientDll;
  WaveViewSettings waveView;
  TumbleVoxSettings tumbleVox;
  AttentionSettings attention;
  StatusWindowSettings statusWindow;
  LkbSettings lkb;
  int connectDelayTime = 4000;        // CAMCFG CONNECT_DELAY_TIME (read only)

  std::string autoSeqFile = "AutoSeq.ini";           // AUTOSEQFNAME or beside the options
  std::string jdCompatFile = "Pelmora_JdCompati.ini";
  bool jdGuiCompatSaved = false;      // JD_GUI_COMPATI as saved (the Options dialog edits it)
  bool jdGuiCompat = false;           // JD-compatible user interface in use
  std::vector<std::int32_t> clientErrorCodes;  // CLIENT_DLL error codes that are retried
  RectI statusWindowRect{60, 50, 572, 314};    // ZADEZA0 position and size
  std::vector<CUserSetting> userSettings;      // USER_SETTING1..3
  int userSettingCount = kUserSettingCount;
  bool liveDisplay = true;            // live display; on at every start
  int liveEnableStored = 1;           // ZELO LIVE_ENABLE as stored
  int videoSelect = 1;                // ZELO VIDEOSEL: never read, written from here
  int readyStopDelay = 0;             // ZELO READY_STOP_DELAY (not written)
  std::vector<ColorRef> channelLineColors;  // CH_LINE_COLORS or the built-in colours
  int maxOpenCount = 16;              // registry MaxOpenCount when above 0
  bool pkvSaveMode = false;           // registry PkvSaveMode
};

// The options file: the program's path with its extension replaced by ".ini" when the
// program's folder (or that file) is writable; otherwise the same file name in the per-user
// configuration folder ($XDG_CONFIG_HOME/tormavex/, by default ~/.config/tormavex/).
std::string OptionsFilePath();
// The same rule for a given default path, for callers that know the program's path.
std::string OptionsFilePathFor(const std::string& defaultPath);

class CPelmoraErrLog;

// The write at exit: WriteOptions to options.optionsPath; a failure is recorded in the error log
// (when one is given) as an "Error" entry naming the file and the reason, and answered false.
bool WriteOptionsAtExit(const AppOptions& options, CPelmoraErrLog* log,
                        std::string* error = nullptr);

}  // namespace pelmora
