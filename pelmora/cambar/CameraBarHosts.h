#pragma once
// What the multi-camera control bar needs of the windows and documents around it. The camera
// child frames, the camera documents' bar-side operations, the main frame, the link windows,
// the loop status window, the camera grid and the warning log are reached only through these
// small interfaces: the windows implement them when they exist, tests plug fakes. A missing
// window (null) means the bar skips that step.

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/devdoc/CameraChildFrame.h"
#include "pelmora/settings/OsdParam.h"
#include "platform/window/Messages.h"

class QImage;

namespace pelmora {

class CCamCtlBase;
class CDevCtlDoc;
class CTormavexJdTbl;
class CLuvexDoc;
class CZeloCtl;
class SceneParam;

// A block of data another program copied to the main window (its tag and bytes); valid only
// during the call that hands it over.
struct CopyDataBlock {
  uintptr_t tag = 0;
  std::span<const uint8_t> bytes;
};

// The bar's operations on a camera document that the document base leaves to the generation
// documents. A document without them answers as a camera that is never ready and accepts
// nothing.
class IBarCameraDoc {
 public:
  virtual ~IBarCameraDoc() = default;
  // True when the document takes an ArmStarted completion.
  virtual bool AcceptsArmStarted() = 0;
  // Not connected, or the camera's busy parameter is set.
  virtual bool IsNotReady() = 0;
  virtual void SetAuxReplyFlag(int flag) = 0;
  virtual bool IsLensConfirmed() const = 0;
  virtual void SetLensConfirmed(bool confirmed) = 0;
  // The document's lock text (L_LOCK); fresh asks the camera first.
  virtual std::string GetLockText(bool fresh) = 0;
  // QV: switches the live display after an attention of the camera's busy state.
  virtual void SetLiveDisplay(bool on) = 0;
  // The busy dialog's document operations.
  virtual int MoveToPosition(const FramePos& pos) = 0;
  virtual int MoveToPosition2(const FramePos& pos) = 0;
  virtual int Reconnect() = 0;
  virtual int ChangeSegment(int segment) = 0;
  // Two numbers separated by a blank: frames that can be saved, frames to save.
  virtual std::string GetSavableFramesText() = 0;
  // The frames the camera's own save drive can still take, as the camera last answered (asked
  // again first when inquire is set). A camera without a save drive of its own (JD, VOKA Eye)
  // answers "0".
  virtual std::string GetDownloadFree(bool) { return "0"; }
  virtual int64_t GetRequiredFrameCount() = 0;
  // The synchronisation-hub role text ("Master", ...).
  virtual std::string GetHubRoleText() = 0;
  // Waits until the camera is READY (stop, pause, poll); false on its time-out.
  virtual bool WaitForReadyState() = 0;
  virtual bool IsFrameStraddlingSupported() = 0;
  // The document's Rec and Stop (VOKA Eye) and its live switch.
  virtual int RecordCamera() = 0;
  virtual int StopCamera() = 0;
  virtual int SetVokaLive(bool on) = 0;
  // USB save of camera memory: the start (non-zero when the camera accepted), and the save's
  // progress value (negative error, -1 stopped from the camera's remote control, 0 finished,
  // positive progress) with its text.
  virtual int StartUsbSave() = 0;
  virtual int64_t GetUsbSaveProgress(std::string& text) = 0;
  // The recording's method text ("BURST", ...).
  virtual std::string GetRecordModeText() = 0;
  // The download-range edit of the busy dialog: begin (0) or reset (1), and the range set on
  // the camera (byOption: the range operation that option PKVD_DOWNLOAD_RANGE chooses).
  virtual int EditDownloadRange(int phase) = 0;
  virtual int SetDownloadRange(const FramePos& begin, const FramePos& end, bool byOption) = 0;
  // The document's camera flag (its frame then refreshes instead of being activated).
  virtual bool GetCameraFlag() = 0;
  // The image-intensifier test (JD cameras).
  virtual bool HasImageIntensifier() = 0;
  // Refreshes the document's camera display from its current settings.
  virtual void RefreshDocument() = 0;
  // Reads the information of the recording just ended (VOKA Eye).
  virtual void RefreshRecordingInfo() = 0;
  // Data copied to the main window for this camera (JD documents); the document's result.
  virtual int OnCopyData(const CopyDataBlock& data) = 0;
  // VOKA Eye: the document's live image buffer (empty without one) and the processing of the
  // image just copied into it.
  virtual std::span<uint8_t> LiveImageBuffer() = 0;
  virtual void ProcessLiveImage() = 0;
  // Registration binds the controller of the document's generation into it (JD: the V3
  // control; QV, WK, VOKA Eye: the server controller, null when the bar has none); the document
  // then sets its ranges on the camera through its own block control.
  virtual void BindController(CZeloCtl* jdControl, CCamCtlBase* serverControl) = 0;
  // JD: the compatibility mode ("T3 Compatible", "T4 Compatible"), translated to the camera's
  // value (0 when refused or not connected), its current text (empty: none) and the texts the
  // camera offers.
  virtual int SetCompatibilityModeText(const std::string&) { return 0; }
  virtual std::string GetCompatibilityModeText() { return {}; }
  virtual int GetCompatibilityModeChoices(std::vector<std::string>&) { return 0; }
  // The begin (false) or end (true) time text of the camera's entry in the start-up
  // connection list (empty: none).
  virtual std::string GetConnectTimeText(bool) { return {}; }
  // A live image from the bar's live poll: its information text first, then the picture. A
  // document that keeps no picture of its own answers false; the bar then makes the picture the
  // document's frame bitmap.
  virtual void OnLiveInformation(const std::string&) {}
  virtual bool TakeLiveImage(const QImage&) { return false; }
};

// The main frame as the bar uses it.
class IZeloBarFrame {
 public:
  virtual ~IZeloBarFrame() = default;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  virtual CLuvexDoc* GetActiveDocument() = 0;
  // The camera list bar's main rows, top to bottom; false when the list has no rows of its own
  // (the bar then uses its registered documents in node order).
  virtual bool GetCameraListDocuments(std::vector<CDevCtlDoc*>& out) = 0;
  virtual void SetRecordingAlarm(bool on) = 0;
  // The lock-notice flag: set while a "PC is locked" notice is pending.
  virtual bool IsLockNoticePending() const = 0;
  virtual void SetLockNoticePending(bool pending) = 0;
  virtual void ShowStateMessage(const std::string& text) = 0;
  virtual void CloseStateMessage() = 0;
  // A line in the main window's status bar that tells how a step ended.
  virtual void ShowStatusText(const std::string& text) = 0;
  // The main window's title: the program's name, followed by the camera-lock notice when
  // showLock is set and a camera is locked by the PC.
  virtual void UpdateTitle(bool showLock) = 0;
  // Enables or disables the camera controls of the camera list and parameter list bars.
  virtual void EnableCameraControls(bool enable, bool all) = 0;
  // The lock of the main window's camera controls while a multi-camera operation runs: the
  // frame-rate and frame-size priority buttons of the camera list bar and the floating
  // parameter list, with `all` also the camera list and its Close, Close All, FileOpen and
  // CamSet buttons, then the floating parameter list as a whole. Unlocking gives the main
  // frame the focus.
  virtual void LockCameraControls(bool enable, bool all) = 0;
  // Enables or disables the camera list alone.
  virtual void EnableCameraList(bool enable) = 0;
  // The same switch given back from a multi-camera operation: when enabling, the main frame
  // also takes the focus and is redrawn.
  virtual void EnableCameraListAndFocus(bool enable) = 0;
  // Selects the document's row of the camera list without activating it.
  virtual void SelectCameraRow(CDevCtlDoc& doc) = 0;
  // The current frame shown by the playback tool bar.
  virtual void ShowCurrentFrame(int block, int32_t frame) = 0;
  // The main frame's auto view switch.
  virtual bool IsAutoView() const = 0;
  virtual void ShowStateDisplay(int code, bool anyDocument) = 0;
};

// The main frame's bars that carry camera controls: the camera list bar, the first and second
// parameter list bars and the playback tool bar. Controls a bar does not have are skipped.
enum class CameraControlBar { CameraList, ParamList, ParamList2, PlaybackTool };
class ICameraControlBars {
 public:
  virtual ~ICameraControlBars() = default;
  // Empties the list of a combo box.
  virtual void ResetComboList(CameraControlBar bar, int controlId) = 0;
  virtual void SetCheck(CameraControlBar bar, int controlId, bool checked) = 0;
  virtual void SetControlText(CameraControlBar bar, int controlId, const std::string& text) = 0;
  // The camera list bar's selected document (null: none).
  virtual CDevCtlDoc* SelectedCameraDoc() = 0;
};

// The black-balance calculation dialog while it runs: told of every change of a camera's
// black-balance state.
class IBBCalcDialog {
 public:
  virtual ~IBBCalcDialog() = default;
  virtual void OnBBStatusChanged(CDevCtlDoc* doc) = 0;
};

// The debug-shell and lens-control link windows.
class ILinkReplyWindow {
 public:
  virtual ~ILinkReplyWindow() = default;
  virtual void Reply(const std::string& line) = 0;
  // The bar's JD cameras have connected, or have been closed (the debug-shell link makes and
  // ends its window on these).
  virtual void OnJdCamerasConnected() {}
  virtual void OnJdCamerasClosed() {}
};

// The loop status window, the camera grid and the warning log.
class IAutoSeqWindow {
 public:
  virtual ~IAutoSeqWindow() = default;
  // False when the window could not be made.
  virtual bool IsCreated() const = 0;
  virtual void SetTitle(const std::string& text) = 0;
  virtual void SetStepText(const std::string& text) = 0;
  virtual void SetCounter(const std::string& label, const std::string& text) = 0;
  virtual void Show() = 0;
};

// The USB save progress dialogs: one camera, several cameras (rows by node, segment and
// camera kind).
class IUsbSaveWindows {
 public:
  virtual ~IUsbSaveWindows() = default;
  virtual bool HasSingle() const = 0;
  virtual bool HasMulti() const = 0;
  virtual void EnableSingle(bool enable) = 0;
  virtual void EnableMulti(bool enable) = 0;
  virtual void SingleMessage(const std::string& text) = 0;
  virtual void SingleProgress(int64_t value, const std::string& text) = 0;
  virtual void RowRunning(int node, int segment, int kind) = 0;
  virtual void RowValue(int node, int segment, int kind, int64_t value, const std::string& text) = 0;
};

// --- bar IV: A ---
// The camera configuration dialog run modally over camera documents: whether nothing needs
// changing, the user's answer (1 OK, else cancelled), the user's choice (1 every camera back to
// its own head configuration, 2 the table) and the table of new configurations (G_CAMCFGEX
// texts keyed by camera nickname).
class ICameraConfigRun {
 public:
  virtual ~ICameraConfigRun() = default;
  virtual bool NothingToChange() = 0;
  virtual int DoModal() = 0;
  virtual int Choice() = 0;
  virtual std::map<std::string, std::string> NewConfigurations() = 0;
};
// --- end of bar IV: A ---

// The camera grid: one row per camera with its settings.
class ICameraGridWindow {
 public:
  virtual ~ICameraGridWindow() = default;
  // False when the window has no grid control.
  virtual bool HasGrid() const = 0;
  // 1 one JD camera per row, 2 the JD connection of type 1.
  virtual void SetGridMode(int mode) = 0;
  virtual void SelectPage(int page) = 0;
  virtual void UpdateCamera(CDevCtlDoc* doc) = 0;
  virtual void SetDocuments(const std::vector<CDevCtlDoc*>& docs) = 0;
  virtual bool IsVisible() const = 0;
  // Marks the grid shown, shows and repaints it.
  virtual void ShowGrid() = 0;
};

// A window's place and size on the screen.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

class IWarningLogWindow {
 public:
  virtual ~IWarningLogWindow() = default;
  virtual void AddLine(const std::string& text) = 0;
  virtual bool IsVisible() const = 0;
  virtual void Show(bool show) = 0;
  // The window's place and size, and the number of lines it keeps.
  virtual void Place(const WindowRect& rect, int lineCount) = 0;
  virtual WindowRect Rect() const = 0;
};

// The options the bar reads (sections OPTION, ZELO and PROGRAM of the options file).
struct ZeloBarOptions {
  int connectJdType = 0;         // CONNECT_JD_TYPE
  int autoSequence = 0;          // AUTOSEQ
  int chgSegRetry = 5;           // CHGSEG_RETRY
  int chgSegDelayMs = 500;       // CHGSEG_DELAY
  int livePollIntervalMs = 1;    // APP_LIVE_POLINGTIMER
  int lensCtlTimeoutMs = 2000;   // LENSCTLTIMEOUT
  int lensCtlRetryCount = 0;     // LENSCTLRETRYCOUNT
  int liveEnable = 1;            // LIVE_ENABLE
  int liveOffDelayMs = 4000;     // LIVEOFFDELAY
  int pkvdDownloadRange = 0;     // PKVD_DOWNLOAD_RANGE
  int multiDownloadCount = 1;    // MULTI_DL_CNT
  uint64_t autoSeqCount = 1;     // AUTOSEQCOUNT
  int tumbleVoxEnable = 0;       // TUMBLEVOX_ENABLE
  int rCamSelEnable = 1;         // R_CAMSEL_ENB
  int enableIISensor = 0;        // ENABLE_II_SENSOR
  int autoDownload = 0;          // AUTODLOAD
  int itemToolBarSize = 0;       // ITEM_TOOL_BAR_SIZE (OPTION): 1 the wide item tool bar
  int connectDelayMs = 4000;     // CONNECT_DELAY_TIME (section CAMCFG)
  double downloadRangeBegin = -1073.741824;  // the download range of the options, seconds
  double downloadRangeEnd = 1073.7418235;
  // AUTO_DLOADRANGE_BEG and AUTO_DLOADRANGE_END in seconds (the same values when unset).
  double autoDownloadRangeBegin = -1073.741824;
  double autoDownloadRangeEnd = 1073.7418235;
  int invalidDloadRangeBeg = 1;  // INVALID_DLOADRANGEBEG
  int invalidDloadRangeEnd = 1;  // INVALID_DLOADRANGEEND
  int warningTimelyDisp = 1;     // WARNING_TIMELY_DISP
  WindowRect warningDispRect{0, 0, 301, 246};  // WARNING_DISP_POSITION_X, _Y, WARNING_DISP_SIZE_X, _Y
  int warningDispCount = 100;    // WARNING_DISP_COUNT
  bool applicationLive = true;   // the application's live-enable flag
  std::string lensControlCommand;  // the lens-control program's command line
  // Settings applied to every camera and the checks across cameras.
  int bbTimeoutMs = 0;           // BB_TIMEOUT (OPTION)
  int cmdEndTimeoutMs = 0;       // CMDEND_TIME_OUT
  int inqAllQvTimeoutMs = 0;     // INQALL_QV_TIME_OUT
  int inqAllJdTimeoutMs = 0;     // INQALL_JD_TIME_OUT
  int updtDrvTimeoutMs = 60000;  // UPDTDRV_TIME_OUT (ATTENTION)
  int syncModeTimeoutMs = 40000;  // SYNCMODE_TIME_OUT
  int lowLightTimeoutMs = 20000;  // LOWLIGHT_TIME_OUT
  int defaultTimeoutMs = 15000;  // DEFAULT_TIME_OUT
  std::string tumbleVoxFolder;   // SAVEFOLDER (TUMBLEVOX)
  int tumbleVoxConvType = 3;     // CONVTYPE
  int tumbleVoxQuality = 7500;   // QUALITY
  int qvSyncSignal = 0;          // QV_SYNC_SIGNAL
  std::string qvSyncSignalText;  // the text of the application's sync-signal setting
  int qvSyncTime = 0;            // QV_SYNC_TIME
  int qvWFrame = 1;              // QV_WFRAME
  int qvExpTiming = 0;           // QV_EXP_TIMING (OPTION)
  std::string timeStamp;         // TIME_STAMP (OPTION)
  int warnCommentEdit = 0;       // WARN_COMMENTEDIT (OPTION)
  int frameDisp = 0;             // FRAME_DISP (OPTION)
  // JD synchronisation roles (section ZELO).
  int sinkRetry = 3;             // SINKRETRY
  int jdIrigUse = 0;             // JD_IRIGUSE
  int chgIrigBoxMaster = 0;      // CHG_IRIGBOX_MASTER
  // --- bar IV: A ---
  std::string downloadPrefix;    // DLOAD_PREFIX (OPTION)
  int jdSyncSignal = 1;          // JD_SYNC_SIGNAL
  int qvSyncTimeEstView = 1;     // QV_SYNC_TIME_EST_VIEW
  int qvWFrmSel = 1;             // QV_WFRM_SEL
  // --- end of bar IV: A ---
  // --- bar IV: B ---
  // Connecting the cameras (section OPTION, and ZELO for the delays).
  int connectParamSet = 1;       // CONNECT_PARAM_SET
  int videoOut = 0;              // VIDEO_OUT
  int viewDelayMs = 0;           // VIEW_DELAY
  int syncDelayMs = 0;           // SYNC_DELAY
  int connectLStopCount = 1;     // CONNECT_LSTOP_COUNT
  int warningDispEnable = 0;     // WARNING_DISP_ENABLE
  int jdExpTiming = -1;          // JD_EXP_TIMING (-1: not set)
  // --- end of bar IV: B ---
  // --- download: N1 ---
  int downloadDisplayType = 0;   // DL_DISPTYPE (PROGRAM): every Auto Download through its dialog
  // --- end of download: N1 ---
  // --- download start: K74a ---
  int downloadMarginMb = 100;    // DLOADMARGIN (ZELO): room kept free beside a download
  int fileSystemMarginMb = 100;  // FILESYSTEM_MRGN (ZELO)
  int compRatio = 10;            // COMP_RATIO (CONVERSION), 1..100
  // --- end of download start: K74a ---
  // --- usb save and loop: N3 ---
  int autoSeqDelayMs = 0;        // AUTOSEQDELAY (ZELO)
  int autoSeqAutoTrig = 0;       // AUTOSEQ_AUTO_TRIG (DEBUG)
  int humanErrorGuard = 0;       // IMG_PROTECT (OPTION) or the registry's HumanErrorEnable
  // --- end of usb save and loop: N3 ---
  // --- bar IV: X73 ---
  // The program's on-screen display settings and WARNING_DISP, sent to the QV and WK cameras
  // while they connect with the program's settings; unset: the cameras keep theirs.
  std::optional<OsdParam> connectOsd;
  std::optional<int> warningDisp;  // WARNING_DISP (OPTION)
  // --- end of bar IV: X73 ---
};

// The black-balance calculation dialog run modally over the documents.
class IBBCalcRun : public IBBCalcDialog {
 public:
  // 1 (OK) when the calculation succeeded.
  virtual int DoModal() = 0;
  virtual std::string ErrorText() const = 0;
};

// One camera of the start-up connection list: NICKNAME, IPADDRESS, CID, DEV_TYPE, PORTNO,
// BEGTIME, ENDTIME and CAM_TYPE.
using AutoConnectItems = std::array<std::string, 8>;

// Everything the bar reaches outside itself; the program's defaults come from the main frame
// and the application, tests set their own.
struct ZeloBarHosts {
  IZeloBarFrame* frame = nullptr;
  std::function<ZeloBarOptions()> options;
  // The camera child frame of a document (its first view's frame); null without one.
  std::function<ICameraChildFrame*(CDevCtlDoc&)> frameOf;
  ILinkReplyWindow* dbgShell = nullptr;
  ILinkReplyWindow* auxPort = nullptr;
  // The loop status window (the bar's own when not given); the bar owns what this makes, so
  // the window has no Qt parent that would delete it as well.
  std::function<std::unique_ptr<IAutoSeqWindow>()> createAutoSeq;
  IWarningLogWindow* warningLog = nullptr;
  // The open documents of the application (for the opened recording document).
  std::function<std::vector<CLuvexDoc*>()> openDocuments;
  IUsbSaveWindows* usbSave = nullptr;
  // The application's one-shot control flag.
  std::function<bool()> isOneShotRunning;
  std::function<void(bool)> setOneShotRunning;
  // Lines of the automatic-sequence log.
  std::function<void(const std::string&)> autoSeqLog;
  // The modeless camera grid (made on request; may throw, the bar then has none), and the grid
  // run modally over the documents in a display mode.
  std::function<std::unique_ptr<ICameraGridWindow>()> createCameraGrid;
  std::function<void(const std::vector<CDevCtlDoc*>&, int mode)> runCameraGrid;
  // The application's camera search of the QV and WK cameras.
  std::function<void()> startCameraSearch;
  // Option DLOAD_PREFIX written back when the bar goes.
  std::function<void(const std::string&)> saveDownloadPrefix;
  // Option WARNING_DISP_ENABLE written back.
  std::function<void(bool)> setWarningDispEnable;
  // The warning log's place and size written back to the options when it is hidden.
  std::function<void(const WindowRect&)> saveWarningDispRect;
  // The camera controls of the main frame's bars.
  ICameraControlBars* cameraBars = nullptr;
  // The bar's log of what it starts and forwards (program starts, debug-shell commands).
  std::function<void(const std::string&)> log;
  // The acquisition add-ins' function tables (kind 107) of the application; without it the
  // bar keeps the tables it was given.
  std::function<std::vector<void*>()> acqAddinTables;
  // The program's folder (with its trailing '/'): the add-ins' settings live below it.
  std::function<std::string()> programFolder;
  // The program's own message dialog: title, text, button mode (1 OK, 2 two buttons) and the
  // button captions; 1 for the first button, 2 for the second. Without it the suite's message
  // box stands in.
  std::function<int(const std::string& title, const std::string& text, int mode,
                    const std::string& first, const std::string& second)> customMessage;
  // The same dialog as a notice that needs no answer (title, text, one "OK"): it opens over the
  // main window and the caller goes on at once. Without it the text goes to the warning log.
  std::function<void(const std::string& title, const std::string& text)> customNotice;
  // A warning with several buttons: title, text and the captions; the number of the button
  // pressed (from 1), 0 when the dialog was closed. Without it the suite's message box stands
  // in (Yes, No, Cancel).
  std::function<int(const std::string& title, const std::string& text,
                    const std::vector<std::string>& buttons)> choiceMessage;
  // The wall clock the bar stamps cameras with (seconds since the epoch); the system clock
  // when not given.
  std::function<std::time_t()> now;
  // The application's mark that a connection to the cameras has been made; without it the
  // bar's own connection-complete flag stands in.
  std::function<bool()> connectionMade;
  // The camera configuration dialog's head check over the documents: 0 no camera heads, 1 all
  // connected, 2 none connected, 3 some not connected (may throw).
  std::function<int(const std::vector<CDevCtlDoc*>&)> cameraHeadCheck;
  // The black-balance calculation dialog over the documents with its time-out (may throw).
  std::function<std::unique_ptr<IBBCalcRun>(const std::vector<CDevCtlDoc*>&, int timeoutMs)> createBBCalc;
  // The main frame's frame-counter display switched to frame numbers.
  std::function<void()> switchFrameCounterToFrames;
  // The application's automatic-sequence settings told that the loop ended.
  std::function<void()> autoSequenceEnded;
  // Replaces the application's start-up connection list and writes it to its file; false
  // when it could not be written.
  std::function<bool(const std::vector<AutoConnectItems>&)> saveAutoConnectList;
  // --- bar IV: B ---
  // The main window enabled or disabled while the cameras connect and close.
  std::function<void(bool)> enableMainWindow;
  // The application's mark that a connection has been made (set after the connection passes).
  std::function<void(bool)> setConnectionMade;
  // The application told that the QV (true) or WK camera search has finished, with the
  // (device type, CID, address) of every camera found; it goes on to the camera selection once
  // both have.
  std::function<void(bool qv, const std::vector<std::array<std::string, 3>>& found)> cameraSearchEnded;
  // --- end of bar IV: B ---
  // The application's camera table (the one the camera selection registers cameras in) read
  // into the table; false when it cannot be read.
  std::function<bool(CTormavexJdTbl&)> loadCameraTable;
  // A scene the user's download (not the automatic loop) is about to start: the main frame
  // records it for its conversion after the download.
  std::function<void(CDevCtlDoc& doc, const SceneParam& scene)> registerConversionScene;
  // The file a scene of the user's download started to save into: the application keeps its
  // folder as the default download folder when its options ask for that.
  std::function<void(const std::string& path)> rememberDownloadFolder;
};

}  // namespace pelmora
