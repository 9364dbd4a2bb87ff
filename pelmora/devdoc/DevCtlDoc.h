#pragma once
// CDevCtlDoc: the base of every camera document. One open document stands for one registered
// camera (one node of a camera server or control). The base keeps what it knows about its
// camera without asking it (node, camera-table entry, state text, step word, the offline
// REC_PARAM and PLAY_PARAM records, unsaved segments, download and conversion marks, save
// path) and declares the whole camera-document interface with the base answer of every
// operation (DevCtlDocOps.inc); the generation documents override what their cameras do.
// The document draws nothing and holds no widget.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/FramePos.h"
#include "pelmora/camparam/ChipSelParam.h"
#include "pelmora/camparam/DisplayParams.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/ListParams.h"
#include "pelmora/camparam/LiveTimeMeasurement.h"
#include "pelmora/camparam/LutParams.h"
#include "pelmora/camparam/ShutterValue.h"
#include "pelmora/devdoc/CameraEntry.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/devdoc/DownloadedFile.h"
#include "pelmora/devdoc/FcParams.h"
#include "pelmora/devdoc/FrameWaveView.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/settings/PlayRecParam.h"
#include "pelmora/settings/TumbleVoxParam.h"
#include "pelmora/settings/ZeloParamFile.h"
#include "pelmora/syncdisplay/SyncDisplayCamera.h"

namespace pelmora {

// Open-range markers of the download and conversion times: from the first recorded frame, to
// the last one.
inline constexpr double kRangeOpenStart = -1073.741824;
inline constexpr double kRangeOpenEnd = 1073.7418235;

class SceneParam;

class CDevCtlDoc : public CLuvexDoc, public ISyncDisplayCamera {
 public:
  static constexpr int kLockWaitMs = 60000;
  static constexpr int kDefaultReadyTimeoutMs = 30000;
  static constexpr int kStatePollMs = 100;
  static constexpr int kEventPollMs = 10;
  static constexpr int kParamMode = 1502;  // L_MODE
  static constexpr int kStringUnsaved = 586;
  static constexpr int kStringSaved = 587;

  CDevCtlDoc();
  ~CDevCtlDoc() override;

  // ---- the answers the base gives for what its camera does not have ----
  // 0 (false, no entry, no object) of the operation's result type.
  template <typename T = int>
  static T ReturnZero() {
    return T{};
  }
  // "unknown"
  static int GetNoValue() { return -1; }
  static std::string GetEmptyText() { return {}; }
  // the unset text of a setting shown as two values
  static std::string GetUnsupportedPairText() { return "--- ---"; }
  // The typed parameter access of a document without a camera generation: refused (0).
  static int Unsupported() { return 0; }
  // The custom LUT of a camera without one (both sides).
  static CCustomLutParam GetDefaultCustomLut() { return CCustomLutParam(); }

  // ---- the camera-document interface (DevCtlDocOps.inc) ----
#define DEVDOC_BODY_PURE(ret) = 0;
#define DEVDOC_BODY_OWN(ret) ;
#define DEVDOC_BODY_ZERO(ret) { return ReturnZero<ret>(); }
#define DEVDOC_BODY_ONE(ret) { return 1; }
#define DEVDOC_BODY_MINUS1(ret) { return GetNoValue(); }
#define DEVDOC_BODY_FALSE(ret) { return false; }
#define DEVDOC_BODY_DASH(ret) { return "---"; }
#define DEVDOC_BODY_DASH2(ret) { return GetUnsupportedPairText(); }
#define DEVDOC_BODY_EMPTY(ret) { return GetEmptyText(); }
#define DEVDOC_BODY_NOTHING(ret) {}
#define DEVDOC_BODY_DEFOBJ(ret) { return ret(); }
#define DEVDOC_BODY_DEFLUT(ret) { return GetDefaultCustomLut(); }
#define DEVDOC_BODY_BOTHDASH(ret) { first = "---"; second = "---"; return 0; }
#define DEVDOC_BODY_NONE(ret) { return Unsupported(); }
#define DEVDOC_OVERRIDE override
#define DEVDOC_OP(kind, ret, name, params, qual) virtual ret name params qual DEVDOC_BODY_##kind(ret)
#include "pelmora/devdoc/DevCtlDocOps.inc"
#undef DEVDOC_OP
#undef DEVDOC_OVERRIDE
#undef DEVDOC_BODY_PURE
#undef DEVDOC_BODY_OWN
#undef DEVDOC_BODY_ZERO
#undef DEVDOC_BODY_ONE
#undef DEVDOC_BODY_MINUS1
#undef DEVDOC_BODY_FALSE
#undef DEVDOC_BODY_DASH
#undef DEVDOC_BODY_DASH2
#undef DEVDOC_BODY_EMPTY
#undef DEVDOC_BODY_NOTHING
#undef DEVDOC_BODY_DEFOBJ
#undef DEVDOC_BODY_DEFLUT
#undef DEVDOC_BODY_BOTHDASH
#undef DEVDOC_BODY_NONE

  // ---- the common document base ----
  int GetDocType() const override { return m_nDocType; }
  std::string GetConnectionText() const override { return m_tableEntry.ipAddress; }
  std::string GetDeviceText() const override { return m_tableEntry.devType; }
  int GetKindValue() const override { return m_nDocType; }
  bool IsIdle() const override;
  // Whether the camera window has read this camera's settings since the camera connected. A
  // camera reports READY before that inquiry has ended, and until it has, the recording-setting
  // texts (rate, size, shutter, trigger...) are empty: a file saved then would not load again.
  // Documents whose settings need no such step have them once connected.
  virtual bool HasReadCameraSettings() const { return true; }
  bool IsPlayActive() const override;
  bool OnNewDocument() override;
  void OnCloseDocument() override;
  void SetPlaying(bool flag) override;
  int SetRangeStart(const FramePos& pos) override;
  int SetRangeEnd(const FramePos& pos) override;
  FramePos GetRangeStart() const override;
  FramePos GetRangeEnd() const override;
  std::string GetTypeText() const override;
  int GetFrameRate() const override;
  void ApplyPlayRateText(const std::string& text) override;
  void SetExposureDisplay(int mode) override;
  void GetRecordDateTime(std::string* out) const override;
  void GetCurrentBlockTimeText(std::string& out) const override;
  std::string GetCurrentBlockTimeTextLong() const override;
  // The date-time text of the current block's trigger in a layout (2, 4 or 6): "---" without a
  // camera, the no-recording mark while the memory is empty, else the recording's text.
  std::string GetRecordStampText(int layout) const;
  // A block's trigger text in a layout: the trigger-time list's, else the block's T=0 time.
  std::string BlockStampText(int block, int layout) const;

  // ---- camera lock ----
  // Waits up to kLockWaitMs for the camera lock. A call while this thread already holds it (a
  // handler re-entering the document during a wait) is refused at once: the lock guards a
  // read-modify-write that must not interleave.
  bool LockCamera();
  // Releases the lock held by this thread; false when this thread does not hold it.
  bool UnlockCamera();

  // ---- state text ----
  bool IsStateReady() const { return m_strState == "READY"; }
  bool IsStateView() const { return m_strState == "VIEW"; }
  bool IsStatePlay() const { return m_strState == "PLAY"; }
  bool IsStateLoop() const { return m_strState == "LOOP"; }
  bool IsStateArm() const { return m_strState == "ARM"; }
  bool IsCameraArmed() const override { return IsStateArm(); }
  bool IsStateRec() const { return m_strState == "REC"; }
  bool IsStateWait() const { return m_strState == "WAIT"; }
  bool IsStateMenu() const { return m_strState == "MENU"; }
  bool IsStateError() const { return m_strState == "ERROR"; }
  bool IsStateExport() const { return m_strState == "EXPORT"; }
  bool IsStateSaveMenu() const { return m_strState == "SAVE" || m_strState == "DMENU"; }
  bool IsState(const std::string& text) const { return m_strState == text; }
  bool IsCameraPlaying() const;
  bool IsCameraLooping() const;

  // ---- as a member of a sync display ----
  // Not connected, or the camera's memory holds no recording.
  bool IsPlaybackUnavailable() override;
  // A READY camera with a recording shows the frame as its recorded-frame live image, or, where
  // it has no such image, is moved there.
  int ShowRecordedFrame(const FramePos& pos) override;
  // The base camera delivers no stale live images after a switch.
  bool NeedsLiveThinning() override { return false; }
  void DiscardLiveFrames(int, int) override {}
  bool IsTickMaster() override { return m_bTickMaster != 0; }
  // Set while the sync display's live refresh switches this camera's live image on.
  void SetSyncRefreshing(bool refreshing) override { m_bSyncRefreshing = refreshing; }
  bool IsSyncRefreshing() const { return m_bSyncRefreshing; }

  // ---- image display ----
  // The document's two display flags: its image is shown in its own camera view (the first) or
  // in a second display of the camera's picture (the second). With neither set the document
  // shows no image, and live images are not switched on for it.
  bool IsViewDisplayOn() const { return m_bViewDisplay != 0; }
  bool IsSecondDisplayOn() const { return m_bSecondDisplay != 0; }
  bool ShowsImage() const { return IsViewDisplayOn() || IsSecondDisplayOn(); }
  void SetViewDisplay(bool on) { m_bViewDisplay = on ? 1 : 0; }
  void SetSecondDisplay(bool on) { m_bSecondDisplay = on ? 1 : 0; }

  // ---- waveform pane ----
  // The waveform pane that follows this camera (not owned; null: none). It is the pane of the
  // document's own child frame unless another is set.
  void SetWaveView(IDevDocWaveView* view) { m_pWaveView = view; }
  IDevDocWaveView* GetWaveView() const { return m_pWaveView; }
  // With a view and a waveform pane: moves the pane to pos when pos is not the current
  // position (one step while the camera is not playing).
  void SyncWaveView(const FramePos& pos);

  // ---- recording-sequence step word ----
  // Applies a request to the step word; a change is told to the control bar (the Recording
  // Status follows it).
  void NoteModeStep(uint16_t request);
  void MarkRecordingStarted() { NoteModeStep(0x08); }
  void MarkRecordingEnded() { NoteModeStep(0x04); }
  void SetMemoryEmptyBit(bool empty);

  // ---- command-end watch ----
  void SetCommandEndStatus(const CCommandEndStatus& watch) { m_cmdEndWatch = watch; }
  void NoteCommandEndEvent(int kind);

  // ---- after a recording ----
  // Whether the camera was not ready (busy, or gone) when its recording ended: the window's
  // flag of the same name, kept here for the document's own users.
  void SetNotReadyAfterRecording(bool notReady) { m_bNotReadyAfterRec = notReady ? 1 : 0; }
  bool NotReadyAfterRecording() const { return m_bNotReadyAfterRec != 0; }

  // ---- unsaved data per segment ----
  void SetSegmentUnsaved(int flag);
  int IsSegmentUnsaved();
  void ClearUnsavedSegments() { m_unsavedBySegment.clear(); }
  std::string GetUnsavedSegmentsText() const;

  // ---- save status, notices, save path ----
  void LoadMessageText(int stringId);
  void ShowCameraNotice(const std::string& text);
  void SetSaveFolder(const std::string& path);
  std::string GetSavePath() const;
  std::string GetDisplayName() const override;
  // The name the camera's downloads are named after: the camera's name, which its window's
  // title starts with (the rest of the title follows the camera's state); a document that has
  // no camera name yet gives its title.
  std::string GetSceneName() const { return baseName.empty() ? GetTitle() : baseName; }
  // A camera window's title starts with the camera's display name (a head's with its number).
  int UseBaseNameTitle() const override { return 1; }
  std::string GetTitleName() const override { return GetDisplayName(); }

  // ---- auto exposure and image trigger (never both on) ----
  bool IsAEOn();
  int TurnAEOff();
  int ResolveAEBeforeImageTrigger();
  bool IsImageTriggerOn();
  int TurnImageTriggerOff();
  int ResolveImageTriggerBeforeAE();
  static int AskOkCancel(int stringId);

  // ---- other own operations ----
  bool GetRecordFrameSpan(int32_t& first, int32_t& last, bool byTrigger);
  void RecordTickTime(bool reset);
  bool AdaptLiveInterval();
  int AddLiveRequest(int32_t tick) { return m_liveTiming.AddStart(tick); }
  int SetLiveArrival(int32_t tick, int index) { return m_liveTiming.SetEnd(tick, index); }
  void ResetLiveTiming() { m_liveTiming.Reset(); }
  static int ParseOnOff(const std::string& text) { return text == "ON" ? 1 : 0; }
  static int ParseEstMode(const std::string& text);
  static std::string FormatOnOffText(int value);
  static std::string OnOffTextOf(int value) { return FormatOnOffText(value); }
  // The model's display name from the camera model table; the code itself without an entry.
  static std::string GetModelDisplayName(const std::string& code);
  bool IsMainFrameBusy() const;
  int GetDownloadKind();
  int GetDownloadFramesInBlock(int block, int32_t& first, int32_t& last, bool wholeStart,
                               bool wholeEnd, double startTime, double endTime);
  void ClipPositionsToBlocks(FramePos& first, FramePos& last) const;
  // Draws a bitmap of the same depth (8 or 24 bits) scaled to the target's width (or height),
  // centred, onto every other line of the target. False (message 33) for other depths.
  static bool StretchIntoAlternateLines(const platform::gdi::Bitmap& source,
                                        platform::gdi::Bitmap& target);
  // The document event: the camera frames signal it when the camera reports a completed
  // change; a waiting document dispatches messages meanwhile. False on time-out.
  void SignalDoneEvent() { doneEvent_.store(true); }
  void ResetDoneEvent() { doneEvent_.store(false); }
  bool WaitDoneEvent(int timeoutMs);
  // Command 57602: every camera is detached through the application (which asks about unsaved
  // recordings first); without an application only this document closes.
  void OnFileCloseCameras();

  // ---- offline record texts ----
  bool GetOfflineRecText(int item, std::string& out);
  bool GetOfflinePlayText(int item, std::string& out);
  std::string OfflineRecTextOrDash(int item);
  std::string OfflinePlayTextOrDash(int item);
  std::string GetOfflineRecRateText() { return OfflineRecTextOrDash(12); }
  std::string GetOfflineFrameSizeText() { return OfflineRecTextOrDash(13); }
  std::string GetOfflineTriggerText() { return OfflineRecTextOrDash(19); }
  std::string GetOfflineShutterText() { return OfflineRecTextOrDash(17); }
  CRecParam& RecParam() { return m_recParam; }
  CPlayParam& PlayParam() { return m_playParam; }

  // ---- ini-defined value lists ----
  bool LoadDefTypeList(const std::string& devType, const std::string& key,
                       std::vector<std::string>& list);
  bool LoadFrameRateList(std::vector<std::string>& list);
  bool LoadShutterList(std::vector<std::string>& list);
  bool LoadFrameSizeList(std::vector<std::string>& list);

  // ---- download names ----
  // The nickname, with "-" and the head number when the entry has one; empty (with a message
  // naming the camera) when it cannot be a file-name prefix.
  std::string GetNamePrefix();
  void BuildDownloadPathForKind(int kind, const std::string& base, const std::string& folder,
                                const std::string& suffix, std::string& name, std::string& path);
  // "<folder>TMP_%08d.pkv" of the node, or another free temporary name; empty when every
  // candidate is held by someone else.
  std::string GetTempDownloadPath(const std::string& folder);
  std::string GetNextDownloadPath(const std::string& folder, const std::string& extension);
  bool PrepareLoopDownload(const std::string& folder, int kind, int quality);

  // ---- setting items ----
  static int ParseCountAfterX(const std::string& text);
  std::string FindMemoryPartitionText(int count);
  int FindRateMultiplierIndex(int n);
  int CanChangeItem(int item, std::string& message);
  int GetOfflineRateChoices(std::vector<std::string>& list) { return GetRecRateChoices(list); }
  // Grid columns of the multi-camera pickers are item numbers.
  void GetGridValue(std::string& out, int column) { out = GetItemText(column); }
  int SetGridValue(int column, const std::string& text) { return SetItemText(column, text); }
  int SetGridValueOffline(int column, const std::string& text) {
    return SetItemTextOffline(column, text);
  }
  int GetGridValueList(int column, std::vector<std::string>& list) {
    return GetItemList(column, list);
  }
  int GetParamErrorText(int column, std::string& error);
  std::string GetOnOffText() { return GetEventFrameEnable() ? "ON" : "OFF"; }

  // ---- the document's own values read and written by the camera pages ----
  int GetDocKind() const { return m_nDocType; }
  // The camera-head number of the camera-table entry ("0" to "8"; empty without one).
  std::string GetCameraHeadText() const { return m_tableEntry.camNoText; }
  // Settings of the recording in memory cannot be changed: no camera, or no recording.
  bool IsSettingLocked() { return IsMemoryEmpty(); }
  int SetCustomFrameOn(bool on) { return SetCustomFrameSizeMode(on); }
  // The camera state text ("READY", "VIEW", ...).
  std::string GetCameraState() { return GetStateString(); }
  // A free text the document keeps for its users; empty until one is set.
  std::string GetNoteText() const { return m_strNoteText; }
  void SetNoteText(const std::string& text) { m_strNoteText = text; }
  void ClearAuxText() { m_strAuxText.clear(); }
  // The camera's colour filter ("BW" for a monochrome camera), as the camera last reported it.
  const std::string& GetRecColourFilterText() const { return m_strColourKind; }
  bool IsSyncOn() const { return m_bSyncOn != 0; }
  jdShtVal& GetShutterRecord() { return m_shutterValues; }
  void SetDownloadStartPos(const FramePos& pos) { SetDownloadRangeStart(pos); }
  void SetDownloadEndPos(const FramePos& pos) { SetDownloadRangeEnd(pos); }
  // The camera-table entry's texts and kind as the camera pages ask for them.
  std::string GetEntryAddressText() { return GetRegisteredIpAddressText(); }
  std::string GetEntryCidText() { return GetCidText(); }
  std::string CopyEntryCidText() { return CopyCidText(); }
  std::string GetEntryText5() { return GetTableExtraText(); }
  void SetEntryText5(const std::string& text) { SetTableExtraText(text); }
  // A head kind outside 0 to 4 is kept as 5 (not set).
  void SetEntryConfigCode(int code) { SetTableEntryValue(code); }
  bool IsQv5Camera() { return IsQv5Model(); }
  bool IsWkCamera() { return IsWkModel(); }
  // The recorded play method is one of the burst methods: its blocks are one recording.
  bool IsBurstMethod() {
    const std::string method = GetPlayRecMethodText();
    return method == "BURST" || method == "BURST(A)" || method == "BURST(L)";
  }
  // The custom reticle's points as the live image shows them.
  bool GetReticlePoints(int* type, std::list<CPointData>* out) const {
    return GetFramePoints(type, out);
  }

  // ---- the setting operations under the names the camera pages and the camera grid use ----
  // Each runs the interface operation it names; a generation overrides that one.
  int GetAEList(std::vector<std::string>& list) { return GetAutoExposureLevelChoices(list); }
  std::string GetAllCameraAutoViewText() { return GetAutoViewText(); }
  int GetBlockNoList(std::vector<std::string>& list) { return GetBlockChoices(list); }
  std::string GetCamNoText() { return GetCameraNumberText(); }
  std::string GetCameraSerialText() { return GetSerialNumberText(); }
  bool GetCompositeFit() { return IsCompositeFitHeight(); }
  bool GetCompositeOn() { return IsCompositeShown(); }
  bool IsComposite() override { return IsCompositeShown(); }
  std::string GetCustomTriggerText() { return GetTriggerValueTimeText(); }
  std::string GetDateTimeDisplayText() { return GetDateTimeText(); }
  std::string GetDeviceVersionDetailText() { return GetDeviceSubVersionText(); }
  std::string GetETimeText(bool inquire) { return GetElapsedTimeText(inquire); }
  std::string GetEntryCompositeText() { return GetCompositeFileName(); }
  std::string GetEstViewSyncText() { return GetEstViewText(); }
  std::string GetFrameCounterText() { return GetFrameDisplayText(); }
  std::string GetFrameTimeBasisText(bool inquire) { return GetFrameTimeText(inquire); }
  int32_t GetGateCustom() { return GetRecLongValue(); }
  std::string GetHubPathText() { return GetShutterListText(); }
  std::string GetIiStatusText() { return GetIrigSyncTextJd(); }
  std::string GetIiWhiteLevelText() { return GetRecExpPhaseText(); }
  int16_t GetIntensifierGainCustom() { return GetRecDres(); }
  std::string GetIrigCaption() { return GetSyncSourceCaption(); }
  int GetIrigList(std::vector<std::string>& list) { return GetSyncSourceChoices(list); }
  std::string GetIrigText() { return GetIrigSyncText(); }
  int GetLiveResolutionList(std::vector<std::string>& list) { return GetRatioChoices(list); }
  std::string GetMasterSlaveRoleText() { return GetSyncRoleText(); }
  std::string GetMasterSlaveText() { return CopySyncRoleText(); }
  int GetMemorySegmentList(std::vector<std::string>& list) { return GetMemoryPartitionChoices(list); }
  std::string GetMemorySegmentText() { return GetMemoryPartitionText(); }
  int GetMultiExposureList(std::vector<std::string>& list) { return GetSingleMultiChoices(list); }
  int GetOnOffList(std::vector<std::string>& list) { return GetOnOffChoices(list); }
  std::string GetOsdModeText() { return GetInfoDisplayText(); }
  std::string GetOsdText() { return GetCharDisplayText(); }
  int GetPixelBitDepthList(std::vector<std::string>& list) { return GetBitDepthChoices(list); }
  std::string GetPlayAeSettingText() { return GetPlayAutoExposureText(); }
  std::string GetPlayCameraSyncText() { return GetPlaySyncCaption(); }
  int64_t GetPlayDataSize() { return GetPlayDownloadBytes(); }
  std::string GetPlayEndText() { return GetPlayRangeEndTimeText(); }
  std::string GetPlayExposureTimingLabel() { return GetPlayExposureModeCaption(); }
  std::string GetPlayExposureTimingText() { return GetPlayExposureModeText(); }
  int32_t GetPlayGateCustom() { return GetPlayLongValue(); }
  std::string GetPlayGateText() { return GetPlayTimeValueText(); }
  std::string GetPlayIiGainText() { return GetPlayAutoExpText(); }
  int16_t GetPlayIntensifierGainCustom() { return GetPlayDres(); }
  std::string GetPlayLuminanceText() { return GetPlayLutSelectText(); }
  std::string GetPlayMultiExposureText() { return GetPlayDepthRawText(); }
  std::string GetPlayRecordTimeText() { return GetPlayRecTimeText(); }
  int GetPlaySpeedTexts(std::string& first, std::string& second) { return GetPlayTrecRatePair(first, second); }
  std::string GetPlayStartText() { return GetPlayRangeStartTimeText(); }
  std::string GetPlayStraddlingDispText() { return GetPlayWFrameSelText(); }
  std::string GetPlayStraddlingText() { return GetPlayWFrameText(); }
  std::string GetPlayVariableRateText() { return GetPlayTrecSwText(); }
  std::string GetPosTimeText() { return GetCurrentTimeText(); }
  std::string GetRecAeSettingText() { return GetRecAutoExposureText(); }
  std::string GetRecCameraSyncText() { return GetRecSyncCaption(); }
  std::string GetRecDresText() { return GetDynamicRangeText(); }
  std::string GetRecEndText() { return GetLastPosTimeText(); }
  std::string GetRecEstModeText() { return GetEstModeText(); }
  std::string GetRecExposurePhaseText() { return GetExposurePhaseText(); }
  std::string GetRecExposureTimingLabel() { return GetRecExposureModeCaption(); }
  std::string GetRecExposureTimingText() { return GetRecExposureModeText(); }
  std::string GetRecGateText() { return GetRecTimeValueText(); }
  std::string GetRecIiGainText() { return GetRecAutoExpText(); }
  std::string GetRecImageTriggerText() { return GetImageTriggerText(); }
  std::string GetRecLuminanceText() { return GetLutSelectText(); }
  std::string GetRecMultiExposureText() { return GetRecDepthText(); }
  std::string GetRecPossibleText() { return GetRecordTimeText(); }
  std::string GetRecRgbMatrixText() { return GetRgbMatrixEnableText(); }
  int GetRecSpeedTexts(std::string& first, std::string& second) { return GetTrecRatePair(first, second); }
  std::string GetRecStartText() { return GetFirstPosTimeText(); }
  std::string GetRecStraddlingDispText() { return GetWFrameSelText(); }
  std::string GetRecStraddlingText() { return GetWFrameText(); }
  std::string GetRelativeTimeBaseText() { return GetRelTimeBaseText(); }
  std::string GetReticuleText() { return GetCafmText(); }
  int GetReverseList(std::vector<std::string>& list) { return GetFlipChoices(list); }
  int GetRotateList(std::vector<std::string>& list) { return GetRotationAngleChoices(list); }
  int64_t GetSaveDataSize(bool whole) { return GetDownloadBytes(whole); }
  int GetSegmentCountList(std::vector<std::string>& list) { return GetMemoryPartitionCountChoices(list); }
  std::string GetSyncMaskText() { return GetCameraNameText(); }
  std::string GetSyncStatusText() { return GetCameraKindText(); }
  std::string GetTrigger2InputText() { return GetTrigIfPolarity2Text(); }
  std::string GetVideoRotationText() { return GetRotationText(); }
  std::string GetWarningText() { return GetWarningDisplayText(); }
  std::string GetXScrollText() { return GetVideoScrollXText(); }
  std::string GetYScrollText() { return GetVideoScrollYText(); }
  std::string GetZIveLockText() { return GetPadLockText(); }
  std::string GetZoomText() { return GetVideoMagText(); }
  void InitSaveFileTypes() { return AddFileFilters(); }
  bool IsTriggerResetMode() { return IsTrigSyncOn(); }
  bool IsTriggerResetShown() { return HasTrigSync(); }
  int SetEstModeForward(const std::string& text) { return SetEstModeText(text); }
  int SetFrameTimeBasis(const std::string& text) { return SetFrameTimeDisplay(text); }
  int SetGateCustom(int32_t value) { return SetRecLongValue(value); }
  int SetIntensifierGain(const std::string& text) { return SetRecShortValueText(text); }
  int SetIntensifierGainCustom(int16_t value) { return SetRecDres(value); }
  int SetIrig(const std::string& text) { return SetSyncSourceCaption(text); }
  int SetLiveStream(bool on) { return SetLiveImage(on); }
  int SetPosition(const FramePos& pos) { return SetCameraPos(pos); }
  int SetRecChroma(const std::string& text) { return SetChromaText(text); }
  int SetRecExposureTiming(const std::string& text) { return SetExposureModeCaption(text); }
  int SetRecGate(const std::string& text) { return SetRecListText(text); }
  int SetRecTriggerMode(const std::string& method, const std::string& count) { return SetRecMethodAndBlocks(method, count); }
  int SetSyncTime(const std::string& text) { return SetTimeSourceCaption(text); }
  // ---- settings, lists and tests by the names the dialogs, bars and camera tables use ----
  // Each of these is the interface operation above that does it; a generation changes the
  // operation, never these.
  // identity of the camera-table entry
  bool IsJdCamera() const { return m_tableEntry.IsJdSeries(); }
  bool IsQvCamera() { return IsQvModel(); }
  bool IsQvSeriesEntry() { return IsQvModel(); }
  bool IsQv5() { return IsQv5Model(); }
  // A DA-8: "qv8" in the device type.
  bool IsQv8() const { return m_tableEntry.devType.find("qv8") != std::string::npos; }
  bool IsQHedHead() { return IsQvOnLinkType2(); }
  bool IsYsHedHead() { return IsQvOnLinkType4(); }
  // A camera of separable heads, each with a document of its own: a QV head (kinds 2 to 4) or
  // one of the JD unit models.
  bool HasCameraHeads() const;
  bool IsCameraHead() const { return HasCameraHeads(); }
  // The head stands for a group of four ports (B1S4).
  bool HasHeadPorts() const { return m_tableEntry.IsQvHeadB1S4(); }
  std::string GetDeviceTypeName() { return GetDeviceTypeText(); }
  bool HasRecIntensifier() { return IsRecSettingAvailable(); }
  // recording settings
  int SetIdText(const std::string& text) { return SetDeviceId(text); }
  int SetSceneNoText(const std::string& text) { return SetScene(text); }
  int SetRecScene(const std::string& text) { return SetScene(text); }
  int SetCommentText(const std::string& text) { return SetRecMessageText(text); }
  int SetRecComment(const std::string& text) { return SetRecMessageText(text); }
  std::string GetRecCommentText() { return GetRecMessageText(); }
  int SetFrameRateText(const std::string& text) { return SetRecordRateText(text); }
  int SetRecFrameRateStr(const std::string& text) { return SetRecordRateText(text); }
  int SetRecFrameSizeStr(const std::string& text) { return SetFrameSizeText(text); }
  int SetRecShutterText(const std::string& text) { return SetShutterText(text); }
  int SetRecShutterSpeed(const std::string& text) { return SetShutterText(text); }
  int SetRecCustomShutter(const std::string& text) { return SetCustomShutterText(text); }
  int SetTriggerTimingText(const std::string& text) { return SetTriggerPosText(text); }
  int SetRecTrigger(const std::string& text) { return SetTriggerPosText(text); }
  int SetCustomTriggerValue(int32_t value) { return SetTriggerValue(value); }
  int32_t GetRecTriggerValue() { return GetTriggerValue(); }
  int SetRecGain(const std::string& text) { return SetGainText(text); }
  int SetRecGamma(const std::string& text) { return SetGammaText(text); }
  int SetRecWhiteBalance(const std::string& text) { return SetWhiteBalanceText(text); }
  int SetRecEnhance(const std::string& text) { return SetEnhanceText(text); }
  int SetLowLight(const std::string& text) { return SetLowLightText(text); }
  std::string GetLiveRateText() { return GetLowLightRateText(); }
  int SetServerMode(const std::string& text) { return SetServerModeText(text); }
  int SetRecordModeText(const std::string& text) { return SetRecMethod(text); }
  int SetRecordModeAndBlocks(const std::string& method, const std::string& count) {
    return SetRecMethodAndBlocks(method, count);
  }
  int32_t GetRecMultiBlock() { return GetMultiBlockCount(); }
  int SetDresText(const std::string& text) { return SetDynamicRange(text); }
  int SetBitDepthText(const std::string& text) { return SetDepth(text); }
  std::string GetRecBitDepthText() { return GetDepthText(); }
  int SetBlackBalanceSwitchText(const std::string& text) { return SetRecBlackBalance(text); }
  int SetRgbMatrixText(const std::string& text) { return SetRgbMatrixEnable(text); }
  int SetViewMagnificationText(const std::string& text) { return SetVideoMag(text); }
  int SetImageTriggerText(const std::string& text) { return SetImageTrigger(text); }
  int SetTimeStamp(const std::string& text) { return SetTimeStampEnable(text); }
  int SetCameraTime(const std::string& text) { return SetTimeSourceCaption(text); }
  int SetTriggerFilter(const std::string& text) { return SetTrigFilter(text); }
  int SetTrigIF(const CTrigIFParam& setting) { return SetTrigIf(setting); }
  int SetQv8TrigIF(const CTrigIFParam& setting) { return SetTrigIfEx(setting); }
  std::string GetTriggerInputText() { return GetTrigIfTypeText(); }
  std::string GetTriggerPolarityText() { return GetTrigIfPolarity1Text(); }
  int SetTriggerPolarity(const std::string& text) { return SetTrigIfPolarity1(text); }
  int SetTrig1InputText(const std::string& text) { return SetTrigIfPolarity1(text); }
  int SetExposureMode(const std::string& text) { return SetRecSingleMulti(text); }
  int SetMultiExposure(const std::string& text) { return SetRecDepthText(text); }
  int SetLiveViewMode(const std::string& text) { return SetFrameSizeChangeMode(text); }
  int ResetRecordingParameters() { return ResetRecordSettings(); }
  bool CanCustomShutter() { return CanUseCustomShutter(); }
  // custom frame, frame straddling, trigger reset and variable rate
  bool IsCustomFrameOn() { return IsCustomFrameSizeMode(); }
  bool IsCustomFrameEnabled() { return IsCustomFrameSizeMode(); }
  // Writes the custom frame registers and, on success and when asked, switches custom frame on.
  bool SetCustomFrame(int32_t rate, int32_t width, int32_t height, bool apply);
  bool HasFrameStraddling() { return HasWFrame(); }
  bool HasSwitch2074() { return HasWFrame(); }
  bool IsFrameStraddlingOn() { return IsWFrameOn(); }
  int SetFrameStraddling(const std::string& text) { return SetWFrame(text); }
  bool HasTriggerSync() { return HasTrigSync(); }
  bool IsPIVCapable() { return HasTrigSync(); }
  bool IsTriggerReset() { return IsTrigSyncOn(); }
  // The DA-8's second (trigger reset) and fourth (frame straddling) extended switches.
  bool IsQv8ExSwitch2On() { return IsTrigSyncOn(); }
  bool IsQv8ExSwitch4On() { return IsWFrameOn(); }
  // The QV and WK cameras take custom frame rates and sizes.
  bool SupportsCustomFrame() { return IsQvModel() || IsWkModel(); }
  bool HasVariableRateSwitch() { return HasTrecSwitch(); }
  int SetVariableRateSwitch(const std::string& text) { return SetTrecSwitch(text); }
  int SetTrecRateText(const std::string& text) { return SetTrecRate(text); }
  // playback settings
  int SetPlayCommentText(const std::string& text) { return SetPlayRecMessageText(text); }
  int SetPlayComment(const std::string& text) { return SetPlayRecMessageText(text); }
  int SetPlayGain(const std::string& text) { return SetPlayGainText(text); }
  int SetPlayGamma(const std::string& text) { return SetPlayGammaText(text); }
  int SetPlayWhiteBalance(const std::string& text) { return SetPlayWhiteBalanceText(text); }
  int SetPlayEnhance(const std::string& text) { return SetPlayEnhanceText(text); }
  int SetPlayBlackBalanceSwitchText(const std::string& text) { return SetPlayBlackBalance(text); }
  int SetPlayRgbMatrixText(const std::string& text) { return SetPlayRgbMatrixEnable(text); }
  bool IsPlayDataEmpty() { return IsMemoryEmpty(); }
  // value lists
  int AppendLowLightRates(std::vector<std::string>& list) { return FillLowLightRateChoices(list); }
  int GetSegmentNoList(std::vector<std::string>& list) { return GetSegmentChoices(list); }
  int GetEdgeEnhanceList(std::vector<std::string>& list) { return GetEnhanceChoices(list); }
  int GetPlayFrameRateList(std::vector<std::string>& list) { return GetPlayRecRateChoices(list); }
  int GetPlayFrameSizeList(std::vector<std::string>& list) { return GetPlayFrameSizeChoices(list); }
  int GetSaveRangeModeList(std::vector<std::string>& list) { return GetServerModeChoices(list); }
  std::string GetBlockListCountText() { return GetBlockCountText(); }
  // item texts by cell
  int SetParamTextByIndex(int item, const std::string& text) { return SetItemText(item, text); }
  int SetParamTextByIndexOffline(int item, const std::string& text) {
    return SetItemTextOffline(item, text);
  }
  // positions, blocks, shutter and live image
  int ShowPositionOnSlider(const FramePos& pos) { return ShowPositionInBar(pos); }
  bool GetPlayRange(FramePos& first, FramePos& last) { return GetSelectedBlockRange(first, last); }
  // The playback state the play-range handlers ask: the play-range mode (1: the play range is
  // not read now).
  int GetPlaybackState() { return GetPlayRangeMode(); }
  // The range of the selected camera where one camera keeps ranges for several (HasMultipleRanges).
  bool GetSelectedRange(FramePos& first, FramePos& last) { return GetPlayRangeBounds(first, last); }
  // The play range the camera reports, as a block range text (GetRangeText): true when it has a
  // set range.
  bool IsRangeValid();
  // Takes a block range text over: the block list's ranges and the range marks from its first
  // and last set range; 0 when it holds no set range.
  int ApplyRangeText(const std::string& text);
  // Reads the block list again and marks the range of its first and last range block.
  int ApplyBlockList();
  bool RefreshBlockList() { return RefreshBlockInfo(); }
  int RefreshShutterSettings() { return RefreshShutterInfo(); }
  double GetCustomShutterStep() { return GetMinExposureMicros(); }
  int32_t GetRecordedFrameCount(bool whole) { return GetDownloadFrameCount(whole); }
  void RestartLive() { RestartLiveImage(); }
  // Ends a wait for the camera's mode: the document event is set. The step word's barrier
  // flag stays: a camera READY again after its recording waits there for the other cameras
  // (cleared here, the cameras never passed it together and the Recording Status kept
  // TRIGGERED).
  void SignalModeWait() { SignalDoneEvent(); }
  int StartStopLive(bool on) { return SetLiveImage(on); }
  void ShowCustomAEAreaWindow() { ShowAEAreaDialog(); }
  bool ApplyImageOrientation() { return RefreshRotation(); }
  int SetFrameRange(const FramePos& first, const FramePos& last) { return SetViewRange(first, last); }
  int ShowPlayRange(const FramePos& first, const FramePos& last) {
    return SetPlayRangeMarks(first, last);
  }
  void NormalizePlayRange(FramePos& first, FramePos& last) const { ClipPositionsToBlocks(first, last); }
  int MoveSegmentItems(int from, bool fromEmpty, int to, std::unique_ptr<CamListRowItem> item) {
    return OnSegmentChanged(from, fromEmpty, to, std::move(item));
  }
  // the camera-table entry, the recording-parameter file and video selection
  // A new document's camera: its camera-table entry with the composite display settings.
  void SetComposite(const CTormavexJdTblCmpst& entry) { SetCameraEntry(entry); }
  void FillCameraParamRecord(CZeloParam& record) { FillCameraRecord(record); }
  int ApplyCameraParamList(const std::string& path) { return ApplyRecFileEntry(path); }
  // Whether an entry of a camera parameter file is this camera's (its nickname, CID and IP
  // address), and whether the application's loaded file holds one.
  bool IsOwnRecFileEntry(const CZeloParam& entry) const;
  bool HasOwnRecFileEntry() const;
  // What ApplyRecFileEntry answers when the camera did not take every setting of its entry;
  // the keys of those it refused are kept in m_recFileUnsetKeys until the next load.
  static constexpr int kPartlySetRecFile = -2;
  std::vector<std::string> m_recFileUnsetKeys;
  // What a camera family takes from its entry beside the settings every camera takes: the setter
  // of the custom shutter value, and whether it takes a segment, an EST mode and a LUT.
  virtual int SetRecFileShutterValue(const std::string& text) { return SetCustomShutterText(text); }
  virtual bool TakesRecFileSegment() const { return true; }
  virtual bool TakesRecFileEstMode() const { return true; }
  virtual bool TakesRecFileLut() const { return true; }
  int SetVideoSelect(bool on) { return SetVideoOutput(on); }
  // the WK-1's dual recording, windowing, optical black, display mode and image trigger
  int GetRecDualRecPrimary(CDualRecParam& value) { return ReadDualRecPrimary(value); }
  int SetRecDualRecPrimary(const CDualRecParam& value) { return WriteDualRecPrimary(value); }
  int GetRecDualRecSecondary(CDualRecParam& value) { return ReadDualRecSecondary(value); }
  int SetRecDualRecSecondary(const CDualRecParam& value) { return WriteDualRecSecondary(value); }
  int GetPlayDualRecPrimary(CDualRecParam& value) { return ReadPlayDualRecPrimary(value); }
  int GetPlayDualRecSecondary(CDualRecParam& value) { return ReadPlayDualRecSecondary(value); }
  bool SetRecWindowing(const std::string& text) { return MatchRecWindowingText(text); }
  int GetRecWindowSize(CWindowingParam& value) { return ReadRecWindowSize(value); }
  int SetRecWindowSize(const CWindowingParam& value) { return WriteRecWindowSize(value); }
  int GetPlayWindowSize(CWindowingParam& value) { return ReadPlayWindowSize(value); }
  std::string GetRecOpticalBlackText() { return GetRecObText(); }
  bool SetRecOpticalBlack(const std::string& text) { return MatchRecObText(text); }
  std::string GetPlayOpticalBlackText() { return GetPlayObText(); }
  int GetDisplayMode(CDispModeParam& value) { return ReadDisplayMode(value); }
  int SetDisplayMode(const CDispModeParam& value) { return WriteDisplayMode(value); }
  int GetDisplayCount() { return GetDisplayEnumCount(); }
  bool SetRecImageTrigCustom(const std::string& text) { return MatchRecItCustomText(text); }
  int GetRecImageTrigCustom(CItCustomParam& value) { return ReadItCustom(value); }
  int GetPlayImageTrigCustom(CItCustomParam& value) { return ReadItCustomPlay(value); }
  bool SetRecImageTrig2(const std::string& text) { return MatchRecItRuleText(text); }
  int GetRecImageTrig2(WKImgTrgParam& value) { return ReadRecItRule(value); }
  bool SetRecImageTrigRule(const std::string& text) { return MatchRecImgTrgRuleText(text); }
  std::string GetRecImageTrigRuleText() { return GetRecImgTrgRuleText(); }
  std::string GetPlayImageTrigRuleText() { return GetPlayImgTrgRuleText(); }
  bool SetRecSensorFpn(const std::string& text) { return MatchRecSensorFpnText(text); }
  bool SetRecObRec(const std::string& text) { return MatchRecObRecText(text); }
  bool SetRecLutData(const std::string& text) { return MatchRecLutDataText(text); }
  bool SetPlayLutData(const std::string& text) { return MatchPlayLutDataText(text); }
  // commands, record state and document kind
  int Arm() { return ArmAndWait(); }
  int LoopPlay() { return LoopPlayAndWait(); }
  void MarkRecStarted() { MarkRecordingStarted(); }
  // VIEW was requested (true): the live-interval tick times are counted afresh.
  void NoteViewRequest(bool requested) { RecordTickTime(requested); }
  void UpdateRecordState(uint16_t flags) { NoteModeStep(flags); }
  void SetDocKind(int kind) { m_nDocType = kind; }
  int SetTriggerMode(const std::string& text) { return UpdatePlayTriggerMode(text); }
  int SelectPlayRateFromBar(int item) {
    SelectPlayRateItem(item);
    return 1;
  }
  // A VOKA Eye: "voka" anywhere in the device type, in any case.
  bool IsVokaCamera();
  bool HasII() { return IsRecSettingAvailable(); }
  bool HasLowLight25() { return IsVideoRate25(); }
  bool IsSplitDisplay() { return IsSplitDisplayCamera(); }
  // More than one output type while downloading: the camera can convert as it downloads.
  bool HasSeveralSaveTypes() { return CountDownloadOutputTypes() > 1; }
  int ConfirmAEWithImageTrigger() { return ResolveImageTriggerBeforeAE(); }
  int SetAeAreaText(const std::string& text) { return SetPhotoArea(text); }
  int SetAESettingText(const std::string& text) {
    return SetAutoExposureText(CAESettingParam(text));
  }
  int SetCurrentFramePos(int16_t block, int32_t frame) {
    return SetCurrentFramePosition(FramePos{block, frame});
  }
  int SetFrameRateAndSizeText(const std::string& rate, const std::string& size) {
    return SetRecFrameRateAndSize(rate, size);
  }
  int SetSensorGainText(const std::string& text) { return SetRecSensorGainText(text); }
  int SetDioParam(const std::string& text) { return SetDioText(text); }
  int SetESTParam(const CESTParam& param) {
    return SetESTSettings(param.mode, param.polarity1, param.polarity2);
  }
  void SetEstSelectText(const std::string& text) { RememberEstMode(text); }
  int SetSyncSource(const std::string& text) { return SetEstSync(text); }
  int SetSyncSignalText(const std::string& text) { return SetEstSyncCaption(text); }
  int SetWarningMask(int mask) { return SetWarningDisplay(mask); }
  int SetVariableRateText(const std::string& text) { return SetTrecRate(text); }
  int SetExposureTiming(const std::string& text) { return SetExposureModeCaption(text); }
  int SetEpo(const std::string& text) { return SetExposurePolarityCaption(text); }
  // the VOKA Eye's black balance, trigger delay and frame-size field
  int SetBlackBalance() { return SetRecBlackBalance("ON"); }
  int SetTriggerDelay(const std::string& text) { return SetVokaSettingText(text); }
  int SetVokaTrigDelay(const std::string& text) { return SetVokaSettingText(text); }
  int32_t GetRecFrameSizeValue() { return GetRecFrameBytes(); }
  // the WK-1's property lines without information
  std::string GetExtraPropertyText() { return GetWkInfoText(); }
  std::string GetExtraPropertyText2() { return GetWkStatusText(); }
  // the image intensifier of the recording
  int SetIIGate(const std::string& text) { return SetRecListText(text); }
  int SetIICustomGate(int32_t nanoseconds) { return SetRecLongValue(nanoseconds); }
  int SetIIGain(const std::string& text) { return SetRecShortValueText(text); }
  int SetIICustomGain(int16_t gain) { return SetRecDres(gain); }
  int SetIIWarningLevel(int level) { return SetRecExpPhase(std::to_string(level)); }
  int SetIIProtectLevel(int level) { return SetRecIrigCtrlBit(std::to_string(level)); }
  int SetIITimeProtect(int32_t value) { return SetRecPhotoArea(value); }
  int SetIIOverLightProtect(bool on) { return SetRecTimeStampEnable(on); }
  int SetIIAutoShutdown(bool on) { return SetRecRgbMatrixEnable(on); }
  // The display unit of the custom gate: 0 ns, 1 us, 2 ms.
  void SetIIGateUnit(int unit) { m_nTimeUnit = unit; }
  // The composite picture over a frame bitmap, fitted to the frame's height (fit 1) or width,
  // its aspect kept; nothing for an empty composite.
  static void DrawComposite(platform::gdi::Bitmap& target, platform::gdi::Bitmap& composite,
                            int fit);

  // ---- identity, sensor gain, trigger interface and playback resend ----
  // The unset text of a text operation that takes a further argument.
  static std::string GetUnsupportedItemText() { return "---"; }
  // The key the heads of one camera share in the camera table (its CID).
  std::string GetTableKeyText() { return GetCidText(); }
  // The model the camera reports (trimmed); the camera table's device type while offline.
  // With GetTableKeyText it tells one physical camera from another.
  std::string GetCameraIdText();
  // The live sensor-gain index ("0", "1", "2") of the cameras that have one.
  std::string GetSensorGainTextLive() { return GetRecSensorGainCode(); }
  // The trigger interface as one text: input, first and second polarity.
  std::string GetTrigIFParamText();
  // Sends the recorded data's white balance (3026) again as the camera reports it; 0 without
  // recorded data.
  int ResendPlayWhiteBalance();
  static constexpr int kParamPlayWhiteBalance = 3026;
  // The trigger date-time text of one block in the trigger-time layout: "---" without a
  // camera, the no-recording mark while the memory is empty.
  std::string GetBlockTriggerTimeText(int block);
  // The windowing rectangles of the recording (WK-1).
  int GetWindowingRect(CWindowingParam& value) { return ReadRecWindowSize(value); }
  // The camera takes custom frame rates and sizes (it reports a frame-size code).
  bool SupportsCustomRateSize() { return HasFrameSizeCode(); }
  // The warning the camera reported last (the camera window does not report the same text
  // again until it is cleared).
  void SetWarningText(const std::string& text) { m_strWarningText = text; }
  const std::string& GetReportedWarningText() const { return m_strWarningText; }
  // the camera-table entry and state as the document's own texts
  std::string GetCameraName() { return GetNickname(); }
  std::string GetStateChars() { return GetStateString(); }
  std::string GetEntryNumberChars() const { return GetCameraHeadText(); }
  // A value the document keeps for its users (0 until set).
  int GetAuxValue() const { return m_nAuxValue; }
  void SetAuxValue(int value) { m_nAuxValue = value; }
  int GetDeviceValue() const override { return GetAuxValue(); }
  void SetDeviceValue(int value) override { SetAuxValue(value); }

  // ---- the document's rows in the camera list bar ----
  // Removes the rows of its memory segments; has its own row shown again.
  void ClearItemList() {
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) list->RemoveSubRows(*this);
  }
  void MarkItemListDirty() {
    if (IDevDocCameraList* list = CurrentDevDocHosts().cameraList) list->RenewDocumentItem(*this);
  }

  // ---- download range and download conversion the control bar asks for ----
  // The camera's download range from the scene's save range (zero while the automatic loop
  // runs in one-shot control); with show, string 4363 with the scene's name stays in the main
  // frame's message window meanwhile. 0 without a connected camera, else the camera's result.
  int SetCameraRangeFromScene(const SceneParam& scene, bool show);
  // The application's conversion defaults as the document's download conversion, and the
  // scene's conversion type over them (which then counts as handed out).
  void ResetDownloadConversion();
  void SetDownloadConversion(const FCTypeParam& type);
  bool IsDownloadConversionSet() const { return m_bDownloadConversionSet != 0; }
  // Base answers of operations with out values: both 0 and false; a record of zeros; 0 for
  // whatever four arguments.
  static bool GetZeroPair(int32_t& a, int32_t& b) {
    a = 0;
    b = 0;
    return false;
  }
  template <typename Record>
  static void GetEmptyRecord(Record& record) {
    record = Record{};
  }
  template <typename A, typename B, typename C, typename D>
  static int IgnoreFour(const A&, const B&, const C&, const D&) {
    return 0;
  }

  // ---- members (see the class comment) ----
  int32_t m_nReserved0 = 0;
  int32_t m_nAuxValue = 0;
  int32_t m_bDownloadConversionSet = 0;
  std::string m_strWarningText;
  uint16_t m_nNode = 0;
  int32_t m_nDocType = 5;
  std::string m_strState = "Detached";
  CRecParam m_recParam;
  CPlayParam m_playParam;
  CCommandEndStatus m_cmdEndStatus;
  CCommandEndStatus m_cmdEndWatch;
  int32_t m_bNotReadyAfterRec = 0;
  std::vector<uint32_t> m_tickTimes;
  int32_t m_nTickCountdown = 0;
  int32_t m_nReadyTimeout = kDefaultReadyTimeoutMs;
  int32_t m_bSegmentChanging = 0;
  int32_t m_nPlayRate = 30;
  std::string m_strBlockInfo;
  std::string m_strBlockInfo2;
  CAESettingParam m_aeSetting;
  std::string m_strSaveStatus;
  FramePos m_downloadStart{0, 0};
  FramePos m_downloadEnd{0, -1};
  jdShtVal m_shutterValues{};
  int32_t m_nMultiBlockCount = 0;
  std::string m_strColourKind;
  std::string m_strNoteText;
  std::string m_strAuxText;
  CTumbleVoxParam m_tumbleVox;
  CCustomLutParam m_customLut;
  std::string m_strSaveFolder;
  std::string m_strSaveName;
  // The file of the download into a recorded file that runs (noted at its start).
  DownloadedFile m_downloadedFile;
  CTormavexJdTblCmpst m_tableEntry;
  int16_t m_nRotation = 0;
  std::string m_strLastNotice;
  std::map<int32_t, int32_t> m_unsavedBySegment;
  CFcParams m_fcParams;
  uint16_t m_nModeSteps = 128;
  int32_t m_bStepWaiting = 0;
  // Set while one setting is applied to several cameras at once (the multi-camera bar, the
  // low-light picker): the document writes a low-light rate without switching low light on or
  // off itself, and a QV document sends the switch without waiting; the applier waits after.
  int32_t m_bBatchSetting = 0;
  struct TimeMark {
    int16_t block = 0;
    double time = 0.0;
  };
  TimeMark m_downloadStartMark, m_downloadEndMark, m_convertStartMark, m_convertEndMark;
  int64_t m_nConvFrameBytes = 0;
  struct FileFilter {
    int kind = 0;
    std::string text1, text2, description, filter;
  };
  std::vector<FileFilter> m_fileFilters;
  CLiveTimeMeasurement m_liveTiming;
  std::string m_strFrameSizeCode;
  int32_t m_bPrevMemoryEmpty = 1;
  int32_t m_nCurSegment = 1;
  // Values the generation documents and the control bar use.
  int32_t m_nListTextMode = 0;
  int32_t m_nPlayRangeMode = 0;
  int32_t m_nTableIndex = 0;
  int32_t m_nStatusCode = 0;
  int32_t m_nTimeUnit = 0;
  int32_t m_bSyncOn = 0;
  int32_t m_bTickMaster = 1;  // the camera drives playback (not the computer)
  bool m_bSyncRefreshing = false;  // the sync display's live refresh is switching its live image
  int32_t m_nRecPlayRate = 30;
  int32_t m_downloadStartCount = 0;
  int32_t m_downloadEndCount = 0;
  std::vector<int32_t> m_segmentTable;
  std::string m_strRangeList;
  int32_t m_nLoopImageKind = -1;  // image kind of the automatic loop's download
  int32_t m_bViewDisplay = 1;     // display flags (ShowsImage)
  int32_t m_bSecondDisplay = 1;
  CFrameWaveView m_frameWaveView{*this};
  IDevDocWaveView* m_pWaveView = &m_frameWaveView;  // not owned

  // ---- texts and lists for the setting dialogs, under the names the dialogs ask for ----
  // Each answers through the interface operation above that does the same thing.
  int GetAELevelList(std::vector<std::string>& list);
  std::string GetAESettingText();
  int GetAOIList(std::vector<std::string>& list);
  std::string GetAutoExpText();
  int GetAutoViewList(std::vector<std::string>& list);
  int GetBitDepthList(std::vector<std::string>& list);
  std::string GetBitDepthText();
  int GetBlackBalanceSwitchList(std::vector<std::string>& list);
  std::string GetBlackBalanceSwitchText();
  std::string GetBlackBalanceText();
  int GetBlockCountList(std::vector<std::string>& list);
  int GetBlockNumberList(std::vector<std::string>& list);
  std::string GetCamCfgExText(bool inquire);
  std::string GetCamCfgModeText(bool inquire);
  std::string GetCameraNoText();
  std::string GetCameraStateText();
  int GetCameraSyncList(std::vector<std::string>& list);
  int GetCameraTimeList(std::vector<std::string>& list);
  std::string GetCameraTimeText();
  int GetChromaList(std::vector<std::string>& list);
  std::string GetChromaText();
  std::string GetCid();
  std::string GetColorType();
  std::string GetCommentText();
  bool GetCustomFrame(int32_t& rate, int32_t& width, int32_t& height);
  void GetCustomFrameStep(int& horizontal, int& vertical);
  void GetCustomFrameStep2(int& horizontal, int& vertical);
  std::string GetCustomShutterText();
  int32_t GetCustomTriggerValue();
  std::string GetDcSensorText();
  std::string GetDeviceTypeCode();
  int GetDisplayVideoTimeList(std::vector<std::string>& list);
  std::string GetDisplayVideoTimeText();
  std::string GetDresText();
  int GetEnhanceList(std::vector<std::string>& list);
  std::string GetEnhanceText();
  std::string GetEst1InputText();
  std::string GetEst2InputText();
  std::string GetEstChannelText();
  int GetEstModeList(std::vector<std::string>& list);
  int GetEstViewList(std::vector<std::string>& list);
  std::string GetEventFrameListText();
  std::string GetExpModeText();
  std::string GetExpPhaseText();
  std::string GetExposureMode();
  int GetExposureModeList(std::vector<std::string>& list);
  std::string GetExposureTimingDisplayText();
  int GetExposureTimingList(std::vector<std::string>& list);
  std::string GetExposureTimingText();
  int GetFrameRateList(std::vector<std::string>& list);
  std::string GetFrameRateText();
  // `mixed`: asked for the leading head of a camera whose heads of both types run together.
  int GetFrameSizeList(std::vector<std::string>& list, bool mixed = false);
  void GetFrameSizeUnit(int& width, int& height);
  std::string GetFrameStraddlingText();
  int GetGainList(std::vector<std::string>& list);
  std::string GetGainText();
  int GetGammaList(std::vector<std::string>& list);
  std::string GetGammaText();
  std::string GetHeadNoText();
  int GetIIAutoShutdown();
  int16_t GetIICustomGain();
  int32_t GetIICustomGate();
  std::string GetIIGain();
  int GetIIGainList(std::vector<std::string>& list);
  std::string GetIIGate();
  int GetIIGateList(std::vector<std::string>& list);
  std::string GetIIGateUnit();
  int GetIIOverLightProtect();
  std::string GetIIProtectLevel();
  std::string GetIITimeProtect();
  std::string GetIIWarningLevel();
  std::string GetIdText();
  std::string GetImageTrigText();
  int GetKneeList(std::vector<std::string>& list);
  std::string GetKneeText();
  int GetLowLightList(std::vector<std::string>& list);
  int32_t GetLowLightRate();
  std::string GetLowLightText();
  // The low-light setting a settings file keeps: "OFF" while the camera's low-light switch is
  // off (a file loaded back then leaves it off), else the low-light rate; empty when the camera
  // has no low-light rate.
  std::string GetLowLightRecordText();
  std::string GetLutSelText();
  int GetMaxSegments();
  std::string GetMultiExposure();
  std::string GetNickname();
  int GetParamChoicesByIndex(int item, std::vector<std::string>& list);
  int32_t GetParamNumber(int id);
  std::string GetParamTextByIndex(int item);
  std::string GetPixelDepthText();
  std::string GetPlayAESettingText();
  std::string GetPlayBitDepthText();
  std::string GetPlayBlackBalanceSwitchText();
  std::string GetPlayBlockCountText();
  int GetPlayChromaList(std::vector<std::string>& list);
  std::string GetPlayCommentText();
  CCustomLutParam GetPlayCustomLutParam();
  std::string GetPlayDresText();
  std::string GetPlayExpModeText();
  std::string GetPlayExpPhaseText();
  std::string GetPlayExposureMode();
  std::string GetPlayFrameRateText();
  std::string GetPlayFrameStraddlingText();
  int16_t GetPlayIICustomGain();
  int32_t GetPlayIICustomGate();
  std::string GetPlayIIGain();
  std::string GetPlayIIGate();
  std::string GetPlayImageTrigText();
  int GetPlayLuminanceList(std::vector<std::string>& list);
  std::string GetPlayLutSelText();
  std::string GetPlayMethodText();
  std::string GetPlayMultiExposure();
  std::string GetPlayPixelDepthText();
  std::string GetPlayRecSyncSignalText();
  std::string GetPlayRecordModeText();
  int GetPlayRgbMatrixList(std::vector<std::string>& list);
  std::string GetPlayRgbMatrixText();
  std::string GetPlaySceneNoText();
  std::string GetPlayTimeStampText();
  std::string GetPlayTrecSwitchText();
  std::string GetPlayTriggerTimingText();
  int GetPlayWhiteBalanceList(std::vector<std::string>& list);
  int32_t GetPreTriggerFrames(bool inquire);
  std::string GetRecFrameRateText();
  std::string GetRecFrameSizeText();
  int GetRecLuminanceList(std::vector<std::string>& list);
  int GetRecModeList(std::vector<std::string>& list);
  std::string GetRecSyncSignalText();
  std::string GetRecTriggerText();
  int GetRecVariableRatePair(std::string& first, std::string& second);
  int32_t GetRecordFrames();
  int GetRecordModeList(std::vector<std::string>& list);
  std::string GetRecordRateText();
  int GetRgbMatrixList(std::vector<std::string>& list);
  std::string GetRgbMatrixText();
  int GetRotationList(std::vector<std::string>& list);
  std::string GetSaveRangeModeText();
  std::string GetSceneNoText();
  std::string GetSceneText();
  std::string GetScrollXText();
  std::string GetScrollYText();
  int GetSegment();
  int GetSegmentList(std::vector<std::string>& list);
  std::string GetSegmentText();
  std::string GetSensorGainText();
  std::string GetSensorTempText();
  int GetShutterList(std::vector<std::string>& list);
  int GetSyncSignalList(std::vector<std::string>& list);
  std::string GetSyncSource();
  std::string GetTableIdText();
  std::string GetTimeStampText();
  std::string GetTrecSwitchText();
  std::string GetTrigIFInputText();
  std::string GetTrigIFPolarityText();
  std::string GetTriggerFilterText();
  int GetTriggerSelectList(std::vector<std::string>& list);
  std::string GetTriggerSelectText();
  int GetTriggerTimingList(std::vector<std::string>& list);
  std::string GetTriggerTimingText();
  int GetVariableRatePair(std::string& first, std::string& second);
  std::string GetVariableRateSwitchText();
  std::string GetVariableRateText();
  int GetViewMagnificationList(std::vector<std::string>& list);
  std::string GetViewMagnificationText();
  int GetWhiteBalanceList(std::vector<std::string>& list);
  std::string GetWhiteBalanceText();
  std::string GetAeAreaText();
  std::string GetArmCommandText();
  std::string GetArmStatusText();
  std::string GetBBPlayText();
  std::string GetBBStatusText();
  std::string GetFaultStatusText();
  std::string GetTriggerDelayText();
  // The rates (id 2027) or the sizes (id 2028) the camera offers; 0 for any other id.
  int GetRateSizeList(int id, std::vector<std::string>& list);
  std::string GetBuildDateText();
  std::string GetPlayBackRateText() const;
  std::string GetTriggerTimeListText();
  std::string GetZeloVersionText();
  std::string GetEpoText();
  std::string GetFrameTableText();
  int GetFrameTimeList(std::vector<std::string>& list);
  std::string GetFszTableText();
  std::string GetOsdDispText();
  std::string GetRecTriggerTimeText();
  std::string GetTmsText();
  std::string GetTrig1InputText();
  std::string GetTrig2InputText();
  std::string GetWarningMaskText();
  // The recording rate as a number: the leading decimal of its text (a custom rate "%ld*"
  // reads as its number); 0 when the text does not start with one.
  int32_t GetRecFrameRate();
  // The camera kind the dialogs branch on: the document type (0 VOKA Eye, 1 QV, 5 WK, 6 JD).
  int GetCameraKind() const { return GetDocType(); }
  std::string GetCameraTitle() const { return GetDisplayName(); }
  FramePos GetTopFramePos() const { return GetFirstPos(); }
  FramePos GetBottomFramePos() const { return GetLastPos(); }
  bool GetHeadFlag() { return IsQvOnLinkType4(); }
  std::string GetHeadTypeText() { return GetSplitModeText(); }
  // The head (port) number text of the camera-table entry; empty when the entry has none.
  std::string GetHeadPortText() const { return m_tableEntry.camNoText; }
  std::string GetRecVariableRateText() { return GetTrecSwText(); }
  int GetVariableRateTexts(std::string& ratio, std::string& frames) {
    return GetTrecRatePair(ratio, frames);
  }
  // The camera's standard low-light rates.
  void GetLowLightRateList(std::vector<std::string>& list) { GetFixedLowLightRateChoices(list); }
  int GetVideoSelect() { return IsVideoOutput() ? 1 : 0; }
  FramePos GetPlayBeginPos() const { return GetRangeStart(); }
  void GetCommandEndStatus(CCommandEndStatus& out) const { out = m_cmdEndWatch; }
  // The document's own shutter value list, built when the shutter information is read.
  jdShtVal* GetShutterValues() { return &m_shutterValues; }
  // What the camera can be saved as: the recorded file first, then its conversions.
  const std::vector<FileFilter>& GetSaveTypes() const { return m_fileFilters; }

 protected:
  // Runs pending window messages (the Qt event loop of this thread) during a wait.
  virtual void DispatchMessages();
  // Milliseconds of a steady clock.
  static uint32_t TickCount();

 private:
  // The step word's state machine of NoteModeStep.
  void NoteModeStepWord(uint16_t request);
  std::atomic<bool> doneEvent_{false};  // manual reset
  std::timed_mutex camLock_;
  std::atomic<std::thread::id> camLockOwner_{};
};

}  // namespace pelmora
