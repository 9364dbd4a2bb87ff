#pragma once
// CDevCtrlChildFrame: the child frame of every camera document window. It turns menus, tool-bar
// buttons, accelerator keys and the quick selects of the camera parameter bars into document
// operations and control-bar requests, decides in which camera state each command is enabled,
// receives the camera events the control bar posts to it (WM_APP+1 to WM_APP+0x12) and keeps the
// camera parameter bars in step with the active camera. Almost every handler forwards to a
// virtual operation, so that each camera generation can replace single commands.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/devdoc/CameraChildFrame.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "platform/window/MessageTarget.h"
#include "platform/window/Messages.h"

class QComboBox;
class QAbstractButton;

namespace pelmora {

class CDevCtlDoc;
class CLuvexDoc;
class CPkvdDloadDlg;
class CustomFrameSetDlg;

// The parameter-change hooks by camera parameter id. A pre-hook's non-zero result replaces the
// reload of the busy flag (-1 also skips the post-hook); the post-hook refreshes controls after
// the document was updated.
class CParamHookMap {
 public:
  using Hook = std::function<int(CDevCtlDoc*)>;
  struct Entry {
    Hook pre;
    Hook post;
  };
  // Adds an entry; an id already present keeps its old entry (false).
  bool Insert(uint16_t id, Hook pre, Hook post);
  bool Remove(uint16_t id);
  const Entry* Find(uint16_t id) const;
  size_t size() const { return entries_.size(); }

 private:
  std::map<uint16_t, Entry> entries_;
};

// The arguments of the frame messages WM_APP+1 to WM_APP+0x12 (node and value).
struct FrameMessageArgs {
  uint16_t node = 0;
  int32_t value = 0;
};
FrameMessageArgs UnpackFrameMessage(platform::window::WPARAM wParam, platform::window::LPARAM lParam);
void PackFrameMessage(const FrameMessageArgs& args, platform::window::WPARAM& wParam,
                      platform::window::LPARAM& lParam);

// The control bar reaches the frame as an ICameraChildFrame.
class CDevCtrlChildFrame : public CLuvexChildFrame, public ICameraChildFrame, public IDownloadRequestReader {
 public:
  using UINT = platform::window::UINT;
  using WPARAM = platform::window::WPARAM;
  using LPARAM = platform::window::LPARAM;
  using LRESULT = platform::window::LRESULT;

  static constexpr UINT kMsgLiveImage = platform::window::WM_APP + 0x1;
  static constexpr UINT kMsgParameterChanged = platform::window::WM_APP + 0x4;
  static constexpr UINT kMsgCameraModeChanged = platform::window::WM_APP + 0x5;
  static constexpr UINT kMsgApp6 = platform::window::WM_APP + 0x6;
  static constexpr UINT kMsgSaveStarted = platform::window::WM_APP + 0x7;
  static constexpr UINT kMsgFcSaveStarted = platform::window::WM_APP + 0x8;
  static constexpr UINT kMsgSaving = platform::window::WM_APP + 0x9;
  static constexpr UINT kMsgSaveEnd = platform::window::WM_APP + 0xA;
  static constexpr UINT kMsgParameterRefresh = platform::window::WM_APP + 0xD;
  static constexpr UINT kMsgCameraWarning = platform::window::WM_APP + 0xE;
  static constexpr UINT kMsgDownloadStep = platform::window::WM_APP + 0x10;
  static constexpr UINT kMsgRefreshQuickSelects = platform::window::WM_APP + 0x12;

  explicit CDevCtrlChildFrame(QWidget* parent = nullptr);
  ~CDevCtrlChildFrame() override;

  // --- framework ---
  int OnCreate(CCreateContext& context) override;
  // The frame's message map: WM_APP+1 to WM_APP+0x12 (others answer 0).
  LRESULT OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Posts a message to the frame's own window target (delivered on the frame's thread).
  bool PostFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // --- what the control bar calls (ICameraChildFrame) ---
  int AddWarning(int node, int code, const std::string& text) override;
  void SetContDownloadDlg(void* dialog) override { m_pContDownloadDlg = dialog; }
  void SaveStarted(int node, const std::string& sizeText) override;
  void Saving(int node, const std::string& sizeText) override;
  void SaveEnd(int node) override;
  void FcStart(int node, const std::string& frameCountText) override;
  void FcIng(int node, const std::string& progressText) override;
  void SetLiveBitmap(int node, intptr_t bitmap, uint32_t stamp) override;
  void VokaSaveProgress(int64_t done, int64_t size) override {}
  void VokaSaveEnd() override {}
  void StopDownload() override;
  void ShowQueryBusy(bool busy) override;
  // A scene the control bar could not start: the end of a scene it sends next is a failure,
  // whatever progress an earlier save of this frame left behind.
  void MarkSaveStopped() override { m_bSaveEndDone = 1; }
  bool IsSaveUnderWay() const override { return ProgressDlg() != nullptr; }
  void RefreshCamera(int all) override;
  void Activate() override;
  void Redraw() override;
  void SetNotReadyAfterRecording(bool notReady) override { m_bNotReadyAfterRec = notReady ? 1 : 0; }
  void NoteRecordingEmpty() override;
  void PostLiveRedraw() override { PostFrameMessage(kMsgLiveImage, 0, 0); }
  // Enables or disables the playback tool bar's block selectors (each only with more than one
  // entry), its three frame edits and its slider.
  void LockPlaybackControls(bool enable);
  void* ContDownloadDlgOfBar() const { return m_pContDownloadDlg; }
  bool NotReadyAfterRecording() const { return m_bNotReadyAfterRec != 0; }
  CDevCtlDoc* GetDevDoc() const;

  // --- overrides of the base frame ---
  // Closes this camera's document and window only (DevCtrlChildFrameClose.cpp).
  void closeEvent(QCloseEvent* event) override;
  bool CheckIdle(CCmdUI* ui) override;
  void OnMDIActivate(bool activate) override;
  void UpdatePlaybackBar(bool enable) override;
  void PlayTickUpdate(CLuvexDoc* document, double timeMs) override;
  FramePos ShowFrameAt(CLuvexDoc* document, const FramePos& pos) override;

  // --- the virtual operations ---
  virtual void OnLoopPlayback();
  virtual void OnPlayback();
  virtual void OnStepForward();
  virtual void OnStepBackward();
  virtual void OnArmKey();
  virtual void OnPlaybackKey();
  virtual void OnLoopPlaybackKey();
  virtual void OnJumpToTriggerKey();
  virtual LRESULT OnSaveStartedMsg(WPARAM wParam, LPARAM lParam);    // saves (B)
  virtual LRESULT OnFcSaveStartedMsg(WPARAM wParam, LPARAM lParam);  // saves (B)
  virtual LRESULT OnSavingMsg(WPARAM wParam, LPARAM lParam);         // saves (B)
  virtual LRESULT OnSaveEndMsg(WPARAM wParam, LPARAM lParam);        // saves (B)
  virtual LRESULT OnDownloadStepMsg(WPARAM wParam, LPARAM lParam);   // saves (B)
  // A request set on the save's progress window is read at once (WM_APP+0x10 posted).
  void OnDownloadRequest() override;
  virtual LRESULT OnLiveImageMsg(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnParameterChangedMsg(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnCameraWarningMsg(WPARAM wParam, LPARAM lParam);  // warnings (B)
  virtual void OnDetailSettingsCmd();
  virtual int OnDetailSettings();
  virtual void OnViewArm();
  virtual void OnTrigger();
  virtual void OnUpdateRotate(CCmdUI* ui);
  virtual void OnRotate(int id);
  virtual void OnReverseTopBottom();
  virtual void OnUpdateReverseTopBottom(CCmdUI* ui);
  virtual void OnReverseLeftRight();
  virtual void OnUpdateReverseLeftRight(CCmdUI* ui);
  virtual void OnQuickSelectChanged(int controlId);
  virtual void OnUpdateMeasurement(CCmdUI* ui);
  virtual LRESULT OnCameraModeChanged(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnApp6Msg(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnRefreshQuickSelectsMsg(WPARAM wParam, LPARAM lParam);
  virtual void ShowCameraErrors(const std::string& title);           // warnings (B)
  virtual bool IsWarningEnabled(const std::string& line);            // warnings (B)
  virtual std::string FormatWarningLine(const std::string& line);    // warnings (B)
  virtual void UpdateAllQuickSelects();
  virtual void UpdateQuickSelect(int controlId);
  virtual void RefreshCameraControls();
  // The camera switched memory segments from the camera list: its list entry, and in the
  // active window its controls and position, follow the segment now current.
  virtual void UpdateSegmentDisplay();
  virtual void RefreshDetailSettings();
  virtual void GetLowLightRateKinds(int& recordingItem, int& playbackItem);
  virtual bool FillQuickSelectCombo(const std::string& current, const std::vector<std::string>& list,
                                    QComboBox* combo);
  virtual bool SetCameraControlText(int controlId, const std::string& text);
  virtual int GetLowLightItemKind();
  virtual void ShowPlayRate();
  // The play-rate box of the playback bar shows the camera's rate again.
  void RefreshPlaybackRate() { ShowPlayRate(); }
  virtual void SelectComboText(QComboBox* combo, const std::string& text);
  virtual void ShowPriorityButtons(QAbstractButton* frameRate, QAbstractButton* frameSize);
  virtual void EnablePriorityButtons(int ignored);
  virtual QWidget* GetCollectiveControlA(int controlId);
  virtual QWidget* GetCollectiveControlB(int controlId);
  virtual QWidget* GetCollectiveControl(int controlId);
  virtual QWidget* GetCameraControlA(int controlId);
  virtual QWidget* GetCameraControlB(int controlId);
  virtual QWidget* GetCameraControl(int controlId);
  virtual int SwitchLiveOutput(int value);
  virtual bool StartCameraPlayback(int ignored, bool loop);
  virtual int OnCustomTrigger();
  virtual void RegisterParamHandlers();
  // The change (update) handler registered for a parameter, run on the document: its result,
  // 0 without one.
  int RunParamChangeHandler(uint16_t id, CDevCtlDoc* doc);
  int RunParamUpdateHandler(uint16_t id, CDevCtlDoc* doc);
  virtual void ApplyDownloadRange();
  virtual void UpdateCameraState();
  virtual void ShowCameraPanelMessage(int value);
  virtual void GotoCameraPos(const FramePos& pos, CDevCtlDoc* doc);
  virtual bool UpdateQuickSelectCombo(QComboBox* combo, const std::string& current,
                                      const std::vector<std::string>& list);
  virtual void ShowPlayButtonIcon(int type);
  virtual int OnSaveEnd(int node);                                    // saves (B)
  virtual int OnSaveStarted(int node, const std::string& sizeText);   // saves (B)
  // The bar's start of a download display: a new progress window for the bar's download entry
  // of the document, then the save-start message (WM_APP+0x7) with the node.
  void BeginDownloadDisplay(int node, int value);
  virtual int OnSaving(int node, const std::string& progressText);    // saves (B)
  virtual int OnFcSaveStarted(int node, const std::string& countText);  // saves (B)
  virtual int OnFcSaving(int node, const std::string& progressText);  // saves (B)
  int InitCameraFrame() override;
  virtual int DetachCamera();
  virtual int OnInquiryEnd(CDevCtlDoc* doc);
  virtual int WaitSameCameraReady();
  virtual int IsCameraCommandLocked();
  virtual int IsCameraCommandLocked2();
  virtual void NoteCameraModeStep();
  virtual bool StartView();
  virtual bool StartArm();
  virtual bool StepPlayRate(bool backward);
  virtual void ApplyLowLightSwitch(bool checked, int quickSelectId, bool collective, QComboBox* combo);
  virtual CDevCtlDoc* GetDocumentOfNode(int node);

  // --- other frame operations ---
  // The command gate: TRUE without an active document or while its camera is connected;
  // otherwise disables the item.
  bool EnableIfConnected(CCmdUI* ui);
  void ShowCurrentPosition(CDevCtlDoc* doc);
  void OnPlayTick(CLuvexDoc* doc, double rate);
  FramePos SeekToPosition(const FramePos& pos, CLuvexDoc* doc);
  bool IsRangeZoomLocked();
  // The busy bracket around camera commands (also used by other frames and dialogs).
  int EnableCommandWindow(int busy, QWidget* window, bool waitCursor);
  void EnableCameraControl(int controlId, bool enable, bool collective);
  // A control of the vertical setting bar (bar 0) or of the horizontal one (bar 1, in basic mode
  // looked up in the camera list bar first); always disabled in WAIT, ARM and REC.
  void EnableSettingControl(int controlId, bool enable, int bar) { EnableCameraControl(controlId, enable, bar == 1); }
  // A setting combo refilled with the choices and the current value of its property (by the
  // quick-select table of the control).
  void RefreshSettingCombo(int controlId) { UpdateQuickSelect(controlId); }
  void EnableDetailControl(bool enable);
  void EnableSegmentControl(bool enable);
  // The frame's own camera controls (the segment quick select and the Detail settings control);
  // the main window's camera list is left as it is.
  void EnableFrameCameraControls(bool enable);
  // After a detach: the frame's camera controls and the main window's camera list go off.
  void DisableCameraControls();
  void RefreshMainImageInfo();
  void OnPlayPositionAnswer();
  void BringPopupToFront();
  void OnStopCommand();
  // Ctrl+I: VIEW from READY or ERROR.
  void OnViewKey();
  void OnFastRunStart(int id);
  void OnFastRunEnd(int id);
  void EndFastRun();
  void OnLowLightCheck(int id);
  void OnAeCommand(int id);
  void OnImageTriggerCommand(int id);
  void OnCompositeFileDialog();
  void OnCompositeFit(int id);
  // Takes the composite picture chosen in the dialog; false (with the message) when it cannot
  // be loaded.
  bool ApplyCompositeChoice(const std::string& path, bool fitHeight);
  void OnSelectCamera(int id);
  void OnCustomTriggerButton();
  bool UpdateQuickSelectFor(int controlId, int recordingItem, int playbackItem, bool enable,
                            bool collective);
  // Whether the quick selects show the camera's recording settings (else the recording in memory's).
  static bool ShowsRecordingSettings(CDevCtlDoc& doc);
  void GetQuickSelectValues(std::string& current, std::vector<std::string>& list,
                            int recordingItem, int playbackItem, bool collective);
  int ApplyCollectiveValue(const std::string& text, int item, CDevCtlDoc* doc, QWidget* control,
                           QWidget* partner, bool collective);
  // The displayed rotation: the stored one with 90 and 270 exchanged when one flip is on.
  static int DisplayedRotation(int angle, bool flipTopBottom, bool flipLeftRight);
  // Camera state predicates.
  bool IsConnected() const;
  bool IsDocIdle() const;
  bool IsPlaying() const;
  bool IsLooping() const;
  bool IsCamBusy() const { return m_bCamBusy != 0; }
  bool AllCamerasIn(const std::string& state) const;
  int StoredRotation() const { return m_nRotation; }
  bool FlipTopBottom() const { return m_bFlipTopBottom; }
  bool FlipLeftRight() const { return m_bFlipLeftRight; }

  // --- the operations above under the names the camera frames and the control bar call ---
  bool CheckCameraForUpdate(CCmdUI* ui) { return EnableIfConnected(ui); }
  void CloseProgressWindow() { CloseProgressDlg(); }
  void EnableSegmentCombo(bool enable) { EnableSegmentControl(enable); }
  // 1 when the combo box holds the list with the current text selected.
  int FillComboFromList(QComboBox* combo, const std::string& current, const std::vector<std::string>& list) {
    return FillQuickSelectCombo(current, list, combo) ? 1 : 0;
  }
  void FillParamCombo(int controlId) { UpdateQuickSelect(controlId); }
  std::string FormatWarningText(const std::string& line) { return FormatWarningLine(line); }
  int GetLiveRateItem() { return GetLowLightItemKind(); }
  CDevCtlDoc* GetNodeDocument(int node) { return GetDocumentOfNode(node); }
  // The control of the id on the all-camera parameter tool bar, or on the one-camera panel.
  QWidget* GetToolBarControl(int controlId) { return GetCollectiveControl(controlId); }
  QWidget* GetPanelControl(int controlId) { return GetCameraControl(controlId); }
  void OnFcStart(int node, const std::string& frameCountText) { FcStart(node, frameCountText); }
  void OnFcIng(int node, const std::string& progressText) { FcIng(node, progressText); }
  void OnFlipTopBottom() { OnReverseTopBottom(); }
  void OnFlipLeftRight() { OnReverseLeftRight(); }
  void OnUpdateFlipTopBottom(CCmdUI* ui) { OnUpdateReverseTopBottom(ui); }
  void OnUpdateFlipLeftRight(CCmdUI* ui) { OnUpdateReverseLeftRight(ui); }
  void OnParamComboChange(int controlId) { OnQuickSelectChanged(controlId); }
  void RefreshSettingDialog() { RefreshDetailSettings(); }
  // The camera state display of the frame: its camera controls.
  void RefreshStateDisplay() { RefreshCameraControls(); }
  // WM_APP+0x10: a running save checked against the cancel requests; 0.
  LRESULT OnSaveCheckMsg(WPARAM wParam, LPARAM lParam) { return OnDownloadStepMsg(wParam, lParam); }
  // The frequency and interval of the active document's multiple exposure (recording side,
  // recorded side); both stay as they are unless the text has exactly two parts.
  void GetMultiExposureTexts(std::string& frequency, std::string& interval);
  void GetPlayMultiExposureTexts(std::string& frequency, std::string& interval);
  // A "<frequency> <interval>" text split at its one blank; the outputs stay as they are for any
  // other text.
  static void SplitExposureTexts(const std::string& text, std::string& frequency, std::string& interval);
  // With the frame's document the active one: its recording rate (0 unless it shows positions
  // as time) goes to the playback bar's position display, which shows the positions again.
  void UpdateRateDisplay();

  // --- fields ---
  QWidget* m_pDownloadListWnd = nullptr;
  QWidget* m_pProgressDlg = nullptr;
  int32_t m_bCamBusy = 1;
  int32_t m_bJumpPending = 0;
  int32_t m_bDetailLocked = 0;
  int32_t m_bSaveEndDone = 0;
  std::string m_strSaveSize;
  std::string m_strSaveProgress;
  std::string m_strSaveProgress2;
  int32_t m_bControlsDisabled = 0;
  int32_t m_nSegmentCount = 1;
  int32_t m_nSegmentInfo = 0;
  bool m_queryBusyDisabled = false;  // ShowQueryBusy disabled the window
  int32_t m_bParamRefreshIdle = 1;
  std::list<std::string> m_errorTexts;
  std::list<std::string> m_pendingList;
  int32_t m_bWarningBusy = 0;
  QWidget* m_pCustomFrameWnd = nullptr;
  // Where the open custom frame window takes its messages.
  platform::window::TargetRef m_customFrameTarget;
  CustomFrameSetDlg* m_pCustomFrameDlg = nullptr;
  std::unique_ptr<CParamHookMap> m_pParamHooks;
  int32_t m_bFfFrReady = 0;
  int32_t m_bFfFrStop = 0;

  // --- saves, progress and recording settings (engineer B) ---
  // (B adds its members here and implements them in its own sources.)
  // Called by the command table: 32883, 33067 and its update rule, 2090, 32955 and its rule.
  virtual void OnSaveRecordSetting();
  virtual void OnCompositeImage();
  virtual void OnUpdateCompositeImage(CCmdUI* ui);
  virtual void OnBlackBalanceCalc();
  virtual void OnSegmentScanAll();
  virtual void OnUpdateSegmentScanAll(CCmdUI* ui);
  // The progress dialog of the running save (a CPkvdDloadDlg or CFcDloadDlg, owned here).
  void OpenPkvdProgressDlg();
  void OpenFcProgressDlg();
  void CloseProgressDlg();
  CPkvdDloadDlg* ProgressDlg() const;
  // Fills and shows the progress dialog when a save starts.
  void ShowDownloadProgress();
  // False (with the cause in the bar's error list) when the disk of the save's folder is full
  // or the file would pass its file system's size limit.
  bool CheckDiskFullAbort();
  bool CheckFileSizeLimit();
  void StopSaveStep();
  // The hand-over to the next camera of the download plan.
  void FinishSaveEnd(CDevCtlDoc* doc);
  // A camera error (DrpError): the text is kept for ShowCameraErrors and the bar is told.
  void QueueCameraError(int node, int errorType, int errorNumber, const std::string& text);
  // Adds a warning text (number, name, value) to the queue unless it is queued already, and
  // posts WM_APP+0xE unless the queue is being worked off. False when it was queued already.
  bool QueueCameraWarning(const std::string& text);
  // The progress step stopped this save (disk full or file-size limit): the save ends as a
  // failure with the part written kept.
  int32_t m_bDownloadAbort = 0;
  // Set while ShowDownloadProgress holds the busy bracket that the end of the save releases.
  int32_t m_bSaveBusyBracket = 0;
  // The conversion job that follows a single camera's download (mode 1: the download converts
  // while it saves, 0: a plain download), asked in the conversion save-as dialog; the second
  // map of file sizes is what the other downloads of the plan already take. The dialog's result;
  // Cancel restores the document's download range and stores no job.
  int AskAutoConvertSettings(int mode, bool secondJob, const std::map<std::string, int64_t>& sizesA,
                             const std::map<std::string, int64_t>& sizesB) override;
  // --- end of the saves block ---

 protected:
  // The frame's command table (ids, handlers and update rules).
  void RegisterFrameCommands();
  void RegisterQuickSelectCommands();
  void ApplyRotation();
  QComboBox* QuickCombo(int controlId, bool collective);

  // Runs the base frame's own handler of a command (computer playback and its keys).
  void RunBaseCommand(int id);
  CToolBarjd* PlayBar() const;
  QWidget* PlayBarControl(int id) const;
  FramePos StepCameraPosition(CDevCtlDoc* doc, int direction);

  void OnLoadRecordSetting();

  std::map<int, CCmdTarget::Handler> m_baseHandlers;
  void* m_pContDownloadDlg = nullptr;
  int32_t m_bNotReadyAfterRec = 0;
  CCmdTarget::UpdateHandler m_baseMeasureRule;
  int16_t m_nRotation = 0;
  bool m_bFlipTopBottom = false;
  bool m_bFlipLeftRight = false;
  std::unique_ptr<platform::window::WindowTarget> m_target;
};

}  // namespace pelmora
