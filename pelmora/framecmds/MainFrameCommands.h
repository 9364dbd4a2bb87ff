#pragma once
// The main frame's commands and private messages: the bar switches, the superimpose and
// frame-number display settings pushed into every document, the sync display toggle and its
// grid, dropped files, the close sequence, the positions entered on the playback tool bar and
// the locking of its playback buttons. Commands reach this set when no view, document or child
// frame took them (the document manager's routing).

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/FrameCommands.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/Messages.h"

namespace platform::window {
class WindowTarget;
}

namespace pelmora {

class AppOptions;
class CSpiParam;
class CDocManager;
class CLuvexDoc;
class CMainFrame;

// Private messages that cross the program through the main frame.
inline constexpr platform::window::UINT kMsgVariableRateOff = platform::window::WM_APP + 4;
inline constexpr platform::window::UINT kMsgPlayStarted = platform::window::WM_APP + 0x12;
inline constexpr platform::window::UINT kMsgRedrawFrame = platform::window::WM_APP + 0x64;
inline constexpr platform::window::UINT kMsgWaveGraphRefresh = platform::window::WM_APP + 0x66;
inline constexpr platform::window::UINT kMsgSyncDisplayToggle = platform::window::WM_APP + 0x67;
inline constexpr platform::window::UINT kMsgStartDownload = platform::window::WM_USER + 100;
inline constexpr platform::window::UINT kMsgAskPosition = 1540;
inline constexpr platform::window::UINT kMsgMeasurementReady = 5121;
inline constexpr platform::window::UINT kMsgMeasurementOther = 5122;

// The sync display's grid for a number of documents.
struct SyncGrid {
  int columns = 0;
  int rows = 0;
};
SyncGrid ChooseSyncGrid(int documents, int custom, int customColumns, int customRows, int maximum);

class CMainFrameCommands : public QObject, public CCmdTarget, public IFrameCommands, public IMainFrameDocuments {
  Q_OBJECT
 public:
  CMainFrameCommands(CDocManager& manager, CMainFrame& frame);
  ~CMainFrameCommands() override;

  void ApplyDisplaySettings(int flags, bool redraw) override;
  void SetAllFrameDisplayModes(int mode) override;
  void UpdateTitle(bool showLock) override;
  int CheckUnsavedCameraData();
  // The same question for an action that asks nothing again on its way (a detach, a camera
  // window's close): the user's OK covers that action only, so it is spent at once and the next
  // exit, Close All or detach asks about what is unsaved then. 0 lets the action go on.
  int CheckUnsavedCameraDataForAction();
  void LockToolBarControls(bool enable, std::vector<bool>& states) override;
  void SetStartFrame(const FramePos& pos) override;
  void SetEndFrame(const FramePos& pos) override;
  void SetCurrentFrame(int block, int frame) override;
  void SetCurrentFrameQuiet(int value) override;
  void RefreshActiveIfArgument(int value) override;
  void RefreshAllIfArgument(int value) override;
  void ShowPendingNotice() override;
  // The playback tool bar's positions (see IMainFrameDocuments).
  void MoveActiveDocTo(const FramePos& pos) override;
  void NoteActivePos(const FramePos& pos) override;
  void SetActiveRangeStart(const FramePos& pos) override;
  void SetActiveRangeEnd(const FramePos& pos) override;
  // Message 1124: the control bar's download, the request mark cleared.
  void OnStartDownload() override;
  // The close sequence: false keeps the frame open (the user cancelled, or the sync display
  // ends first and closes again).
  bool OnClose();
  // Posts a message to the main frame's window with both parameters 0.
  void PostFrameMessage(int message);
  // Dropped files: refused with its message while the sync display or a camera action runs.
  // Dropped on an active waveform document, every recording opened links to its waveform.
  void OnDropFiles(const std::vector<std::string>& files);
  // The active waveform document's link while dropped files open; null otherwise.
  IWaveLink* GetDropWaveLink() const override { return dropWaveLink_; }
  void OnSyncDisplay() override;
  // Posts one of the main window's private messages (kMsgAskPosition: the active document is
  // asked again for the newest position it was given while it was moving).
  void PostToMainWindow(platform::window::UINT message, platform::window::WPARAM wParam,
                        platform::window::LPARAM lParam);
  void OnSuperimposeImageFile();
  void OnConvertFormat();
  // Command 33200: switches CSTS_DISP_ENABLE and shows or hides the Recording Status window.
  void ToggleStateDisplay();
  void OnOpenOther();
  // The Open Other filter: every waveform-file add-in, then all files.
  std::string OpenOtherFilter() const;

  // The time options changed: every recorded-file document rebuilds its time display.
  void ReloadTimeSettings();
  // Hands the conversion method class to every recorded-file document; 1 when all took it.
  int ApplyConversionClass(int cls);

  // What the frame asks of parts that come with other subsystems.
  std::function<int()> cameraRowCount;      // rows of the camera list bar
  std::function<int()> checkedRowCount;     // ticked rows of the camera list bar
  std::function<std::vector<CLuvexDoc*>()> tickedDocuments;  // documents of the ticked rows
  std::function<void(bool)> tickAllRows;    // Select All / Clear All
  std::function<bool()> syncDisplayPermitted;
  // Opens the sync display with the grid and documents; ends it (false: it stays, the end
  // request is left set).
  std::function<void(const SyncGrid&, const std::vector<CLuvexDoc*>&)> openSyncDisplay;
  std::function<bool()> endSyncDisplay;
  std::function<bool()> oneShotControlRunning;
  std::function<bool()> autoSequenceRunning;
  std::function<bool()> anyCameraArmed;     // a camera document in the state "ARM"
  // One line "name,segments" for every camera document with recorded segments not yet saved.
  std::function<std::vector<std::string>()> unsavedCameraSegments;
  std::function<bool()> cameraLockedByPc;   // a camera document's lock mode is "PC" or "BOTH"
  // Whether a command of the camera part is available (lens control, acquisition board, ...).
  std::function<bool(int)> cameraCommandEnabled;
  // Whether a command of the camera part shows ticked (LensControl while a camera has lens control).
  std::function<bool(int)> cameraCommandChecked;
  std::function<void(int)> runCameraCommand;
  std::function<void()> closeCameraControllers;  // the last step of the close sequence
  std::function<void()> refreshCameraDocuments;  // after the frame-number display changed
  // The custom superimpose dialog on a copy of the settings; true on OK.
  std::function<bool(CSpiParam&)> editCustomSuperimpose;
  // Asks for a file; false when cancelled. The filter and starting folder are given.
  std::function<bool(const std::string& filter, const std::string& folder, std::string& path)> chooseFile;
  // Loads the superimposed image of SPI_IMG_FILENAME again.
  std::function<void()> loadSuperimposeImage;
  std::function<void(int page)> openOptionsSheet;
  // Format conversion with FC_DISPTYPE 1: whether the camera list bar allows it, and running it.
  std::function<bool()> listConversionAllowed;
  std::function<void()> runListConversion;
  std::function<bool()> conversionNoticeOn;  // the notice option beside CLOSE_CONV_PKVD
  // Format conversion with FC_DISPTYPE 0: the recorded-file document's Convert Image Format;
  // true when it converted and wants the document closed, with the output kind.
  std::function<bool(CLuvexDoc* doc, int& kind)> convertDocument;
  // The file extensions and names of the waveform-file add-ins ("name", "ext").
  std::function<std::vector<std::pair<std::string, std::string>>()> waveAddins;

  // Auto Download (32825): switches the control bar's automatic download off, or plans and arms
  // it; checked while it is on.
  std::function<void()> autoDownload;
  std::function<bool()> autoDownloadOn;
  // A recorded file that could not open because of the open-file limit (flag 1): the frame's
  // format-conversion job windows take the notice; false when there is no such window.
  std::function<bool(int flag)> markOpenLimitReached;

  bool downloadRequested = false;

 private:
  void RegisterCommands();
  void ToggleBar(int barId);
  AppOptions& Options() const;
  CLuvexDoc* ActiveDoc() const;
  bool ActiveIsPlaying() const;
  bool CamerasConnected() const;
  bool BarBusy() const;
  bool ThumbnailActive() const;
  // A sync display is open, in front or behind another window (there is one at most).
  bool SyncDisplayOpen() const;
  bool ImageChosen() const;
  bool ConversionBound() const;

  CDocManager& manager_;
  CMainFrame& frame_;
  IWaveLink* dropWaveLink_ = nullptr;
  std::unique_ptr<platform::window::WindowTarget> target_;
  bool imageChosen_ = false;
};

}  // namespace pelmora
