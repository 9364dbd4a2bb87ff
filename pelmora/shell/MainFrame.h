#pragma once
// Pelmora's multiple-document main frame: the MDI area, the status bar with its position and
// colour panes, the eight control bars with their saved docking layout ("COTROLBAR" in the
// options file), the main menu (command ids kept as action names "id<number>") and the small
// services that documents, views, dialogs and the bars call: the nested wait cursor, the
// message window, the busy flag and the disk watcher.

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/shell/DocumentFrame.h"
#include "pelmora/shell/src/BarLayout.h"
#include "ulvolib/Utility/Handle.h"

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace pelmora {

class AIWio;
class AppOptions;
class CameraListBar;
class CDialogBar;
class CDiskCheck;
class CDevCtlDoc;
class CLuvexDoc;
class CMsgDlg;
class ContFCParams;
class SceneParam;
struct TimeZeroRequest;
class CStateDispDlg;
class IWaveLink;
class MultiCameraBar;
class PlaybackBar;
class SBILIST;

// The profile name under which the bar layout is saved (spelt as it always was).
inline constexpr const char* kBarStateProfile = "COTROLBAR";

// --- sensor-gain window ---
// The modeless BB/SensorGain window as the frame keeps it: the camera setting dialogs make it,
// the frame binds it to a camera document, shows it and enables its controls.
class ISensorGainWindow {
 public:
  virtual ~ISensorGainWindow() = default;
  // Binds the window to a camera document and refreshes it; null keeps the bound one.
  virtual void SetDocument(CLuvexDoc* doc) = 0;
  virtual CLuvexDoc* Document() const = 0;
  // The main frame's active document changed: the window takes it when it is a camera document
  // the window serves.
  virtual void FollowActiveDocument(CLuvexDoc* active) = 0;
  virtual void ShowInFront() = 0;
  virtual void Refresh() = 0;
  // False when the window has no control of that id.
  virtual bool EnableItem(int id, bool enable) = 0;
  virtual QWidget* Widget() = 0;
};
// --- end of sensor-gain window ---

// The frame's operations on the open documents and the playback tool bar's positions. The
// document framework's command set carries them out; it is joined to the frame once the frame
// exists (CMainFrame::SetDocumentOperations).
class IMainFrameDocuments {
 public:
  virtual ~IMainFrameDocuments() = default;
  // The application's superimpose and font settings named by the flags go to the documents.
  virtual void ApplyDisplaySettings(int flags, bool redraw) = 0;
  virtual void SetAllFrameDisplayModes(int mode) = 0;
  virtual void UpdateTitle(bool showLock) = 0;
  virtual void LockToolBarControls(bool enable, std::vector<bool>& states) = 0;
  virtual void SetStartFrame(const FramePos& pos) = 0;
  virtual void SetEndFrame(const FramePos& pos) = 0;
  virtual void SetCurrentFrame(int block, int frame) = 0;
  virtual void SetCurrentFrameQuiet(int value) = 0;
  virtual void RefreshActiveIfArgument(int value) = 0;
  virtual void RefreshAllIfArgument(int value) = 0;
  virtual void ShowPendingNotice() = 0;
  virtual void OnSyncDisplay() = 0;
  virtual void OnStartDownload() = 0;
  virtual IWaveLink* GetDropWaveLink() const = 0;
  // The active document goes to the position; its row of the camera grid is shown again and
  // the frame number kept.
  virtual void MoveActiveDocTo(const FramePos& pos) = 0;
  // Only the grid row and the kept frame number: the document stays where it is.
  virtual void NoteActivePos(const FramePos& pos) = 0;
  virtual void SetActiveRangeStart(const FramePos& pos) = 0;
  virtual void SetActiveRangeEnd(const FramePos& pos) = 0;
};

class CMainFrame : public QMainWindow, public IDocumentFrame {
  Q_OBJECT
 public:
  explicit CMainFrame(AppOptions& options, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The application's options the frame was made with.
  AppOptions& Options() const { return options_; }

  // Builds the frame's contents; false when the status bar or the multi-camera control bar
  // could not be made (the frame is then unusable).
  bool Create();
  // The frame's window style, set when it is made: an overlapped window (caption, system menu,
  // sizing, minimise and maximise boxes) whose caption carries the active document's title; the
  // program shows it maximised.
  void PreCreateWindow();

  // The frame's downloads and the conversion after them; defined with the download links
  // (mainframe), which do the work while the frame has them.
  bool AnyAutoDownloadOn();
  bool BindDownloadedFile(const CDevCtlDoc& doc, int node, const std::string& path);
  static bool CheckConversionRange(const CLuvexDoc& doc, FramePos& begin, FramePos& end);
  bool RegisterConversionScene(const CDevCtlDoc& doc, const SceneParam& scene);
  void RunConversionAfterDownload(bool withPlan);
  void StartAutoConversion();
  void OnAutoDownload();
  // The remembered automatic-conversion choice of the Auto Download dialog (with plan, which 1)
  // and of the one-camera download (which 0).
  int GetRememberedChoice(bool withPlan);
  void SetRememberedChoice(bool withPlan, int value);
  int GetAutoConvChoice(int which) { return GetRememberedChoice(which == 1); }
  void SetAutoConvChoice(int which, int value) { SetRememberedChoice(which == 1, value); }
  void SetAutoConvPlan(const ContFCParams& plan);
  // The job list confirmed in the automatic-conversion dialog, kept for the conversion after the
  // continuous download.
  void StoreContFcParams(const ContFCParams& jobs) { SetAutoConvPlan(jobs); }
  void ClearAutoConv();
  void DestroyFormatConvDialog();
  void CloseAutoConvWindow() { DestroyFormatConvDialog(); }
  bool MarkOpenLimitReached(int flag);
  void ShowOpenLimitNotices();
  void RequestOpenLimitMessage() { MarkOpenLimitReached(1); }
  void ShowOpenLimitMessages() { ShowOpenLimitNotices(); }

  // The playback tool bar's slider marks, position fields, range display and play buttons;
  // defined with the tool bar (docview). Without the tool bar they do nothing. LockPlayButtons
  // with lock false disables the play buttons and keeps their states in `states`; with true it
  // gives them their kept states back.
  void SetSliderMarks(const FramePos& first, const FramePos& last);
  void ShowPosition(int block, int frame);
  void SetPlayRange(int startBlock, int startFrame, int endBlock, int endFrame);
  void LockPlayButtons(bool lock, std::vector<std::pair<int, bool>>& states);

  // The waveform-file add-in for a file, by its extension; null without one. Defined with the
  // waveform add-in host (wave).
  std::unique_ptr<AIWio> FindWaveFileAddin(const std::string& path) const;
  std::unique_ptr<AIWio> FindWaveAddin(const std::string& path) const;

  // The save-file question of the download dialogs (suggested name, start folder).
  bool AskSaveFile(const std::string& suggested, const std::string& folder, std::string& path);
  // The variable-rate switch of a camera and the cameras that follow it; defined with the frame
  // setting dialogs (setdlg). Whether the switch is on afterwards.
  bool ToggleVariableRate(bool on, CDevCtlDoc* camera, const std::vector<CDevCtlDoc*>& cameras);
  bool ToggleRecRateVariable(bool on, CDevCtlDoc* camera, const std::vector<CDevCtlDoc*>& cameras) {
    return ToggleVariableRate(on, camera, cameras);
  }

  // The T=0 windows and the T=0 range check; defined with the application's commands
  // (appcmds), which own the T=0 setting.
  bool ApplyTimeZero(const TimeZeroRequest& request);
  bool CheckFrameRange(CLuvexDoc* document, int64_t value, bool allBlocks);
  void NotifyTimeZeroWindowsPlayRequested(CLuvexDoc* document, bool flag);
  void NotifyTimeZeroWindowsPlaying(CLuvexDoc* document, bool flag);

  // Bar layout.
  void ShowControlBars(bool redock);
  void RestoreDefaultBarLayout();
  void ResetToolBarLayout() { RestoreDefaultBarLayout(); }
  void ShowFloatingParamList(bool show);
  void PlaceFloatingParamList(bool item);
  void ShowIIToolBar(bool show);
  void PruneMenu();
  // Puts the menu and accelerator table of a resource in place (the main frame's, 120, for an
  // id without a menu of its own); the active child frame's template chooses it.
  void LoadMenu(int resourceId) override;
  int CurrentMenuId() const { return currentMenuId_; }
  // Whether the frame carries out the command itself (Exit and the window arrangement).
  static bool HandlesOwnCommand(int id);
  // Asked before an accelerator key sends its command; false drops the key (a disabled or
  // unhandled command). Unset: every key is sent.
  std::function<bool(int id)> acceleratorAllowed;
  void SetAcceleratorRule(std::function<bool(int id)> allowed) override { acceleratorAllowed = std::move(allowed); }
  void SaveBarState();
  // Loads the saved layout and applies it; a damaged one is replaced by the current layout.
  void LoadBarState();
  detail::BarLayout CaptureLayout() const;
  void ApplyLayout(const detail::BarLayout& layout);
  const detail::BarLayout& DefaultBarLayout() const { return defaultLayout_; }

  // Status bar.
  void SetCursorPosition(double x, double y) override;
  void SetPixelColor(std::uint32_t rgb) override;
  void SetCursorCoordinates(double x, double y) { SetCursorPosition(x, y); }
  void SetPixelColour(std::uint32_t rgb) { SetPixelColor(rgb); }
  // Runs the update rules of the image-position and pixel-colour panes.
  void UpdateStatusPanes();

  // Services for the rest of the program.
  CLuvexDoc* GetActiveDoc() const;
  int BeginWaitCursor() override;
  int EndWaitCursor() override;
  // The wait counter under its other name: the first level shows the wait cursor, zero the arrow.
  int BeginWaitLock() { return BeginWaitCursor(); }
  int EndWaitLock() { return EndWaitCursor(); }
  void EndAllWaitCursors();
  bool IsWaitCursorShown() const { return waitCursorShown_; }
  // While the frame is busy (IsBusy) the frame shows the wait cursor: 1; otherwise 0, and a
  // wait cursor shown for being busy gives way unless a wait cursor is still begun. The idle
  // timer asks it.
  int ShowBusyCursor();
  int WaitCursorDepth() const { return waitCursorDepth_; }

  void CreateMessageWindow(QWidget* parent);
  void ShowMessage(const std::string& text, QWidget* parent);
  // A line in the status bar that tells how a command or step ended, shown once the events
  // of the moment have run (a menu that closes clears the status bar's line) and kept a while.
  void ShowStatusText(const std::string& text);
  // The message window with the text of a string id over a parent window (ShowMessage).
  void OpenMessageWindow(int stringId, QWidget* parent);
  void ShowMessageWindow();
  void HideMessageWindow();
  void CloseMessageWindow();
  CMsgDlg* MessageWindow() const { return messageWindow_; }
  bool reenableOwnerOnClose = true;

  // Runs the thread's events until `ms` milliseconds have passed; returns at once for 0.
  static void PumpMessagesFor(int ms);
  // Delivers the posted events of one window until none is left.
  static void PumpWindowMessages(QWidget* window);
  // Enables or greys the close button of a window; nothing without a window. The main frame's
  // button stays and is refused while disabled (the program may still close the frame).
  static void EnableSystemClose(QWidget* window, bool enable);
  void SetSystemCloseEnabled(bool enable) override { EnableSystemClose(this, enable); }
  bool IsSystemCloseEnabled() const { return systemCloseEnabled_; }
  // Moves a dialog, keeping its size, to the top right of the screen below the menu.
  void PlaceDialogTopRight(QWidget* dialog, bool repaint);

  void SetSliderBlocks(int count, const SBILIST& blocks);
  void SetSliderPos(int block, int frame);
  void SetSliderRange(int beginBlock, int beginFrame, int endBlock, int endFrame);
  void SetSliderSubRange(int block, int frame);
  void SetSliderEventText(const std::string& text);
  // The recording time text a camera window shows on the frame slider.
  void SetSliderTimeText(const std::string& text) { SetSliderEventText(text); }
  // A recording's range text in place of its block list on the frame slider: the slider's second
  // range runs from its first to its last set range.
  void SetSliderRangeText(const std::string& text);
  void SetSliderEventList(const std::string& text);
  void SetToolBarList(const std::vector<std::string>& texts);
  void SetToolBarDocNumber(int frameRate);

  ulvo::HANDLE WatchDisk(const std::string& path);
  ulvo::HANDLE StartDiskCheck(const std::string& path) { return WatchDisk(path); }
  ulvo::HANDLE GetDiskEvent(const std::string& path) const;
  void ResumeDiskCheck();
  void StopDiskCheck();
  // The disk-space watcher: watches the free space of a save path's drive; paused and resumed.
  ulvo::HANDLE WatchSaveDrive(const std::string& path) { return WatchDisk(path); }
  void ResumeDiskWatcher() { ResumeDiskCheck(); }
  void SuspendDiskWatcher() { StopDiskCheck(); }
  CDiskCheck* DiskCheck() const { return diskCheck_.get(); }

  // The Recording Status window: made once at start-up (hidden), shown with its option
  // CSTS_DISP_ENABLE and a status update, hidden and destroyed with the frame.
  // --- sensor-gain window ---
  // Makes the window of the setting dialogs' factory (any earlier one closed), which binds it to
  // the camera document given or else to the active one it serves, and shows it in front; null
  // when no factory is set. While it exists it follows the active document it serves.
  ISensorGainWindow* OpenSensorGainWindow(CLuvexDoc* doc = nullptr);
  void CloseSensorGainWindow();
  ISensorGainWindow* SensorGainWindow() const { return sensorGainWindow_.get(); }
  // Enables or disables one control of the window; while the control bar is busy the window
  // refreshes itself instead.
  void EnableSensorGainItem(bool enable, int id);
  void EnableBBSensorGainItem(bool enable, int id) { EnableSensorGainItem(enable, id); }
  // Lets the open window re-read its state; nothing when it is not open.
  void RefreshBBSensorGainDialog(CLuvexDoc* = nullptr) {
    if (sensorGainWindow_) sensorGainWindow_->Refresh();
  }
  using SensorGainWindowFactory = std::function<std::unique_ptr<ISensorGainWindow>(CMainFrame&, CLuvexDoc*)>;
  static SensorGainWindowFactory& SensorGainWindowMaker();
  // --- end of sensor-gain window ---
  void CreateStateDisplay();
  void UpdateStateDisplay(int index, bool show);
  void HideStateDisplay();
  void DestroyStateDisplay();
  CStateDispDlg* StateDisplay() const { return stateDisplay_; }

  QWidget* GetBusyWindowOwner() const;
  QWidget* GetBusyParent() const { return GetBusyWindowOwner(); }
  bool IsBusy() const override;

  // Start-up hand-ins (the application calls them while it starts).
  int TakeOverWaveAddins(const std::vector<void*>& waveTables);
  // The wave-file add-in tables handed in at start-up.
  const std::vector<void*>& WaveAddinTables() const { return waveAddinTables_; }
  void SetAutoConvIcon(bool loaded);
  void SetAllVideoOn(bool on);

  // Parts of the frame.
  QWidget* Window() override { return this; }
  QMdiArea* MdiArea() const override { return mdiArea_; }
  // The Window popup's list of the open windows, the active one checked (also what showing the
  // popup does); a click brings that window forward.
  void FillWindowList(QMenu& popup);
  // The name the list shows of a window.
  static QString WindowListTitle(const QMdiSubWindow& window);
  QDockWidget* BarDock(int barId) const;
  MultiCameraBar* ZeloBar() const { return zeloBar_; }
  PlaybackBar* ToolBar() const override { return toolBar_; }
  CameraListBar* CamCtrl() const { return camCtrl_; }
  QLabel* StatusPane(int id) const;
  QMenu* FindPopup(const std::string& text) const;

  // --- operations on the open documents ---
  // Carried out by the document framework's command set (null lets it go); a call before it is
  // joined is a fault of the program and throws std::logic_error.
  void SetDocumentOperations(IMainFrameDocuments* operations) { documentOperations_ = operations; }
  void ApplyViewSettings(int flags, bool redraw) { DocumentOperations().ApplyDisplaySettings(flags, redraw); }
  void SetAllFrameDisplayModes(int mode) { DocumentOperations().SetAllFrameDisplayModes(mode); }
  void UpdateTitle(bool showLock) { DocumentOperations().UpdateTitle(showLock); }
  void LockToolBarControls(bool enable, std::vector<bool>& states) {
    DocumentOperations().LockToolBarControls(enable, states);
  }
  void SetStartFrame(const FramePos& pos) { DocumentOperations().SetStartFrame(pos); }
  void SetEndFrame(const FramePos& pos) { DocumentOperations().SetEndFrame(pos); }
  void SetCurrentFrame(int block, int frame) { DocumentOperations().SetCurrentFrame(block, frame); }
  void SetCurrentFrameQuiet(int value) { DocumentOperations().SetCurrentFrameQuiet(value); }
  void RefreshActiveIfArgument(int value) { DocumentOperations().RefreshActiveIfArgument(value); }
  void RefreshAllIfArgument(int value) { DocumentOperations().RefreshAllIfArgument(value); }
  // A display mode (0 original, 1 over exposure, 2 exposure colour) shown anew by the active
  // document, or by every document, whose mode it is.
  void RefreshActiveDisplayMode(int mode) { DocumentOperations().RefreshActiveIfArgument(mode); }
  void RefreshDisplayModeAll(int mode) { DocumentOperations().RefreshAllIfArgument(mode); }
  void ShowPendingNotice() { DocumentOperations().ShowPendingNotice(); }
  void OnSyncDisplay() { DocumentOperations().OnSyncDisplay(); }
  // The download the frame's message 1124 asks for.
  void OnStartDownload() { DocumentOperations().OnStartDownload(); }
  IWaveLink* GetDropWaveLink() const { return DocumentOperations().GetDropWaveLink(); }
  void MoveActiveDocTo(const FramePos& pos) { DocumentOperations().MoveActiveDocTo(pos); }
  void NoteActivePos(const FramePos& pos) { DocumentOperations().NoteActivePos(pos); }
  void SetActiveRangeStart(const FramePos& pos) { DocumentOperations().SetActiveRangeStart(pos); }
  void SetActiveRangeEnd(const FramePos& pos) { DocumentOperations().SetActiveRangeEnd(pos); }
  void SetActiveDocumentPos(int block, int frame) {
    MoveActiveDocTo(FramePos{static_cast<int16_t>(block), static_cast<int32_t>(frame)});
  }

  // Last positions entered through the playback tool bar.
  int lastStartFrame = 0;
  int lastEndFrame = 0;
  int lastCurrentFrame = 0;
  bool closeAfterSyncDisplay = false;
  bool closeCheckAcknowledged = false;
  void ForgetCloseCheck() override { closeCheckAcknowledged = false; }
  void OnCommandIssued(QObject* receiver, std::function<void(int id)> handler) override;
  void OnMenuAboutToShow(QObject* receiver, std::function<void(QMenu* menu)> handler) override;
  std::string pendingNotice;
  // Asked before the frame closes; false keeps it open (the close sequence of the commands).
  std::function<bool()> closeRequested;

 signals:
  // A menu or bar command; the command handlers of the frame and the application take it.
  void commandIssued(int id);
  // A popup of the current menu is about to show (its items' update rules run then).
  void menuAboutToShow(QMenu* menu);
  // Another menu was put in place.
  void menuLoaded(int resourceId);
  void filesDropped(const QStringList& files);
  // The frame is closing: the instance may no longer be found through it.
  void frameClosing();
  // The frame's destruction begins: it and its windows are still whole. Whoever holds the frame
  // lets go of it here (documents still open close now, while their windows and the frame exist).
  void frameDestroying();

 protected:
  // The accelerator keys of the frame's menu come before what a control of the frame's own
  // windows (its bars, the document windows) would make of them: Ctrl+C in the playback bar's
  // frame box opens a camera as it does anywhere else in the window.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // "More Windows...": the whole list to choose from.
  void ChooseWindow();
  // The menus and accelerator keys made so far, by resource and language. They are put in place
  // and taken out again, never deleted while the frame lives: a menu change can happen while a
  // command of the old menu (a dialog it opened) is still running.
  struct BuiltMenu {
    std::vector<QMenu*> popups;
    std::vector<QAction*> keys;
  };

  bool CreateStatusBar();
  void CreateBars();
  QDockWidget* AddBar(CDialogBar* bar, const QString& title);
  void PlaceBars();
  void PlaceExposureBarsFirst();
  // "E&xit Pelmora": the main frame closes (its close path ends the program).
  void OnAppExit();
  void OnCommand(int id);
  void OnAccelerator(int id);
  BuiltMenu& BuildMenu(int resourceId);
  IMainFrameDocuments& DocumentOperations() const;

  AppOptions& options_;
  QMdiArea* mdiArea_ = nullptr;
  double cursorX_ = 0;
  double cursorY_ = 0;
  std::uint32_t pixelColor_ = 0;

  MultiCameraBar* zeloBar_ = nullptr;
  PlaybackBar* toolBar_ = nullptr;
  CameraListBar* camCtrl_ = nullptr;
  CDialogBar* paramList_ = nullptr;
  CDialogBar* floatingParamList_ = nullptr;
  CDialogBar* iiToolBar_ = nullptr;
  CDialogBar* exposureColorBar_ = nullptr;
  CDialogBar* overExposureBar_ = nullptr;
  std::vector<int> barOrder_;  // bar ids in creation order
  std::map<int, QDockWidget*> docks_;
  std::map<int, QLabel*> panes_;

  int waitCursorDepth_ = 0;
  bool waitCursorShown_ = false;
  bool busyCursorShown_ = false;
  CMsgDlg* messageWindow_ = nullptr;
  CStateDispDlg* stateDisplay_ = nullptr;
  std::unique_ptr<CDiskCheck> diskCheck_;
  std::unique_ptr<ISensorGainWindow> sensorGainWindow_;  // sensor-gain window
  bool sensorGainFollowsActive_ = false;                  // sensor-gain window
  detail::BarLayout defaultLayout_;
  std::vector<void*> waveAddinTables_;
  QTimer* idleTimer_ = nullptr;
  bool systemCloseEnabled_ = true;
  int currentMenuId_ = 0;
  std::map<std::pair<int, int>, BuiltMenu> builtMenus_;
  BuiltMenu* currentMenu_ = nullptr;
  IMainFrameDocuments* documentOperations_ = nullptr;
};

}  // namespace pelmora
