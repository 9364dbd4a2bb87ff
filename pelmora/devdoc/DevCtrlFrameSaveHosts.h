#pragma once
// What the camera child frame's download, warning and recording-setting code needs of the
// windows around it beyond DevCtrlChildFrameHosts.h: the control bar's download queue and plan,
// its error and warning displays, the main frame's disk-space watcher, the application's
// opening of downloaded files, its options and the file dialog of the recording-setting file.
// The program's windows implement these; tests plug recording fakes. A missing host (null)
// means the frame skips that step and answers as if no download plan existed.

#include <functional>
#include <memory>
#include <string>

namespace pelmora {

class AppOptions;
class CConvParam;
class ContFCParams;
class CDevCtlDoc;
class CLuvexDoc;
class CPkvdDloadDlg;
class IDownloadProgressOwner;
class SceneParam;
struct CMultiDloadMsg;

// The multi-camera control bar's download side.
class IDevFrameSaveBar {
 public:
  virtual ~IDevFrameSaveBar() = default;
  // A new report for the document (the bar flags the document's plan entry as having one).
  virtual CMultiDloadMsg* CreateDloadMsg(CDevCtlDoc* doc, int kind) = 0;
  // Posts the report to the bar's queue (WM_APP+0x13); the bar then owns it. False when it
  // could not be posted: the caller still owns it.
  virtual bool PostDloadMsg(CMultiDloadMsg* message) = 0;
  // The document's scene of the running download plan; null when it has none.
  virtual SceneParam* FindDownloadEntry(CDevCtlDoc* doc) = 0;
  // 1 started, 4 stopped, 5 success, 6 failed.
  virtual void SetDownloadResult(int result, CDevCtlDoc* doc) = 0;
  virtual void ShowDownloadError(CDevCtlDoc* doc, const std::string& text) = 0;
  // A line of the bar's error list under a heading ("Download was aborted.").
  virtual void ShowErrorListLine(const std::string& heading, const std::string& line) = 0;
  // Ends the download run: refreshes, re-enables, and moves the automatic record loop on.
  virtual void FinishDownload(CDevCtlDoc* doc) = 0;
  // Marks the plan entry of this camera done (the entry of the same document whose model text
  // and camera id match).
  virtual void MarkEntryDone(CDevCtlDoc* doc) = 0;
  virtual bool AnyEntryPending() = 0;
  // Whether a scene of the running plan is being saved now (started and not ended).
  virtual bool AnySceneSaving() = 0;
  virtual bool CameraHasPendingEntry(CDevCtlDoc* doc) = 0;
  // Starts the save of the next camera of the plan.
  virtual void StartNextCamera() = 0;

  virtual bool IsDownloadRunning() = 0;
  virtual bool IsMultiCameraDownload() = 0;
  virtual bool IsAutoDownloading() = 0;
  // The bar is stopping its automatic record loop (its loop stop was requested).
  virtual bool IsStoppingAutoLoop() = 0;
  // Number of cameras in the download plan and the 1-based place of the document in it.
  virtual int PlanCameraCount() = 0;
  virtual int PlaceInPlan(CDevCtlDoc* doc) = 0;
  // The continuous-download dialog: enabled or disabled, and whether a scene is left in it.
  virtual void EnableContDownloadDlg(bool enable) = 0;
  virtual bool ContDownloadDlgHasScenes() = 0;
  // The bar's download list window; null while it does not exist.
  virtual IDownloadProgressOwner* DownloadListWindow() = 0;
  // Forgets a progress dialog attached to the download list window (it is going away).
  virtual void DetachProgressWindow(CPkvdDloadDlg* dialog) = 0;
  // The download list window marks the document's entry failed.
  virtual void MarkListEntryFailed(CDevCtlDoc* doc) = 0;
  // The user stopped the download: no further scene starts (the running saves end as the stop
  // asked, after their scene or at once).
  virtual void RequestDownloadStop() = 0;
  // Refreshes the bar.
  virtual void Refresh() = 0;
  // Enables the bar's controls and the main frame's dialogs again (a cancelled save).
  virtual void EnableControlsAfterCancel() = 0;
  // What the window opened from the download (the bar brings it forward when the download ends).
  virtual void SetOpenedRecDoc(CLuvexDoc* doc) = 0;

  // The warning log: a line (with the local time in front), whether the bar is hidden, and
  // the log brought in front of the main frame's last active pop-up.
  virtual void ShowWarning(const std::string& line) = 0;
  virtual bool IsBarHidden() = 0;
  virtual void ShowWarningLogInFront() = 0;

  // The black-balance calculation of the document's camera.
  virtual void RunBlackBalanceCalc(CDevCtlDoc* doc) = 0;
  // The extension of the bar's waveform data files.
  virtual std::string WaveDataExtension() = 0;
  // Whether the document belongs to a waveform group.
  virtual bool IsInWaveformGroup(CDevCtlDoc* doc) = 0;
};

// The application's side of a save.
class IDevFrameSaveApp {
 public:
  virtual ~IDevFrameSaveApp() = default;
  // The options the frame reads and writes (never null while the application runs).
  virtual AppOptions& Options() = 0;
  // Whether the free-disk-space watcher has signalled the disk-full event of the folder.
  virtual bool IsDiskFullSignalled(const std::string& folder) = 0;
  // Whether the open-document limit allows one more document (0 or less: no limit).
  virtual bool AllowsOneMoreDocument() = 0;
  // Opens a file a camera save has written with the save's output type; null when not opened.
  virtual CLuvexDoc* OpenSavedFile(const std::string& path, int outputType) = 0;
  // The save dialog of a camera parameter file started in a folder; empty when cancelled.
  virtual std::string ChooseParamFileToSave(const std::string& startFolder) = 0;
  // The last folder of a camera parameter file.
  virtual std::string ParamFileFolder() = 0;
  virtual void SetParamFileFolder(const std::string& folder) = 0;
  // The application's conversion parameter set (the values of a conversion parameter file).
  virtual const CConvParam& ConversionParams() = 0;
  // The main frame's two pending automatic-conversion jobs (0 first, 1 second); null empties
  // the slot.
  virtual void SetAutoConvertJob(int index, std::unique_ptr<ContFCParams> job) = 0;
};

struct DevFrameSaveHosts {
  IDevFrameSaveBar* bar = nullptr;
  IDevFrameSaveApp* app = nullptr;
};

// The save hosts every camera child frame uses; the program sets them as the windows come and
// go.
DevFrameSaveHosts& CurrentDevFrameSaveHosts();

}  // namespace pelmora
