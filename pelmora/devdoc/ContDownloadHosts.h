#pragma once
// What the Auto Download dialog (CContDownloadDlg) needs of the windows around it: the
// multi-camera control bar that runs the download, and the main frame with the program's
// options, its conversion plan and the dialogs the edits open. Each has default answers so a
// caller implements only what it has; the dialog-running defaults open the program's real
// dialogs, and tests replace them.

#include <cstdint>
#include <string>
#include <vector>

#include "pelmora/convdlg/FileSizeChk.h"
#include "pelmora/settings/FcTypeParam.h"

class QWidget;

namespace pelmora {

class AppOptions;
class CContDownloadDlg;
class CDevCtlDoc;
class ContDownloadParam;
class ContFCParams;
class SceneParam;

// The control bar as the dialog sees it (the dialog's "owner bar").
class IContDownloadBar {
 public:
  virtual ~IContDownloadBar() = default;
  // Waveform acquisition: add-ins loaded (the add-in table is not empty), acquisition in use,
  // and no connected camera document holding a waveform.
  virtual bool HasWaveAddins() { return false; }
  virtual bool IsWaveAcqInUse() { return false; }
  virtual bool HasNoWaveform() { return true; }
  // Saves the whole waveform into the file; false when it failed.
  virtual bool SaveWholeWave(const std::string& /*path*/) { return false; }
  // The wave-data file name check of a download (folder/prefix); false refuses (it told why).
  virtual bool CheckWaveFileName(const std::string& /*path*/) { return true; }
  // The bar's download name (the wave prefix of the download).
  virtual void SetDownloadName(const std::string& /*name*/) {}
  // Takes a copy of the plan, clears its done marks and starts the multi-camera download.
  virtual int StartPlannedDownload(const ContDownloadParam& /*plan*/) { return 0; }
  // Starts the multi-camera download of the bar's own plan.
  virtual int StartMultiDownload() { return 0; }
  // The user interrupted the running download: no scene starts any more.
  virtual void RequestDownloadStop() {}
  // The bar's scene list after a camera change: each scene bound to a document gets its
  // prefix removed and a fresh file name (RenewSceneFileNames); then the list itself.
  virtual void RenewSceneFileNames() {}
  virtual const std::vector<SceneParam>* SceneList() { return nullptr; }
};

// The range edit's request: initial values in, the chosen range out.
struct ContDownloadRangeRequest {
  double start = 0.0, end = 0.0;        // the save range shown
  double lower = 0.0, upper = 0.0;      // the recorded range
  bool fill = false;                    // the fields start with the range (row 0: once one is set)
  bool rangesAsTimes = false;
  std::vector<int> referenceRates;      // row 0 in frames: distinct record rates in plan order
  int referenceRate = 0;                // in: the last chosen; out: the chosen
};

// The main frame, the application and the program's dialogs.
class IContDownloadFrame {
 public:
  virtual ~IContDownloadFrame() = default;
  // The program's options; null: the built-in defaults (nothing is stored then).
  virtual AppOptions* Options();
  virtual bool IsBusy() { return false; }
  virtual std::string DefaultDownloadFolder() { return {}; }
  // The remembered "Automatic format conversion" choice of the dialog.
  virtual int GetAutoConvChoice() { return autoConvChoice_; }
  virtual void SetAutoConvChoice(int value) { autoConvChoice_ = value; }
  virtual void CloseAutoConvWindow() {}
  virtual void ClearAutoConv() {}
  // Keeps a copy of the continuous-conversion plan and switches automatic conversion on.
  virtual void SetAutoConvPlan(const ContFCParams& /*plan*/) {}
  virtual bool IsAutoViewOn() { return false; }
  // Whether an open document shows the file (path with the type's extension). The default
  // asks the program's open documents by the file's name and extension, without case.
  virtual bool IsDocumentOpen(const std::string& path, const std::string& extension);
  // Whether the camera records paired frames (frame straddling) with it switched on.
  virtual bool IsStraddlingOn(CDevCtlDoc& /*document*/) { return false; }
  // Free and total bytes of the drive that holds the folder; false when they cannot be read.
  virtual bool GetFreeSpace(const std::string& folder, uint64_t& free, uint64_t& total);

  // --- the dialogs the edits open (defaults: the program's own) ---
  virtual bool EditRange(ContDownloadRangeRequest& request, QWidget* parent);
  // The conversion type sheet: true with the new type when finished.
  virtual bool ChooseConversionType(FCTypeParam& type, int recordRate, bool settingsCaption, QWidget* parent);
  virtual bool BrowseFolder(const std::string& start, std::string& chosen, QWidget* parent);
  // The prefix editor: asks dialog.ValidatePrefix before it closes; true with the text on OK.
  virtual bool EditPrefix(CContDownloadDlg& dialog, std::string& text);
  // The save-file question of "Save A/D All..."; true with the chosen path.
  virtual bool AskSaveFile(const std::string& suggested, const std::string& folder, std::string& path,
                           QWidget* parent);
  // The conversion module's check of a typed file name: gives the name completed with the
  // extension and answers false (having told the user) for a name it refuses.
  virtual bool ValidateEditedFileName(const std::string& typed, std::string& name, const std::string& extension);
  // The automatic conversion dialog over the continuous-conversion plan, in settings-only
  // form: its size checks count the bytes the planned downloads take per folder and per
  // drive; the wave file (when not empty) is the one the download will make. True on OK.
  virtual bool RunAutoConversionDialog(ContFCParams& jobs, const SizeMap& plannedFolders,
                                       const SizeMap& plannedDrives, const std::string& waveFile,
                                       bool settingsCaption, QWidget* parent);

 private:
  int autoConvChoice_ = 0;
};

// A frame host for callers without one of their own: the program's options, the real dialogs.
IContDownloadFrame& DefaultContDownloadFrame();

}  // namespace pelmora
