#pragma once
// CZeloV5Doc: the document of one QV-series camera reached through the V5 camera server. The
// control bar binds it to the bar's one V5 controller (never owned here); every camera
// operation then goes to that controller with the document's node. The parameter operations
// share a few shapes: plain and inquiring getters, compare-then-set setters and commands, all
// resting on the typed access of ZeloV5DocAccess.cpp.

#include <cstdint>
#include <functional>
#include <span>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/camdocs/v5/ImageGeometry.h"
#include "pelmora/camparam/ChipSelParam.h"
#include "pelmora/camparam/DisplayParams.h"
#include "pelmora/camparam/FrameSizeTable.h"
#include "pelmora/camparam/KeywordParams.h"
#include "common/camctl/CamInfoParams.h"
#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

class CCamCtlBase;
class CDraloCtl;
class CLiveData;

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
inline constexpr int kPlayMode = 1558;         // L_PLAYMODE
inline constexpr int kTimeStampData = 3070;    // P_TMSDAT
inline constexpr int kLiveSensor = 1900;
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

// What the document needs of the program around it when it closes: the documents of the camera
// list and the control bar's warning window. Unset hooks are skipped.
struct ZeloV5DocHosts {
  std::function<void(std::vector<CDevCtlDoc*>&)> cameraDocuments;
  // Hides the bar's warning window, keeping its place in the settings.
  std::function<void()> hideWarningWindow;
  // The option that restarts the live image after a change of the camera.
  std::function<bool()> liveRestartOption;
};
ZeloV5DocHosts& CurrentZeloV5DocHosts();

class CZeloV5Doc : public CDevCtlDoc, public IBarCameraDoc {
 public:
  static constexpr int kDocTypeV5 = 7;
  static constexpr int kFrameSizeStepX = 4;
  static constexpr int kFrameSizeStepY = 16;

  CZeloV5Doc();
  ~CZeloV5Doc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;

  // ---- operations this document adds ----
  virtual std::string GetHeadParamText(int head, int id);
  virtual bool SetHeadParamText(int head, int id, const std::string& text);
  // Every text is accepted.
  virtual bool AcceptNumberText(const std::string& text);
  // A new, empty table the caller owns.
  virtual std::unique_ptr<CIFSZDataManeger> CreateFrameSizeTable();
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

  // ---- segments, memory, block ranges, positions ----
  // 0 normal, 1 burst, 2 multi-block: from the play record method text.
  virtual int GetListMode();
  int GetCurrentSegment() override;
  int SelectSegment(int segment) override;
  int GetSegmentCount() override;
  int32_t GetMemoryTotal() override;
  int32_t GetSegmentSize() override;
  int32_t GetMultiBlockCount() override;
  int SetMultiBlockCount(int count) override;
  int32_t GetRecordBlockCount() override;
  bool IsMemoryEmpty() override;
  virtual std::string GetBlockInfoText();
  // First and last frame of one block (index from 0) of the play (3515) or save (3516) ranges;
  // 0 and -1 when the block has none.
  virtual bool GetBlockPlayRange(int block, int32_t& first, int32_t& last);
  virtual bool GetBlockSaveRange(int block, int32_t& first, int32_t& last);
  int64_t CountRangeFrames() override;
  bool GetPlayRangeBounds(FramePos& first, FramePos& last) override;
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
  std::string GetDownloadFree(bool inquire);
  // L_DLFREE after a fresh inquiry; "---" when the inquiry failed.
  virtual std::string GetDownloadFreeText();
  std::string GetDownloadFramesText() override;
  // Frames of a camera-side download (second field of L_DLFRM).
  int64_t GetDownloadFrames();
  std::string GetPlayModeText();
  virtual int SetPlayMode(const std::string& text);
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
  std::string GetLockText(bool) override { return {}; }
  void SetLiveDisplay(bool) override {}
  int MoveToPosition(const FramePos& pos) override { return SetCameraPos(pos); }
  int MoveToPosition2(const FramePos&) override { return 0; }
  int Reconnect() override { return 0; }
  int ChangeSegment(int segment) override { return SelectSegment(segment); }
  std::string GetSavableFramesText() override { return {}; }
  int64_t GetRequiredFrameCount() override { return 0; }
  std::string GetHubRoleText() override { return {}; }
  bool WaitForReadyState() override { return WaitUntilReady(); }
  bool IsFrameStraddlingSupported() override { return false; }
  int RecordCamera() override { return 0; }
  int StopCamera() override { return 0; }
  int SetVokaLive(bool) override { return 0; }
  int StartUsbSave() override { return 0; }
  int64_t GetUsbSaveProgress(std::string&) override { return -1; }
  std::string GetRecordModeText() override { return {}; }
  int EditDownloadRange(int) override { return 0; }
  int SetDownloadRange(const FramePos&, const FramePos&, bool) override { return 0; }
  bool GetCameraFlag() override { return false; }
  bool HasImageIntensifier() override { return false; }
  void RefreshDocument() override {}
  void RefreshRecordingInfo() override {}
  int OnCopyData(const CopyDataBlock&) override { return 0; }
  std::span<uint8_t> LiveImageBuffer() override { return {}; }
  void ProcessLiveImage() override {}

  // ---- operations of the setting topics still to come: answered as without a camera ----
  int RefreshShutterInfo() override { return 0; }
  int RefreshFrameSizeLimit() override { return 0; }
  int LoadSettingParams() override { return 0; }
  int DownloadRange(const FramePos&, const FramePos&) override { return 0; }
  int DownloadWithConversion(const FramePos&, const FramePos&) override { return 0; }
  int SetRecordRateText(const std::string&) override { return 0; }
  int SetFrameSizeText(const std::string&) override { return 0; }
  int SetShutterText(const std::string&) override { return 0; }
  int SetTriggerPosText(const std::string&) override { return 0; }
  std::string GetRecRateText() override { return "---"; }
  std::string GetFrameSizeText() override { return "---"; }
  std::string GetRecTriggerSelectText() override { return "---"; }
  std::string GetRecShutterText() override { return "---"; }
  std::string GetPlayShutterText() override { return "---"; }
  std::string GetPlayRecRateText() override { return "---"; }
  std::string GetPlayFrameSizeText() override { return "---"; }
  std::string GetPlayTriggerSelectText() override { return "---"; }
  int GetShutterChoices(std::vector<std::string>&) override { return 0; }
  int GetRecRateChoices(std::vector<std::string>&) override { return 0; }
  int GetFrameSizeChoices(std::vector<std::string>&) override { return 0; }
  int GetPlayRecRateChoices(std::vector<std::string>&) override { return 0; }
  int GetPlayFrameSizeChoices(std::vector<std::string>&) override { return 0; }
  double GetMinExposureMicros() override { return 0.0; }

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
  FramePos GetPlayRangePos(bool first);


 private:
  FramePos m_playStart{0, 0};
  bool m_bLensConfirmed = false;
};

}  // namespace pelmora
