#pragma once
// CZeloDoc: the document of one JD-series camera, a node of the V3 camera control. The control
// bar binds it to the bar's controller CZeloCtl (never owned here) and to its node; every camera
// operation then goes to that controller with the document's node. Getters ask the controller
// even while the node is not active; setters and commands answer 0 without a connection.
//
// The camera-document interface (DevCtlDocOps.inc) names several operations differently from
// the JD camera's own vocabulary; the override comments give the JD meaning where it helps.
// The operations are spread over files by family: ZeloDocAccess.cpp (typed parameter access and
// commands), ZeloDocSettings.cpp (settings as texts and values), ZeloDocExposure.cpp (shutter,
// gate, image intensifier, exposure timing, low light), ZeloDocTrigger.cpp (trigger modes and
// synchronisation), ZeloDocFrameRate.cpp, ZeloDocRanges.cpp (play range, blocks, sizes),
// ZeloDocInfo.cpp (information texts) and ZeloDocLists.cpp (selection lists).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "common/TrigTimeList.h"
#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/LensModeDoc.h"
#include "pelmora/cambar/ZeloBarMultiDlDoc.h"
#include "pelmora/camdocs/jd/ZeloDocLiveHosts.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

class CZeloCtl;
class CIFSZDataManeger;
class SceneParam;

// The application's options the JD document reads ([ZELO], [OPTION], [DEBUG] of the options
// file). The program fills them; `load` (when set) reads them afresh at each access, since the
// options sheet and the frames' priority buttons change them while documents are open, and
// `store` (when set) writes the two the document changes.
struct ZeloDocOptions {
  int frameRatePriority = 1;        // FRATE_PRIORITY
  int enableIISensor = 0;           // ENABLE_II_SENSOR
  int connectJdType = 0;            // CONNECT_JD_TYPE: 0 TCP/IP, 2 iSCSI, else Fibre Channel
  int pkvdDownloadRange = 0;        // PKVD_DOWNLOAD_RANGE
  std::string lowLightJd = "100pps";  // LOWLIGHT_JD, the last low-light level
  std::function<void(ZeloDocOptions&)> load;
  std::function<void(const ZeloDocOptions&)> store;
};
ZeloDocOptions& CurrentZeloDocOptions();

class CZeloDoc : public CDevCtlDoc, public IBarCameraDoc, public ISceneDownloadDoc, public ILensModeDoc {
 public:
  static constexpr int kDocTypeJd = 6;
  static constexpr int kDocKind = 5;
  static constexpr int kEventWaitMs = 60000;
  // The longest a segment switch waits for the camera's memory report of a segment (the one it
  // leaves, when the report of an earlier switch is still out, and the one it selects).
  static constexpr int kMemoryReportWaitMs = 5000;
  static constexpr int kModeDetached = 1;

  // Block-range operations of the document, each under the document's camera lock.
  class BlkCtl : public FNC_BLKRANGE {
   public:
    explicit BlkCtl(CZeloDoc& doc) : doc_(doc) {}
    bool SetBlockPlayRange(int block, int32_t first, int32_t last) override;
    bool SetBlockPlayStart(int block, int32_t first) override;
    bool SetBlockPlayEnd(int block, int32_t last) override;
    // The range list text; false when it is empty.
    bool GetBlockPlayRangeText(std::string& out) override;
    bool GetRangeText(std::string& out) { return GetBlockPlayRangeText(out); }
    bool SetBlockPlayBegin(int block, int32_t first) { return SetBlockPlayStart(block, first); }

   private:
    CZeloDoc& doc_;
  };

  CZeloDoc();
  ~CZeloDoc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  int GetDocType() const override { return kDocTypeJd; }

  // ---- binding ----
  void BindController(CZeloCtl* jdControl, CCamCtlBase* serverControl) override;
  CZeloCtl* Controller() const { return m_pZeloCtl; }
  BlkCtl& BlockControl() { return m_blkCtl; }

  // ---- typed parameter access (ZeloDocAccess.cpp) ----
  bool IsCameraConnected() override;  // IsConnected
  std::string GetParamText(int id) override;
  int32_t GetParamLong(int id) override;
  bool GetParamBool(int id) override;
  int16_t GetParamShort(int id) override;
  int GetParamRange(int id, int32_t& begin, int32_t& end) override;
  int SetParamText(int id, const std::string& text) override;
  int SetParamShort(int id, int16_t value) override;
  int SetParamBool(int id, bool value) override;
  int SetParamLong(int id, int32_t value) override;
  int SetParamRange(int id, int32_t begin, int32_t end) override;
  // SetParamLong; after a confirmed set, waits for the document event (kEventWaitMs) while the
  // window messages run: 1 when it came, 0 on time-out. Other results pass unchanged.
  int SetParamLongAndWaitEvent(int id, int32_t value);

  // ---- commands ----
  int StopAndWait() override;
  // Ends the camera's save: while it saves, the mode stop, which the control turns into the
  // download's abort and completes once the camera ended it; 0 at once when no save runs (a save
  // that ended by itself before the stop came leaves nothing to stop or to wait for).
  int ReadyAndWait() override;
  int ViewAndWait() override;
  int ArmAndWait() override;
  int RecAndWait() override;
  int PlayAndWait() override;
  int LoopPlayAndWait() override;
  int SaveAndWait(const std::string& path, int flags) override;  // Save(node, name, dialog)
  int InquireParam(int id) override;                             // Inquiry
  void CancelWait();
  void SetCommandTimeout(int ms) override;
  void SetInquireAllTimeout(int ms) override;  // SetInqAllTimeout
  int GetConnectionSize();

  // ---- camera mode ----
  int GetCameraMode() override { return m_nCameraMode; }
  // Keeps the mode number and makes the state text the mode's text.
  void SetCameraMode(int mode);
  void ResetCameraMode() { SetCameraMode(kModeDetached); }
  static std::string ModeText(int mode);
  // Reads the camera's mode (1028) into the mode number and the state text.
  void RefreshStateText() override;

  // ---- single-parameter operations ----
  int32_t GetModeValue();
  int SetNotifyEnable(bool on);
  bool GetVideoOutFlag();
  int SetVideoOutFlag(bool on);
  int SendRs232c(const std::string& text);
  int32_t GetPlayFrame();
  int32_t GetCurrentBlock();
  int SelectBlock(int block);
  int RefreshWhiteBalance();
  int ApplyMirror();
  int GetLastCommandStatus() override;  // GetLastFailureCode
  bool IsCameraUsable();
  int SetVideoOutput(bool on) override;  // SetVideoSelect: without the connection test
  double GetMinExposureMicros() override { return 1.0; }  // GetCustomShutterStep

  // ---- settings as texts and values (ZeloDocSettings.cpp) ----
  int SetGainText(const std::string& text) override;                // SetRecGain
  std::string GetRecGainText() override;
  int SetGammaText(const std::string& text) override;               // SetRecGamma
  int SetKneeText(const std::string& text) override;                // SetRecKnee
  int SetEnhanceText(const std::string& text) override;             // SetRecEnhance
  int SetWhiteBalanceText(const std::string& text) override;        // SetRecWhiteBalance
  int SetRecMessageText(const std::string& text) override;          // SetRecComment
  std::string GetRecMessageText() override;                         // GetRecCommentText
  int SetScene(const std::string& text) override;                   // SetRecScene
  std::string GetRecSceneText() override;
  int SetShutterText(const std::string& text) override;             // SetRecShutterSpeed
  int SetCustomShutterText(const std::string& text) override;       // SetRecCustomShutter
  int SetTriggerPosText(const std::string& text) override;          // SetRecTrigger
  std::string GetRecTriggerSelectText() override;                   // GetRecTriggerText
  int SetTriggerValue(int32_t value) override;                      // SetRecTriggerValue
  int32_t GetTriggerValue() override;                               // GetRecTriggerValue
  int SetEventFrame(bool on) override;
  bool GetEventFrameEnable() override;
  int SetEstModeText(const std::string& text) override;             // SetEstMode
  bool IsEstOn() override;                                          // IsEstModeOn
  std::string GetEstSyncCaption() override;                         // GetEstModeCaption
  std::string GetFrameTimeDisplayText() override;                   // GetTriggerTimeCaption
  int FillLowLightRateChoices(std::vector<std::string>& list) override;  // AppendLowLightRates
  int SetRecMethod(const std::string& text) override;
  int SetRecSingleMulti(const std::string& text) override;          // SetExposureMode
  int SetRecDepthText(const std::string& text) override;            // SetMultiExposure
  int SetAutoExposureText(const CAESettingParam& setting) override;  // SetAeSetting
  bool IsLutSelected() override;                                    // HasExposureTiming
  std::string GetRecRateText() override;                            // GetRecFrameRateText
  std::string GetFrameSizeText() override;                          // GetRecFrameSizeText
  int32_t GetRecFrameCount() override;
  int32_t GetBlockCount();
  int SetBlockCount(int32_t count);
  int SetMultiBlockCountText(const std::string& text) override;     // SetBlockCountText
  std::string GetMultiBlockCountText() override;                    // GetBlockCountText
  std::string GetBlockCountText() override;                         // GetBlockListCountText
  int SetPlayGainText(const std::string& text) override;
  std::string GetPlayGainText() override;
  int SetPlayGammaText(const std::string& text) override;
  int SetPlayKneeText(const std::string& text) override;
  int SetPlayEnhanceText(const std::string& text) override;
  int SetPlayWhiteBalanceText(const std::string& text) override;
  int SetPlayRecMessageText(const std::string& text) override;      // SetPlayComment
  std::string GetPlayMessageText() override;                        // GetPlayCommentText
  int32_t GetPlayFrameSizeValue();
  int InitCustomShutter();
  bool IsCustomShutterValid() override;                             // GetShutterUnitPos
  int GetSegmentCount() override;
  int GetCurrentSegment() override;
  int32_t GetMemoryTotal() override;
  int SetSegmentCount(int count) override;                          // SetMemorySegmentCount
  bool IsRecSettingAvailable() override;                            // HasRecIntensifier
  bool IsPlaySettingAvailable() override;                           // PlayHasIntensifier
  int SetRecLongValue(int32_t value) override;                      // SetGateCustom
  int32_t GetRecLongValue() override;                               // GetGateCustom
  int32_t GetPlayLongValue() override;                              // GetPlayGateCustom
  int SetRecShortValueText(const std::string& text) override;       // SetIntensifierGain
  int SetRecDres(int16_t value) override;                           // SetIntensifierGainCustom
  int16_t GetRecDres() override;                                    // GetIntensifierGainCustom
  int16_t GetPlayDres() override;                                   // GetPlayIntensifierGainCustom
  int SetWhiteLevel(int16_t value);
  int SetPeakLevel(int16_t value);
  int SetRecExpPhase(const std::string& text) override;             // SetWhiteLevel from text
  int SetRecIrigCtrlBit(const std::string& text) override;          // SetPeakLevel from text
  int SetRecTimeStampEnable(bool on) override;                      // SetIntensifierProtect
  int GetRecTimeStampEnable() override;                             // GetIntensifierProtect
  int SetRecRgbMatrixEnable(bool on) override;                      // SetAutoShutdown
  int GetRecRgbMatrixEnable() override;                             // GetAutoShutdown
  int SetRecPhotoArea(int32_t value) override;                      // SetIntensifierTimeout
  int ResetIntensifier();
  int GetIntensifierStatus();
  std::string GetDeviceIdText() override;
  int SetDeviceId(const std::string& text) override;
  std::string GetModelCodeText() override;                          // GetDeviceTypeText (trimmed)
  std::string GetDeviceTypeText() override;                         // GetDeviceTypeName
  std::string GetSerialNumberText() override;                       // GetCameraSerialText
  int SetCameraNameIfDifferent(const std::string& text) override;   // SetSyncText
  int SetDateTime(const std::string& text) override;
  bool IsVideoOutput() override;                                    // GetVideoSelect
  int IsSyncReady() override;                                       // IsCameraConnectedFlag
  int GetRotation() override;
  int32_t GetRecFrameValue() override;                              // GetFrameSizeNumber
  int32_t GetPlayFrameValue() override;                             // GetPlayFrameSizeNumber
  // Bytes of one frame of the recording in memory as a recorded file holds it (10-bit pixels).
  int32_t GetPlayFrameBytes() override;
  std::string GetFlipText() override;
  int SetFlipText(const std::string& text) override;
  std::string ExposureTimingLabel(const std::string& value);
  std::string ExposureTimingCode(const std::string& label);
  std::string GetPlayRateText() const override;                     // GetPlayRateDisplayText
  static bool FrameSizeGreater(const std::string& a, const std::string& b);
  // The compare-then-set value of a texts table; -1 for a text it does not hold.
  static int LookupValue(std::span<const std::pair<const char*, int>> table,
                         const std::string& text);

  // ---- exposure (ZeloDocExposure.cpp) ----
  int RefreshShutterInfo() override;                                // RefreshShutterSettings
  int SetLowLightText(const std::string& text) override;            // SetLowLight
  std::string GetLowLightRateText() override;                       // GetLiveRateText
  int SetLowLightForward(const std::string& text);
  std::string GetRecShutterText() override;
  std::string GetRecCustomShutterText() override;
  std::string GetPlayCustomShutterText() override;
  std::string GetPlayShutterText() override;
  // True while an image intensifier attached for recording sets the exposure (its gate).
  bool IsShutterFixed() override;
  int SetRecListText(const std::string& text) override;             // SetRecGate
  std::string GetRecTimeValueText() override;                      // GetRecGateText
  std::string GetPlayTimeValueText() override;                      // GetPlayGateText
  std::string GetRecAutoExpText() override;                         // GetRecIiGainText
  std::string GetPlayAutoExpText() override;                        // GetPlayIiGainText
  std::string GetRecSingleMultiText() override;                     // I.I. exposure mode, R
  std::string GetPlaySingleMultiText() override;                    // I.I. exposure mode, P
  std::string GetRecDepthText() override;                           // GetRecMultiExposureText
  std::string GetPlayDepthRawText() override;                       // GetPlayMultiExposureText
  std::string GetIrigSyncTextJd() override;                         // GetIiStatusText
  std::string GetRecExpPhaseText() override;                        // GetIiWhiteLevelText
  std::string GetRecIrigCtrlBitText() override;                     // GetIiPLevelText
  std::string GetRecPhotoAreaText() override;                       // GetIiTimeoutText
  std::string GetTimeUnitText() override;
  std::string GetRecAutoExposureText() override;                    // GetRecAeSettingText
  std::string GetPlayAutoExposureText() override;                   // GetPlayAeSettingText
  int SetExposureModeCaption(const std::string& text) override;     // SetRecExposureTiming
  std::string GetRecExposureModeText() override;                    // GetRecExposureTimingText
  std::string GetRecExposureModeCaption() override;                 // GetRecExposureTimingLabel
  std::string GetPlayExposureModeText() override;                   // GetPlayExposureTimingText
  std::string GetPlayExposureModeCaption() override;                // GetPlayExposureTimingLabel
  std::string GetDepthText() override;                              // GetRecBitDepthText
  std::string GetPlayDepthText() override;                          // GetPlayBitDepthText
  std::string GetFrameTimeText(bool inquire) override;              // GetFrameTimeBasisText
  int SetFrameTimeDisplay(const std::string& text) override;        // SetFrameTimeBasis

  // ---- trigger and synchronisation (ZeloDocTrigger.cpp) ----
  int GetEstModeCode();
  int SetMasterSlave(const std::string& text) override;
  std::string GetShutterListText() override;                       // GetHubPathText (1027)
  std::string GetCameraNameText() override;                         // GetSyncMaskText (1043)
  std::string GetCameraKindText() override;                         // GetSyncStatusText (1042)
  int SetRecMethodAndBlocks(const std::string& method, const std::string& count) override;  // SetRecTriggerMode
  std::string GetEstModeText() override;                            // GetRecEstModeText
  int SetEstSyncCaption(const std::string& text) override;          // SetEstSync
  std::string GetSyncRoleText() override;                           // GetMasterSlaveRoleText
  std::string GetPlayTriggerSelectText() override;
  std::string GetPlayEstModeText() override;
  int SetSyncSourceCaption(const std::string& text) override;       // SetIrig
  std::string GetSyncSourceCaption() override;                      // GetIrigCaption
  std::string GetRecMethodText() override;
  std::string GetPlayRecMethodText() override;                      // GetPlayMethodText
  std::string GetTimeSourceCaption() override;                      // GetCameraTimeText
  int SetTimeSourceCaption(const std::string& text) override;       // SetSyncTime
  std::string GetRecSyncCaption() override;                         // GetRecCameraSyncText
  std::string GetPlaySyncCaption() override;                        // GetPlayCameraSyncText
  std::string GetEstSelectText();
  int LeaveBurstTrigger(const std::string& select);
  static int ParseTriggerMode(const std::string& text);
  static std::string TriggerModeText(int mode);

  // ---- frame rate and size (ZeloDocFrameRate.cpp) ----
  int RefreshFrameSizeLimit() override;                             // RefreshFrameRateIndex
  std::string GetPlayRateCode();
  int SetRecordRateText(const std::string& text) override;          // SetRecFrameRateStr
  std::string GetPlayRecRateText() override;                        // GetPlayFrameRateText
  std::string GetPlayFrameSizeText() override;
  int SelectNearestFrameRate(const std::string& size);
  // The camera's frame-rate table (2009), checked against its record count (2026); false when
  // it is empty, malformed or of another count.
  bool ReadFrameRateTable(CIFSZDataManeger& table);

  // ---- play range, blocks, sizes (ZeloDocRanges.cpp) ----
  bool IsMemoryEmpty() override;                                    // IsRecordingEmpty
  int SetRangeStart(const FramePos& pos) override;                  // SetPlayStartPos
  int SetRangeEnd(const FramePos& pos) override;                    // SetPlayEndPos
  FramePos GetRangeStart() const override;                          // GetPlayStartPos
  FramePos GetRangeEnd() const override;                            // GetPlayEndPos
  std::string GetSegmentInfoText();
  bool RefreshBlockInfo() override;                                 // RefreshBlockList
  std::string GetEventFrameText() override;
  // The base's event frames; in a recording of several blocks each block then gets the marks
  // that fall within its recorded frames.
  bool SetEventFramesText(const std::string& text) override;
  int32_t GetSegmentFrameTotal() override;
  int SetPlayRange(const FramePos& first, const FramePos& last) override;
  int64_t GetPlayDownloadBytes() override;                          // GetPlayDataSize
  int64_t GetDownloadBytes(bool whole) override;                    // GetSaveDataSize
  int32_t GetDownloadFrameCount(bool whole) override;               // GetRecordedFrameCount
  std::string GetRangeListText() override;
  bool ReadPlayRange(FramePos& start, FramePos& end);
  int SetPlayStart(const FramePos& pos, bool restore);
  int SetPlayEnd(const FramePos& pos, bool restore);
  int SetPlayRangeAll(const FramePos& start, const FramePos& end, bool restore);
  int SetPlayRangeAllBlocks(const FramePos& start, const FramePos& end);
  int RefreshRangeList();
  bool IsPlayRangeBusy() const { return m_bPlayRangeBusy != 0; }

  // ---- information texts (ZeloDocInfo.cpp) ----
  std::string GetPlayTimeListText();
  std::string GetIpAddressText() override;
  std::string GetMacAddressText() override;
  std::string GetCameraNumberText() override;                       // GetCamNoText
  std::string GetControlCameraNumberText();                         // camera number (1078)
  std::string GetDeviceSubVersionText() override;                   // GetDeviceVersionDetailText
  std::string GetMemoryPartitionText() override;                    // GetMemorySegmentText
  std::string GetSegmentCountText() override;
  std::string GetCurrentSegmentText() override;
  std::string GetMacAddressRaw() override;
  std::string GetDeviceVersionText() override;
  std::string GetPlaySceneText() override;
  std::string GetMemorySizeText() override;
  std::string GetPlayRecTimeText() override;                        // GetPlayRecordTimeText
  std::string GetRecChromaText() override;
  std::string GetRecWhiteBalanceText() override;
  std::string GetRecKneeText() override;
  std::string GetRecEnhanceText() override;
  std::string GetRecGammaText() override;
  std::string GetPlayWhiteBalanceText() override;
  std::string GetPlayGammaText() override;
  std::string GetPlayEnhanceText() override;
  std::string GetPlayKneeText() override;
  std::string GetPlayChromaText() override;
  std::string GetElapsedTimeText(bool inquire) override;            // GetETimeText
  std::string GetCameraTemperatureText() override;
  int SelectSegment(int segment) override;                          // SetCurrentSegment
  // The camera has reported the memory state (3021) of the segment now current.
  void NoteMemoryReport() { m_bMemoryReportPending = 0; }
  int SetChromaText(const std::string& text) override;              // SetRecChroma
  int SetPlayChromaText(const std::string& text) override;          // SetChroma
  int SetServerModeText(const std::string& text) override;          // SetServerMode
  void RefreshColourFilters();
  void RefreshPlayColourFilter();
  // Decimal megabytes of the memory total, and the same rounded to the display step.
  static int64_t MemoryMegabytes(int32_t total);
  static int64_t RoundMemoryMegabytes(int64_t megabytes);

  // ---- selection lists (ZeloDocLists.cpp) ----
  int GetShutterChoices(std::vector<std::string>& list) override;
  int GetRecRateChoices(std::vector<std::string>& list) override;
  int GetFrameSizeChoices(std::vector<std::string>& list) override;
  int GetPlayRecRateChoices(std::vector<std::string>& list) override;
  int GetPlayFrameSizeChoices(std::vector<std::string>& list) override;
  int GetKneeChoices(std::vector<std::string>& list) override;
  int GetGainChoices(std::vector<std::string>& list) override;
  int GetRecChromaChoices(std::vector<std::string>& list) override;
  int GetPlayChromaChoices(std::vector<std::string>& list) override;
  int GetGammaChoices(std::vector<std::string>& list) override;
  int GetRecWhiteBalanceChoices(std::vector<std::string>& list) override;
  int GetPlayWhiteBalanceChoices(std::vector<std::string>& list) override;
  int GetEnhanceChoices(std::vector<std::string>& list) override;
  int GetTriggerSelectChoices(std::vector<std::string>& list) override;    // GetTriggerTimingList
  int GetLowLightRateChoices(std::vector<std::string>& list) override;     // GetLowLightList
  void GetFixedLowLightRateChoices(std::vector<std::string>& list) override;  // GetLowLightRateList
  int GetOnOffChoices(std::vector<std::string>& list) override;
  int GetSegmentChoices(std::vector<std::string>& list) override;          // GetSegmentNoList
  int GetMemoryPartitionChoices(std::vector<std::string>& list) override;  // GetMemorySegmentList
  int GetMemoryPartitionCountChoices(std::vector<std::string>& list) override;  // GetSegmentCountList
  int GetBlockChoices(std::vector<std::string>& list) override;            // GetBlockNoList
  int GetMultiBlockChoices(std::vector<std::string>& list) override;       // GetBlockCountList
  int GetRecModeChoices(std::vector<std::string>& list) override;
  int GetOnOffChoicesJd(std::vector<std::string>& list) override;          // GetEventFrameList
  int GetEstModeChoiceList(std::vector<std::string>& list) override;
  int GetRatioChoices(std::vector<std::string>& list) override;            // GetLiveResolutionList
  int GetTimeChoices(std::vector<std::string>& list) override;             // GetIIGateList
  int GetPercentChoices(std::vector<std::string>& list) override;          // GetIIGainList
  int GetSingleMultiChoices(std::vector<std::string>& list) override;      // GetMultiExposureList
  int GetRotationAngleChoices(std::vector<std::string>& list) override;    // GetRotateList
  int GetFlipChoices(std::vector<std::string>& list) override;             // GetReverseList
  int GetBitDepthChoices(std::vector<std::string>& list) override;         // GetPixelBitDepthList
  int GetExposureModeChoices(std::vector<std::string>& list) override;     // GetExposureTimingList
  int GetServerModeChoices(std::vector<std::string>& list) override;       // GetSaveRangeModeList
  int GetSyncSourceChoices(std::vector<std::string>& list) override;       // GetIrigList
  int GetAutoExposureLevelChoices(std::vector<std::string>& list) override;  // GetAEList
  int GetTimeSourceChoices(std::vector<std::string>& list) override;       // GetCameraTimeList
  int GetEstSyncCaptionChoices(std::vector<std::string>& list) override;   // GetCameraSyncList
  int SetFrameSizeText(const std::string& text) override;                  // SetRecFrameSizeStr
  int BuildFrameList(int id, std::vector<std::string>& list);
  int BuildSegmentList(std::vector<std::string>& list, bool withSizes);
  bool IsPqu5Model();

  // ---- operations of the camera document served by the live and download code ----
  int LoadSettingParams() override;
  // The model features the lists test: 1 memory segments (1025 above 0), 2 EST mode (2041 read
  // as 0 or more), 4 playback blocks (3044 0 or more), 8 knee (2012 0 or more).
  void RefreshOptionFlags();
  int DownloadRange(const FramePos& first, const FramePos& last) override;
  int DownloadWithConversion(const FramePos& first, const FramePos& last) override;

  // ---- the bar's operations (IBarCameraDoc) ----
  bool AcceptsArmStarted() override { return IsCameraConnected(); }
  bool IsNotReady() override { return !IsCameraConnected(); }
  void SetAuxReplyFlag(int flag) override { m_nAuxReplyFlag = flag; }
  bool IsLensConfirmed() const override { return m_bLensConfirmed; }
  void SetLensConfirmed(bool confirmed) override { m_bLensConfirmed = confirmed; }
  // ---- ILensModeDoc: the lens-control mode, confirmed by the camera's acceptance ----
  int SetLensMode(const std::string& value) override;
  std::string GetLockText(bool) override { return "---"; }
  void SetLiveDisplay(bool) override {}
  int MoveToPosition(const FramePos& pos) override { return SetCameraPos(pos); }
  int MoveToPosition2(const FramePos& pos) override { return SetCameraPos(pos); }
  int Reconnect() override { return 0; }
  int ChangeSegment(int segment) override { return SelectSegment(segment); }
  std::string GetSavableFramesText() override;
  int64_t GetRequiredFrameCount() override { return GetDownloadFrameCount(false); }
  std::string GetHubRoleText() override { return GetSyncRoleText(); }
  bool WaitForReadyState() override { return WaitForReady(); }
  bool IsFrameStraddlingSupported() override { return false; }
  int RecordCamera() override { return RecAndWait(); }
  int StopCamera() override { return StopAndWait(); }
  int SetVokaLive(bool) override { return 0; }
  int StartUsbSave() override { return 0; }
  int64_t GetUsbSaveProgress(std::string& text) override {
    text.clear();
    return -1;
  }
  std::string GetRecordModeText() override { return GetRecMethodText(); }
  int EditDownloadRange(int) override { return 0; }
  int SetDownloadRange(const FramePos& begin, const FramePos& end, bool) override {
    return SetPlayRange(begin, end);
  }
  bool GetCameraFlag() override { return m_bCameraAttached != 0; }
  bool HasImageIntensifier() override { return IsRecSettingAvailable(); }
  void RefreshDocument() override {}
  void RefreshRecordingInfo() override {}
  int OnCopyData(const CopyDataBlock&) override { return 0; }
  // The compatibility mode of the options is the camera's exposure timing, by its label.
  int SetCompatibilityModeText(const std::string& label) override { return SetExposureModeCaption(label); }
  std::string GetCompatibilityModeText() override {
    return IsCameraConnected() ? GetRecExposureModeCaption() : std::string();
  }
  int GetCompatibilityModeChoices(std::vector<std::string>& labels) override {
    return GetExposureModeChoices(labels);
  }
  std::span<uint8_t> LiveImageBuffer() override { return {}; }
  void ProcessLiveImage() override {}

#include "pelmora/camdocs/jd/ZeloDocLive.inc"

  // ---- recording-parameter snapshot (ZeloDocSnapshot.cpp) ----
  // The application's one recording-parameter set (".rec" files, section REC_PARAM) and the
  // folder of the last file loaded or saved through it.
  static CRecParam& AppRecParam();
  static std::string& AppRecParamFolder();
  // Fills the application's set from the camera and writes it; false for an empty name or a
  // failed write.
  bool SaveRecParam(const std::string& path);
  // Loads the file into the application's set (an empty name applies the set as it is) and
  // sends its settings key by key: 1 all taken, 0 the file could not be read, -1 the set names
  // another camera (nothing sent), -2 some setting was not taken (the set's unsetKeys name them).
  int LoadRecParam(const std::string& path);
  // NICKNAME, DEV_TYPE, IPADDRESS and CID present and equal to this camera's, exactly.
  bool MatchesRecParam(const CRecParam& set) const;
  // A parameter file's entry: the custom shutter value goes to the shutter setter, a segment and
  // an EST mode only to a camera that has them, no LUT.
  int SetRecFileShutterValue(const std::string& text) override { return SetShutterText(text); }
  bool TakesRecFileSegment() const override;
  bool TakesRecFileEstMode() const override;
  bool TakesRecFileLut() const override { return false; }
  // The current-segment setter: 0 for an empty or non-numeric text.
  int SelectSegmentText(const std::string& text, bool withProgress) override;

  // ---- conversion download, property text, camera menu (ZeloDocDownload.cpp) ----
  // SetConversionParams: the document's conversion set to the control's Fc properties, the
  // node selected first. 0 (and the converting download refused) when the control refuses one.
  int SetConversionProps() override;
  int FCSaveStart() override;
  std::string GetPropertyInfoText() override;  // GetPropertyText
  std::string GetControlVersion();
  bool HasAeSetting();
  // The camera reports an AE setting: connected, and its AE setting text is not empty.
  bool HasAeSettingAgain();
  std::string GetPlayColourFilterText() const override { return m_strPlayColourFilter; }
  int GetAutoExposureAreaChoices(std::vector<std::string>& list) override;  // GetAeAreaList
  // UpdateCameraMenu: checks the AE item of the menu's tenth sub-menu; removes "&USB Save...".
  void PrepareContextMenu(void* menu) override;
  int32_t m_bConversionRefused = 0;

  // ---- range and scene downloads, live-scaled reticle (ZeloDocDownload.cpp) ----
  // SaveFrameRange: the save range set under the bar's busy dialog, then the save.
  // DownloadRange (declared above) saves its range to the document's save path.
  int SaveFrameRange(const std::string& path, const FramePos& start, const FramePos& end);
  // Sets every block's range of the scene, then the save; 0 when nothing was saved.
  int SaveSceneBlocks(const SceneParam& scene, bool showProgress);
  // The control bar's downloads: one scene of a multi-camera download is the save of the
  // scene's blocks (one progress text per block), the single-camera download the save of the
  // range into the document's save path. Non-zero when the camera accepted the save.
  int StartSceneDownload(SceneParam& scene) override { return SaveSceneBlocks(scene, true); }
  int StartRangeDownload(const FramePos& begin, const FramePos& end) override { return DownloadRange(begin, end); }
  // GetReticlePoints: the custom reticle's points in live-image pixels.
  bool GetFramePoints(int* selected, std::list<CPointData>* out) const override;

  // ---- the JD camera's own names of interface operations above ----
  int SetRecKnee(const std::string& text) { return SetKneeText(text); }
  int SetPlayKnee(const std::string& text) { return SetPlayKneeText(text); }
  int SetEstMode(const std::string& text) { return SetEstModeText(text); }
  int SetSyncText(const std::string& text) { return SetCameraNameIfDifferent(text); }
  int SetBlockCountText(const std::string& text) { return SetMultiBlockCountText(text); }
  int SetMemorySegmentCount(int count) { return SetSegmentCount(count); }
  bool PlayHasIntensifier() { return IsPlaySettingAvailable(); }
  int SetIntensifierProtect(bool on) { return SetRecTimeStampEnable(on); }
  int SetAutoShutdown(bool on) { return SetRecRgbMatrixEnable(on); }
  int SetIntensifierTimeout(int32_t value) { return SetRecPhotoArea(value); }
  std::string GetIiPLevelText() { return GetRecIrigCtrlBitText(); }
  std::string GetIiTimeoutText() { return GetRecPhotoAreaText(); }
  int GetLastFailureCode() { return GetLastCommandStatus(); }
  int SetLivePollingRate(int32_t rate) { return SetLiveInterval(rate); }
  int32_t GetLivePollingRate() { return GetLiveInterval(); }
  bool CopyLiveImage(const std::string& path, platform::gdi::HBITMAP bitmap) { return SaveBitmapFile(path, bitmap); }
  int SetConversionParams() { return SetConversionProps(); }
  // The recording's trigger date-time in the layout; empty when the trigger time text is no
  // date-time.
  std::string GetTriggerTimeFormatted(int format) override;
  // The names of a download by the application's download conversion type (a recorded file,
  // a movie, or an image sequence in a folder of its own).
  void MakeDownloadNames(const std::string& prefix, const std::string& folder, const std::string& name,
                         std::string& fileName, std::string& path) {
    const IDevDocApp* app = CurrentDevDocHosts().app;
    BuildDownloadPathForKind(app ? app->ConversionDefaults().outputKind : kDownloadKindRecordedFile, prefix,
                             folder, name, fileName, path);
  }
  int GetAeAreaList(std::vector<std::string>& list) { return GetAutoExposureAreaChoices(list); }
  void UpdateCameraMenu(void* menu) { PrepareContextMenu(menu); }

  // ---- members ----
  CZeloCtl* m_pZeloCtl = nullptr;  // the control bar's; never owned
  int32_t m_nCameraMode = kModeDetached;
  uint32_t m_nOptionFlags = 0;  // 1 segments, 2 EST mode, 4 playback block, 8 knee
  CLiveSettingParam m_liveSetting;
  int32_t m_nLiveMagnification = 1;
  FramePos m_previewPos{0, 0};
  int32_t m_bCentreMark = 0;
  int16_t m_nZoomNumerator = 1;
  int16_t m_nZoomDenominator = 1;
  BlkCtl m_blkCtl{*this};
  // Values the base interface of this generation keeps here.
  int32_t m_nRecordingKind = 0;      // 1 no blocks, 2 blocks
  int32_t m_bCameraAttached = 0;
  int32_t m_bPlayRangeBusy = 0;
  int32_t m_nConnectionType = 0;     // 0 TCP/IP, 2 iSCSI, else Fibre Channel
  int32_t m_nFrameRateIndex = 0;
  int32_t m_bLiveSizeCheck = 0;
  int16_t m_nSavedTriggerSelect = 0;
  int32_t m_nTriggerModeCode = -1;
  int32_t m_nEstCode = 0;
  int32_t m_bInfoChanged = 0;
  int32_t m_bReloadBlocks = 0;
  int32_t m_bReloadBlocks2 = 0;
  int32_t m_bRangeListRead = 0;     // the block list holds the camera's (its list state 2)
  int32_t m_bSegmentWasEmpty = 1;
  // From the start of a segment switch until the camera has reported the memory state of the
  // segment then current: while the camera reads that segment's blocks again its memory reads
  // as empty.
  int32_t m_bMemoryReportPending = 0;
  CTrigTimeList m_playTimeList;     // the time list of the recording (3065)
  std::string m_strRangeListCache;
  std::string m_strSegmentInfoCache;
  std::string m_strRecColourFilter;
  std::string m_strPlayColourFilter;
  std::string m_strShutterChoice;   // the custom-shutter record's current shutter text
  FramePos m_requestedPos{0, 0};
  int m_nAuxReplyFlag = 0;
  bool m_bLensConfirmed = false;

 protected:
  // Shows a failed read's text in an OK box.
  virtual void ShowReadError(const std::string& text);
  // The not-connected answer of a text getter with a camera-table counterpart.
  std::string TableText(const std::string& text) const { return text.empty() ? "---" : text; }

 private:
  int16_t Node() const { return static_cast<int16_t>(m_nNode); }
  void RefreshDocumentRow();
  // Runs messages until the camera's memory report a segment switch awaits has come, at most
  // kMemoryReportWaitMs; then no report is awaited any more.
  void AwaitMemoryReport();
  int WriteRangeBusy(int id, int32_t begin, int32_t end);
};

}  // namespace pelmora
