#pragma once
// CZeloV5Doc: the document of one QV-series camera reached through the V5 camera server. The
// control bar binds it to the bar's one V5 controller (never owned here); every camera
// operation then goes to that controller with the document's node. The parameter operations
// share a few shapes: plain and inquiring getters, compare-then-set setters and commands, all
// resting on the typed access of ZeloV5DocAccess.cpp.

#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/CameraTable.h"
#include "common/FramePos.h"
#include "pelmora/camdocs/v5/ImageGeometry.h"
#include "pelmora/camdocs/v5/ZeloV5DocSettingHosts.h"
#include "pelmora/camparam/ChipSelParam.h"
#include "pelmora/camparam/DisplayParams.h"
#include "pelmora/camparam/FrameSizeTable.h"
#include "pelmora/camparam/KeywordParams.h"
#include "common/camctl/CamInfoParams.h"
#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/ZeloBarMultiDlDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {

class CCamCtlBase;
class CDraloCtl;
class CLiveData;
struct LiveSpiItems;

// Parameter ids of the V5 server this document names.
namespace v5id {
inline constexpr int kSystemTime = 1003;       // G_STIME
inline constexpr int kStop = 1557;             // L_STOP
inline constexpr int kRecFilter = 2037;        // R_CAM_FILTER
inline constexpr int kCurrentFrame = 3001;     // P_CURFN
inline constexpr int kPlayFilter = 3037;       // P_CAM_FILTER
inline constexpr int kPlayRangesText = 3521;   // per-segment play ranges in one text
inline constexpr int kSaveRangesText = 3522;   // per-segment save ranges in one text
inline constexpr int kSegmentSize = 1021;      // G_SEGSIZ
inline constexpr int kMemoryTotal = 1033;      // G_MEMTOTAL
inline constexpr int kSegmentCount = 1069;     // G_SEGCNT
inline constexpr int kDownloadFrame = 1538;    // L_DLFRM
inline constexpr int kKelvPlayRange = 1573;    // L_KELV_PRANGE
inline constexpr int kCameraIndex = 1805;
inline constexpr int kMultiBlocks = 2034;      // R_MTBLK
inline constexpr int kRecSegment = 2500;       // G_CURSEG_R
inline constexpr int kPlayTriggerValue = 3006; // P_TRG_VAL
inline constexpr int kBlockInfo = 3015;        // P_BLOCK_INFO
inline constexpr int kPlaySegment = 3500;      // G_CURSEG_P
inline constexpr int kMemoryEmpty = 3501;      // "0" while the memory holds a recording
inline constexpr int kPlayRanges = 3515;       // play range of every block
inline constexpr int kSaveRanges = 3516;       // save range of every block
inline constexpr int kRangeList = 3517;
inline constexpr int kPlayRate = 1025;         // G_PLAYRATE
inline constexpr int kVideoOut = 1058;         // G_VOUT
inline constexpr int kPlayFrameRange = 3012;   // P_PLAYFRMRANGE
inline constexpr int kSaveFrameRange = 3047;   // P_SAVEFRMRANGE
inline constexpr int kPlaySegmentRate = 3502;  // recording rate of the play segment
inline constexpr int kRecFrameCount = 2512;    // frames of the current recording segment
inline constexpr int kDownloadFree = 1539;     // L_DLFREE
inline constexpr int kSaveFile = 1567;         // L_SAVEFILE: the file the camera saves onto its drive
inline constexpr int kPlayMode = 1558;         // L_PLAYMODE
inline constexpr int kTimeStampData = 3070;    // P_TMSDAT
inline constexpr int kLiveSensor = 1900;
inline constexpr int kPlayRecTime = 3046;      // P_RTIME2
inline constexpr int kPlayEstMode = 3036;      // P_ESTMODE
inline constexpr int kEventFrames = 3032;      // P_EVTFRM
inline constexpr int kRecFrameBytes = 2508;
inline constexpr int kPlayFrameBytes = 3508;
inline constexpr int kLiveInterval = 1801;
inline constexpr int kDownloadCommand = 1537;  // L_DOWNLOAD
inline constexpr int kUpdateDrive = 1562;      // L_UPDTDRV
inline constexpr int kResetRecord = 2103;      // R_RESET
inline constexpr int kPcjStatus = 1549;        // L_PCJPSTS
inline constexpr int kJver = 1544;             // L_JVER
inline constexpr int kPcjData = 1551;          // L_PCJDAT
inline constexpr int kPcjProgress = 1550;      // L_PCJPPROG
inline constexpr int kFrameSizeChangeMode = 1554;  // L_FSZCMODE
inline constexpr int kLowLightSwitch = 1097;   // G_LLSW
inline constexpr int kLowLight = 1065;         // G_LOWLIGHT
inline constexpr int kRecLowLight = 2067;      // R_LOWLIGHT
inline constexpr int kFrameTime = 1071;        // G_FRAMETIME
inline constexpr int kTemperature = 1055;      // G_CTEMP
inline constexpr int kChipSelect = 1070;       // G_CHP_SEL
inline constexpr int kCamInfo = 1100;          // G_CAMINFO
inline constexpr int kPhotoArea = 2062;        // R_PHOTOAREA
inline constexpr int kLiveRecorded = 1901;
}  // namespace v5id

// The server version from which the one-text range parameters exist.
inline constexpr const char* kRangeTextServerVersion = "1.0.5.8";

// The block control of a document: one block's play range and its two ends.
class FNC_BLKRANGE {
 public:
  virtual ~FNC_BLKRANGE() = default;
  virtual bool SetBlockPlayRange(int block, int32_t first, int32_t last) = 0;
  virtual bool SetBlockPlayStart(int block, int32_t first) = 0;
  virtual bool SetBlockPlayEnd(int block, int32_t last) = 0;
  // The camera's current P_PLAYFRMRANGE text; false (text unchanged) when it is empty.
  virtual bool GetBlockPlayRangeText(std::string& out) = 0;
};

class CZeloV5Doc;

// The modeless custom auto-exposure area dialog of a document, as the camera child frame's
// dialog factory makes it.
class IAeAreaDialog {
 public:
  virtual ~IAeAreaDialog() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Re-reads its values from the document.
  virtual void Reload() = 0;
  virtual void SetValue(int value) = 0;
  // Whether its window still exists.
  virtual bool HasWindow() const = 0;
  virtual void DestroyWindow() = 0;
};

// The application's options the document reads for its live images and downloads.
struct ZeloV5DocOptions {
  bool liveDisplay = true;         // live images are shown (also of recorded positions)
  bool recordedFrameLive = true;   // the live image of a recorded frame may be used
  uint32_t liveTimeoutMs = 5000;   // wait for one live image
  bool timeConversion = false;     // download times of a burst recording become frames
  bool syncDownloadZeroTimes = false;    // synchronised download: both times 0
  bool syncDownloadSecondTimes = false;  // synchronised download: the second pair of times
};

// What the document needs of the program around it: the documents of the camera list, the
// control bar's warning window, its busy dialog and its synchronised download, the child frame
// and the application's options. Unset hooks are skipped (options: their defaults; the busy
// dialog: the job runs without a window).
struct ZeloV5DocHosts {
  std::function<void(std::vector<CDevCtlDoc*>&)> cameraDocuments;
  // Hides the bar's warning window, keeping its place in the settings.
  std::function<void()> hideWarningWindow;
  // The option that restarts the live image after a change of the camera.
  std::function<bool()> liveRestartOption;
  std::function<ZeloV5DocOptions()> options;
  // Runs the job modally in the control bar's busy dialog with the text; the job's result.
  std::function<int(const std::string& text, const std::function<int()>& job)> runBusy;
  // While the bar runs a synchronised multi-camera download: whether it takes this document,
  // and the download times it computes for it (seconds). Unset: no such download runs.
  std::function<bool()> isSyncDownload;
  std::function<bool(CZeloV5Doc&)> syncDownloadAccepts;
  std::function<void(CZeloV5Doc&, double& start, double& end)> syncDownloadTimes;
  // Sends a message to the camera child frame of the document's first view.
  std::function<void(CZeloV5Doc&, platform::window::UINT, platform::window::WPARAM,
                     platform::window::LPARAM)>
      sendFrameMessage;
  // Posts a message to the main window (a position change superseded by a newer one).
  std::function<void(platform::window::UINT, platform::window::WPARAM, platform::window::LPARAM)>
      postMainWindow;
  // The main frame's play tool bar: disables its controls (remembering them) or restores them.
  std::function<void(bool restore)> playToolBar;
  // Makes the auto-exposure area dialog of the document (parent: the main frame); null when
  // there is none.
  std::function<std::unique_ptr<IAeAreaDialog>(CZeloV5Doc&)> createAeAreaDialog;
  // The composed multi-chip size of the camera model (multi-chip selection); false without.
  std::function<bool(CZeloV5Doc&, int& width, int& height)> combinedImageSize;
  // The main frame's mark that a live start of a recorded frame is running: set before the
  // switch is written and cleared after it.
  std::function<void(bool running)> liveStartRunning;
  // The main frame's frame slider shows the position (block and frame).
  std::function<void(const FramePos& pos)> showSliderPosition;
  // The control bar refreshes the camera entry of the active document, or of this document.
  std::function<void()> refreshActiveCameraEntry;
  std::function<void(CZeloV5Doc&)> refreshCameraEntry;
};
ZeloV5DocHosts& CurrentZeloV5DocHosts();

class CZeloV5Doc : public CDevCtlDoc, public IBarCameraDoc, public ISceneDownloadDoc {
 public:
  // The document's own type code. The control bar, its busy dialog, the download plan and the
  // document lists tell the camera kinds apart by GetDocType(), where 7 is a recorded file and
  // 1 a QV camera: this document answers 1 there.
  static constexpr int kDocTypeV5 = 7;
  static constexpr int kDocKindQv = 1;
  static constexpr int kFrameSizeStepX = 4;
  static constexpr int kFrameSizeStepY = 16;

  CZeloV5Doc();
  ~CZeloV5Doc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  int GetDocType() const override { return kDocKindQv; }
  // Whether the camera offers the WK-1 functions (its own command of the application).
  virtual bool HasWkFunctions() const { return false; }

  // ---- operations this document adds ----
  virtual std::string GetHeadParamText(int head, int id);
  virtual bool SetHeadParamText(int head, int id, const std::string& text);
  // Every text is accepted.
  virtual bool AcceptNumberText(const std::string& text);
  // A new, empty table the caller owns; the flag is the one the size list was asked with.
  virtual std::unique_ptr<CIFSZDataManeger> CreateFrameSizeTable(int tableFlag);
  virtual int MoveCameraPos(const FramePos& pos) { return SetCameraPos(pos); }
  virtual void RefreshCameraFilter();
  // Parameter ids that need a minimum server version.
  virtual void InitServerRequirements();
  // True for an id without requirement, else whether the connected server's version reaches
  // it.
  virtual bool IsParamSupported(int id);
  const std::map<int32_t, std::string>& ServerRequirements() const { return m_serverRequirements; }

  // ---- typed access and commands ----
  bool IsCameraConnected() override;
  std::string GetParamText(int id) override;
  int32_t GetParamLong(int id) override;
  int16_t GetParamShort(int id) override;
  bool GetParamBool(int id) override;
  int GetParamRange(int id, int32_t& minimum, int32_t& maximum) override;
  int SetParamText(int id, const std::string& text) override;
  int SetParamShort(int id, int16_t value) override;
  int SetParamLong(int id, int32_t value) override;
  int SetParamBool(int id, bool value) override;
  int SetParamRange(int id, int32_t minimum, int32_t maximum) override;
  int InquireParam(int id) override;
  virtual int InquireParam(int id, const std::string& text);
  int SendStopCommand() override;
  int StopAndWait() override;
  int ViewAndWait() override;
  int ArmAndWait() override;
  int RecAndWait() override;
  int PlayAndWait() override;
  int LoopPlayAndWait() override;
  int ReadyAndWait() override;
  // Saves the recording of this document's node.
  int SaveAndWait(const std::string& path, int flags) override;
  // Saves the recording of the given node (another camera's, too).
  virtual int SaveAndWait(int16_t node, const std::string& path, int unused);
  int FCSaveStart() override;
  virtual int GetConnectedCameraCount();
  virtual void CancelCommandWait();
  virtual void ReleaseOperationWait();
  virtual int SetSystemTimeText(const std::string& text);
  void SetWaitCursor(bool on) override;
  // The four wait time-outs of the controller (ms); nothing without a controller.
  void SetWaitTimeout17(uint32_t ms);
  void SetWaitTimeout16(uint32_t ms);
  void SetWaitTimeout13(uint32_t ms);
  void SetWaitTimeoutOther(uint32_t ms);
  // The camera's current position from P_CURFN ("%d,%ld"); block 0, frame 0 without one.
  virtual FramePos GetCurrentCameraPos();
  FramePos GetCurrentFramePos() override { return GetCurrentCameraPos(); }
  std::string GetPlayColourFilterText() const override { return m_strPlayFilter; }

  // ---- segments, memory, block ranges, positions ----
  // 0 normal, 1 burst, 2 multi-block: from the play record method text.
  virtual int GetListMode();
  int GetCurrentSegment() override;
  int SelectSegment(int segment) override;
  int GetSegmentCount() override;
  int32_t GetMemoryTotal() override;
  int32_t GetSegmentSize() override;
  // The memory one recording can fill: the segment size (G_SEGSIZ), not the whole memory.
  int32_t GetMemorySize() override { return GetSegmentSize(); }
  int32_t GetMultiBlockCount() override;
  int SetMultiBlockCount(int count) override;
  int32_t GetRecordBlockCount() override;
  bool IsMemoryEmpty() override;
  // The camera's block text (P_BLOCK_INFO): the document's block-text operation, which its block
  // lists, frame counts and properties ask for.
  std::string GetBlockInfoText() const override;
  // First and last frame of one block (index from 0) of the play (3515) or save (3516) ranges;
  // 0 and -1 when the block has none.
  virtual bool GetBlockPlayRange(int block, int32_t& first, int32_t& last);
  virtual bool GetBlockSaveRange(int block, int32_t& first, int32_t& last);
  int64_t CountRangeFrames() override;
  bool GetPlayRangeBounds(FramePos& first, FramePos& last) override;
  std::string GetRangeText() override;
  bool HasMultipleRanges() override;
  // The first field of L_DLFRM when it has exactly two, else -2.
  int32_t GetDownloadFrame() override;
  virtual int32_t GetPlayTriggerValue();
  std::string GetRangeListText() override;
  // 1 when the camera is at the position already; otherwise it is sent and, once the camera
  // took it, becomes the displayed position.
  int SetCameraPos(const FramePos& pos) override;
  int SetCameraIndex(int index) override;
  int GetCameraIndex() override;

  // ---- block list and play ranges ----
  // Rebuilds the block list when P_BLOCK_INFO changed and applies the play ranges; true when
  // the play ranges were replaced.
  bool RefreshBlockInfo() override;
  virtual bool RefreshPlayRanges();
  using CLuvexDoc::GetBlockList;
  // A list built from the camera's block text with its save ranges applied.
  virtual void GetBlockList(SBILIST& list);
  FramePos GetFirstPos() const override;
  FramePos GetLastPos() const override;
  virtual FramePos GetPlayRangeFirstPos();
  virtual FramePos GetPlayRangeLastPos();
  // Whether the camera's per-segment record range list counts (a multi-camera document).
  virtual bool IsMultiCameraRange() { return false; }
  std::string m_strPlayRangeText;  // the last play-range text (3515)

  // ---- play and save ranges, play rate ----
  int SetPlayRange(const FramePos& first, const FramePos& last) override;
  virtual int SetSaveRange(const FramePos& first, const FramePos& last);
  int SetRangeStart(const FramePos& pos) override;
  int SetRangeEnd(const FramePos& pos) override;
  // One block's play range under the camera lock; a reversed range is refused.
  virtual bool SetBlockPlayRange(int block, int32_t first, int32_t last);
  // The same frame window in every block, each clamped to its recorded range.
  virtual int SetSaveRangeClamped(const FramePos& first, const FramePos& last);
  virtual bool SetSplitPlayRange(FramePos first, FramePos last);
  // More than one chip of the camera selected.
  bool IsMultiChipSelect() override { return m_chpSel.chips.size() > 1; }
  std::string GetPlayRateText() const override;
  // ">>>>>>" stands for the recording rate of the play segment.
  int SetPlayRateText(const std::string& text) override;
  // Selects the text in the play-rate table of the video standard, then writes it.
  int SelectPlayRateText(const std::string& text) override;
  // The table entry of that rate (rounded half away from zero), else the last entry.
  void SetPlayRateByValue(double rate);
  void SetPlayRateByText(const std::string& text);
  // Play-rate table 4 for PAL video output, else 3.
  int GetVideoStandard();
  static constexpr int kPlayRateTablePal = 4;
  static constexpr int kPlayRateTableNtsc = 3;
  int PlayRateIndex() const {
    std::lock_guard guard(rateLock);
    return playRate.GetIndex();
  }
  int PlayRateCount() const {
    std::lock_guard guard(rateLock);
    return playRate.GetCount();
  }
  // The "%d %ld %ld" text of every block of the list for the range from first to last.
  std::vector<std::string> BuildBlockRangeTexts(const SBILIST& list, FramePos first, FramePos last,
                                                bool play, bool useCameraRange);
  // One joined text (3521/3522) where the server knows it, else block by block.
  bool WriteRangeList(const std::vector<std::string>& texts, bool play);
  bool WritePlayRangeList(const std::vector<std::string>& texts) { return WriteRangeList(texts, true); }
  bool WriteSaveRangeList(const std::vector<std::string>& texts) { return WriteRangeList(texts, false); }
  int32_t m_bRangeWriting = 0;

  // ---- segments, play position, save positions, camera state ----
  int SetSegmentCount(int count) override;
  std::string GetMultiBlockCountText() override;
  std::string GetBlockCountText() override;
  int SetMultiBlockCountText(const std::string& text) override;
  int SendPlayPosition(const FramePos& pos) override;
  FramePos GetSaveStartPosition() override;
  FramePos GetSaveEndPosition() override;
  virtual bool GetBlockListBounds(FramePos& start, FramePos& end);
  int32_t GetRecFrameCount() override;
  int32_t GetDownloadFrameCount(bool whole) override;
  // Reads L_MODE (asking the camera again when it is empty) into the state text.
  virtual void RefreshCameraState();
  // Stops the camera until it reads READY; false after the document's ready time-out.
  virtual bool WaitUntilReady();
  static constexpr int kReadyPollMs = 500;

  // ---- save drive and play mode ----
  // Frames the camera's save drive can still take (second of two fields), "0" without.
  std::string GetDownloadFree(bool inquire) override;
  // L_DLFREE after a fresh inquiry; "---" when the inquiry failed.
  virtual std::string GetDownloadFreeText();
  std::string GetDownloadFramesText() override;
  // Frames of a camera-side download (second field of L_DLFRM).
  int64_t GetDownloadFrames();
  std::string GetPlayModeText();
  int SetPlayMode(const std::string& text) override;
  // Polls L_PLAYMODE until it reads the text or the ready time-out passed; always 1.
  int WaitPlayMode(const std::string& text) override;
  int WaitPlayMode(const std::string& text, int intervalMs);
  static constexpr int kPlayModePollMs = 100;

  // ---- event-frame order ----
  // P_TMSDAT of one frame, asked of the camera with "%d %d %d" (segment, block, frame).
  virtual std::string GetTimeStampDataText(int segment, int block, int32_t frame);
  // Per block of a W-frame recording with time stamps: 1 when the gap after an even frame is
  // the longer one, else 0; 2 when undecided. The first block's flag.
  int OrderEventFrames(SBILIST& blocks) override;
  int OrderEventFrames(int segment, SBILIST& blocks);

  // ---- live scale ----
  // The live information's scale (field 8, 16.16) is the one that fits its frame (fields 4
  // and 5) into the video frame less its margins; false for a text without those fields.
  virtual bool IsLiveScaleCurrent();
  static constexpr int kPalVideoWidth = 768;
  static constexpr int kPalVideoHeight = 576;
  static constexpr int kNtscVideoWidth = 640;
  static constexpr int kNtscVideoHeight = 480;
  static constexpr int kLiveMarginX = 128;
  static constexpr int kLiveMarginY = 96;

  // ---- the custom auto-exposure area dialog (one per document, made on first use) ----
  void ShowAEAreaDialog() override;
  virtual void HideAEAreaDialog();
  void HideCustomAEAreaWindow() { HideAEAreaDialog(); }
  virtual void ShowAEAreaDialogAgain();
  virtual void DestroyAEAreaDialog();
  virtual void UpdateAEAreaDialog();
  virtual void SetAEAreaDialogValue(int value);
  // The custom area (area code 6) of auto exposure or image trigger is drawn.
  virtual bool IsAEAreaShown();
  static constexpr int kAeAreaCustom = 6;
  std::unique_ptr<IAeAreaDialog> m_pAeAreaDlg;

  // ---- live-image geometry ----
  // Mirrors the rectangle by the document's flip flags.
  PixelRect MirrorRect(int32_t width, int32_t height, const PixelRect& r) const {
    return pelmora::MirrorRect(flipLeftRight != 0, flipTopBottom != 0, width, height, r);
  }

  class BlkCtl : public FNC_BLKRANGE {
   public:
    explicit BlkCtl(CZeloV5Doc& doc) : doc_(doc) {}
    bool SetBlockPlayRange(int block, int32_t first, int32_t last) override;
    bool SetBlockPlayStart(int block, int32_t first) override;
    bool SetBlockPlayEnd(int block, int32_t last) override;
    bool GetBlockPlayRangeText(std::string& out) override;

   private:
    bool ChangeOneEnd(int block, int32_t frame, bool start);
    CZeloV5Doc& doc_;
  };
  BlkCtl m_blkCtl{*this};
  FramePos PlayStartPosition() const { return m_playStart; }

  // ---- block list extras ----
  // The burst text of the base for a burst recording, nothing for a multi-block list, else
  // P_EVTFRM.
  std::string GetEventFrameText() override;
  // Blocks and download frames of the list's current first and last item.
  bool GetSelectedBlockRange(FramePos& first, FramePos& last) override;
  int32_t m_nPlayEstKind = 0;  // "ON" 1, "EST1" 2, "EST2" 3, else 0
  std::string m_strPlayRecTime;  // P_RTIME2 of the recording in memory

  // ---- memory, play position, download sizes ----
  std::string GetMemoryPartitionText() override;
  // The control bar changes the segment (at once in its busy dialog with the progress flag,
  // else later); without a bar the document changes it itself.
  int SelectSegmentText(const std::string& text, bool withProgress) override;
  // Tells the child frame of a mode change and sends the camera's position to it again. The
  // frame answers a mode change in PLAY with this refresh: called again while its own message
  // runs, it does nothing.
  void RefreshPlayPosition() override;
  int SetCurrentFramePosition(const FramePos& pos) override;
  // The absolute time of a frame of the recording; empty when the date cannot be read.
  std::string FormatFrameTimeText(const FramePos& pos) override;
  int32_t GetRecFrameBytes() override;
  int32_t GetPlayFrameBytes() override;
  int64_t GetDownloadBytes(bool whole) override;
  int64_t GetPlayDownloadBytes() override;
  // The recorded file's overhead of this camera model, in bytes.
  int64_t DownloadOverheadBytes();

  // ---- download preparation ----
  // Sets the save range under the bar's busy dialog, then checks the image correction data.
  virtual int DownloadRange(const std::string& fileName, const FramePos& first,
                            const FramePos& last);
  int DownloadRange(const FramePos& first, const FramePos& last) override;
  // The save range of a download with conversion from the times of the parameters (the
  // document's conversion range), then the image correction data check.
  virtual int DownloadWithConversion(const CFcParams& params, bool showMessage);
  int DownloadWithConversion(const FramePos& first, const FramePos& last) override;
  virtual int PlanConversionSaveRange(const CFcParams& params, bool showMessage);
  // The camera's save-range texts of a time range (seconds): the times in every recorded block,
  // a block they miss saving nothing (0 -1); in a burst recording one range of running frames
  // over its blocks. anyFrame tells whether the range meets a recorded frame.
  std::vector<std::string> BuildTimeRangeTexts(const SBILIST& list, int rate, double start, double end,
                                               bool& anyFrame);
  // ---- downloads the control bar starts ----
  // One scene of a multi-camera download: the scene's times in each recorded block become the
  // camera's save range (under the bar's busy dialog, the live image off meanwhile), then the
  // save into the scene's file path starts. Non-zero when the camera accepted the save; 0, with
  // nothing saved, when the camera is not connected, the scene has no path, its times meet no
  // recorded frame, or the range, the synchronised download or the image correction data check
  // refuses it.
  int StartSceneDownload(SceneParam& scene) override;
  // The save of the range between two positions into the document's save path.
  int StartRangeDownload(const FramePos& begin, const FramePos& end) override;
  // The camera's image correction data before a download; 0 while not connected.
  virtual int CheckImageCorrectionData();
  // The busy dialog's job of a save range: live image off, the range written (back on when
  // the write failed).
  int SetRangeWithLiveOff(const FramePos& first, const FramePos& last, bool clamped);
  // A synchronised multi-camera download of the bar runs and does not take this document.
  bool SyncDownloadRefuses();
  std::string m_strDownloadFileName;
  static constexpr int kStringSetSaveRange = 4363;
  static constexpr int kStringCheckCorrection = 872;

  // ---- live images ----
  int SetLiveImage(bool on) override;
  int SetPkvdLive(bool on, bool wait) override { return SetPkvdLive(on, wait, 1); }
  virtual int SetPkvdLive(bool on, bool wait, int count);
  int LiveAtPosition(const FramePos& pos) override { return LiveAtPosition(pos, true); }
  virtual int LiveAtPosition(const FramePos& pos, bool flag);
  bool IsPkvdLive() override;
  int SetLiveInterval(int32_t interval) override;
  int32_t GetLiveInterval() override;
  virtual int ShowPositionLive(const FramePos& pos, bool flag);
  // The position shown once through the recorded frame's live image (switched off again), then
  // the control bar's entry of the document refreshed; 0 without a camera or while it runs.
  virtual int ShowPositionLiveOnce(const FramePos& pos);
  // The document's position change: no nesting; a request that arrives meanwhile is posted to
  // the main window as message 1540 (block, frame) and runs after this one.
  int SetCurrentPos(const FramePos& pos) override;
  int ShowPositionInBar(const FramePos& pos) override;
  void SetCurrentPosQuiet(const FramePos& pos) override { CLuvexDoc::SetCurrentPos(pos); }
  virtual FramePos GetLivePosition();
  // Writes the recorded-frame live switch with the main frame's live-start mark around it.
  int SwitchRecordedLive(bool on);
  // The live information of a new live image of the camera: kept, and the waits for live
  // images (and for the recorded frame it shows) are told.
  void OnLiveInformation(const std::string& text) override;
  virtual bool CanShowLive();
  virtual bool WaitLiveFrames(uint32_t timeoutMs, int count);
  bool WaitLiveImage(int timeoutMs) override {
    return WaitLiveFrames(static_cast<uint32_t>(timeoutMs > 0 ? timeoutMs : 0), 1);
  }
  // A split-display camera showing one head delivers stale live images after a switch, as
  // after a head change: the sync display drops them.
  bool NeedsLiveThinning() override { return IsSplitDisplayCamera() && GetChipSelection().chips.size() == 1; }
  void DiscardLiveFrames(int timeoutMs, int count) override {
    WaitLiveFrames(static_cast<uint32_t>(timeoutMs > 0 ? timeoutMs : 0), count);
  }
  // Waits for live images until their scale fits the video frame; false after the time-out.
  virtual bool WaitLiveScale(uint32_t timeoutMs);
  ZeloV5DocOptions Options() const;
  static constexpr platform::window::UINT kMsgPositionRequest = 1540;
  static constexpr platform::window::UINT kMsgFrameModeChange = platform::window::WM_APP + 5;
  static constexpr uint32_t kLiveScaleFrameMs = 1000;
  static constexpr int kPlayRangeBusyWaitMs = 0;
  FramePos m_posRequested{0, 0};
  bool m_bPositionChanging = false;
  bool m_bShowingOnce = false;
  // Set while RefreshPlayPosition's mode-change message runs in the frame.
  bool m_bPlayRefreshing = false;

  // ---- live-image geometry ----
  // The recorded frame in the live image: field 4 to 9 of the live information with the frame
  // size, rotated and mirrored with the displayed image; false for an empty rectangle.
  virtual bool GetSensorFrameRect(const std::string& liveInfo, int32_t imageWidth,
                                  int32_t imageHeight, PixelRect& out);
  // The camera's photo area (R_PHOTOAREA) in live-image pixels; false without one.
  virtual bool GetLivePhotoAreaRect(const std::string& liveInfo, int32_t imageWidth,
                                    int32_t imageHeight, PixelRect& out);
  virtual bool GetLivePhotoAreaRectRounded(const std::string& liveInfo, int32_t imageWidth,
                                           int32_t imageHeight, PixelRect& out);
  PixelRect RotateRect(int angle, int32_t width, int32_t height, const PixelRect& r) const {
    return pelmora::RotateRect(angle, width, height, r);
  }
  // The stored rotation, which this document's view and image geometry turn with. It hides the
  // document operation of the same name (0 without a camera) on purpose: brought in, that one
  // would answer the view's non-const calls instead.
  int GetRotation() const { return m_nRotation; }
  bool GetImageSize(int* w, int* h) const override;
  // A point measured on the image, placed at the point list's selected row (row 0 when none)
  // with the document's reticle values and the colour's red, green and blue bytes. Nothing
  // while no measurement holds a point list.
  virtual void AddMeasurePoint(int32_t x, int32_t y, COLORREF colour);
  // The points of the current frame with their reticle values, and the selected row; false
  // without a point list or when the frame holds no point.
  virtual bool GetMeasurePoints(int& selected, std::list<CPointData>& points);
  // The camera's frame-size code (R_IFSZC) was read into the document by RefreshFrameSizeCode.
  bool HasFrameSizeCode() override {
    return !m_strFrameSizeCode.empty() && m_strFrameSizeCode != "---";
  }
  // The label text (the video magnification, m_strVideoMag) in its box at the top-left point.
  // The box is 64 x 30 pixels, narrower or lower (room plus 1) where there is less room.
  PixelRect DrawLabelBox(platform::gdi::DC& dc, int x, int y, int availableWidth,
                         int availableHeight) const;
  static constexpr int kLabelBoxWidth = 64;
  static constexpr int kLabelBoxHeight = 30;
  uint32_t m_labelBackColour = 0x000000;  // 0x00BBGGRR
  uint32_t m_labelTextColour = 0xFFFFFF;

  // ---- camera-side commands, switches and maintenance values ----
  int StartCameraDownload() override;
  int UpdateDriveInfo() override;
  int ResetRecordSettings() override;
  std::string GetPcjpStatusText() override;
  int SetPcjpStatus(const std::string& text) override;
  std::string GetJverText() override;
  std::string GetPcjDataText() override;
  int SetPcjData(const std::string& text) override;
  std::string GetPcjpProgressText() override;
  std::string GetFrameSizeChangeModeText() override;
  int SetFrameSizeChangeMode(const std::string& text) override;
  std::string GetLowLightSwitchText() override;
  int SetLowLightSwitch(const std::string& text) override;
  int SetLowLightText(const std::string& text) override;
  std::string GetFrameTimeText(bool inquire) override;
  int SetFrameTime(const std::string& text) override;
  int SetFrameTimeDisplay(const std::string& text) override;
  std::string GetFrameTimeDisplayText() override;
  std::string GetCameraTemperatureText() override;
  static constexpr long kLowLightPeriodNtsc = 33333;
  static constexpr long kLowLightPeriodPal = 40000;
  static constexpr int kStringFrameTimeTrigger = 832;
  static constexpr int kStringFrameTimeExposure = 833;

  // ---- chip selection and channels ----
  CChpSelParam GetChipSelection() override;
  virtual void RefreshChipSelection();
  virtual int SetChipSelection(int mode, const std::vector<int32_t>& chips);
  bool SetChipSelectionParam(const CChpSelParam& selection) override;
  virtual void GetActiveChannels(std::vector<int32_t>& out);
  virtual void GetP1V1Channels(std::vector<int32_t>& out);
  virtual void GetB1S4Channels(std::vector<int32_t>& out);
  // One camera-table entry per channel in use of a split camera (named by the device type in
  // four characters and the CID padded with zeros to four, numbered by channel, its kind from
  // the channel type); empty for others.
  void BuildChannelTable(CTormavexJdTbl& out) override;
  // The control bar's refreshes (ZeloV5DocHeads.cpp): the head settings the body's layout
  // display is drawn from, and the cached magnification text.
  void RefreshHeadSettings() override;
  void RefreshVideoMagText() override;

  // ---- pass-through operations ----
  int GetLastCommandStatus() override;
  void GetFrameSizeStep(int& horizontal, int& vertical) override;
  int32_t GetLiveIntervalOption() override;
  using CDevCtlDoc::HoldLiveData;
  void HoldLiveData(CLiveData* item) { m_pHeldLiveData = item; }
  void ReleaseHeldLiveData() override;
  int UpdatePlayTriggerMode(const std::string& text) override;
  void SetCommandTimeout(int ms) override;
  void SetInquireAllTimeout(int ms) override;
  int ApplyLiveIntervalOption() override;
  void RestartLiveImage() override;
  std::string GetServerVersionText() override;
  int GetOnOffChoicesOnFirst(std::vector<std::string>& list) override;

  // ---- the bar's operations (binding, readiness) ----
  void BindController(CZeloCtl* jdControl, CCamCtlBase* serverControl) override;
  bool AcceptsArmStarted() override { return false; }
  bool IsNotReady() override { return !IsCameraConnected(); }
  void SetAuxReplyFlag(int) override {}
  bool IsLensConfirmed() const override { return m_bLensConfirmed; }
  void SetLensConfirmed(bool confirmed) override { m_bLensConfirmed = confirmed; }
  void SetLiveDisplay(bool on) override { SetLiveImage(on); }
  int MoveToPosition(const FramePos& pos) override { return SetCameraPos(pos); }
  int MoveToPosition2(const FramePos&) override { return 0; }
  int Reconnect() override { return 0; }
  int ChangeSegment(int segment) override { return SelectSegment(segment); }
  std::string GetSavableFramesText() override { return GetDownloadFreeText(); }
  int64_t GetRequiredFrameCount() override { return CountRangeFrames(); }
  std::string GetHubRoleText() override { return {}; }
  bool WaitForReadyState() override { return WaitUntilReady(); }
  bool IsFrameStraddlingSupported() override { return false; }
  int RecordCamera() override { return 0; }
  int StopCamera() override { return 0; }
  int SetVokaLive(bool) override { return 0; }
  // The save of the camera's memory onto its own drive: started with L_DOWNLOAD; its progress
  // is the first field of L_DLFRM (the frames still to save; 0 at the end, negative when the
  // camera ended it), its text the file the camera writes (L_SAVEFILE).
  int StartUsbSave() override { return StartCameraDownload(); }
  int64_t GetUsbSaveProgress(std::string& text) override;
  std::string GetRecordModeText() override { return {}; }
  // The bar's save-range job: phase 0 switches the live image off, phase 1 back on.
  int EditDownloadRange(int phase) override { return SetLiveImage(phase != 0); }
  int SetDownloadRange(const FramePos& begin, const FramePos& end, bool clamped) override {
    return clamped ? SetSaveRangeClamped(begin, end) : SetCameraDownloadRange(begin, end);
  }
  int SetCameraDownloadRange(const FramePos& begin, const FramePos& end) override {
    return SetSaveRange(begin, end);
  }
  bool GetCameraFlag() override { return false; }
  bool HasImageIntensifier() override { return false; }
  void RefreshDocument() override {}
  void RefreshRecordingInfo() override {}
  int OnCopyData(const CopyDataBlock&) override { return 0; }
  std::span<uint8_t> LiveImageBuffer() override { return {}; }
  void ProcessLiveImage() override {}

  // ---- the composed live image (LiveComposeDoc.cpp) ----
  // The bar's live picture, composed into the display bitmap; true when it was taken.
  bool TakeLiveImage(const QImage& picture) override;
  // A live frame as a bitmap (the caller keeps it); nothing when it cannot be read.
  virtual void OnLiveImage(const platform::gdi::Bitmap* bitmap);
  std::shared_ptr<LiveSpiItems> m_eventItems;  // the superimposed items, made on first use
  // The playback cursor (m_posLive) follows a recorded frame of the camera's live image, by the
  // camera mode its live text gives: in PLAY or LOOP it moves to every frame, and the frame is
  // at a mark when playback passed an event mark on its way across the blocks; in READY it moves
  // only to another position, at a mark when that position is one. A burst recording's positions
  // are in block 0. The result is kPlayCursorMoved and kPlayCursorAtMark as they hold; 0 in any
  // other mode.
  static constexpr int kPlayCursorMoved = 1;
  static constexpr int kPlayCursorAtMark = 2;
  int SetPlayCursor(const FramePos& position);

  // ---- operations of the setting topics still to come: answered as without a camera ----
  double GetMinExposureMicros() override { return 0.0; }

  // --- settings texts I: recording and playback writers and texts, identity and status
  // texts, external sync, choice lists ---
  // recording and playback setting texts (without a camera: the kept texts or "---")
  std::string GetRecSceneText() override;
  std::string GetPlaySceneText() override;
  std::string GetRecGainText() override;
  std::string GetPlayGainText() override;
  std::string GetRecWhiteBalanceText() override;
  std::string GetPlayWhiteBalanceText() override;
  std::string GetRecEnhanceText() override;
  std::string GetPlayEnhanceText() override;
  std::string GetRecGammaText() override;
  std::string GetPlayGammaText() override;
  std::string GetRecChromaText() override;
  std::string GetPlayChromaText() override;
  std::string GetRecKneeText() override;
  std::string GetPlayKneeText() override;
  std::string GetRecMessageText() override;
  std::string GetPlayMessageText() override;
  std::string GetRecTriggerSelectText() override;
  std::string GetPlayTriggerSelectText() override;
  std::string GetRecShutterText() override;
  std::string GetPlayShutterText() override;
  std::string GetRecCustomShutterText() override;
  std::string GetPlayCustomShutterText() override;
  std::string GetRecAutoExposureText() override;
  // The camera offers auto exposure: it is connected and reports an auto-exposure setting.
  bool HasStatusText() override;
  std::string GetPlayAutoExposureText() override;
  std::string GetPlayRecRateText() override;
  std::string GetPlayFrameSizeText() override;
  std::string GetPlayRecTimeText() override;
  std::string GetRecRateText() override;
  std::string GetFrameSizeText() override;
  int32_t GetLowLightPeriod() override;
  std::string GetLowLightRateText() override;
  int32_t GetTriggerValue() override;
  // The shutter as a number for the dialogs; -1 without a camera.
  virtual int32_t GetRecShutterNumber();
  // Models whose low light is a recording setting (R_LOWLIGHT) rather than G_LOWLIGHT.
  virtual bool UsesRecLowLight() { return false; }
  // A custom shutter text "%d %d %d" as shown: "%0.1fus" for nanosecond units, else "%ldus".
  static std::string CustomShutterShown(const std::string& text);
  // While the camera uses a custom frame size: R_IFSZC as "%ld*" and "%ldx%ld*".
  bool ReadCustomFrameTexts(std::string& rate, std::string& size);

  // writers of the recording and playback settings
  int SetDeviceId(const std::string& text) override;
  int SetScene(const std::string& text) override;
  int SetGainText(const std::string& text) override;
  int SetGammaText(const std::string& text) override;
  int SetRecMessageText(const std::string& text) override;
  int SetKneeText(const std::string& text) override;
  int SetEnhanceText(const std::string& text) override;
  int SetWhiteBalanceText(const std::string& text) override;
  int SetChromaText(const std::string& text) override;
  int SetTriggerPosText(const std::string& text) override;
  int SetTriggerValue(int32_t value) override;
  int SetEventRecording(bool on) override;
  // The block count, then the record method; nonzero only when both reached the camera.
  int SetRecMethodAndBlocks(const std::string& method, const std::string& count) override;
  int SetPlayWhiteBalanceText(const std::string& text) override;
  int SetPlayKneeText(const std::string& text) override;
  int SetPlayGainText(const std::string& text) override;
  int SetPlayGammaText(const std::string& text) override;
  int SetPlayChromaText(const std::string& text) override;
  int SetPlayRecMessageText(const std::string& text) override;
  int SetPlayEnhanceText(const std::string& text) override;
  int SetShutterText(const std::string& text) override;
  int SetCustomShutterText(const std::string& text) override;
  bool IsCustomShutterValid() override;
  bool IsCustomShutter() override;
  int RefreshShutterInfo() override;
  int RefreshFrameSizeLimit() override;
  int SetRecordRateText(const std::string& rate) override;
  int SetFrameSizeText(const std::string& size) override;
  using CDevCtlDoc::SetRateAndSizeText;
  virtual int SetRateAndSizeText(const std::string& rate, const std::string& size);
  int SetRecFrameRateAndSize(const std::string& rateText, const std::string& sizeText) override;
  // The R_CFSZ code of the pair in the camera's standard frame sizes, keeping the rate (or the
  // size); empty when there is none.
  virtual std::string FrameSizeCode(const std::string& rate, const std::string& size,
                                    bool rateChosen);
  // The standard entries of an R_IFSZ text (its first entry is the custom one).
  std::unique_ptr<CIFSZDataManeger> LoadStandardFrameSizes(const std::string& text, int tableFlag = 0);
  std::string m_strShutterText;  // R_SHUTTER as last refreshed ("CUSTOM" or the shown text)

  // identity and status texts
  std::string GetDeviceIdText() override;
  std::string GetDeviceTypeText() override;
  std::string GetModelCodeText() override;
  std::string GetSerialNumberText() override;
  std::string GetHeadNumberLabel() override;
  std::string GetDeviceVersionText() override;
  std::string GetDeviceSubVersionText() override;
  std::string GetMemorySizeText() override;
  std::string GetMacAddressText() override;
  std::string GetConnectedMacAddressText() override;
  std::string GetIpAddressText() override;
  std::string GetBatteryStatusText() override;
  std::string GetCurrentSegmentText() override;
  std::string GetZeroCountText() override;
  std::string GetUnsupportedText() override;
  std::string GetHardwareRevText() override;
  std::string GetHardwareRevisionText();
  std::string GetSystemTimeText();
  bool IsOwnRecParam(const CRecParam& record) override;

  // external synchronisation (EST)
  std::string GetEstModeText() override;
  std::string GetEstPolarity1Text() override;
  std::string GetEstPolarity2Text() override;
  std::string GetPlayEstModeText() override;
  std::string GetPlayEstPolarity1Text() override;
  std::string GetPlayEstPolarity2Text() override;
  // R_ESTMODE parsed (a QV-3 reports its second word as "---"); empty without a camera.
  virtual CESTParam GetESTParam();
  bool IsEstOn() override;
  std::string GetEstKindText() override;
  std::string GetEstSyncCaption() override;
  std::string GetRecSyncCaption() override;
  std::string GetPlaySyncCaption() override;
  int SetEstModeText(const std::string& text) override;
  int SetEstSyncCaption(const std::string& caption) override;
  int SetESTSettings(const std::string& mode, const std::string& polarity1,
                     const std::string& polarity2) override;
  int SetEstParamText(const std::string& text) override;
  // Accept "POSI" and "NEGA" only.
  int SetEstPolarity1Text(const std::string& text) override;
  int SetEstPolarity2Text(const std::string& text) override;
  void SaveEstMode() override;
  void RememberEstMode(const std::string& mode) override;
  std::string GetLastEstModeText() override;
  int GetEstSyncCaptionChoices(std::vector<std::string>& list) override;
  int GetEstSyncChoices(std::vector<std::string>& list) override;
  virtual int GetEstModeChoices(std::vector<std::string>& list);
  // The camera-table device type names a QV-3, which has no EST1.
  bool IsQv3Camera() const;

  // choice lists
  int GetKneeChoices(std::vector<std::string>& list) override;
  int GetGainChoices(std::vector<std::string>& list) override;
  int GetGammaChoices(std::vector<std::string>& list) override;
  int GetEnhanceChoices(std::vector<std::string>& list) override;
  int GetRecChromaChoices(std::vector<std::string>& list) override;
  int GetPlayChromaChoices(std::vector<std::string>& list) override;
  int GetRecWhiteBalanceChoices(std::vector<std::string>& list) override;
  int GetPlayWhiteBalanceChoices(std::vector<std::string>& list) override;
  int GetTriggerSelectChoices(std::vector<std::string>& list) override;
  void GetFixedLowLightRateChoices(std::vector<std::string>& list) override;
  int GetOnOffChoices(std::vector<std::string>& list) override;
  int GetLockChoices(std::vector<std::string>& list) override;
  int GetOffOnlyChoices(std::vector<std::string>& list) override;
  int GetMultiBlockChoices(std::vector<std::string>& list) override;
  int GetRecModeChoices(std::vector<std::string>& list) override;
  int GetEstModeChoiceList(std::vector<std::string>& list) override;
  int GetAutoViewChoices(std::vector<std::string>& list) override;
  int GetBitDepthChoices(std::vector<std::string>& list) override;
  int GetDynamicRangeChoices(std::vector<std::string>& list) override;
  int GetExposureModeChoices(std::vector<std::string>& list) override;
  int GetTriggerInputChoices(std::vector<std::string>& list) override;
  int GetVideoOutChoices(std::vector<std::string>& list) override;
  int GetExposurePolarityChoices(std::vector<std::string>& list) override;
  int GetServerModeChoices(std::vector<std::string>& list) override;
  int GetMagnificationChoices(std::vector<std::string>& list) override;
  int GetCharacterDisplayChoices(std::vector<std::string>& list) override;
  int GetFrameDisplayChoices(std::vector<std::string>& list) override;
  int GetInfoColourChoices(std::vector<std::string>& list) override;
  int GetSyncSourceChoices(std::vector<std::string>& list) override;
  int GetPlayRateChoices(std::vector<std::string>& list) override;
  int GetAutoExposureLevelChoices(std::vector<std::string>& list) override;
  int GetAutoExposureAreaChoices(std::vector<std::string>& list) override;
  int GetPlayRecRateChoices(std::vector<std::string>& list) override;
  int GetPlayFrameSizeChoices(std::vector<std::string>& list) override;
  int GetSegmentChoices(std::vector<std::string>& list) override;
  int GetBlockChoices(std::vector<std::string>& list) override;
  int GetShutterChoices(std::vector<std::string>& list) override;
  int GetRecRateChoices(std::vector<std::string>& list) override;
  int GetFrameSizeChoices(std::vector<std::string>& list) override;
  int GetFrameSizeChoicesOfTable(std::vector<std::string>& list, int tableFlag) override;
  int GetMemoryPartitionChoices(std::vector<std::string>& list) override;
  int GetMemoryPartitionCountChoices(std::vector<std::string>& list) override;
  int GetLowLightRateChoices(std::vector<std::string>& list) override;
  int FillLowLightRateChoices(std::vector<std::string>& list) override;
  bool HasFrameSizeEntry(const std::string& rate, const std::string& size) override;
  // The rate list (or the size list) of R_IFSZ for a rate and size, as the option
  // FRATE_PRIORITY constrains one by the other; the table is made with `tableFlag`.
  int BuildRateOrSizeChoices(std::vector<std::string>& list, bool rates,
                             const std::string& rateText, const std::string& sizeText, int tableFlag = 0);
  // FRATE_PRIORITY of [OPTION] as the program holds it (on without a program).
  virtual bool IsFrameRatePriority();
  int BuildPartitionChoices(std::vector<std::string>& list, bool countsOnly);
  // The camera frame finished its set-up after the camera connected (cleared when it
  // disconnects); memory partitions are offered only then.
  virtual bool IsSetUpComplete() const { return m_bSetUpComplete != 0; }
  void SetSetUpComplete(bool done) { m_bSetUpComplete = done ? 1 : 0; }
  int32_t m_bSetUpComplete = 0;
  // The frame's set-up reads the settings once the camera's inquiry has ended.
  bool HasReadCameraSettings() const override { return IsSetUpComplete(); }

 protected:
  int WriteUnlessEqual(int id, const std::string& current, const std::string& text);
  bool PlaySideWritable();
  int WriteFrameSizeCode(const std::string& code);
  std::string EstCaptionOf(const std::string& mode);
  int WriteEstText(const std::string& text);
  int SetEstPolarityWord(int index, const std::string& text);

 public:
  // --- end of settings texts I ---

  // --- settings texts II ---
  // Synchronisation, locks, video output and exposure (ZeloV5DocSync.cpp).
  std::string GetSyncModeText() override;
  std::string GetIrigSyncText() override;
  bool IsSyncExternal() override;
  // "INT", "EXT" or "IRIG" (strings 198 to 200) from G_SYNCMODE and G_IRIGSYNC.
  std::string GetSyncSourceCaption() override;
  std::string GetTimeSourceCaption() override;
  int GetTimeSourceChoices(std::vector<std::string>& list) override;
  bool IsVideoOutput() override;
  // L_LOCK; fresh asks the camera for it first.
  std::string GetLockText(bool fresh) override;
  std::string GetPcLockText() override;
  std::string GetPadLockText() override;
  std::string GetVideoOutText() override;
  std::string GetAutoViewText() override;
  std::string GetExposurePolarityCaption() override;
  std::string GetServerModeText() override;
  std::string GetRecExposureModeText() override;
  std::string GetPlayExposureModeText() override;
  std::string GetRecExposureModeCaption() override;
  std::string GetPlayExposureModeCaption() override;
  int SetSyncExternal(int external) override;
  int SetSyncMode(const std::string& text) override;
  int SetTimeSourceCaption(const std::string& text) override;
  int SetVideoOutput(bool on) override;
  int SetIrigSyncText(const std::string& text) override;
  // The IRIG switch is written before the sync mode.
  int SetSyncSourceCaption(const std::string& text) override;
  int SetLockText(const std::string& text) override;
  int SetPcLock(const std::string& text) override;
  int SetPadLock(const std::string& text) override;
  int SetVideoOutText(const std::string& text) override;
  int SetAutoViewText(const std::string& text) override;
  int SetExposurePolarityCaption(const std::string& text) override;
  int SetServerModeText(const std::string& text) override;
  int SetExposureModeCaption(const std::string& text) override;
  virtual int SetAutoExposureText(const std::string& text);
  int SetAutoExposureText(const CAESettingParam& setting) override;
  static constexpr int kStringSyncInt = 198;
  static constexpr int kStringSyncExt = 199;
  static constexpr int kStringSyncIrig = 200;
  static constexpr int kStringPosi = 171;
  static constexpr int kStringNega = 172;
  static constexpr int kStringExposureLegacy1 = 892;
  static constexpr int kStringExposureLegacy2 = 893;
  static constexpr int kStringExposureStandard = 899;
  static constexpr int kStringTimeInternal = 210;
  static constexpr int kStringTimeHub = 211;
  static constexpr int kStringTimeIrig = 230;

  // Image trigger, trigger interface, DIO polarities, filters, relative time
  // (ZeloV5DocTrigger.cpp).
  bool HasImageTriggerLevel() override;
  int SetImageTrigger(const std::string& text) override;
  std::string GetImageTriggerText() override;
  std::string GetPlayImageTriggerText() override;
  int GetImageTriggerChoices(std::vector<std::string>& list) override;
  // G_TRIGIF as read; tests for a bound controller only.
  virtual std::string GetTrigIfParamText();
  virtual CTrigIFParam GetTrigIFParam();
  virtual int SetTrigIfParamText(const std::string& text);
  int SetTrigIfText(const std::string& text) override;
  // Takes the input selection only when it is neither ANY nor BOTH, each non-empty polarity.
  virtual int SetTrigIf(const std::string& input, const std::string& polarity1,
                        const std::string& polarity2);
  int SetTrigIf(const CTrigIFParam& setting) override;
  std::string GetTrigIfTypeText() override;
  int SetTrigIfType(const std::string& text) override;
  std::string GetTrigIfPolarity1Text() override;
  int SetTrigIfPolarity1(const std::string& text) override;
  std::string GetTrigIfPolarity2Text() override;
  int SetTrigIfPolarity2(const std::string& text) override;
  virtual CTrigIFParam GetTrigIfExParam();
  std::string GetTrigIfExTypeText() override;
  int SetTrigIfExText(const std::string& text) override;
  virtual int SetTrigIfEx(const std::string& input, const std::string& polarity1,
                          const std::string& polarity2);
  int SetTrigIfEx(const CTrigIFParam& setting) override;
  int SetTrigIfExType(const std::string& text) override;
  int GetTrigIfExTypeChoices(std::vector<std::string>& list) override;
  std::string GetTrigIfExPolarity1Text() override;
  // Also takes the display texts "Posi" and "Nega".
  int SetTrigIfExPolarity1(const std::string& text) override;
  int GetTrigIfExPolarity1Choices(std::vector<std::string>& list) override;
  std::string GetTrigIfExPolarity2Text() override;
  // Also takes the display texts "CRNT ON" and "CRNT OFF".
  int SetTrigIfExPolarity2(const std::string& text) override;
  int GetTrigIfExPolarity2Choices(std::vector<std::string>& list) override;
  virtual CDIOParam GetDIOParam();
  int SetDIOSettings(const std::string& dio1, const std::string& dio2,
                     const std::string& dio3) override;
  int SetDioText(const std::string& text) override;
  std::string GetDio1Text() override;
  std::string GetDio2Text() override;
  std::string GetDio3Text() override;
  int SetDio1(const std::string& text) override;
  int SetDio2(const std::string& text) override;
  int SetDio3(const std::string& text) override;
  std::string GetTrigFilterText() override;
  int SetTrigFilter(const std::string& text) override;
  std::string GetEstFilterText() override;
  int SetEstFilter(const std::string& text) override;
  // The synchronisation switches exist on "qv8" device types only (empty text on others).
  std::string GetPlayEstSyncText() override;
  std::string GetPlayTrigSyncText() override;
  std::string GetTrigSyncText() override;
  int SetTrigSync(const std::string& text) override;
  int GetTrigSyncChoices(std::vector<std::string>& list) override;
  std::string GetRelTimeBaseText() override;
  int SetRelTimeBase(const std::string& text) override;
  int GetRelTimeBaseChoices(std::vector<std::string>& list) override;
  static constexpr int kStringCurrentOn = 107;
  static constexpr int kStringCurrentOff = 108;
  static constexpr int kStringRelTimeFrame = 4086;
  static constexpr int kStringRelTimeSignal = 4087;

  // Custom frame size, record method, depth, exposure phase, black balance, colour, LUT,
  // photo area, EST view (ZeloV5DocImage.cpp).
  bool GetCustomFrameSize(int32_t& rate, int32_t& width, int32_t& height) override;
  int SetCustomFrameSize(int32_t rate, int32_t width, int32_t height) override;
  // Writes R_IFSZC without comparing; with switchOn, then the custom frame-size mode.
  virtual int SetCustomFrameSize(int32_t rate, int32_t width, int32_t height, bool switchOn);
  bool IsCustomFrameSizeMode() override;
  int SetCustomFrameSizeMode(bool on) override;
  std::string GetFrameSizeListText() override;
  // The custom entry (first of R_IFSZ) as rate and size texts each followed by "*".
  bool GetFirstListedRateAndSize(std::string& rate, std::string& size);
  bool IsVideoRate25() override;
  std::string GetRecMethodText() override;
  int SetRecMethod(const std::string& text) override;
  std::string GetPlayRecMethodText() override;
  std::string GetDepthText() override;
  int SetDepth(const std::string& text) override;
  std::string GetPlayDepthText() override;
  std::string GetDynamicRangeText() override;
  int SetDynamicRange(const std::string& text) override;
  std::string GetPlayDynamicRangeText() override;
  std::string GetExposurePhaseText() override;
  // 0 to 360 degrees; "0" only as exactly that text.
  int SetExposurePhase(const std::string& text) override;
  std::string GetPlayExposurePhaseText() override;
  std::string GetDcsnsText() override;
  // Writes an empty text to G_BB, which starts black balance.
  virtual int StartBlackBalance();
  int StartBlackBalance(const std::string& text) override;
  std::string GetBlackBalanceStateText() override;
  int GetBlackBalanceStateChoices(std::vector<std::string>& list) override;
  int SetRecBlackBalance(const std::string& text) override;
  std::string GetRecBlackBalanceText() override;
  int SetPlayBlackBalance(const std::string& text) override;
  std::string GetPlayBlackBalanceText() override;
  // Black balance runs on this camera or on another document of the same model and CID.
  virtual bool IsBlackBalanceBusy();
  bool IsMonochromeCamera() const { return m_strColourKind == "BW"; }
  std::string GetRgbMatrixEnableText() override;
  int SetRgbMatrixEnable(const std::string& text) override;
  std::string GetPlayRgbMatrixEnableText() override;
  int SetPlayRgbMatrixEnable(const std::string& text) override;
  int GetRgbMatrixEnableChoices(std::vector<std::string>& list) override;
  int GetPlayRgbMatrixEnableChoices(std::vector<std::string>& list) override;
  std::string GetPlayLutSelectText() override;
  int SetPlayLutSelect(const std::string& text) override;
  std::string GetLutSelectText() override;
  int SetLutSelect(const std::string& text) override;
  int GetPlayLutSelectChoices(std::vector<std::string>& list) override;
  int GetLutSelectChoices(std::vector<std::string>& list) override;
  CCustomLutParam GetPlayCustomLut() override;
  int SetPlayCustomLut(const CCustomLutParam& lut) override;
  CCustomLutParam GetCustomLut() override;
  int SetCustomLut(const CCustomLutParam& lut) override;
  // The recording's table and the live one, as the custom LUT dialog names them.
  int SetRecordCustomLut(const CCustomLutParam& lut) { return SetPlayCustomLut(lut); }
  int SetLiveCustomLut(const CCustomLutParam& lut) { return SetCustomLut(lut); }
  std::string GetPlayPhotoAreaText() override;
  int SetPlayPhotoArea(const std::string& text) override;
  std::string GetPhotoAreaText() override;
  int SetPhotoArea(const std::string& text) override;
  std::string GetEstViewText() override;
  int SetEstView(const std::string& text) override;
  int GetEstViewChoices(std::vector<std::string>& list) override;
  static constexpr int kStringEstViewOff = 4265;
  static constexpr int kStringEstViewOn = 4266;

  // Video output, on-screen display, clock and time stamps, camera number
  // (ZeloV5DocDisplay.cpp).
  std::string GetVideoMagText() override;
  int SetVideoMag(const std::string& text) override;
  std::string GetVideoScrollXText() override;
  std::string GetVideoScrollYText() override;
  virtual int SetVideoScroll(int x, int y);
  virtual int SetVideoScrollX(const std::string& text);
  virtual int SetVideoScrollY(const std::string& text);
  int SetVideoScrollX(int x) override;
  int SetVideoScrollY(int y) override;
  std::string GetVideoDisplayText(bool inquire) override;
  virtual int SetVideoDisplayText(const std::string& text);
  std::string GetCharDisplayText() override;
  int SetCharDisplay(const std::string& text) override;
  std::string GetFrameDisplayText() override;
  int SetFrameDisplay(const std::string& text) override;
  std::string GetCafmText() override;
  int SetCafm(const std::string& text) override;
  std::string GetWarningDisplayText() override;
  // Bits 0 to 4 from the text's number; the camera's bits 5 to 15 are kept.
  virtual int SetWarningDisplay(const std::string& text);
  int SetWarningDisplay(int bits) override;
  int GetWarningDisplayFlags(std::vector<int>& flags) override;
  // Entry i: 0 clears bit i, 1 sets it, other values leave it; at most 16 entries.
  int SetWarningDisplayFlags(const std::vector<int>& flags) override;
  std::string GetInfoDisplayText() override;
  int SetInfoDisplay(const std::string& text) override;
  int GetInfoDisplayChoices(std::vector<std::string>& list) override;
  std::string GetRotationText() override;
  int SetRotation(const std::string& text) override;
  int GetRotationChoices(std::vector<std::string>& list) override;
  std::string GetCameraNumberText() override;
  std::string GetElapsedTimeText(bool inquire) override;
  // G_DTIME, written only in READY; a refusal with status 103 is shown and counts as done.
  int SetCameraDateTime(const std::string& text) override;
  std::string GetDateTimeText() override;
  int SetDateTime(const std::string& text) override;
  int SetDisplayVideoTime(const std::string& text) override;
  int GetTimeBaseChoices(std::vector<std::string>& list) override;
  std::string GetTimeStampEnableText() override;
  int SetTimeStampEnable(const std::string& text) override;
  std::string GetPlayTimeStampEnableText() override;
  int GetTimeStampEnableChoices(std::vector<std::string>& list) override;
  std::string GetTimeStampModeText(bool inquire) override;
  static constexpr int kStringInfoAlways = 4006;
  static constexpr int kStringInfoStop = 4007;
  static constexpr int kStringDateTimeNotReady = 184;
  static constexpr int kStringDateTimeFailed = 97;
  static constexpr int kStatusNotReady = 103;

  // Set-up, information texts, property text, recording-parameter record, menus
  // (ZeloV5DocInfo.cpp).
  void FillCameraRecord(CZeloParam& entry) override;
  int LoadSettingParams() override;
  std::string GetPoInfoText(bool refresh) override;
  std::string GetCamInfoText(bool refresh) override;
  std::string GetCamConfigExText(bool refresh) override;
  std::string GetCamConfigModeText(bool refresh) override;
  virtual void RefreshPoInfo();
  virtual void RefreshCamInfo();
  int ApplyCameraConfig() override;
  int SetCameraConfigEx(const std::string& text) override;
  // The joined text of the camera's property set.
  virtual std::string GetPropertyText();
  std::string GetPropertyInfoText() override { return GetPropertyText(); }
  // Fills the recording-parameter record (m_recParam) from the camera and writes it to the
  // file's REC_PARAM section; the write's result.
  virtual bool StoreRecParam(const std::string& fileName);
  // Reads the record from the file (when named) and applies it to the camera: 1 when applied
  // (each setting on its own), 0 when the file cannot be read, -1 when the record is of
  // another camera (nothing is written), kPartlySetRecParam when some setting was not taken
  // (the record's unsetKeys name them).
  virtual int ApplyRecParam(const std::string& fileName);
  // The white balance a setting file keeps: the shown one, or none while the camera has given
  // none (shown as the bare "K", which no camera takes back).
  std::string GetRecordedWhiteBalanceText();
  // "Detached" while not connected.
  virtual std::string GetStateText();
  int GetRecordRateNumber() override;
  // "ON" 1, "EST1" 2, "EST2" 3, else 0; -1 without camera.
  virtual int GetPlayEstKind();
  // Notes in the bar's warning log that the recording has no time stamps.
  virtual void UpdateWarningDisplay();
  // Positions of the items of the camera's context menu that do not apply now.
  virtual void GetContextMenuItems(std::vector<int>& positions);
  // Checks the auto-exposure level in the menu's "AE" pop-up; drops the USB save when the
  // options hide it.
  virtual void UpdateContextMenu(QMenu* menu);
  virtual int GetDocumentKind() { return kDocumentKindV5; }
  // The camera list's right-click menu: the sub-menu of the document's kind, greyed and
  // adjusted by the two operations above.
  int GetContextMenuIndex() const override { return const_cast<CZeloV5Doc*>(this)->GetDocumentKind(); }
  void GetDisabledMenuItems(std::vector<int>& list) const override {
    list.clear();
    const_cast<CZeloV5Doc*>(this)->GetContextMenuItems(list);
  }
  void PrepareContextMenu(void* menu) override { UpdateContextMenu(static_cast<QMenu*>(menu)); }
  // Takes the control bar's status code of the document when it changed.
  virtual void RefreshStatusCode();
  int32_t m_nMemoryTotalSetting = 0;  // memory total read by LoadSettingParams
  static constexpr int kDocumentKindV5 = 3;
  static constexpr int kStringNoTimeStamps = 291;
  static constexpr int kPartlySetRecParam = -2;
  static constexpr int kRejectedRecParam = -1;
  static constexpr int kCommandUsbSave = 33053;
  static constexpr int kMenuPosAutoExposure = 9;
  // --- end of settings texts II ---

  // ---- members ----
  CCamCtlBase* m_pCamCtl = nullptr;  // the bar's controller; not owned
  CVideoSettingParam m_videoSetting;
  FramePos m_posRequest{0, 0};
  int32_t m_bShowReticle = 0;
  std::string m_strLiveInfo;
  FramePos m_posLive{0, 0};
  std::string m_strVideoMag;
  int32_t m_nSegmentDefault = 0;
  int32_t m_nLiveWidth = 0;
  int32_t m_nLiveHeight = 0;
  std::string m_strLastEstMode;
  ImageTriggerParam m_imageTrigger;
  int32_t m_bIdle = 1;
  CChpSelParam m_chpSel;
  CCamInfoParam m_camInfo;
  CPoInfoParam m_poInfo;
  uint8_t m_bHasRecRanges = 0;
  int32_t m_bAeAreaDlgShown = 0;
  CLiveData* m_pHeldLiveData = nullptr;  // lent by the controller's live buffer
  std::map<int32_t, std::string> m_serverRequirements;
  std::string m_strPlayFilter;  // P_CAM_FILTER of the recording in memory

 protected:
  // The bound controller as the V5 controller family, null when none is bound.
  CDraloCtl* Ctl() const;
  // Shows the text of a failed camera read in a message box.
  static void ShowReadError(const std::string& text);
  bool GetBlockRange(int id, int block, int32_t& first, int32_t& last);
  // The text after a fresh inquiry ("---" while not connected).
  std::string InquiredText(int id);
  FramePos GetPlayRangePos(bool first);


 private:
  FramePos m_playStart{0, 0};
  bool m_bLensConfirmed = false;
};

}  // namespace pelmora
