#pragma once
// CZeloBar: the main program's hub for live camera control. A hidden dialog bar (131) of the
// main frame whose window (a message target on the user-interface thread) hosts the V3 control
// of the JD cameras (control 1080), owns the controllers of the QV (V5 server), WK (V6 server)
// and VOKA Eye cameras, and receives every camera event of every generation as a window
// message. It keeps one map per generation from node number to the camera's document and
// child frame (documents register and unregister themselves; the bar owns neither), passes the
// events on to them, runs group commands across cameras and knows when every camera has ended
// a recording or reported its synchronisation.
//
// Everything runs on the user-interface thread, except the V3 control's event sink: the control
// fires on its own thread, where the sink only completes the control's waits and hands the
// event over to the bar's window.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/FramePos.h"
#include "common/camctl/CamDevice.h"
#include "common/camctl/DraloCtl.h"
#include "common/camctl/KHubInfo.h"
#include "common/camctl/VokaifManage.h"
#include "common/camctl/ZeloCtl.h"
#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/MultiDloadMsg.h"
#include "pelmora/cambar/ZeloBarMultiDlDoc.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/camlayout/KelvBmpCtrl.h"
#include "pelmora/devdoc/CameraEntry.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/settings/IoSignalParam.h"
#include "pelmora/settings/OsdParam.h"
#include "pelmora/settings/TumbleVoxParam.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/wave/AddinWrappers.h"
#include "pelmora/wave/WaveBlock.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/window/WindowTarget.h"

class QDialog;  // usb save and loop: N3

namespace pelmora {

class AppOptions;
class CDevCtlDoc;
struct CamListRowItem;
class CZeloBar;

namespace cambar {
class JdEventSink;
struct JdEvent;
class UsbSaveLink;  // usb save and loop: N3
}  // namespace cambar
class USBSaveDlg;        // usb save and loop: N3
class USBSaveSingleDlg;  // usb save and loop: N3
class CPkvdFileSelect;      // download start: K74a
class IContDownloadFrame;  // download start: K74a

// How the bar makes its controllers and finds the V3 control; the program's defaults make the
// real ones, tests hand in their own.
struct ZeloBarControllers {
  std::function<std::unique_ptr<CDraloCtl>()> v5;
  std::function<std::unique_ptr<CDraloCtl>()> v6;
  std::function<std::unique_ptr<CVokaifManage>(platform::window::TargetRef)> voka;
  // The V3 control object; null when it is not registered (the bar then has no JD cameras).
  std::function<platform::com::ComPtr<platform::com::IDispatch>()> jdControl;
};
ZeloBarControllers DefaultZeloBarControllers();

// The callback of a busy dialog of kind 7.
class BusyCallBack {
 public:
  virtual ~BusyCallBack() = default;
  virtual int CallBack() = 0;
};

struct CameraMapEntry {
  CDevCtlDoc* doc = nullptr;
  ICameraChildFrame* frame = nullptr;
};
using CameraMap = std::map<uint16_t, CameraMapEntry>;

class CZeloBar : public MultiCameraBar {
  Q_OBJECT
 public:
  using UINT = platform::window::UINT;
  using WPARAM = platform::window::WPARAM;
  using LPARAM = platform::window::LPARAM;
  using LRESULT = platform::window::LRESULT;

  // The busy callback: armed, it switches the JD live display off and answers 1.
  class ZeloBarBusyCb : public BusyCallBack {
   public:
    explicit ZeloBarBusyCb(CZeloBar& bar) : bar_(bar) {}
    int CallBack() override;
    int armed = 0;

   private:
    CZeloBar& bar_;
  };

  CZeloBar(ZeloBarHosts hosts, ZeloBarControllers controllers, QWidget* parent = nullptr);
  ~CZeloBar() override;

  // Creates the bar's window and control 1080, and hands the window to the controllers; -1
  // when the window cannot be made, else 0.
  int Create();
  platform::window::TargetRef Window() const { return m_window ? m_window->ref() : platform::window::TargetRef(); }
  // Called first for every message the window receives (diagnostics and tests).
  std::function<void(UINT, WPARAM, LPARAM)> observer;
  // The message map: the handler of a message, called by the window.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The message numbers the map handles (for the window's checks and the tests).
  static std::vector<UINT> MessageMapMessages();

  // ---- MultiCameraBar ----
  bool HasConnectedCameras() const override { return IsCameraConnected(); }
  bool IsBusy() const override { return m_busyWindow != nullptr; }
  QWidget* BusyWindow() const override { return m_busyWindow; }
  bool HasImageIntensifier() const override { return const_cast<CZeloBar*>(this)->AnyDocHasII(); }
  // The version text of the V5 camera server (a server made for the question when no camera
  // is connected); empty without the V5 controller.
  std::string GetV5VersionText() const override;
  // The busy dialog running now (null: none).
  void SetBusyWindow(QWidget* window) { m_busyWindow = window; }

  // ---- structure and lifecycle ----
  bool IsCameraConnected() const;
  // Starts the camera search of the QV and WK cameras after CONNECT_DELAY_TIME (timer 113).
  void RequestCameraSearch();
  // The time-out of the QV camera search, started with the search: its tick ends the search of
  // every V5 node still searching. False without the bar's window.
  bool StartQvSearchTimer();
  // Stops that time-out when the search ended without waiting for the QV result.
  void StopQvSearchTimer();
  bool IsSearchRequested() const { return m_searchAfterConfig != 0; }
  bool IsJdConnected() const { return m_jdConnectedCount > 0; }
  bool IsQvConnected() const { return m_qvConnectedCount > 0; }
  bool IsWkConnected() const { return m_wkConnectedCount > 0; }
  bool IsAutoSequence() const { return m_autoSequence != 0; }
  int LockCameraControls(bool enable, bool all);
  void LockCameraList(bool enable);
  void LockCameraListOnly(bool enable);
  bool AreControlsLocked() const { return m_controlsLocked != 0; }
  // The user interface is disabled while the bar has locked its controls.
  bool IsUiLocked() const { return AreControlsLocked(); }
  void StartLivePoll();
  void PauseLivePoll();
  void ResumeLivePoll();
  void StopLivePoll();
  bool IsLivePollRunning() const { return m_livePollRunning; }
  uint32_t LivePollStartedWith() const { return m_livePollLastStart; }
  void DeleteV5Ctl() { m_pV5Ctl.reset(); }
  void DeleteV6Ctl() { m_pV6Ctl.reset(); }
  void DeleteVokaCtl() { m_pVokaCtl.reset(); }
  CDevCtlDoc* GetCommandDoc() const { return m_pCommandDoc; }
  void SetCommandDoc(CDevCtlDoc* doc) { m_pCommandDoc = doc; }
  void SetPendingDoc(CDevCtlDoc* doc) { m_pPendingDoc = doc; }
  // What a camera document or its window opened last from a download: a recorded file, an AVI
  // or an image file. Its window comes to the front when the download ends.
  void SetOpenedRecDoc(CLuvexDoc* doc) { m_pOpenedRecDoc = doc; }
  CZeloCtl& ZeloCtl() { return m_zeloCtl; }
  CDraloCtl* V5Ctl() const { return m_pV5Ctl.get(); }
  CDraloCtl* V6Ctl() const { return m_pV6Ctl.get(); }
  CVokaifManage* VokaCtl() const { return m_pVokaCtl.get(); }
  ZeloBarBusyCb& BusyCb() { return m_busyCb; }
  const ZeloBarHosts& Hosts() const { return m_hosts; }
  void SetConnectedCounts(int jd, int qv, int wk, int voka) {
    m_jdConnectedCount = jd, m_qvConnectedCount = qv, m_wkConnectedCount = wk, m_vokaConnected = voka;
  }
  // The lens-control program: started detached from its command line split into program and
  // arguments (never through a shell). False when the line is empty or the start failed.
  bool StartExternalProgram(const std::string& commandLine) const;
  // True while the lens-control program started last still runs.
  static bool IsExternalProgramRunning();
  // The segment change of a busy dialog of kind 6.
  int ChangeSegmentRetry(CDevCtlDoc* doc, int segment);

  // ---- event routing ----
  void RegisterV5EventMessages();
  void RegisterV6EventMessages();
  void ShowConversionPreview(int generation, int node, const void* image, size_t size);
  // The V3 control's events as the sink hands them over (also callable directly).
  void HandleJdEvent(const cambar::JdEvent& event);

  // ---- lookups and group commands ----
  CDevCtlDoc* FindJdDoc(int node) const { return FindDoc(m_jdCameras, node); }
  CDevCtlDoc* FindQvDoc(int node) const { return FindDoc(m_qvCameras, node); }
  CDevCtlDoc* FindWkDoc(int node) const { return FindDoc(m_wkCameras, node); }
  CDevCtlDoc* FindVokaDoc(int node) const { return FindDoc(m_vokaCameras, node); }
  ICameraChildFrame* FindJdFrame(int node) const { return FindFrame(m_jdCameras, node); }
  // The JD camera document or child frame of a node, null when none.
  CDevCtlDoc* GetNodeDoc(int node) const { return FindJdDoc(node); }
  ICameraChildFrame* GetNodeFrame(int node) const { return FindJdFrame(node); }
  ICameraChildFrame* FindQvFrame(int node) const { return FindFrame(m_qvCameras, node); }
  ICameraChildFrame* FindWkFrame(int node) const { return FindFrame(m_wkCameras, node); }
  ICameraChildFrame* FindVokaFrame(int node) const { return FindFrame(m_vokaCameras, node); }
  CDevCtlDoc* FindDocByType(int generation, int node) const;
  ICameraChildFrame* FindFrameByType(int generation, int node) const;
  CDevCtlDoc* FindJdDocByName(const std::string& name) const { return FindByName(m_jdCameras, name); }
  CDevCtlDoc* FindQvDocByName(const std::string& name) const { return FindByName(m_qvCameras, name); }
  CDevCtlDoc* FindWkDocByName(const std::string& name) const { return FindByName(m_wkCameras, name); }
  CDevCtlDoc* FindVokaDocByName(const std::string& name) const { return FindByName(m_vokaCameras, name); }
  CDevCtlDoc* FindDocByName(const std::string& name) const;
  int ArmV5();
  int ArmV6();
  int ArmJd();
  int RecAll();
  int StopAll();
  // Waits, running the window events, until the V5 and V6 controllers have no command pending
  // (at most their command time-out); at once when none is.
  void WaitPendingCommands();
  int InquireAllJd();
  int SetJdVideoSelect(int value, int node);
  void SetJdLiveAutoStart(bool on);
  // Switches the live display of every active JD camera but the excluded node on (1) or off (0)
  // where its mode allows; with wait, a display switched off is given LIVEOFFDELAY to settle.
  void SetJdLive(int value, int excluded, bool wait);
  // The live-ignore flag: while it is set, JD live images are not handed to the frames (a JD
  // document holds it while it switches its camera's live display).
  void SetJdLiveIgnore(bool on) { m_liveDisplayOff.store(on ? 1 : 0); }
  int ConnectJd();
  int ConnectVoka();
  void SetVokaLive(bool on);
  void WaitServerEvents();
  int WaitJdReady(bool stopAtFirst) { return WaitGenerationReady(m_jdCameras, stopAtFirst); }
  int WaitQvReady(bool stopAtFirst) { return WaitGenerationReady(m_qvCameras, stopAtFirst); }
  int WaitWkReady(bool stopAtFirst) { return WaitGenerationReady(m_wkCameras, stopAtFirst); }
  // The document's wait for READY, then every QV camera at its address or of its device type
  // polled until READY (each within its own time-out).
  int WaitQvGroupReady(CDevCtlDoc* doc);
  int NoQvInInit() { return NoneInInit(m_qvCameras, m_pV5Ctl.get()); }
  int NoWkInInit() { return NoneInInit(m_wkCameras, m_pV6Ctl.get()); }
  std::vector<int16_t>& HubTriggerNodes() { return m_hubTriggerNodes; }
  std::vector<int16_t>& JdRecNodes() { return m_jdRecNodes; }
  bool JdViewBeforeArm() const { return m_jdViewBeforeArm != 0; }
  void ClearJdViewBeforeArm() { m_jdViewBeforeArm = 0; }
  bool ArmStarted() const { return m_armStarted != 0; }

  // ---- document registry ----
  int RegisterCameraDoc(CDevCtlDoc* doc);
  int RegisterJdDoc(CDevCtlDoc* doc) { return RegisterIn(m_jdCameras, doc, &m_zeloCtl, nullptr); }
  int RegisterQvDoc(CDevCtlDoc* doc) { return RegisterIn(m_qvCameras, doc, nullptr, m_pV5Ctl.get()); }
  int RegisterWkDoc(CDevCtlDoc* doc) { return RegisterIn(m_wkCameras, doc, nullptr, m_pV6Ctl.get()); }
  int RegisterVokaDoc(CDevCtlDoc* doc);
  // Also drops the download reports of the document still queued (the document is closing).
  int UnregisterCameraDoc(CDevCtlDoc* doc);
  // The document is one the bar registers (compared by address: the document is not read).
  bool IsRegisteredCameraDoc(const CDevCtlDoc* doc) const;
  // A camera's recording ended: its step, and READY when it is back there already.
  void NoteRecordingEnded(CDevCtlDoc& doc);
  // The connected cameras READY from the start get their READY step.
  void NoteReadyCameras();
  void GetJdDocs(std::vector<CDevCtlDoc*>& out) { CollectInListOrder(m_jdCameras, false, out); }
  void GetQvDocs(std::vector<CDevCtlDoc*>& out) { CollectInListOrder(m_qvCameras, false, out); }
  void GetWkDocs(std::vector<CDevCtlDoc*>& out) { CollectInListOrder(m_wkCameras, false, out); }
  void GetVokaDocs(std::vector<CDevCtlDoc*>& out) { CollectInListOrder(m_vokaCameras, false, out); }
  void GetConnectedJdDocs(std::vector<CDevCtlDoc*>& out) { CollectInListOrder(m_jdCameras, true, out); }
  void GetConnectedQvDocs(std::vector<CDevCtlDoc*>& out) { CollectInListOrder(m_qvCameras, true, out); }
  void GetConnectedWkDocs(std::vector<CDevCtlDoc*>& out) { CollectInListOrder(m_wkCameras, true, out); }
  void GetConnectedVokaDocs(std::vector<CDevCtlDoc*>& out) { CollectInListOrder(m_vokaCameras, true, out); }
  void GetCameraDocs(std::vector<CDevCtlDoc*>& out);
  // The bar's two collections of cameras with an Auto View: the QV cameras of the V5 server and
  // the WK cameras of the V6 server.
  void GetCameraDocs1(std::vector<CDevCtlDoc*>& out) { GetQvDocs(out); }
  void GetCameraDocs2(std::vector<CDevCtlDoc*>& out) { GetWkDocs(out); }
  void GetDocsInListOrder(std::vector<CDevCtlDoc*>& out) { GetCameraDocs(out); }
  CDevCtlDoc* FindConnectedQvDoc(const std::string& devType, const std::string& cid) const;
  CDevCtlDoc* FindConnectedQvHeadDoc(const std::string& devType, const std::string& cid,
                                     const std::string& head) const;
  CDevCtlDoc* FindConnectedWkDoc(const std::string& devType, const std::string& cid) const;
  CDevCtlDoc* FindConnectedWkHeadDoc(const std::string& devType, const std::string& cid,
                                     const std::string& head) const;
  CDevCtlDoc* FindConnectedDoc(const std::string& devType, const std::string& cid) const;
  CDevCtlDoc* FindConnectedHeadDoc(const std::string& devType, const std::string& cid,
                                   const std::string& head) const;
  void GetSameCameraJdDocs(CDevCtlDoc* doc, std::vector<CDevCtlDoc*>& out);
  int ComputeListIconState(int stored, CDevCtlDoc* doc);
  // The icon index of the document's lock state (from the icon it shows now).
  int GetLockIcon(int currentIcon, CDevCtlDoc* doc) { return ComputeListIconState(currentIcon, doc); }
  void RecordJdSyncStarted(int node, int status);
  CDevCtlDoc* FindFrameStraddlingDoc(const std::vector<CDevCtlDoc*>& list);
  CDevCtlDoc* TakePendingDoc();
  CLuvexDoc* TakeOpenedRecDoc();
  // A closing document is kept nowhere after it: not as the document last opened from a
  // download, nor in any camera's download record.
  void ForgetOpenedDocument(const CLuvexDoc* doc);
  bool IsWarningDispIdle();
  bool ResyncAfterClose() const { return m_resyncAfterClose != 0; }
  void SetCloseAllRequested(bool on) { m_closeAllRequested = on ? 1 : 0; }
  // Removes a closing document from every scene of the scene list and of the plans.
  void RemoveDocFromScenes(CDevCtlDoc* doc);

  // ---- registration queries ----
  bool AnyDocInState(const std::string& state);
  bool AllDocsInState(const std::string& state, int generationCode);
  bool AnyCameraReady();
  void UpdateDocStates(CDevCtlDoc* doc);
  int UpdateStateDisplay();
  void ReleaseActivityBarrier();
  bool AnyDocUsable();
  bool AnyDocHasII();
  void RefreshFrameSizeTexts();
  void GetQv8Docs(std::vector<CDevCtlDoc*>& out);
  // Appends, of the documents of the main frame's camera windows in window order, each one the
  // bar holds.
  void AppendFrameDocs(std::vector<CDevCtlDoc*>& list, const std::vector<CDevCtlDoc*>& windowDocs);
  std::vector<CDevCtlDoc*> GetSameModelDocs(CDevCtlDoc* doc);
  int RemoveSegmentRowsOfSameModel(CDevCtlDoc* doc);
  void RenewListItemsOfSameCamera(CDevCtlDoc* doc);
  // Before a camera's memory segment changes: a copy of the document's item in the camera list,
  // which the document hands on to the row of the segment it leaves (null without a list).
  std::unique_ptr<CamListRowItem> NoteSegmentChange(const CDevCtlDoc& doc);

  // ---- command-end, notification and reply handlers ----
  int SendDbgShellCommand(int node, const std::string& command);
  static std::string FormatDrpErrorText(int type, int number);
  const std::string& DbgText() const { return m_dbgText; }
  void ClearDbgText() {
    m_dbgText.clear();
    m_dbgDropped = 0;
  }
  // The most a camera's debug-shell line without its line end is held for (bytes): as much as
  // one message to the outside debug shell carries. What a line has beyond it is dropped.
  static constexpr size_t kMaxDbgTextBytes = 64 * 1024;

  // ---- recording-end and synchronisation cycles ----
  bool ArmRecEndTracking(int expected);
  bool AllRecEnded();
  // The loop's step text while it waits for the recordings' end: "Waiting Rec End..." and the
  // cameras whose end has not come yet; ShowRecEndWait puts it into the loop's window while the
  // loop waits there.
  std::string RecEndWaitText();
  void ShowRecEndWait();
  bool ArmSyncTracking(int expected);
  int StartJdSync();
  int AllSyncReported(bool& success, int& remaining);
  bool SendLensModeAndWait(const std::string& value, bool keep);
  bool IsLensControlOn();
  bool StartLensControl();
  int SyncRetryCount() const { return m_syncRetryCount; }

  // ---- loop start and interruption, warning log and main-window operations ----
  int CreateAutoSeqDlg();
  void ShowAutoSeqDlg();
  IAutoSeqWindow* AutoSeqDlg() const { return m_pAutoSeqDlg.get(); }
  void DestroyAutoSeqDlg() { m_pAutoSeqDlg.reset(); }
  void StartAutoSequence();
  int StartOneShot();
  void PostLoopInterrupt();
  bool IsOneShotWaiting() const;
  LRESULT OnLoopInterrupt();
  void DeleteTumbleVoxFiles();
  std::vector<CTumbleVoxParam>& TumbleVoxParams() { return m_tumbleVoxParams; }
  void SetLoopState(int step, uint64_t count) { m_loopStep = step, m_loopCount = count; }
  void SetAutoSequence(bool on) { m_autoSequence = on ? 1 : 0; }
  bool LoopInterrupted() const { return m_loopInterrupted != 0; }
  bool StopAfterStep() const { return m_stopAfterStep != 0; }
  bool LoopErrorShown() const { return m_loopErrorShown != 0; }
  void SetLoopErrorShown(bool on) { m_loopErrorShown = on ? 1 : 0; }
  void SetConnectionComplete(bool on) { m_connectionComplete = on ? 1 : 0; }
  void CreateWarningDisp() override;
  void ShowWarningDisp(bool show) override;
  // Keeps whether the warning log was shown as option WARNING_DISP_ENABLE.
  void DestroyWarningDisp();
  int ToggleWarningDisp(bool show);
  bool IsWarningDispVisible() const override;
  void AddWarning(const std::string& text) { AddWarnings({text}); }
  // Brings the warning log to the front while the bar is hidden; false when the bar is visible.
  bool ShowWarningLogInFront() {
    if (isVisible()) return false;
    ShowWarningDisp(true);
    return true;
  }

  // ---- the bar's services as the rest of the program names them ----
  // The documents and frames call these; each is the bar's own operation of the same meaning.
  int AddCameraDoc(CDevCtlDoc* doc) { return RegisterCameraDoc(doc); }
  int RegisterJdDocument(CDevCtlDoc* doc) { return RegisterJdDoc(doc); }
  int BindVokaDocument(CDevCtlDoc* doc) { return RegisterVokaDoc(doc); }
  bool AreAllCamerasInState(const std::string& state, int generation) { return AllDocsInState(state, generation); }
  int GetCameraDocsOfType(const std::string& state, int generation) { return AllDocsInState(state, generation) ? 1 : 0; }
  void GetZeloDocs(std::vector<CDevCtlDoc*>& out) { GetJdDocs(out); }
  std::vector<CDevCtlDoc*> GetV6CameraDocs() {
    std::vector<CDevCtlDoc*> docs;
    GetWkDocs(docs);
    return docs;
  }
  std::vector<CDevCtlDoc*> GetQV8CameraDocs() {
    std::vector<CDevCtlDoc*> docs;
    GetQv8Docs(docs);
    return docs;
  }
  std::vector<CDevCtlDoc*> GetSameCameraDocs(CDevCtlDoc* doc) { return GetSameModelDocs(doc); }
  int GetCollectiveValueList(int item, std::vector<std::string>& list) { return CollectChoices(item, list); }
  CIoParamEx& GetCommonIoParam(CIoParamEx& out, bool optionsFlag) { return GetIoSignals(out, optionsFlag); }
  bool SetParamAll(int item, const std::string& text, CDevCtlDoc* doc) { return ApplySettingToCameras(item, text, doc); }
  int SwitchVideoOutput(int on, int node) { return SetQvVideoSelect(on, node); }
  void ApplyTimeouts() { ApplyCommandTimeouts(); }
  bool HasAddins() const { return HasAcqAddins(); }
  bool IsAutoLoopActive() const { return IsAutoSequence(); }
  void PostStopAll() { PostLoopInterrupt(); }
  void RearmLiveTimer() { ResumeLivePoll(); }
  // In the camera list, the segment rows of every camera document shown anew.
  void RefreshSegmentDisplay();
  void RefreshSceneInfo() { RefreshSegmentDisplay(); }
  int SelectDocSegment(int segment, CDevCtlDoc* doc, int withProgress) { return ChangeSegment(segment, doc, withProgress); }
  void CheckVokaWhiteBalance() { CheckVokaInitialSetting(); }
  void ConfirmFrameCounterForEst() { AskFrameCounterDisplay(); }
  int CalcBlackBalance(const std::vector<CDevCtlDoc*>& docs) { return RunBlackBalance(docs); }
  int OpenCameraConfiguration(const std::vector<CDevCtlDoc*>& docs, bool skipCheck) {
    return RunCameraConfiguration(docs, skipCheck);
  }
  int ConfigureCameras(const std::vector<CDevCtlDoc*>& docs, bool skipCheck) { return OpenCameraConfiguration(docs, skipCheck); }
  void SetSelectedCamera(CDevCtlDoc* doc) { SetCommandDoc(doc); }
  void OnUsbSave() { StartUsbSave(); }
  int StartOneShotControl() { return StartOneShot(); }
  void StartUsbSaves() { StartUsbSaveSteps(); }
  void StartSingleUsbSave() { StartUsbSaveSingle(); }
  CMultiDloadMsg* CreateDloadMsg(CDevCtlDoc* doc, int kind) { return MakeMultiDloadMsg(doc, kind); }
  SceneParam* FindDownloadEntry(CDevCtlDoc* doc) { return FindSceneOfDocumentSegment(doc); }
  int SetDownloadResult(int result, CDevCtlDoc* doc) { return SetSceneStatus(result, doc); }
  void ShowDownloadError(CDevCtlDoc* doc, const std::string& text) { AddCameraError(doc, text); }
  void FinishDownload(CDevCtlDoc* doc) { FinishMultiDownload(doc); }
  void ShowWarning(const std::string& text) { AddWarning(text); }
  void AddWarnings(const std::vector<std::string>& texts);
  bool FilterWarning(int type, int flags) const;
  CLuvexDoc* GetActiveDocument() const;
  void WarnAutoViewDownload();
  void RefreshActiveCameraFrame();
  void RefreshActiveDocument() override { RefreshActiveCameraFrame(); }
  void RefreshDocumentRow(CLuvexDoc* doc) override;
  // The document's frame refreshes (camera documents with the camera flag) or is activated;
  // without a frame, with select, the camera list selects the document's row.
  void ShowDocFrame(CDevCtlDoc* doc, bool select);
  void CreateCameraGridDlg();
  void DestroyCameraGridDlg() { m_pCameraGridDlg.reset(); }
  ICameraGridWindow* CameraGridDlg() const { return m_pCameraGridDlg.get(); }
  void SetGridPage(int page);
  void UpdateGridCamera(CDevCtlDoc* doc);
  int UpdateDocLists(CDevCtlDoc* doc);
  void UpdateAllDocLists();
  void ShowCameraGrid();
  // The download range of a document for a scene: the document's own ends, or the options'
  // times as frames of the scene's blocks.
  void GetDocDownloadRange(CDevCtlDoc* doc, const SceneParam& scene, FramePos& begin, FramePos& end);
  void SetRecordingAlarm(bool on);
  void ShowVideoSelectMessage();
  void ClearConnectStatus();
  void RecordConnectStatus(int generation, int node, int status);
  // Empties and clears the camera controls of the camera list, parameter list and playback bars.
  void ClearCameraControls();
  // Removes the camera list's sub-row of every segment of the document but its current one.
  void ForEachOtherSegment(CDevCtlDoc* doc);
  // Every connected document of the list refreshes itself and its frame is redrawn.
  void RedrawDocs(const std::vector<CDevCtlDoc*>& docs);
  // Data copied to the main window goes to the camera list's selected document when that is a
  // connected JD camera; the document's result, else 0.
  int ForwardCopyData(const CopyDataBlock& data);
  // The black-balance calculation dialog while it runs modally (null: none).
  void SetBBCalcDlg(IBBCalcDialog* dialog) { m_pBBCalcDlg = dialog; }
  void ForwardToBBCalcDlg(CDevCtlDoc* doc);
  const std::map<uint16_t, int>& ConnectResults(int generation) const;

  // --- bar IV: B ---
  // Connecting every camera generation: the passes (one per generation, each reporting its
  // cameras through progress messages), the synchronising phases and the connection set-up.
  int Connect(int all);
  bool ConnectV5(int all);
  bool ConnectV6(int all);
  LRESULT OnJdConnectProgress(WPARAM wParam, LPARAM lParam);
  LRESULT OnV5ConnectProgress(WPARAM wParam, LPARAM lParam) { return OnServerConnectProgress(kGenQvPass, wParam, lParam); }
  LRESULT OnV6ConnectProgress(WPARAM wParam, LPARAM lParam) { return OnServerConnectProgress(kGenWkPass, wParam, lParam); }
  LRESULT OnVokaConnected(WPARAM wParam, LPARAM lParam);
  void FinishJd(int count);
  void FinishV5Connect() { FinishServerPass(kGenQvPass); }
  void FinishV6Connect() { FinishServerPass(kGenWkPass); }
  void OnPassFinished();
  int SetMasterSlave(bool sendSettings);
  LRESULT OnTimeStampPhase();
  LRESULT OnSyncPhase(WPARAM generation, LPARAM skip);
  void StartSyncPhases(int after);
  void EndConnect(bool disconnect);
  void CompleteConnection();
  // A connected camera's document takes the Auto Download range of the options as its download
  // and conversion ranges; an unset end is the recording's first or last frame.
  void SetConnectedDownloadRanges(CDevCtlDoc& doc, const ZeloBarOptions& options);
  // After the cameras' recordings have ended: every connected camera holding a recording takes
  // it as its download and conversion ranges, as at connection, so that a download offers the
  // new recording and not what the memory held (or lacked) before.
  void TakeRecordingsAsDownloadRanges();
  int DisconnectAll();
  void DisconnectAllWithAlarm();
  void ShowConnectErrors(const std::string& caption, bool disconnect);
  LRESULT OnConnectCancel();
  bool ViewAll();
  // VIEW may start while the bar runs no operation of its own.
  bool CheckViewStart() const { return !IsBusy(); }
  // A QV (V5) or WK (V6) camera's new mode; the text was the event's.
  void OnZeloModeChanged(bool qv, int node, const std::string& mode);
  LRESULT OnQvSearchEnd(WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT OnZeloV6SearchEnd(WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT OnV6SearchResult(WPARAM wParam = 0, LPARAM lParam = 0) { return OnZeloV6SearchEnd(wParam, lParam); }
  // The devices the last WK camera search found (the connection without `all` takes only them).
  void SetWkFoundDevices(std::vector<CZeloV6Device> found) { m_wkFoundDevices = std::move(found); }
  bool IsConnectionComplete() const { return m_connectionComplete != 0; }
  bool IsConnectWaiting() const { return m_connectWaiting != 0; }
  QWidget* CancelDlg() const;
  bool RoundDone(int generation) const;
  // Closing: the four close steps and the completion every generation reports into.
  int CloseJd();
  int CloseQv();
  int CloseWk();
  int CloseVoka();
  void CloseStepDone(uint8_t bit);
  uint8_t CloseDoneMask() const { return m_closeDoneMask; }
  void SetSearchRequest(bool on) { m_searchRequest = on ? 1 : 0; }
  void SetSearchAfterConfig(bool on) { m_searchAfterConfig = on ? 1 : 0; }
  void SetClosingAll(bool on) { m_closingAll = on ? 1 : 0; }
  void OnJdGenerationClosed();
  void OnQvGenerationClosed();
  void OnWkGenerationClosed();
  // VOKA Eye events.
  LRESULT OnVokaModeChanged(int node);
  LRESULT OnVokaRecEnded(int node);
  LRESULT OnVokaCommandEnd(int node, LPARAM lParam);
  LRESULT OnVokaDisconnected(int node, LPARAM lParam);
  void CheckVokaInitialSetting();
  // Arming every camera and the follow-up of the modes the cameras report.
  int ArmAll();
  void OnCameraModeChanged(CDevCtlDoc* document);
  // Every camera has reached ARM: the bar's wait and state message end, the recordings' ends
  // are awaited and the automatic sequence waits for the trigger.
  void ArmStepDone();
  // The bar's follow-up of a camera's new mode.
  void FollowDocState(CDevCtlDoc* document) { OnCameraModeChanged(document); }
  const std::string& LastCommonMode() const { return m_lastCommonMode; }
  int CollectOneShotConversions();
  void SwitchLiveAll(int value, int node, int kind);
  void SwitchVideoOutAll(int value, int node, int kind, int showMessage);
  // The main window's nested wait cursors all ended when every camera has closed, and its I.I.
  // tool bar shown (a connected camera has an image intensifier) or hidden (disconnecting).
  std::function<void()> endAllWaitCursors;
  std::function<void(bool)> showIIToolBar;
  // The main window's modeless BB/SensorGain window for a VOKA Eye camera, opened unless one is
  // open, and brought up.
  std::function<void(CDevCtlDoc& doc)> openSensorGainWindow;
  // That window closed when every camera has closed: it serves a connected camera only.
  std::function<void()> closeSensorGainWindow;
  // The camera list sorted (mode 5 after connecting) and the main window's Close command
  // enabled once the cameras are connected.
  std::function<void(int mode)> sortCameraList;
  std::function<void(bool)> enableSystemClose;
  // The icon of the playback tool bar's View/Arm button.
  std::function<void(int iconId)> setViewArmIcon;

 private:
  enum ConnectPass { kGenQvPass = 1, kGenWkPass = 5 };
  // The message map's entry for the connection's own messages.
  LRESULT OnConnectMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnServerConnectProgress(int pass, WPARAM wParam, LPARAM lParam);
  void FinishServerPass(int pass);
  void AfterPassFinished();
  bool ConnectServerPass(int pass, int all);
  void ShowPhaseMessage(const std::string& text);
  void EnableMainWindow(bool enable);
  // After the Auto Download dialog has ended: the main window enabled unless a download runs.
  void ReleaseMainWindowAfterDialog();
  void DestroyCancelDlg();
  // The phases' question after the retries: Abort disconnects, Retry and Ignore go on.
  void AskPhaseFailure(int textId, int titleId);
  void BindDocsToScenes(const std::vector<CDevCtlDoc*>& docs);
  void SweepLiveStop();
  void TellFramesCameraGone(const CameraMap& map);
  // Steps the acquisition and head-check code owns, reached through one place each.
  void ConnectNotifyAcq(int step);
  bool ConnectPrepareAcqForArm();
  int ConnectCheckCameraConfiguration();
  void ConnectRefreshSignalSettings();
  bool ConnectConfigurationChanged();
  // The main window's wait cursors the bar took and has not given back yet.
  void BeginBarWaitCursor();
  void EndBarWaitCursor();
  int m_waitCursorDepth = 0;
  uint8_t m_closeDoneMask = 0;
  int m_searchRequest = 0;
  std::string m_lastCommonMode;
  // The exposure-timing report last shown to the user (empty once the cameras agree again).
  std::string m_shownTimingReport;
  // The automatic loop's cameras (their titles, taken as its first cycle begins) and, per cycle,
  // the cameras whose file of that cycle was not saved ("<cycle>/<total> <title>"): the loop's
  // end tells them instead of its completion.
  std::vector<std::string> m_loopCameras;
  std::vector<std::string> m_loopLostFiles;
  // Notes the cameras of the loop's cycle whose download did not save (the plan as it ended).
  void NoteLoopCycleDownloads();
  // Tells (warning log and error log) every connected camera not in the state, with the text.
  void NoteCamerasNotIn(const std::string& state, const std::string& text);
  int m_connectWaiting = 0;
  std::unique_ptr<QWidget> m_pCancelDlg;
  int m_syncAfter = 0;
  // The master/slave step greyed the main window for the phases now running.
  int m_mainDisabledForSync = 0;
  // The status text a Syncing that the user let go on after a failed step ends with (0: every
  // step succeeded).
  int m_syncFailedStatus = 0;
  std::vector<CZeloV6Device> m_wkFoundDevices;
  // A connection's passes are running (Connect until its end), and its synchronising phases;
  // progress and phase messages outside them change nothing.
  int m_connecting = 0;
  int m_phasesRunning = 0;

 public:
  // --- end of bar IV: B ---

  // --- bar IV: X73 ---
  // The running program's live-display switch set (a connection with the program's settings puts
  // it back to LIVE_ENABLE), and the main window's individual parameter control bar shown or
  // hidden (hidden when every camera is disconnected).
  std::function<void(bool)> setLiveSwitch;
  std::function<void(bool)> showParamControlBar;
  // --- end of bar IV: X73 ---

  // ---- download plan access, scene lookups and USB save steps ----
  SceneParam* FindSceneOfDocumentSegment(CDevCtlDoc* doc) { return m_downloadParam.FindSceneOfDocumentSegment(doc); }
  int CountScenesWithStatus(int status) const { return m_downloadParam.CountScenesWithStatus(status); }
  bool FindCheckedSceneOfCamera(SceneParam*& scene, CDevCtlDoc* doc) {
    return m_downloadParam.FindCheckedSceneOfCamera(scene, doc);
  }
  bool IsCameraUnplanned(CDevCtlDoc* doc);
  int FindSceneOfDocument(CDevCtlDoc* doc) const { return m_downloadParam.FindSceneOfDocument(doc); }
  int FindSceneNumberOfDocument(CDevCtlDoc* doc) const { return FindSceneOfDocument(doc) + 1; }
  int CountCheckedScenes() const { return m_downloadParam.CountCheckedScenes(); }
  void RequestDownloadStop() { m_downloadStopRequest = 1; }
  bool IsDownloadStopRequested() const { return m_downloadStopRequest != 0; }
  bool IsPlanActive() const { return m_downloadParam.planActive != 0; }
  std::string* GetDownloadName() { return &m_downloadName; }
  std::string* GetDownloadExt() { return &m_downloadExt; }
  void SetDlRangeBegin(int block, int frame) { m_dlRangeBegin = FramePos{static_cast<int16_t>(block), frame}; }
  void SetDlRangeEnd(int block, int frame) { m_dlRangeEnd = FramePos{static_cast<int16_t>(block), frame}; }
  const FramePos& DlRangeBegin() const { return m_dlRangeBegin; }
  const FramePos& DlRangeEnd() const { return m_dlRangeEnd; }
  CDevCtlDoc* FindQvSceneDoc(int node, int segment);
  CDevCtlDoc* FindWkSceneDoc(int node, int segment);
  SceneParam* FindQvScene(int node, int segment);
  SceneParam* FindWkScene(int node, int segment);
  SceneParam* FindJdScene(int node, int segment);
  int FindSceneIndex(CDevCtlDoc* doc, int segment) const;
  void SetSceneUsbState(int node, int segment, int value, int cameraKind);
  void SetSceneUsbState2(int node, int segment, int value, int cameraKind);
  // The pending mark of a plan scene (its document and segment) until the camera takes it up.
  void SetScenePending(const SceneParam& scene, bool pending);
  bool IsScenePending(const SceneParam& scene) const;
  // Clears the mark of the first plan scene of the document: 1 when there is one, else 0.
  int ClearScenePending(CDevCtlDoc* doc);
  // The Auto Download dialog on a plan, with the number of cameras downloaded at once set from
  // the options (the program's dialog, or the one createAutoDownloadDlg makes); null when none
  // could be made.
  std::unique_ptr<IAutoDownloadDialog> CreateContDownloadDlg(ContDownloadParam& plan);
  // Runs the dialog modally on the bar's plan, known as the open dialog while it runs.
  int RunContDownloadDlg();
  void EnableContDownloadDlg(bool enable);
  int RefreshContDownloadDlg();
  void SetSceneList(const std::vector<SceneParam>& list);
  CMultiDloadMsg* MakeMultiDloadMsg(CDevCtlDoc* doc, int kind);
  int CheckRangeForBurst(CDevCtlDoc* doc, const SceneParam* scene = nullptr);
  void SnapSaveRanges(ContDownloadParam& plan);
  // One USB save step (kinds 1, 5, 6, 8 and 10): wParam has the node in its low and the
  // segment in its high word.
  void UsbStep(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  // The steps one by one: the camera's USB save state recorded (1, 8), the save started on the
  // camera (5; a refusal requests 10), its progress (6; a finished block requests 7), and the
  // save interrupted (10).
  void UsbStepRecord(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  void UsbStepStart(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  void UsbStepProgress(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  void UsbStepInterrupted(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  void EnableUsbSaveDlg(bool enable);
  void SetUsbSaveStopRequest(bool on) { m_usbSaveStopRequest = on ? 1 : 0; }
  bool UsbSaveFailed() const { return m_usbSaveFailed != 0; }
  bool InUsbSaveUpdate() const { return m_inUsbSaveUpdate != 0; }

  ContDownloadParam& DownloadParam() { return m_downloadParam; }
  ContDownloadParam& SavedDownloadParam() { return m_savedDownloadParam; }
  std::vector<SceneParam>& SceneList() { return m_sceneList; }

  // ---- acquisition devices ----
  // One open acquisition device: the add-in's wrapper (shared by the devices of one add-in),
  // its use mode ("Use" of Wacq.ini, 0 without an entry), its handle (null: closed) and its
  // device type name.
  struct AcqDeviceEntry {
    std::shared_ptr<AIWAcq> wrapper;
    int use = 0;
    addin::AcqDevice handle = nullptr;
    std::string name;
  };
  // The acquisition add-ins' function tables (kind 107) the bar opens devices from.
  void SetAddinTables(std::vector<void*> tables) { m_addinTables = std::move(tables); }
  bool HasAcqAddins() const { return !m_addinTables.empty(); }
  bool IsAcqInUse() const { return HasAcqAddins() && !m_acqDevices.empty(); }
  void SetAcqEnabled(bool on) { m_acqEnabled = on ? 1 : 0; }
  bool IsAcqEnabled() const { return m_acqEnabled != 0; }
  const std::vector<AcqDeviceEntry>& AcqDevices() const { return m_acqDevices; }
  // Opens every device type the add-ins offer (or only those Wacq.ini lists with a non-zero
  // "Use"); the number of open devices.
  int OpenAcqDevices(bool configuredOnly);
  int OpenAllAcqDevices() { return OpenAcqDevices(false); }
  int OpenConfiguredAcqDevices() { return OpenAcqDevices(true); }
  // Write the output line (start) or collect (stop) on every device of use mode 1.
  void StartAcqDevices();
  void StopAcqDevices();
  int CloseAcqDevice(AcqDeviceEntry& entry);
  int OpenAcqDevice(AcqDeviceEntry& entry, const std::string& name);
  // Closes every open device and releases the add-ins' wrappers.
  void CloseAcqDevices();
  // 1 when the change of the parameter may go to the camera while acquisition is in use.
  int CheckAcqRecordMode(CDevCtlDoc* doc, int paramId);
  int GetAcqRefusalText(int paramId, std::string& text);

  // ---- timing classes and orderings ----
  int GetTimingClass(CDevCtlDoc* doc);
  static bool LessRateText(const std::string& a, const std::string& b);
  static bool LessSizeText(const std::string& a, const std::string& b);
  static bool LessShutterText(const std::string& a, const std::string& b);
  static bool LessAfterX(const std::string& a, const std::string& b);

  // ---- reports and checks across cameras ----
  static bool AllValuesIn(const std::vector<int>& values, const std::set<int>& set);
  static bool AnyValueIn(const std::vector<int>& values, const std::set<int>& set);
  static bool AllShuttersOpen(const std::vector<int>& flags) { return AllValuesIn(flags, {1}); }
  static bool AreTimingClassesCompatible(const std::vector<int>& classes);
  std::string FormatTimingReport(const std::vector<CDevCtlDoc*>& docs, const std::vector<int>& classes);
  // The connected cameras the timing rules compare (VOKA Eye ones aside), with their timing
  // classes, and whether they go together.
  bool TimingAgrees(std::vector<CDevCtlDoc*>& connected, std::vector<int>& classes);
  bool FormatConnectionReport(std::string& text);
  int CheckWaveInputSetting(CDevCtlDoc* doc, int item, std::string& text);
  int WarnWaveInputSetting(CDevCtlDoc* doc, int item);
  int CollectWaveInputConflicts(CDevCtlDoc* doc, std::set<int>& rows);
  static int FormatWaveInputWarning(const std::set<int>& rows, std::string& text);
  void ReportFailedDocs(int stringId) override;
  void ReportDownloadErrors();
  int RunBlackBalance(const std::vector<CDevCtlDoc*>& docs);
  std::vector<std::string>& FolderErrors() { return m_folderErrors; }
  std::vector<std::string>& DownloadErrors() { return m_downloadErrors; }
  std::vector<std::string>& FailedDocNames() { return m_failedDocNames; }
  void SetSingleSceneDownload(bool on) { m_singleSceneDownload = on ? 1 : 0; }

  // ---- camera-interface registry and the JD camera list file ----
  void GetV5ServerVersion(std::string& text) const { text = GetV5VersionText(); }
  bool WriteJdCameraListFile(const CTormavexJdTbl& table);
  const CTormavexJdTbl& CameraTable() const { return m_cameraTable; }

  // ---- camera layout bitmaps ----
  KelvBmpCtrl* FindLayoutBitmap(const std::string& devType, const std::string& cid) const;
  platform::gdi::Bitmap* GetLayoutBitmapHandle(const std::string& devType, const std::string& cid) const;
  void DrawLayoutHead(const std::string& devType, const std::string& cid, int head,
                      const platform::gdi::Bitmap* picture, const std::string& label, bool flag);
  void ResetLayoutHeads(const std::string& devType, const std::string& cid);
  void DeleteLayoutBitmaps() { m_layoutBitmaps.clear(); }
  void UpdateLayoutBitmap(const std::string& devType, const std::string& cid, const std::string& version,
                          const CChpSelParam& layout, const CTormavexJdTbl& table);
  static std::string LayoutKey(const std::string& devType, const std::string& cid);
  // The label of a head's cell: the nickname of the camera-table entry with that head number,
  // else "%-4s%04s" of device type and CID, followed by "[head]".
  static std::string LayoutHeadLabel(const std::string& devType, const std::string& cid, int head,
                                     const CTormavexJdTbl& heads);
  size_t LayoutBitmapCount() const { return m_layoutBitmaps.size(); }

  // ---- settings applied to all cameras and automatic-loop steps ----
  bool SetCompatibilityMode(int index);
  int GetCompatibilityMode(std::vector<std::string>& modes);
  int GetFrameStraddling(int& onOff, int& selection);
  bool SetFrameStraddlingOnOff(int index);
  bool SetFrameStraddlingSelect(int index);
  bool SetFrameStraddling(int onOffIndex, int selectionIndex);
  void ApplyAttentionTimeouts();
  void ApplyCommandTimeouts();
  void ApplyTumbleVoxSaving();
  void ApplyEstMode(const std::string& text);
  void SetVokaSyncField(const std::string& text);
  void SetVokaParam6202(const std::string& text);
  void HideOtherSegments();
  int SetOneShotTriggers(bool on);
  void EndAutoLoop();
  bool CountLoopCycle();
  uint64_t LoopCount() const { return m_loopCount; }
  const std::vector<std::string>& LoopLostFiles() const { return m_loopLostFiles; }
  bool IsOneShotTriggerSet() const { return m_oneShotTriggerSet != 0; }

  // ---- setting checks across cameras ----
  bool CheckAutoDownloadModes();
  std::string ReportAutoDownloadModes();
  bool AnyLoopMode();
  bool CheckLoopTriggerModes(std::string& text, int mode);
  // The exposure-timing report when the connected cameras cannot record together. `ask` shows
  // it in a dialog the user answers (the connection's end, a VIEW the user starts); without it
  // (the automatic loop's own VIEW) a report the user has been shown already is not shown again
  // and a new one opens as a notice, so that an unattended loop never waits for a click.
  void CheckSyncCompatibility(bool ask = true);
  // The ARM commands' check while automatic download is on (AUTODLOAD): true when it is off or
  // every camera can download automatically; otherwise the report of the cameras that cannot.
  bool CheckArmAutoDownload(std::string& report);
  // Whether the connected cameras (VOKA Eye ones aside) can record together: one camera, all
  // shutters open, or timing classes that go together; the explanation when they cannot (the
  // timing report), empty when they can.
  bool AreSettingsConsistent();
  std::string GetInconsistencyText();
  // After a camera window changed a setting item of its camera: when the item enters the
  // cameras' timing (frame rate, frame size, shutter, exposure timing) and the cameras no
  // longer go together, the explanation in a message box.
  void CheckParamConsistency(CDevCtlDoc* doc, int item);
  // Thins a camera list whose cameras take one setting together (custom shutter, low light):
  // the heads of one multi-head QV camera at the STANDARD exposure timing share it, so one of
  // them stands for the camera (KeepOneStandardHead); the other documents stay, in their order.
  static void CheckSameSettings(std::vector<CDevCtlDoc*>& docs);
  bool ClassifyWkSyncCameras();
  bool AnyJdSyncMaskSet();
  bool WarnJdViewStopped();
  void WarnAeWithoutTimeStamp();
  void AskFrameCounterDisplay();
  bool AskEditComments();
  bool CheckQv8LoopSettings(std::vector<std::string>& lines);
  bool CheckTimeResetAndStraddling(std::vector<std::string>& lines);
  void StoreAutoConnectList();
  int WkSyncMaster() const { return m_wkSyncMaster; }
  const std::vector<int>& WkSyncSlaves() const { return m_wkSyncSlaves; }
  const std::vector<int>& WkSyncOthers() const { return m_wkSyncOthers; }

  // ---- live images, per-unit settings, synchronisation roles and settings across cameras ----
  // The newest live image of the document's camera handed to the document (true when one was).
  bool FetchLiveImage(CDevCtlDoc* doc);
  // Every head's newest live image of a multi-head camera body (true when one arrived).
  bool FetchMultiHeadLiveImages(CDevCtlDoc* doc);
  // One tick of the live polling timer (114): paused while it fetches, resumed at once unless
  // the active document's frame will resume it after drawing.
  void PollLiveImages(CDevCtlDoc* active);
  // Every connected QV and WK camera whose window shows its image streams its live picture
  // (once per camera body), so that windows side by side all show their cameras live.
  void StartWindowLives();
  void AddLoopNotice(CDevCtlDoc* doc, const std::string& text);
  void AddNotice(const std::string& text, int stringId);
  void AddCameraError(CDevCtlDoc* doc, const std::string& text);
  void AddFolderError(CDevCtlDoc* doc, const std::string& folder);
  // Multi-head cameras: a QV document whose table entry is a head (kinds 2 to 4), or a JD
  // document of a multi-head model.
  static bool IsMultiHeadDoc(CDevCtlDoc* doc);
  static std::string BodyKey(CDevCtlDoc* doc);
  static void KeepOneStandardHead(std::vector<CDevCtlDoc*>& docs);
  void KeepOneHead(std::vector<CDevCtlDoc*>& docs);
  int HasHeadPair(const std::vector<CDevCtlDoc*>& docs, const std::string& tableKey);
  void RedrawCameraHeads(const std::string& devType, const std::string& tableKey);
  // DE-5 cameras that report a custom frame go back to 1000 pps and 640x480, once per body,
  // after a notice that lists them; the number of bodies reset.
  int ResetQv5FrameSizes();
  // The chip selections the main window reset before it changed the display split: kept per
  // document, given back once per body (documents still registered and connected), then
  // forgotten.
  void KeepChipSelection(CDevCtlDoc* doc, const CChpSelParam& selection);
  // A document that closes takes its kept selection with it: a later document may be given
  // the same address, and the selection belongs to the closed one's camera.
  void ForgetChipSelection(CDevCtlDoc* doc);
  void RestoreChipSelections();
  size_t KeptChipSelectionCount() const { return m_chipSelDocs.size(); }
  // Every connected multi-head QV document refreshes its head settings; each body's layout
  // display takes the body's heads (named from the second camera table) and chip selection.
  void UpdateHeadLayouts();
  // Every connected multi-head QV document that shows images restarts its live image; each
  // body's layout display is reset, then every head's cell shows the head's picture.
  void RestartHeadLive();
  // The camera table whose names the heads of a body's layout display take.
  CTormavexJdTbl& CameraTable2() { return m_cameraTable2; }
  // Every connected QV (WK) document keeps its camera's magnification text.
  void RefreshQvMagnifications();
  void RefreshWkMagnifications();
  // Per camera unit (nodes of one device type and table key act once).
  static std::string UnitKey(CDevCtlDoc* doc);
  // The QV busy test: the document, or another document of the same camera, shows "BUSY".
  static bool IsCameraBusy(CDevCtlDoc* doc, const CameraMap& map);
  void SetQvLiveOthers(int value, int excluded);
  void SetWkLiveOthers(int value, int excluded);
  void SetQvVideoOut(int value, int excluded, bool showMessage);
  void SetWkVideoOut(int value, int excluded, bool showMessage);
  void SetJdVideoOut(int value, int excluded, bool showMessage);
  bool SetTimeStamps(bool skipQvWk);
  bool CopyQvSyncSetting();
  bool CopyWkSyncSetting();
  bool InquireQvUnits();
  bool InquireWkUnits();
  int CheckQvPcLock();
  int CheckWkPcLock();
  int SetQvFrameTimeKind(int kind);
  int SetWkFrameTimeKind(int kind);
  bool IsInquiringQv() const { return m_inquiringQv != 0; }
  bool IsInquiringWk() const { return m_inquiringWk != 0; }
  void SetResyncOnly(bool on) { m_resyncOnly = on ? 1 : 0; }
  void SetQvSyncGroup(int master, std::vector<int> slaves) { m_qvSyncMaster = master, m_qvSyncSlaves = std::move(slaves); }
  void SetWkSyncGroup(int master, std::vector<int> slaves) { m_wkSyncMaster = master, m_wkSyncSlaves = std::move(slaves); }
  // JD synchronisation roles over the hub topology, and the frame-time reference of every JD
  // camera with the report of those that refused it.
  int UpdateSyncRoles(int irigRequest);
  int SetFrameTimeAll(int apply, int force, int16_t value, std::string& report);
  const CKHubConnectInfo& HubInfo() const { return m_hubInfo; }
  // Settings read from and written to every camera for the options.
  int CollectChoices(int kind, std::vector<std::string>& out);
  int GetCommonValueList(int column, std::vector<std::string>& out) { return CollectChoices(column, out); }
  int GetQvExpMode(std::vector<std::string>& choices) { return GetExpModeOf(m_qvCameras, choices); }
  int GetWkExpMode(std::vector<std::string>& choices) { return GetExpModeOf(m_wkCameras, choices); }
  int SetQvWarningFlags(const std::vector<int>& flags) { return SetWarningFlagsOf(m_qvCameras, flags); }
  int SetWkWarningFlags(const std::vector<int>& flags) { return SetWarningFlagsOf(m_wkCameras, flags); }
  int GetFrameTimeKind();
  // A parameter-bar setting applied to several cameras after asking.
  bool ApplySettingToCameras(int kind, const std::string& value, CDevCtlDoc* source);
  int AskApplyToCameras(int kind, CDevCtlDoc* source, std::vector<CDevCtlDoc*>& targets,
                        const std::string& value);
  void FilterCamerasForSetting(std::vector<CDevCtlDoc*>& docs, int flag);
  // Live display, video output and synchronisation settings of every camera of a generation.
  void SetQvLive(int value, int excluded);
  void SetWkLive(int value, int excluded);
  void SetAllLive(int value, int excluded, int mode, bool wait);
  void SetJdOutputSelect(int value, int excluded);
  int SetQvVideoSelect(int on, int node) { return SetVideoSelectOf(m_pV5Ctl.get(), on, node); }
  int SetWkVideoSelect(int on, int node) { return SetVideoSelectOf(m_pV6Ctl.get(), on, node); }
  // The video select of one QV or WK camera, through the controller of its document's series
  // (a WK document's node is another camera, or none, of the V5 controller). A camera window
  // switches it when it comes to the front, which may happen while the controller waits for one
  // of its own commands (the wait runs the window events): the select, and every one after it,
  // then follows once the controller is free, at most its command time-out later. 1 when sent
  // or held, else SetVideoSelectOf's answer.
  int SetVideoSelectFor(const CDevCtlDoc& doc, int on);
  void ClearHubMasters(int excluded);
  // The JD cameras' time-code source (0 all INT, 1 all IRIG) and external start-trigger mode (1 all
  // OFF, 4 all ON); -1 when they differ, -2 when no camera told. Both answer 1.
  int GetJdSyncModes(int& timeCode, int& startTrigger);
  int SetJdSyncModes(int timeCode, int startTrigger);
  int GroupQvSync();
  int QvSyncMaster() const { return m_qvSyncMaster; }
  const std::vector<int>& QvSyncSlaves() const { return m_qvSyncSlaves; }
  const std::vector<int>& QvSyncOthers() const { return m_qvSyncOthers; }
  int SetQv8ClockSource(int mode);
  void ApplyVokaIoSignal(const CIoParamEx& set);
  // "NORMAL(A)" and "NORMAL(L)" to "NORMAL", and so on; empty for any other method.
  static std::string NormalizeRecMethod(const std::string& text);
  int NormalizeQvRecMethods();
  // The cameras' input and output signals and synchronisation sources as one common value each
  // (-2 no camera told, -1 the cameras differ), and the chosen values written back once per unit.
  CIoParamEx& GetIoSignals(CIoParamEx& out, bool optionsFlag);
  int SetIoSignals(const CIoParamEx& set);
  void SetIoPolarity(const CIoParamEx& set);
  void SetIoTriggerQv(const CIoParamEx& set);
  void SetIoEst(const CIoParamEx& set, int estSource);
  void SetIoDio(const CIoParamEx& set);
  void SetIoFilters(const CIoParamEx& set);
  int GetSyncSources(int& timeSource, int& estSource, int& estView);
  int SetSyncSources(int timeSource, int estSource, int estView);
  // Options written into every suitable QV (V5 server) or WK (V6 server) camera, each camera once,
  // and read back as one common value.
  int SetQvServerMode(bool setting) { return SetServerModeOf(m_qvCameras, setting); }
  int SetWkServerMode(bool setting) { return SetServerModeOf(m_wkCameras, setting); }
  int SetQvExpMode(int code) { return SetExpModeOf(m_qvCameras, code); }
  int SetWkExpMode(int code) { return SetExpModeOf(m_wkCameras, code); }
  int SetQvFszcMode(const std::string& text) { return SetFszcModeOf(m_qvCameras, text); }
  int SetWkFszcMode(const std::string& text) { return SetFszcModeOf(m_wkCameras, text); }
  int SetQvOsd(const OsdParam& osd, bool showMessages) { return SetOsdOf({&m_qvCameras}, osd, showMessages); }
  int SetWkOsd(const OsdParam& osd, bool showMessages) { return SetOsdOf({&m_wkCameras}, osd, showMessages); }
  int SetAllOsd(const OsdParam& osd, bool showMessages) { return SetOsdOf({&m_qvCameras, &m_wkCameras}, osd, showMessages); }
  int SetQvWarningBits(int value) { return SetWarningBitsOf(m_qvCameras, value); }
  int SetWkWarningBits(int value) { return SetWarningBitsOf(m_wkCameras, value); }
  int SetQvTimeStamp(const std::string& text) { return SetTimeStampOf(m_qvCameras, text, true); }
  int SetWkTimeStamp(const std::string& text) { return SetTimeStampOf(m_wkCameras, text, true); }
  int ApplyQvTimeStamp(const std::string& text) { return SetTimeStampOf(m_qvCameras, text, false); }
  int ApplyWkTimeStamp(const std::string& text) { return SetTimeStampOf(m_wkCameras, text, false); }
  void GetCommonOsd(OsdParam& out);
  void GetQvWarningFlags(std::vector<int>& out);
  void GetCommonTimeStamp(std::string& out);

  // --- wave input: G ---
  // Whether a change of the parameter keeps the document's camera usable for wave input: false
  // only while wave input is in use and the change concerns it (a JD camera's trigger timing
  // 2020 or block count 2047 with two or more blocks or a BURST or MULTI recording mode; a QV
  // camera's multi-block 2034 or recording mode 2038 with a BURST or MULTI mode).
  bool CheckWaveInputParam(CDevCtlDoc* doc, int paramId);
  // The warning for a refused parameter: its name (string 913 for the block counts 2047 and
  // 2034, 914 for 2020 and 2038) followed by string 916; 0, text untouched, for other ids.
  static int GetWaveInputWarningText(int paramId, std::string& text);
  // --- end of wave input: G ---

  // --- options: H2 ---
  // The jd exposure timing (1 "T3 Compatible", 2 "T4 Compatible") to every connected jd camera
  // in READY or VIEW; 1 when every camera took it, 0 when one refused or the code is neither.
  int SetJdExposureTiming(int code);
  // Non-zero when the disk of `folder` has at least `required` bytes free; otherwise 0 with the
  // reason in `message` (the free space could not be had, or it is short).
  int CheckDiskSpace(const std::string& folder, std::int64_t required, std::string& message);
  // --- end of options: H2 ---

  // --- usb save and loop: N3 ---
  // USB save of camera memory onto the drives plugged into the QV and WK cameras: the start with
  // the drive checks and the save dialogs, and the steps each camera runs through (requested by
  // WM_APP+0x12 for a QV, WM_APP+0x16 for a WK camera; wParam the node in its low and the segment
  // in its high word, lParam the step kind), one at a time, later requests queued.
  void StartUsbSave();
  void StartUsbSaveSteps();
  void UsbStepChangeSegment(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  // 1 when the camera (kind 1 QV, 5 WK) took the save range of the node's scene on the segment.
  int SetCameraSaveRange(int node, int segment, int cameraKind);
  // Mode 1: the Auto Download range, else the download range; always 1.
  int ApplySingleSceneRange(const FramePos& begin, const FramePos& end, ContDownloadParam& plan, int mode);
  int CheckSavableFrames(CDevCtlDoc* doc);
  // 0 the drive can take the save range, 114 in use, 115 not detected, 116 too small (with the
  // message for the user in text).
  uint16_t CheckUsbDrive(CDevCtlDoc* doc, std::string& text);
  LRESULT OnV5UsbSaveStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnV6UsbSaveStep(WPARAM wParam, LPARAM lParam);
  LRESULT OnUsbSaveStop();
  void RunUsbSaveStep(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  void SetUsbSaveRange(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  void CheckUsbSaveFrames(UINT message, CDevCtlDoc* doc, WPARAM wParam, int kind);
  size_t QueuedUsbSteps() const { return m_usbQueueMessages.size(); }
  USBSaveDlg* UsbSaveDlg() const { return m_pUsbSaveDlg.get(); }
  USBSaveSingleDlg* UsbSaveSingleDlg() const { return m_pUsbSaveSingleDlg.get(); }
  void DeleteUsbSaveDlg() { m_pUsbSaveDlg.reset(); }
  void DeleteUsbSaveSingleDlg() { m_pUsbSaveSingleDlg.reset(); }
  int UsbWaveSaveResult() const { return m_usbWaveSaveResult; }
  void SetUsbWaveSaveResult(int result) { m_usbWaveSaveResult = result; }
  // Runs a USB save dialog modally (unset: its own modal loop); its result.
  std::function<int(QDialog&)> runUsbSaveDialog;
  // The application opens a waveform file as a waveform document (unset: nothing is opened).
  std::function<void(const std::string&)> openWaveDocument;
  // What the USB save does through the download code, replaceable for tests: the scenes of the
  // documents made into the plan (unset: BuildScenesFromDocuments), the save interrupted (unset:
  // InterruptUsbSave), and the one-camera save started (unset: StartUsbSaveSingle).
  std::function<void(ContDownloadParam&, const std::vector<CDevCtlDoc*>&)> buildUsbScenes;
  std::function<void()> interruptUsbSave;
  std::function<void()> startUsbSaveSingle;
  void ClearUsbSaveFailed() { m_usbSaveFailed = 0; }
  // The application's download range (autoDownload: the Auto Download range) set to a single
  // scene's save range in seconds, its "ignore" marks cleared; and the playback tool bar's range
  // display (unset: neither).
  std::function<void(bool autoDownload, double begin, double end)> storeSceneRange;
  std::function<void(const FramePos& begin, const FramePos& end)> showRangeDisplay;

  // The automatic record loop: the step handler (WM_APP+0xF, wParam the step 1 to 9) and the end
  // of every camera's recording (WM_APP+0xE).
  LRESULT OnAutoSequence(WPARAM step, LPARAM lParam);
  LRESULT OnRecordingsEnded(WPARAM wParam, LPARAM lParam);
  int LoopStep() const { return m_loopStep; }
  // The angle a one-shot recording is converted with: 90 and 270 swap when exactly one mirror
  // flag is set.
  static int OneShotRotation(int angle, bool mirror1, bool mirror2);
  // Starts the download of the loop's cycle (the Auto Download with loop names); non-zero when
  // a download started. Unset: StartAutoDownload.
  std::function<int()> loopStartAutoDownload;
  // The Auto Download after a recording outside the loop (unset: AutoDownloadAfterRecording).
  std::function<int()> autoDownloadAfterRecording;
  // The recorded-file document of a one-shot recording: opened with the angle and the mirror
  // flags, given its conversion settings, converted and closed.
  class IOneShotRecording {
   public:
    virtual ~IOneShotRecording() = default;
    virtual void SetConversion(const std::string& output, int value, int bitsPerPixel, int channels,
                               const std::string& colour, bool chromaOff) = 0;
    virtual bool Convert() = 0;
    virtual void Close() = 0;
  };
  // The entry's open document, or its file opened (null when it cannot be opened).
  std::function<std::unique_ptr<IOneShotRecording>(const CTumbleVoxParam&, int angle)> openOneShotRecording;

 private:
  // The message map's entries of the loop (WM_APP+0xE, WM_APP+0xF) and of the USB save steps.
  LRESULT OnLoopMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnUsbSaveMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ConvertOneShotEntry(const CTumbleVoxParam& entry);
  void FinishUsbSaveIfDone();
  int RunUsbSaveModal(QDialog& dialog);
  std::shared_ptr<USBSaveDlg> m_pUsbSaveDlg;
  std::shared_ptr<USBSaveSingleDlg> m_pUsbSaveSingleDlg;
  std::shared_ptr<cambar::UsbSaveLink> m_usbSaveLink;
  std::vector<UINT> m_usbQueueMessages;
  std::vector<WPARAM> m_usbQueueWParams;
  std::vector<int> m_usbQueueKinds;
  int m_usbWaveSaveResult = 1;
  int m_usbSaveEndDone = 0;  // the end of the running save has been handled
  unsigned m_tumbleVoxIndex = 0;

 public:
  // --- end of usb save and loop: N3 ---

  // --- download: N1 ---
  // ---- download ranges, the saved segments and the plan's cameras ----
  // The options' download range clipped to one recorded range [recStart, recEnd] in seconds.
  static void ClipToOptionRange(const ZeloBarOptions& options, double recStart, double recEnd,
                                double& start, double& end);
  // The scene's recorded ranges (and with withSave its save ranges) from a block list.
  void FillSceneRanges(const SBILIST& blocks, int rate, SceneParam& scene, bool withSave);
  // Gives the plan's scenes their option ranges, output types and names, and runs the Auto
  // Download dialog on it; 0.
  int OpenAutoDownloadDialog();
  // Remembers the current segment of every camera of the plan's checked scenes.
  void SaveCurrentSegments();
  // The saved segments of a document kind (6 JD, 1 QV, 5 WK).
  const std::map<uint16_t, int>& SavedSegments(int docType) const;
  // Stops the camera of every document of the plan (all false: only the first).
  void StopPlanCameras(bool all);
  // 1 when the camera shows the segment afterwards; withDialog 1 runs the busy dialog.
  int ChangeSegment(int segment, CDevCtlDoc* doc, int withDialog);
  // Every camera back on the segment it had when the multi-camera download started.
  void RestoreSegments();
  // Visits every memory segment of the camera (so the camera list learns what each holds) and
  // goes back to the segment it started on; 1 when it did. Only in READY mode.
  int SegmentScan(CDevCtlDoc* doc);
  // Every camera scanned once; the AND of the results (1 without a camera document).
  int SegmentScanAll(CDevCtlDoc* callingDoc);
  bool IsSegmentScanOfAllRunning() const { return m_scanningAllSegments != 0; }
  // ---- multi-camera download sequencing ----
  LRESULT OnMultiDownloadMsg(WPARAM wParam, LPARAM lParam);
  void AssignCameraIds(std::vector<SceneParam>& scenes);
  // 0 when the plan has no checked scene, else 1.
  int StartMultiDownload();
  int StartSceneDownload(SceneParam* scene);
  // The first checked scene of the document's camera (for a WK camera, of any WK camera: they
  // download one after the other); null when none or while no download runs.
  SceneParam* FindNextSceneOfCamera(CDevCtlDoc* doc);
  // A scene that could not start: unchecked, its camera stopped when left in SAVE, DMENU or
  // EXPORT; 0.
  int GiveUpScene(SceneParam& scene);
  // A scene event of the document's current scene (1 started, 5 saved, 4 or 6 not saved); the
  // result of giving up the camera for kind 4, else 0.
  int SetSceneStatus(int kind, CDevCtlDoc* doc);
  int FailCameraScenes(CDevCtlDoc* doc);
  void FinishMultiDownload(CDevCtlDoc* lastDoc);
  // The steps of a plan's end that every end takes, the loop's Cancel at its deadline too: the
  // disk watch suspended and the scenes' names back; the download's lists emptied and the JD
  // live display back; the plan inactive (the loop's own plan back in its place).
  void BeginPlanEnd();
  void ClearPlanReports();
  void DeactivatePlan();
  // The last of them: the download's windows and documents let go, the options kept, the
  // Auto Download dialog usable again.
  void ReleasePlanWindows();
  void BringDownloadedDocumentForward();
  int StartPlannedDownload(const ContDownloadParam& plan);
  // 1 when the waveform file written beside a download at the path may be written.
  int CheckWaveFileName(const std::string& path);
  size_t QueuedDownloadReports() const { return m_multiDownloadQueue.size(); }
  // ---- download scenes and the start of a download ----
  // One memory segment the camera list shows below a document's row: its number, block list
  // and first and last recorded times.
  struct SegmentRow {
    int segment = 1;
    SBILIST blocks;
    double first = 0.0, last = 0.0;
  };
  // The segment rows of a document in the camera list (unset: only its current segment).
  std::function<std::vector<SegmentRow>(CDevCtlDoc&)> segmentRowsOf;
  // The plan's scenes made from the documents (one per recorded segment); the number of
  // scenes considered.
  int BuildScenesFromDocuments(const std::vector<CDevCtlDoc*>& docs, ContDownloadParam& plan, int singleScene);
  // Non-zero when a download started (or the Auto Download dialog took over).
  int StartAutoDownload();
  // The download of one camera with its own range and file (unset: PrepareDownload).
  std::function<int(ContDownloadParam&, int mode)> prepareDownload;
  // The Auto Download of the scene list right after a recording (option AUTODLOAD); the
  // option's value (0: off, nothing done).
  int AutoDownloadAfterRecording();
  // The stop of a running USB save: the cameras of the plan asked to stop.
  void InterruptUsbSave();
  bool IsSingleSceneDownload() const { return m_singleSceneDownload != 0; }
  void SetDownloadParamSaved(bool on) { m_downloadParamSaved = on ? 1 : 0; }
  // The Auto Download dialog made on a plan (unset: none to show).
  std::function<std::unique_ptr<IAutoDownloadDialog>(ContDownloadParam&)> createAutoDownloadDlg;
  IAutoDownloadDialog* AutoDownloadDlg() const { return m_pAutoDownloadDlg; }
  void SetAutoDownloadDlg(IAutoDownloadDialog* dialog) { m_pAutoDownloadDlg = dialog; }

  // The application's one-shot control runs.
  bool IsOneShot() const { return m_hosts.isOneShotRunning && m_hosts.isOneShotRunning(); }

 private:
  ICameraChildFrame* FrameOfDoc(CDevCtlDoc* doc) const;
  void HandleDownloadReport(CMultiDloadMsg* message);
  std::map<uint16_t, int> m_jdSegmentMap, m_qvSegmentMap, m_wkSegmentMap;
  std::vector<CMultiDloadMsg*> m_multiDownloadQueue;
  int m_inMultiDownloadMsg = 0;
  int m_downloadParamSaved = 0;
  // The plan ends so far: a start that waited through one finds its scene gone.
  uint64_t m_planEnds = 0;
  int m_scanningAllSegments = 0;
  IAutoDownloadDialog* m_pAutoDownloadDlg = nullptr;

 public:
  // --- end of download: N1 ---

  // --- download start: K74a ---
  // One camera's download through its save dialog: the file and range chosen for the plan's
  // first scene, the automatic conversion set up, the range given to the document. 1 when the
  // download may start; 0 when refused or cancelled, with the plan, the document's range and the
  // automatic-conversion choice as they were. Mode 0: the Download command, 1: the Auto Download
  // settings of the camera.
  int PrepareDownload(ContDownloadParam& plan, int mode);
  // The save dialog on a copy of the scene (autoMode: the Auto Download settings); the dialog's
  // result. On IDOK (1) the copy replaces the scene, fileName is the chosen path and frames the
  // number of frames to save.
  int ChooseSceneFile(QWidget* owner, SceneParam* scene, int autoMode, std::string& fileName, int64_t& frames);
  // 1 when an automatic download of the camera fits on its disk; 0 after telling the user and
  // interrupting the automatic loop.
  int CheckAutoDownloadSpace(CDevCtlDoc* doc);
  // The download window of a camera in a download of the automatic loop: every camera of the
  // cycle's plan saves the same stretch of time, the union of the plan's save ranges (each
  // camera within what it recorded). A camera outside the plan, or a plan without save ranges,
  // keeps the times given.
  void ComputeSyncTimes(CDevCtlDoc& doc, double& start, double& end) const;
  // The time-stamp and synchronisation phases run again on the connected cameras (after a
  // collective change of the camera time); `value` is kept for their end. 1 when posted, 0
  // while no set-up connection allows it or phases already run.
  int RequestRefresh(int value);
  // The Save of the one-camera USB save dialog: the plan's first scene over the dialog's range,
  // the camera's first save step requested.
  void StartUsbSaveSingle();
  // The save dialog run modally with the chosen path (unset: the dialog's own run).
  std::function<int(CPkvdFileSelect&, std::string& path)> runSceneFileDialog;
  // The main frame's download services: the automatic-conversion choice and plan, Auto View
  // (null: the program's main frame).
  IContDownloadFrame* downloadFrame = nullptr;
  // What the end of a multi-camera download asks of the program (each unset: skipped): the
  // disk-space watcher (true resumes it), the automatic conversion of the downloaded files, the
  // options saved, and the list of files that could not be opened shown under its title.
  std::function<void(bool resume)> diskWatcher;
  std::function<void()> startAutoConversion;
  // One camera's download saved its file (the document, the node it came from, the file): the
  // file is bound to its conversion after the download.
  std::function<void(CDevCtlDoc& doc, int node, const std::string& path)> bindDownloadedFile;
  std::function<void()> saveOptions;
  std::function<void(const std::string& title)> showUnopenedFiles;
  // Auto View is on for a QV or WK camera (as the main frame's download services see it).
  bool IsAutoViewOn();

 private:
  IContDownloadFrame& DownloadFrame();
  void OneShotScenes(ContDownloadParam& plan);
  CDevCtlDoc* m_activeBeforeDownload = nullptr;
  int m_saveDialogAutoConv = 0;

 public:
  // --- end of download start: K74a ---

 private:
  static CDevCtlDoc* FindDoc(const CameraMap& map, int node);
  static ICameraChildFrame* FindFrame(const CameraMap& map, int node);
  static CDevCtlDoc* FindByName(const CameraMap& map, const std::string& name);
  // A camera of the map is connected: a generation whose cameras all went (and were told) takes
  // no part in a View or an Arm of every camera, and its server is not asked.
  static bool AnyConnectedIn(const CameraMap& map);
  int RegisterIn(CameraMap& map, CDevCtlDoc* doc, CZeloCtl* jdControl, CCamCtlBase* serverControl);
  void CollectInListOrder(const CameraMap& map, bool connectedOnly, std::vector<CDevCtlDoc*>& out);
  bool ListRows(std::vector<CDevCtlDoc*>& rows);
  CDevCtlDoc* FindConnectedIn(const CameraMap& map, const std::string& devType,
                              const std::string& cid, const std::string* head) const;
  int WaitGenerationReady(const CameraMap& map, bool stopAtFirst);
  int NoneInInit(const CameraMap& map, CDraloCtl* ctl);
  void AllRegisteredDocs(std::vector<CDevCtlDoc*>& out);
  ZeloBarOptions Opt() const;
  // The owner of the bar's message boxes, which they stand in front of: the dialog the user has
  // open over the program (the Download dialog during a download, say), else the main window.
  void* BoxOwner();
  void ReportBlackBalanceFailure(const std::string& what, IBBCalcRun* dialog);
  void PumpFor(uint32_t ms);
  void Log(const std::string& line) const;
  // Runs a call into a camera frame's warning or progress code; a failure there is logged and
  // costs only that event.
  void GuardFrameCall(const char* what, const std::function<void()>& call) const;

  // The message map: one entry per message or run of messages with its handler, in the order
  // the window's messages are listed. MessageMapMessages and OnMessage both read it.
  using MessageHandler = LRESULT (CZeloBar::*)(UINT message, WPARAM wParam, LPARAM lParam);
  struct MessageEntry {
    UINT first;
    UINT last;
    MessageHandler handler;
  };
  static const std::vector<MessageEntry>& MessageMap();
  LRESULT OnUnhandledMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnJdSyncStartedMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnLoopInterruptMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMultiDownloadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnCloseAllCameras(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnV5EventMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnV6EventMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnFcPtrateMsg(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnTimerMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Handlers.
  LRESULT OnServerEvent(int generation, int index, WPARAM wParam, LPARAM lParam);
  LRESULT OnVokaEvent(UINT message, WPARAM wParam, LPARAM lParam);
  void OnVokaLiveRedraw(int node, LPARAM lParam);
  LRESULT OnServerCommandEnd(int generation, WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(int generation, WPARAM wParam, LPARAM lParam);
  LRESULT OnJdSyncStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimer(WPARAM id);
  void OnRecordingEnded(int generation, int node);
  void OnDbgShellReply(int node, const std::string& reply);
  // Appends to the held debug-shell text what kMaxDbgTextBytes leaves room for; the log says
  // when a line begins to be cut.
  void HoldDbgText(int node, std::string_view text);
  void OnDrpAuxPortReply(int node, const std::string& reply);
  void OnAuxPortReply(int node, const std::string& text) { OnDrpAuxPortReply(node, text); }

  // The server events, one handler per event index and generation (FcEnd is taken by the
  // SaveEnd handler, index 14 by none); OnServerEvent holds what the two generations share.
  using ServerEventHandler = LRESULT (CZeloBar::*)(WPARAM wParam, LPARAM lParam);
  static ServerEventHandler V5EventHandler(int index);
  static ServerEventHandler V6EventHandler(int index);
  LRESULT OnZeloV5Connected(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5Disconnected(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5CommandEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5RecStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5RecEnded(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5InqAllEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5ModeChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5ParameterChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5SaveStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5Saving(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5SaveEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5DrpWarning(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5AttentionInqEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5ArmStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5FcStart(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5FcIng(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV5FcPtrate(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6Connected(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6Disconnected(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6CommandEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6RecStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6RecEnded(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6InqAllEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6ModeChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6ParameterChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6SaveStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6Saving(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6SaveEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6DrpWarning(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6AttentionInqEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6ArmStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6FcStart(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6FcIng(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6FcPtrate(WPARAM wParam, LPARAM lParam);

  // The controllers' owner notifications (node, text; sent).
  LRESULT OnZeloAx3Notify(WPARAM wParam, LPARAM lParam) { return OnNotify(0, wParam, lParam); }
  LRESULT OnZeloV5Notify(WPARAM wParam, LPARAM lParam) { return OnNotify(1, wParam, lParam); }
  LRESULT OnZeloV6Notify(WPARAM wParam, LPARAM lParam) { return OnNotify(2, wParam, lParam); }
  LRESULT OnVokaNotify(WPARAM wParam, LPARAM lParam) { return OnNotify(3, wParam, lParam); }

  // The VOKA Eye events that only pass on to the camera's document or frame.
  LRESULT OnVokaRecStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnVokaSaveStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnVokaSaving(WPARAM wParam, LPARAM lParam);
  LRESULT OnVokaSaveEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnVokaParameterChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnVokaFrameChanged(WPARAM wParam, LPARAM lParam);

  // The V3 control's events as the bar's thread takes them (the sink already completed the
  // control's waits on the control's thread).
  void OnCommandEnd(const cambar::JdEvent& e);
  void OnConnected(const cambar::JdEvent& e);
  void OnDisconnected(const cambar::JdEvent& e);
  void OnDrpWarning(const cambar::JdEvent& e);
  void OnFrameChanged(const cambar::JdEvent& e);
  void OnLiveRedraw(const cambar::JdEvent& e);
  void OnModeChanged(const cambar::JdEvent& e);
  void OnParameterChanged(const cambar::JdEvent& e);
  void OnZeloAx3RecEnd(const cambar::JdEvent& e);
  void OnRecStart(const cambar::JdEvent& e);
  void OnSaveEnd(const cambar::JdEvent& e);
  void OnSyncStarted(const cambar::JdEvent& e);
  void OnSaveStart(const cambar::JdEvent& e);
  void OnSaving(const cambar::JdEvent& e);
  void OnFrameChanged2(const cambar::JdEvent& e);
  void OnFcStart(const cambar::JdEvent& e);
  void OnFcIng(const cambar::JdEvent& e);
  void OnFcEnd(const cambar::JdEvent& e);

  ZeloBarHosts m_hosts;
  ZeloBarControllers m_controllers;
  std::unique_ptr<platform::window::WindowTarget> m_window;
  platform::com::ComPtr<cambar::JdEventSink> m_jdSink;
  uint32_t m_jdSinkCookie = 0;
  QWidget* m_controlWidget = nullptr;

  // Controllers and camera maps.
  CZeloCtl m_zeloCtl;
  std::unique_ptr<CDraloCtl> m_pV5Ctl;
  std::unique_ptr<CDraloCtl> m_pV6Ctl;
  std::unique_ptr<CVokaifManage> m_pVokaCtl;
  CameraMap m_jdCameras, m_qvCameras, m_wkCameras, m_vokaCameras;
  ZeloBarBusyCb m_busyCb{*this};

  // Connection bookkeeping.
  int m_jdConnectedCount = 0, m_qvConnectedCount = 0, m_wkConnectedCount = 0;
  int m_vokaConnected = 0;
  int m_jdConnectWait = -1, m_qvConnectWait = -1, m_wkConnectWait = -1;
  int m_jdDisconnectWait = 0, m_qvDisconnectWait = 0, m_wkDisconnectWait = -1;
  bool m_jdRoundDone = false, m_qvRoundDone = false, m_wkRoundDone = false, m_vokaRoundDone = false;
  int m_jdConnectType = 0;
  int m_closingAll = 0;
  std::vector<int16_t> m_hubTriggerNodes, m_jdRecNodes;
  std::atomic<int> m_suppressJdEvents{0};
  std::atomic<int> m_liveDisplayOff{0};
  int m_connectionComplete = 0;
  int m_jdViewBeforeArm = 0;
  int m_syncRetryCount = 0;
  int m_resyncAfterClose = 0;
  int m_closeAllRequested = 0;
  int m_searchAfterConfig = 0;

  // Automatic loop.
  int m_autoSequence = 0;
  int m_loopStep = -1;
  uint64_t m_loopCount = 0;
  int m_loopInterrupted = 0;
  // A camera has been seen out of READY since the Preview step began: only then does every
  // camera reporting READY mean that they fell back (a report still on its way from before the
  // View went out says READY as well).
  int m_loopLeftReady = 0;
  int m_loopErrorShown = 0;
  int m_stopAfterStep = 0;
  // Steps of the loop running now: more than one only while a step's camera command waits and
  // pumps the messages that carry the next step.
  int m_loopStepsRunning = 0;
  // The loop's Cancel while its cameras download (ZeloBarLoopCancel.cpp): every camera of the
  // plan is told to stop at once, each stop waits no longer than the Cancel's one deadline, and
  // at the deadline the loop ends, naming the cameras still saving.
  void StopLoopDownloads();
  void StopLoopDownload(CDevCtlDoc* doc, uint64_t cancel);
  void EndCancelledLoop(uint64_t cancel);
  bool LoopCancelPending(uint64_t cancel) const;
  // A command of the camera's controller waits for its answer.
  bool CameraCommandWaits(const CDevCtlDoc& doc) const;
  // The camera number the plan gives the document's scenes (-1 without one); whether one of
  // them saves now; whether the bar still registers the document (a closed one it does not).
  int LoopCameraIdOf(const CDevCtlDoc* doc) const;
  bool LoopDocSaving(const CDevCtlDoc* doc) const;
  bool IsOpenCameraDoc(const CDevCtlDoc* doc);
  uint64_t m_loopCancel = 0;  // counts the Cancels: a later one makes an earlier one's timers stale
  std::chrono::steady_clock::time_point m_loopCancelDeadline{};
  int m_loopStopsRunning = 0;
  std::vector<CTumbleVoxParam> m_tumbleVoxParams;
  std::unique_ptr<IAutoSeqWindow> m_pAutoSeqDlg;
  bool m_warningDispCreated = false;
  std::unique_ptr<ICameraGridWindow> m_pCameraGridDlg;
  std::map<uint16_t, int> m_jdConnectResults, m_qvConnectResults, m_wkConnectResults, m_vokaConnectResults;

  // Download.
  std::string m_downloadName, m_downloadExt;
  FramePos m_dlRangeBegin{0, 0}, m_dlRangeEnd{0, 0};
  int m_downloadStopRequest = 0;
  int m_usbSaveStopRequest = 0, m_usbSaveFailed = 0, m_inUsbSaveUpdate = 0;
  ContDownloadParam m_downloadParam{std::string(), 0};
  ContDownloadParam m_savedDownloadParam{std::string(), 0};
  std::vector<SceneParam> m_sceneList;
  std::set<std::pair<const CDevCtlDoc*, int>> m_pendingScenes;  // (document, segment)
  CDevCtlDoc* m_pCommandDoc = nullptr;
  CDevCtlDoc* m_pPendingDoc = nullptr;
  CLuvexDoc* m_pOpenedRecDoc = nullptr;

  // Windows and replies.
  std::string m_dbgText;
  size_t m_dbgDropped = 0;  // bytes of the held line dropped beyond kMaxDbgTextBytes
  int m_controlsLocked = 0;
  // Video selects held while their controller waited for a command, in the order asked.
  struct HeldVideoSelect {
    bool wk;
    int node;
    int on;
    uint32_t heldAt;
  };
  std::vector<HeldVideoSelect> m_heldVideoSelects;
  void SendHeldVideoSelects();
  int m_armStarted = 0;
  uint32_t m_livePollInterval = 0;
  uint32_t m_livePollPausedAt = 0;
  bool m_livePollRunning = false;
  uint32_t m_livePollLastStart = 0;
  bool m_inLensWait = false;
  QWidget* m_busyWindow = nullptr;
  IBBCalcDialog* m_pBBCalcDlg = nullptr;

  // Acquisition devices, reports, the camera list file, layout bitmaps, the one-shot trigger
  // override and the WK synchronisation roles.
  std::vector<void*> m_addinTables;
  std::vector<AcqDeviceEntry> m_acqDevices;
  int m_acqEnabled = 1;
  std::vector<std::string> m_folderErrors, m_downloadErrors, m_failedDocNames;
  int m_singleSceneDownload = 0;
  CTormavexJdTbl m_cameraTable;
  CTormavexJdTbl m_cameraTable2;
  std::vector<CDevCtlDoc*> m_chipSelDocs;
  std::vector<CChpSelParam> m_chipSelSaved;
  std::map<std::string, std::unique_ptr<KelvBmpCtrl>> m_layoutBitmaps;
  int m_oneShotTriggerSet = 0;
  struct SavedTriggerSettings {
    std::string title, triggerMode, autoView, recordMethod, segmentCount;
    int32_t triggerValue = 0;
  };
  std::map<const CDevCtlDoc*, SavedTriggerSettings> m_savedTriggers;
  void SaveTriggerSettings(CDevCtlDoc* doc);
  int m_wkSyncMaster = 0;
  std::vector<int> m_wkSyncSlaves, m_wkSyncOthers;
  // Live images, units, synchronisation roles.
  int GetExpModeOf(const CameraMap& map, std::vector<std::string>& choices);
  int SetWarningFlagsOf(const CameraMap& map, const std::vector<int>& flags);
  void SetLiveOthersOf(CDraloCtl* ctl, const CameraMap& map, bool qv, int value, int excluded);
  void SetVideoOutOf(CDraloCtl* ctl, int value, int excluded, bool showMessage);
  bool CopySyncSettingOf(CDraloCtl* ctl, const CameraMap& map, int master, const std::vector<int>& slaves);
  bool InquireUnitsOf(CDraloCtl* ctl, const CameraMap& map, int& flag);
  int CheckPcLockOf(const CameraMap& map);
  int SetFrameTimeKindOf(const CameraMap& map, int kind);
  // Writes a parameter text through the document; a refusal is logged with the camera, the
  // setting and the value.
  int WriteDocParam(CDevCtlDoc* doc, int id, const char* name, const std::string& value);
  int SetVideoSelectOf(CDraloCtl* ctl, int on, int node);
  // The QV and then the WK documents in camera-list order: connected ones, or those in VIEW or
  // READY; one per camera unit.
  std::vector<CDevCtlDoc*> QvWkUnitDocs(bool writable, bool qvOnly = false);
  enum IoStep { kIoPolarity = 1, kIoTrigger = 2, kIoEst = 4, kIoDio = 8, kIoFilters = 16 };
  void WriteIoSteps(const CIoParamEx& set, int steps, bool qvOnly, int estSource);
  // The documents of the maps in map order, each camera (device type, table key) once; with
  // modes, only those in one of them.
  std::vector<CDevCtlDoc*> CameraOnceDocs(std::initializer_list<const CameraMap*> maps,
                                          std::initializer_list<const char*> modes);
  // Writes the text when the camera's differs: 1 when equal, else the write's result.
  int WriteIfDiffers(CDevCtlDoc* doc, int id, const char* name, const std::string& text);
  int SetServerModeOf(const CameraMap& map, bool setting);
  int SetExpModeOf(const CameraMap& map, int code);
  int SetFszcModeOf(const CameraMap& map, const std::string& text);
  int SetOsdOf(std::initializer_list<const CameraMap*> maps, const OsdParam& osd, bool showMessages);
  int SetWarningBitsOf(const CameraMap& map, int value);
  int SetTimeStampOf(const CameraMap& map, const std::string& text, bool readyOrView);
  int m_qvSyncMaster = 0;
  std::vector<int> m_qvSyncSlaves, m_qvSyncOthers;
  int m_inquiringQv = 0, m_inquiringWk = 0;
  int m_resyncOnly = 0;
  CKHubConnectInfo m_hubInfo;

  // --- bar IV: A ---
 public:
  // ---- download support ----
  // The waveform file written beside a download: the single scene's file with the waveform
  // extension, else "<first checked folder>/<download name>.<extension>".
  void GetWaveFilePath(std::string& path);
  // Takes the application's acquisition add-ins (kind 107); with any, the A/D configuration
  // button joins the control layouts and the download name comes from DLOAD_PREFIX. 1 when
  // add-ins were found.
  int InitAcqAddins();
  int TakeAcquisitionAddins() { return InitAcqAddins(); }
  // The program's start-up hand-in of the waveform-file add-ins (kind 109): the last usable
  // one's extension becomes the download extension, their tables save the waveforms, and the
  // acquisition add-ins are taken (InitAcqAddins). The answer of InitAcqAddins.
  int TakeWaveAddins(const std::vector<void*>& tables) override;
  // An empty name keeps the old one.
  void SetDownloadName(const std::string& text);
  void SetDownloadExt(const std::string& text);
  // Every scene of the scene list with a document and without the overwrite mark gets a new
  // download name and path; all share one sequence number.
  void RenameScenes();
  // Posts the download report of the first checked camera not done yet; 1 when one was posted.
  int StartFirstMultiDownload();
  // The next block of the same camera unit to save after (node, segment): another head at the
  // same segment first, then another segment of the same head. Blocks already saved, stopped or
  // interrupted are passed over. 1 when found (node or segment changed).
  int FindNextUsbScene(int& node, int& segment, int typeCode);
  // USB save step 7: the block is saved; the save moves to the next block or ends.
  void FinishUsbBlock(UINT message, CDevCtlDoc* doc, WPARAM wParam, int extra);
  int IsUsbSaveFinished();
  // The begin and end seconds of the document's entry in the start-up connection list; 1 when
  // an entry matches with both times given.
  int GetConnectParamTimes(CDevCtlDoc* doc, double& begin, double& end);
  // The time range of a camera's download in the automatic loop: its entry of the start-up
  // connection list when that gives both times, else the cycle's common window
  // (ComputeSyncTimes). The times stay as they are for a camera with neither.
  void GetLoopDownloadTimes(CDevCtlDoc& doc, double& start, double& end);
  // The application's start-up connection list (unset: none).
  std::function<std::vector<AutoConnectItems>()> autoConnectList;
  // The BEGTIME and ENDTIME texts of the document's entry in that list (both non-empty).
  bool FindConnectEntryTimes(CDevCtlDoc* doc, std::string& begin, std::string& end);
  // The DEV_TYPE of a camera in that list: the type the camera reports while connected, else
  // the one of its table entry.
  static std::string ConnectDeviceType(CDevCtlDoc* doc);
  // Adds the A/D configuration button (1698) to the application's control layouts.
  std::function<void()> addAcqConfigButton;

  // ---- waveforms acquired with the recordings ----
  // False (after telling the user) when a device does not answer.
  bool CheckAcqDevices();
  bool CheckAcqDevicesIfInUse() { return IsAcqInUse() && CheckAcqDevices(); }
  bool NotifyAcq(int code);
  // Before ARM: the camera timing table and the preparation of the devices of use mode 1.
  // False when the user declined to arm without waveforms or no camera document is registered.
  bool PrepareAcqForArm();
  bool IsAcqPrepared() const { return m_acqPrepared != 0; }
  // After every camera ended its recording: one waveform from the devices' blocks, attached to
  // every connected document of the list.
  void CollectWaveforms(const std::vector<CDevCtlDoc*>& docs);
  void DetachAllWaveforms();
  IWaveLink* GetFirstWaveform();
  bool HasNoWaveform() { return GetFirstWaveform() == nullptr; }
  bool SaveWaveFile(const std::string& path, bool ranged, double start, double end);
  bool SaveWaveForPlan(const ContDownloadParam& plan);
  bool SaveWaveForDownload();
  bool SaveWholeWave(const std::string& path);
  // The largest wave block the bar reserves memory for.
  static constexpr size_t kMaxWaveBlockBytes = size_t{512} << 20;
  // The wave-file add-in of a path (unset: the program's add-in host).
  std::function<std::unique_ptr<AIWio>(const std::string&)> waveFileAddin;
  // The waveform link made over collected blocks (unset: the program's waveform link).
  std::function<IWaveLink*(std::vector<WaveBlockMemory>)> makeWaveform;

  // ---- camera errors ----
  void OnZeloAx3DrpError(int16_t node, int32_t type, int32_t number, const std::string& message);
  LRESULT OnZeloV5DrpError(WPARAM wParam, LPARAM lParam);
  LRESULT OnZeloV6DrpError(WPARAM wParam, LPARAM lParam);
  LRESULT OnVokaDrpError(WPARAM wParam, LPARAM lParam);
  // The error text of the V3 control: its table's string for (type, number), else the system
  // text for type 2, else the control's own message.
  static std::string FormatZeloAx3ErrorText(int type, int number, const std::string& message);
  // The VOKA Eye controller's error as its message carries it (type in the low word of lParam,
  // number in the high word): a failed camera command (type 4) and an error of the system
  // (type 2) may be negative, so their 16 bits read signed.
  static int VokaErrorNumber(int type, uint16_t highWord);
  // The VOKA Eye error text: a failed camera command names the telegram library's reason in
  // words, every other type reads as the servers' errors do.
  static std::string FormatVokaErrorText(int type, int number);

  // ---- A/D configuration and the signal settings ----
  int ConfigureAcqDevices();
  int RefreshSignalSettings();
  // The application's input and output signal assignment in use (unset: nothing is written).
  std::function<bool(CIoParamEx&)> currentIoSignals;

  // ---- camera head checks ----
  void CheckDuplicateHeadIds(const std::vector<CDevCtlDoc*>& docs);
  void CheckHeadPorts(const std::vector<CDevCtlDoc*>& docs);
  // 1 confirmed (the cameras reconnect), 2 cancelled, 5 nothing to show (only when not always).
  int RunCameraConfiguration(const std::vector<CDevCtlDoc*>& docs, bool always);
  int CheckCameraConfiguration();
  void ResetChipSelections(const std::vector<CDevCtlDoc*>& docs);
  bool IsConfigChanged() const { return m_configChanged != 0; }
  void ClearConfigChanged() { m_configChanged = 0; }
  const std::vector<AutoConnectItems>& SavedConnectList() const { return m_savedConnectList; }
  const std::vector<int>& SavedConnectChanged() const { return m_savedConnectChanged; }
  // The display text of a head kind code (unset: the code itself).
  std::function<std::string(const std::string&)> headKindText;
  // The camera configuration dialog over the documents (unset: none to show).
  std::function<std::unique_ptr<ICameraConfigRun>(const std::vector<CDevCtlDoc*>&)> createCameraConfig;

  // A camera that went away while connected: its Disconnected came after the connection had
  // been set up, without the bar disconnecting or closing the cameras. The warning log, brought
  // up in front, tells which camera and why (the last error the camera reported since it
  // connected, else that it closed its connection); the error log, the bar's error list (while
  // a download of that camera runs) and, in the automatic loop, its logs get the same text. Called by the Disconnected bookkeeping of
  // every generation before the camera's window marks it "Detached"; answers whether the
  // disconnection was such a loss (a download or the loop may end that camera's part on it).
  bool ReportCameraLost(CDevCtlDoc* doc);
  // The VOKA Eye cameras whose download lost their connection are let go (end of a download).
  void LetLostVokaCamerasGo();
  // A VOKA Eye camera keeps no connection between its exchanges: a command (`command`: "VIEW",
  // "ARM") whose exchange with the camera failed is how its loss shows. The camera is told as
  // lost with that reason and its connection closed, so that the other cameras go on without it;
  // a command the camera refused for another reason changes nothing here.
  void TakeVokaCommandFailure(CDevCtlDoc* doc, const std::string& command);

 private:
  // `logged`: the caller wrote the error to the error log already.
  void RecordCameraError(CDevCtlDoc* doc, const std::string& text, bool logged);
  // A camera's error is a failure of the download that runs when that camera has a part in it
  // (a scene checked or begun); only such errors wait for the download's summary.
  bool IsDownloadError(const CDevCtlDoc* doc) const;
  // The automatic loop (not one-shot control) writes camera errors to its status log.
  bool LoopLogsCameraErrors() const;
  void KeepCameraError(CDevCtlDoc* doc, int type, int number, const std::string& text);
  void HandleServerDrpError(const CameraMap& map, WPARAM wParam, LPARAM lParam);
  // The last error each camera reported since it connected (the reason of a loss).
  struct CameraError {
    int type = 0, number = 0;
    std::string text;
  };
  std::map<const CDevCtlDoc*, CameraError> m_lastCameraErrors;
  // VOKA Eye cameras whose connection was lost during a download: told in its summary, they are
  // let go when it ends (their rows turn "Detached") without being told a second time.
  std::set<const CDevCtlDoc*> m_vokaLostInDownload;
  void DropWaveform(CDevCtlDoc* doc);
  IWaveLink* MakeWaveform(std::vector<WaveBlockMemory> blocks);
  int m_acqPrepared = 0;
  int m_configChanged = 0;
  std::vector<AutoConnectItems> m_savedConnectList;
  std::vector<int> m_savedConnectChanged;  // 1: the camera was given a new configuration
  // --- end of bar IV: A ---
};

// The bar's options as the application keeps them (read only; the range readers take the
// options by reference).
ZeloBarOptions BarOptionsFrom(AppOptions& options);

// Installs the bar's factory in the main frame's control-bar slots.
void RegisterCameraBar();

}  // namespace pelmora
