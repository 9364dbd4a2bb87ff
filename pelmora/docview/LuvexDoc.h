#pragma once
// CLuvexDoc, the common base of every document of Pelmora: the current frame as a bitmap, the
// current, first and last positions and the play range, the frame rate and block list, the
// playback thread with its play rate, the file-name parts, the information text, event marks
// and time-zero offsets. Its virtual interface is how views, child frames, the playback thread
// and the rest of the program reach any document without knowing its kind; document kinds
// derive from it and override what their data needs.
//
// Threads: the document lives on the user-interface thread. Its playback thread calls
// GetNextPlayPos, NextWait and LockFrameAt/ReadFrameAt/UnlockFrame; the fields those touch
// and the user-interface thread also writes are atomic or behind a lock.

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/TrigTimeList.h"
#include "pelmora/docview/PlayRate.h"
#include "pelmora/docview/ReticleDoc.h"
#include "platform/gdi/Bitmap.h"
#include "ulvolib/Utility/CLockSection.h"

class QMenu;

namespace pelmora {

class CLuvexChildFrame;
class CLuvexPlayThread;
class IWaveGraphPane;
class IWaveLink;
class CLuvexView;
class CMainFrame;
struct SeekRequest;

// A position that one thread writes and another reads.
class AtomicFramePos {
 public:
  AtomicFramePos() = default;
  FramePos load() const { return value_.load(std::memory_order_acquire); }
  void store(const FramePos& pos) { value_.store(pos, std::memory_order_release); }

 private:
  std::atomic<FramePos> value_{FramePos{}};
};

// The superimposed text item a document keeps (the drawing lives with the superimposed items).
struct DocSuperimposeText {
  std::string text;
};

// Whether the position is one of the event marks.
inline bool IsMarkedPosition(const std::set<FramePos>& marks, const FramePos& pos) { return marks.count(pos) != 0; }
// Whether playback from `from` to `pos` passed an event mark (`pos` included, `from` not), in
// either direction; the marks are ordered block by block, so the way may cross blocks. From the
// position itself: whether it is a mark.
bool IsMarkedPositionInBlocks(const std::set<FramePos>& marks, const FramePos& pos, const FramePos& from);

class CLuvexDoc : public CReticleCustomDoc {
 public:
  // Messages to the playback thread.
  static constexpr int kMsgPlay = 1001;
  static constexpr int kMsgStop = 1002;
  static constexpr int kMsgRateChanged = 1004;
  static constexpr int kMsgTick = 1005;
  static constexpr int kMsgSeekReport = 1006;

  CLuvexDoc();
  ~CLuvexDoc() override;

  // --- non-virtual operations ---
  CLuvexView* GetLuvexView() const;
  CLuvexChildFrame* GetViewFrame() const;
  void DeleteFrameBitmap();
  void SetFrameDisplayMode(int mode);
  void SetPlayRequested(bool flag);
  // The loop-play flag is the play request that the loop commands set.
  void SetLoopPlaying(bool flag) { SetPlayRequested(flag); }
  void GetPlayRateParts(int16_t& numerator, int16_t& denominator) const;
  float GetPlayPeriodMs() const;
  int GetPlayRateIndex() const;
  void SetPlayRateIndex(int index);
  void ReportMissingFile(const std::string& path);
  static constexpr int kCommandFileClose = 57602;
  void OnFileClose();
  void UpdatePlayDirection();
  void StepRateUp();
  void StepRateDown();
  void SendRateTextsToToolBar();
  void UpdatePlayStateIcon();
  // Shows play-state icon choice 0 (at rest), 1 (every frame shown) or 2 (frames skipped) on the
  // playback tool bar when it changed.
  void ShowPlayStateIcon(int choice);
  void ShowPlayStatistics();
  // The time of a position in milliseconds.
  double PositionTime(const FramePos& pos) const;
  int ClampToDocumentRange(FramePos& pos, bool forward, const FramePos& current) const;
  double NextPositionByWaveTime(FramePos& pos, int step, double waveTime, bool& waveEnded) const;
  // Shows the document's context menu (menu 185) at the rectangle's left and bottom.
  void ShowContextMenu(int left, int bottom);
  // The same for the row of a camera list (the row rectangle's left and bottom).
  void ShowListContextMenu(int left, int bottom) { ShowContextMenu(left, bottom); }
  // The document's sub-menu of menu 185 as its row shows it (greyed entries and the document's
  // own adjustments applied; its commands go to the document's window); null without a view or
  // a sub-menu of the document's index.
  std::unique_ptr<QMenu> MakeContextMenu();
  // Refreshes every document the main frame lists at its current position.
  static void RefreshAllDocuments(int argument);
  // The frame bitmap, kept alive while a view draws it.
  std::shared_ptr<platform::gdi::Bitmap> GetFrameBitmapShared() const;
  int PlayStep() const { return playStep_.load(); }
  void SetPlayStep(int step) { playStep_.store(step); }
  bool IsActiveInFrame() const { return activeInFrame_.load(); }
  void SetActiveInFrame(bool active) { activeInFrame_.store(active); }
  CLuvexPlayThread* PlayThread() const { return playThread_.get(); }
  // Alive as long as the document; work queued for later checks it.
  std::weak_ptr<void> aliveToken() const { return alive_; }
  // Lets the child frame that shows the document go before the document does.
  void DetachFrame(CLuvexChildFrame* frame);
  // A rate text saved while a step button is held down (long-press playback).
  std::string savedRateText;

  // --- framework overrides ---
  void OnCloseDocument() override;
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override { return true; }

  // --- reticle bases' operations ---
  void GetCurrentPos(FramePos* out) const override { *out = GetCurrentPos(); }
  int GetFrameRate() const override { return frameRate.load(); }
  void GetItemName(std::string* out) const override;
  bool ShowCursorPoint(double x, double y) override { return CReticleCustomDoc::ShowCursorPoint(x, y); }
  void FormatFrameTime(const FramePos* pos, int rate, std::string* out) const override;
  bool GetImageSize(int* w, int* h) const override;
  int GetFrameDisplayMode() const override { return frameDisplayMode; }
  void GetRecordDateTime(std::string* out) const override;
  virtual void GetPositionTimeText(const FramePos& pos, int rate, std::string& out) const;
  virtual void GetCurrentBlockTimeText(std::string& out) const;

  // --- the virtual interface ---
  virtual int GetDocType() const = 0;
  // Whether the document's camera is connected; a file document has none.
  virtual bool IsCameraConnected() { return false; }
  // Whether the document's camera is armed (its state ARM); a file document has none.
  virtual bool IsCameraArmed() const { return false; }
  virtual std::string GetTypeText() const { return typeText; }
  virtual void SetTypeText(const std::string& text) { typeText = text; }
  virtual bool IsFileOpened() const { return fileOpened != 0; }
  // The document has data to show (its file, or the sync display's members, are open).
  bool IsDataReady() const { return IsFileOpened(); }
  virtual void GetFileTitle(std::string& out) const { out = fileTitle; }
  virtual int32_t TimeToFrame(double ms, int rate) const;
  virtual double FrameToTime(int32_t frame, int rate) const;
  virtual int GetPlayRateTableType() const { return -1; }
  virtual int GetPlayRateTexts(std::vector<std::string>& list);
  virtual int Reserved1(int) { return 0; }
  virtual int Reserved2(int) { return 0; }
  virtual void SetSuperimposeFontSize(int type);
  virtual int GetSuperimposeFontSize() const { return siFontSizeType; }
  virtual int GetDeviceValue() const { return 0; }
  virtual void SetDeviceValue(int) {}
  // Takes ownership of the bitmap.
  virtual void SetFrameBitmap(platform::gdi::BitmapPtr bitmap);
  virtual void SetFrameTag(int value) { frameTag = value; }
  virtual int SetCurrentPos(const FramePos& pos);
  virtual int SetFirstPos(const FramePos& pos) { firstPos.store(pos); return 1; }
  virtual int SetLastPos(const FramePos& pos) { lastPos.store(pos); return 1; }
  virtual int SetRangeStart(const FramePos& pos) { rangeStart.store(pos); return 1; }
  virtual int SetRangeEnd(const FramePos& pos) { rangeEnd.store(pos); return 1; }
  int SetRangeStartPos(const FramePos& pos) { return SetRangeStart(pos); }
  int SetRangeEndPos(const FramePos& pos) { return SetRangeEnd(pos); }
  virtual void SetFrameRate(int rate) { frameRate.store(rate); }
  virtual platform::gdi::HBITMAP GetFrameBitmap() const;
  virtual int GetFrameByteSize() const;
  virtual void MakeNoImageBitmap();
  // Whether the document shows a composed image (a camera with its composite display on).
  virtual bool IsComposite() { return false; }
  // The superimposed information texts (the colour-mode caption, the orientation) are drawn
  // with each picture: rebuilding them draws the views again.
  virtual void RebuildOverlayTexts() { UpdateAllViews(nullptr); }
  virtual std::string GetConnectionText() const = 0;
  virtual std::string GetDeviceText() const = 0;
  virtual std::string GetExtensionNoDot() const { return extensionNoDot; }
  virtual std::string GetFullPath() const { return fullPath; }
  std::string GetFullName() const { return GetFullPath(); }
  virtual int GetFrameTag() const { return frameTag; }
  virtual int GetKindValue() const = 0;
  virtual FramePos GetMarkPos() const { return markPos; }
  virtual void SetMarkPos(const FramePos& pos) { markPos = pos; }
  virtual FramePos GetCurrentPos() const { return currentPos.load(); }
  virtual FramePos GetFirstPos() const { return firstPos.load(); }
  virtual FramePos GetLastPos() const { return lastPos.load(); }
  virtual FramePos GetRangeStart() const { return rangeStart.load(); }
  virtual FramePos GetRangeEnd() const { return rangeEnd.load(); }
  // The play range's ends under the names the camera windows use.
  FramePos GetPlayStartPos() const { return GetRangeStart(); }
  FramePos GetPlayEndPos() const { return GetRangeEnd(); }
  virtual void RebuildMarkedFrames();
  virtual std::string GetEventFramesText() const;
  virtual std::string GetBlockStartsText() const;
  virtual std::string GetBlockInfoText() const { return {}; }
  // The block list of the information's block text, in the document's block-text unit.
  virtual void BuildBlockListFromInfo(SBILIST& list) const;
  virtual void SetPlaying(bool flag);
  virtual int SetPlayRateText(const std::string& text);
  virtual std::string GetPlayRateText() const;
  virtual bool IsPlayActive() const { return playing.load() != 0 || playRequested.load() != 0; }
  bool IsPlaying() const { return IsPlayActive(); }
  virtual void ApplyPlayRateText(const std::string& text);
  virtual void SetPlayRateValue(double speed);
  virtual void CreatePlayThread();
  // Makes the playback thread CreatePlayThread starts (the ordinary "Player"; the sync display
  // makes its multi-document one).
  virtual std::unique_ptr<CLuvexPlayThread> NewPlayThread();
  virtual void DestroyPlayThread();
  virtual int Play();
  virtual void Stop();
  virtual void PostStep(SeekRequest* request);
  virtual void PostRateChange();
  virtual uint32_t NextWait(uint32_t elapsedMs);
  virtual void LockFrame(const FramePos& pos) { frameLock.Enter(); }
  virtual void LockFrameAt(const FramePos& pos, double time) { frameLock.Enter(); }
  virtual void ReadFrameAt(const FramePos& pos) {}
  // The playback thread's read of the frame at a position.
  void PrepareFrame(const FramePos& pos) { ReadFrameAt(pos); }
  virtual void UnlockFrame(const FramePos& pos) { frameLock.Leave(); }
  // The frame lock around a read at a position, as the sync display takes it for its members
  // (the time is the caller's record of where it reads; the lock is the position's).
  void BeginFrameAccess(const FramePos& pos, double /*timeMs*/) { LockFrame(pos); }
  void EndFrameAccess(const FramePos& pos, double /*timeMs*/) { UnlockFrame(pos); }
  virtual void GetInformation(std::string& out) const;
  virtual void GetExtraInformation(std::string& out) const;
  virtual void BuildInformation(std::string& out) { GetInformation(out); }
  virtual std::string GetInfoFileName() const;
  virtual bool SetEventFramesText(const std::string& text);
  virtual void SetEventCursor(int index) { eventCursor = index; }
  virtual int GetEventCursor() const { return eventCursor; }
  virtual void CopyEventMarksTo(std::set<FramePos>& out) const { out = eventMarks; }
  virtual std::string GetEventMarksText() const;
  virtual bool CheckBeforeConvert() { return true; }
  virtual void CopyBlockListTo(SBILIST& out) const { out = blockList; }
  virtual std::unique_ptr<SBILIST> GetBlockListCopy() const;
  virtual SBILIST& GetBlockList() { return blockList; }
  SBILIST& GetBlocks() { return GetBlockList(); }
  virtual const SBILIST& GetFileBlockList() const { return fileBlockList; }
  virtual void UpdateSensorType() {}
  virtual std::string GetSensorTypeText() const { return sensorType; }
  // The colour filter of the recorded data ("BW" for monochrome); empty without a recording.
  virtual std::string GetPlayColourFilterText() const { return {}; }
  virtual std::string GetBlockGapsText() const;
  virtual int GetEstMode() const { return estMode; }
  // Whether the recording carries time stamps (recorded files answer from their data).
  virtual bool HasTimeStamps() const { return false; }
  // The time stamp of a frame of the current block, as its offset from the block's T0 frame
  // (recorded files answer from their data); false when the frame carries none.
  virtual bool GetFrameTimeStamp(int32_t /*frame*/, int32_t /*rate*/, TimeOffset& /*stamp*/) const { return false; }
  virtual bool IsIdle() const { return !IsPlayActive(); }
  virtual int HasNoImageData() const { return 0; }
  virtual std::string GetBaseName() const { return baseName; }
  // The name that tells this document from the others: its file's name without the extension
  // (a camera's names its head); the title for a document without a file. The title itself
  // also carries the orientation marks.
  virtual std::string GetDisplayName() const { return fileTitle.empty() ? GetTitle() : fileTitle; }
  virtual std::string GetBlockTimeText(int block) const;
  virtual std::string GetBlockTimeTextLong(int block) const;
  virtual std::string GetCurrentBlockTimeTextLong() const;
  // The block's date-time read from its long time text (block 0's time stamp when that is
  // empty); the empty time when neither reads.
  AbsTime GetBlockDateTime(int block) const;
  virtual bool ListFiles(std::vector<std::string>& list) const;
  bool GetFileList(std::vector<std::string>& list) const { return ListFiles(list); }
  virtual int GetNextPlayPos(FramePos& pos, double& time);
  virtual bool RebuildEventMarksFromOffsets(const SBILIST& list);
  // The marks a multi-block list gives by its blocks: the start of every valid block after the
  // first (frame 0 when the block holds it) and, for a block whose T0 offset is 0, its trigger
  // frame.
  void InsertBlockMarks(const SBILIST& list);
  virtual int IsSourceReady() const { return 1; }
  virtual int32_t AddBlockShift(int16_t block, int32_t value, bool replace);
  virtual int32_t ApplyRelativeOffsets(int16_t block, int32_t value);
  virtual void SetBlockShiftFromOffset(int16_t block);
  virtual void SetAllBlockShiftsFromOffsets();
  virtual void RefreshFileBlocks() {}
  virtual void Reload(CLuvexDoc* doc);
  virtual std::string GetOffsetsText() const;
  // The event-frame text the slider shows: with the block numbers ("block:frame", true) for a
  // multi-block list, the plain frame numbers (false) for the others.
  bool GetEventFrameMarksText(std::string& out) const;
  virtual std::string GetPathWithoutExtension() const;
  virtual bool GetFileOffset(int16_t index, int32_t& out) const;
  virtual int32_t GetBlockShift(int16_t block) const { return blockList.GetBlockShift(block); }
  int32_t GetBlockBaseFrame(int16_t block) const { return GetBlockShift(block); }
  virtual bool SaveImageAs();
  // How SaveImageAs saves the current image (installed by the image writers); unset, nothing is
  // saved.
  static std::function<bool(CLuvexDoc&)>& SaveImageHook();
  virtual bool SaveBitmapFile(const std::string& path, platform::gdi::HBITMAP bitmap);
  virtual void CheckSettingsOnActivate() {}
  virtual std::string GetStoredText() const { return {}; }
  virtual void SetStoredText(const std::string&) {}
  virtual void CompareStoredText(const std::string&) {}
  virtual int GetEstModeFromInfo() const;
  virtual int Reserved3() { return 0; }
  virtual int UseBaseNameTitle() const { return 0; }
  // The name the window title starts with: the base name when UseBaseNameTitle, else the file
  // title with its extension.
  virtual std::string GetTitleName() const { return UseBaseNameTitle() ? baseName : fileTitle + extension; }
  virtual int GetContextMenuIndex() const { return 0; }
  virtual void GetDisabledMenuItems(std::vector<int>& list) const {}
  virtual void PrepareContextMenu(void* menu) {}
  virtual FramePos GetDisplayPos() const { return GetCurrentPos(); }
  virtual void OnRangeChanged() {}
  virtual void SetBlockList(const SBILIST& list) { blockList = list; }
  virtual void SetBlockListFromText(int mode, const std::string& text);
  virtual void UpdateConversionInfo(const SBILIST& list);
  virtual void AppendInformationText(std::string& out) const;
  virtual void BuildFileBlockList() {}
  virtual int IsFileKindSupported() const { return 1; }
  virtual void WriteOffsetsToInfo();
  // The waveform files that belong to the recording: the path with the waveform extension and
  // with "_all" before it, and the same for the part of the title before its first "_".
  virtual void ListWaveCandidates(std::vector<std::string>& list) const;
  // The names of files that belong to the recording with an extension (no dot): its title and
  // the title's part before the first "_", each as it is and with "_all", in the recording's
  // folder.
  void GetRelatedFileNames(const std::string& extension, std::vector<std::string>& list) const;
  virtual bool HasWaveLink() const { return waveLink != nullptr; }
  // The link's time origin moves to t ms / back to the recorded one.
  virtual void SetWaveTime(double t);
  virtual void ClearWaveTime();
  // The link's file name; empty without a link.
  virtual void GetWaveName(std::string& out) const;
  // The linked waveform's current time; false without one.
  virtual bool GetWaveTime(double& time) const;
  virtual int Reserved4() { return 0; }
  virtual void OnBeforePlay();
  virtual void OnPlayStopped();
  virtual int32_t TimeToFrameFloor(double ms) const;
  virtual int Reserved5() { return 0; }
  virtual void RefreshAtCurrentPos(int argument);
  // Links waveform data kept beside the document to the frame's graph (after the view's first
  // update); nothing without such data.
  virtual void AttachWaveData() { LinkWaveDocument(); }
  // The superimpose settings of the application that the flags name (ApplyDisplaySettings);
  // the recorded-file documents take them, the base ignores them.
  virtual void TakeDisplaySettings(int flags) {}
  // The document's own comment switch (0 or 1); -1 for a kind that keeps none.
  virtual int GetCommentSwitch() const { return -1; }
  // Re-reads the time options and rebuilds the time display of a loaded recording.
  virtual void ReloadTimeSettings() {}
  // Takes a conversion method class; false (with the reason) when the recording refuses it.
  virtual bool SetConversionClass(int cls, std::string& failure) { return true; }
  // Runs the document's own format conversion; false when it did not run. `kind` is the
  // conversion kind that ran.
  // The exposure display of the views: 0 plain, 1 over exposure, 2 exposure colour. Shows the
  // current frame again.
  virtual void SetExposureDisplay(int mode);
  static void SetExposureDisplayAll(int mode);
  virtual int OnExposureDisplayChanged() { return 0; }

  // --- file names, title and information text ---
  // Splits the path into its parts; the base name drops a trailing frame number with `derive`.
  // 0 (only the parts stored) when the path has no file title.
  int SetFileName(const std::string& path, bool derive);
  int SetPathParts(const std::string& path, bool stripNumber) { return SetFileName(path, stripNumber); }
  std::string GetInfoFilePath() const;
  // Writes the information text beside the recording; 0 (after telling the user) on failure.
  int WriteInfoFile();
  // Reads the information file into lines (at most 4 MiB); false when it cannot be read.
  bool ReadInfoFile(std::vector<std::string>& lines) const;
  void RebuildInfoText();
  void SetInfoLine(const std::string& key, const std::string& text, const std::string& section);
  bool IsTimeStampOn() const;
  bool UsesWaveLink() const;

  // --- the waveform link ---
  // Attaches the document to the link; the link's new count.
  int AttachWaveLink(IWaveLink* link);
  void DetachWaveLink();
  // Opens the waveform file as the document's new link; null when it does not open.
  IWaveLink* CreateWaveLink(const std::string& name);
  // Attaches the link and shows it in the frame's pane; nothing without a frame.
  void LinkWaveToFrame(IWaveLink* link);
  // The same: attaching a link to the frame's pane also shows it there.
  void LinkWaveToFrameAndShow(IWaveLink* link) { LinkWaveToFrame(link); }
  void ReleaseWaveLink();
  // The pane of the document's frame, or null.
  IWaveGraphPane* GetWavePane() const;
  void ShowWavePosition(const FramePos& pos);
  void UpdateWaveGraph();
  // The data set's change reaches the views of the document's waveform pane (flags: 1 graphs,
  // 2 list, 4 comment); nothing without a link or a pane.
  void SetWaveCursor(int flags);
  // A multi-block list (kind 2) goes to the main frame's slider while this is the active
  // document; other lists are left to the document's own display.
  void ShowBlockList(const SBILIST& list);
  // Among the other open documents the first whose link has one of the names (any case).
  IWaveLink* FindOpenWaveLink(const std::vector<std::string>& names) const;
  // Finds, opens or asks for the recording's waveform file and links it.
  void LinkWaveDocument();
  // Links the waveform file (shared with an open document that shows it, else opened) and
  // shows it in the frame's pane; the link, or null when the file does not open.
  IWaveLink* LinkWaveFile(const std::string& path);
  // A waveform file written after the document opened (the one saved beside a download): a
  // document without a waveform links it when it is one of the recording's own waveform files,
  // as opening the recording then would have done; true when it did.
  bool TakeNewWaveFile(const std::string& path);
  IWaveLink* GetWaveLink() const { return waveLink; }
  void UpdateTitle();
  void ApplyInformationLines(const std::vector<std::string>& lines);
  void CropBlocks(int block, const std::string& text, int32_t start, int32_t end, int rate);
  void EnsureInfoSections(std::vector<std::string>& lines);
  std::string GetColorModeText(const std::string& text) const;
  // The colour-mode caption of a colour-filter text (GetColorModeText), kept for the title.
  const std::string& SetColorModeCaption(const std::string& filter);
  const std::string& GetColorModeCaption() const { return colorModeCaption; }
  // A recording's sensor filter as the colour mode it shows.
  void SetSensorFilterText(const std::string& filter) { SetColorModeCaption(filter); }
  // The colour type of the recorded data ("BW": monochrome).
  std::string GetPlayColorType() const { return GetPlayColourFilterText(); }
  static bool FindKeyValue(const std::string& line, const std::string& key, std::string* value);
  static std::string LookupValue(const std::vector<std::string>& lines, const std::string& key);
  static std::string GetInfoValue(const std::vector<std::string>& lines, const std::string& key) {
    return LookupValue(lines, key);
  }
  static bool IsQvFamilyType(const std::vector<std::string>& lines);
  static bool HasMicrosecondBlocks(const std::vector<std::string>& lines, int mode);
  static int ParseTriggerMode(const std::string& text);
  static std::string TriggerModeText(int code);
  static int ParseEstMode(const std::string& text);
  static std::string EstModeText(int code);
  static std::string DropFirstEntryIfEqual(const std::string& text, long number);

  // --- event marks, block shifts and time-zero offsets ---
  void ShiftEventMarks(const SBILIST& list, int32_t frames);
  int32_t ApplyBlockShifts(SBILIST& list, const std::map<int16_t, int32_t>& shifts) const;
  int32_t ApplyBlockShifts(SBILIST& list) const { return ApplyBlockShifts(list, blockShift); }
  void UpdateEventMarks();
  std::string GetSourceEventMarksText() const;
  int32_t GetTotalOffset(int16_t index) const;
  void ReadFileT0Offsets(std::map<int16_t, int32_t>& map) const;
  void ReadT0OffsetKeys(std::map<int16_t, int32_t>& map) const;
  void ApplyFileT0Offsets();
  // Draws the event mark into the bitmap when the position is marked and marks are shown.
  void DrawMarkIfMarked(platform::gdi::Bitmap* bitmap, const FramePos& pos) const;
  static void DrawMark(platform::gdi::Bitmap* bitmap);
  bool IsPosInRecordedRange(const FramePos& pos) const;
  bool ToBurstIndex(int32_t& frame) const;
  void GetRangeBlockPositions(FramePos& start, FramePos& end) const;
  void ReloadPositions();
  void UpdatePositions(const FramePos& remembered, bool notify);

  // The hook the thumbnail document uses with its multi-document playback thread.
  virtual void DrawTile(CLuvexDoc* member) {}

  // --- the operations above under the names the frames, views and dialogs use ---
  // A burst recording's frame index to its frame number; false outside the used blocks.
  bool AdjustFrameIndex(int32_t& index) const { return ToBurstIndex(index); }
  // The trigger modes whose recordings carry waveform data: none, "NORMAL" and "EVENT".
  bool CheckTriggerMode() const { return UsesWaveLink(); }
  void DrawEventMarks(platform::gdi::Bitmap* bitmap, const FramePos& pos) const { DrawMarkIfMarked(bitmap, pos); }
  void FillBlockList(SBILIST& list) const { CopyBlockListTo(list); }
  void FindWaveData() { AttachWaveData(); }
  IWaveLink* LoadWaveData(const std::string& path) { return CreateWaveLink(path); }
  void ReleaseWaveData() { ReleaseWaveLink(); }
  void RefreshWaveView(int /*flags*/) { UpdateWaveGraph(); }
  int GetPlayRateListKind() const { return GetPlayRateTableType(); }
  void GetRecordDateTimeText(std::string& out) const { GetRecordDateTime(&out); }
  void MakeInfoDisplayText(std::string& out) const { AppendInformationText(out); }
  void ParseRecordingInformation(const std::vector<std::string>& lines) { ApplyInformationLines(lines); }
  void ReportDrawStatistics() { ShowPlayStatistics(); }
  bool SetEventFrames(const std::string& text) { return SetEventFramesText(text); }
  // The base's own storing of the play range, whatever a derived document adds to it.
  int SetPlayStartPosBase(const FramePos& pos) { return CLuvexDoc::SetRangeStart(pos); }
  int SetPlayEndPosBase(const FramePos& pos) { return CLuvexDoc::SetRangeEnd(pos); }
  void ShowBlankFrame() { MakeNoImageBitmap(); }
  void PrepareDisplayImage() { MakeNoImageBitmap(); }
  void RefreshDisplays() { UpdateAllViews(nullptr); }
  // The block list of a block text in this document's unit; the kind (1 a burst) as the block
  // text parser takes it. ParseBlockList fills a list of the caller's and answers whether it
  // holds blocks.
  void SetBlockText(int kind, const std::string& text) { SetBlockListFromText(kind, text); }
  bool ParseBlockList(int kind, const std::string& text, SBILIST& out) const { return out.Parse(kind, text, blockTextUnit); }
  // Positions shown as times (relative to the trigger) instead of frame numbers.
  bool IsFrameTimeMode() const { return GetFrameDisplayMode() != 0; }
  bool IsTimeDisplay() const { return IsFrameTimeMode(); }

  // --- data ---
  ulvo::CLockSection frameLock;
  DocSuperimposeText superimposeText;
  int rateListEnabled = 0;
  int reserved1 = 0;
  int frameTag = 0;
  AtomicFramePos currentPos;
  AtomicFramePos firstPos;
  AtomicFramePos lastPos;
  AtomicFramePos rangeStart;
  AtomicFramePos rangeEnd;
  FramePos markPos;
  std::atomic<int> frameRate{1000};
  int frameDisplayMode = 0;
  std::atomic<int> playRequested{0};
  std::atomic<int> playing{0};
  std::string typeText;
  void* reserved2 = nullptr;
  std::string extensionNoDot;
  std::string fullPath;
  std::string drive;
  std::string directory;
  std::string fileTitle;
  std::string extension;
  std::string baseName;
  std::string pendingRateText;
  std::set<FramePos> eventMarks;
  int eventCursor = 0;
  SBILIST blockList;
  SBILIST fileBlockList;
  CTrigTimeList triggerTimes;
  CEventTimeList eventTimes;
  std::string sensorType;
  int16_t triggerMode = -1;
  int16_t estMode = -2;
  std::set<FramePos> markedFrames;
  int16_t reserved3a = 0;
  int reserved3b = 0;
  std::string reserved4;
  int fileOpened = 0;
  COLORREF listColors[10] = {};
  int hasFrameRateInfo = 0;
  std::atomic<int> clampAtEnds{0};
  std::map<int16_t, int32_t> blockShift;
  std::vector<std::string> infoLines;
  std::string infoText;
  std::set<FramePos> sourceEventMarks;
  std::map<int16_t, int32_t> fileT0Offsets;
  // Per-document copy of the application's AVI conversion settings.
  struct ConversionSettings {
    std::string codec;
    int quality = 0;
    int keyFrame = 0;
    int bps = 0;
    int state = 0;
    std::string codecText2;
    std::string codecText3;
    int value1 = 0;
    int value2 = 0;
    int applyMjpeg = 0;
    int applyAvi2 = 0;
  } conversionSettings;
  int imageBits = 24;
  int imagePlanes = 3;
  std::string colorFormat = "RGB";
  int conversionFlags = 0x10001;
  int reserved5[2] = {0, 0};
  int isQvFamilyFile = 0;
  int blockTextUnit = 0;
  std::string recordMode;
  int refreshArgument = 0;
  int exposureTiming = 0;
  // Playback timing, written by the playback thread and shown by the user-interface thread.
  std::atomic<uint32_t> tickMs{0};
  std::atomic<uint32_t> readMs{0};
  std::atomic<uint32_t> jumpDrawMs{0};
  std::atomic<uint32_t> drawMs{0};
  std::string titleSuffix;
  std::string colorModeCaption;
  int flipTopBottom = 0;
  int flipLeftRight = 0;
  int16_t rotationAngle = 0;
  int deviceValue = 0;
  int siFontSizeType = 0;
  IWaveLink* waveLink = nullptr;
  std::atomic<int> frameDriven{1};
  // Exposure display mode of the views: 0 plain, 1 over exposure, 2 exposure colour.
  int exposureDisplay = 0;
  // Zoom and scroll position kept while the view fits the window.
  uint32_t savedZoom = 0x00010001;
  int savedScrollX = 0;
  int savedScrollY = 0;
  // The thumbnail size of the sync display (0 small, 1 middle, 2 large).
  int thumbnailSize = 0;

 protected:
  // Guards playRate: the playback thread reads the period while the user changes the rate.
  mutable std::mutex rateLock;
  CPlayRate playRate{-1};

 private:
  std::unique_ptr<CLuvexPlayThread> playThread_;
  mutable std::mutex bitmapLock_;
  std::shared_ptr<platform::gdi::Bitmap> frameBitmap_;
  std::atomic<int> playStep_{1};
  std::atomic<bool> activeInFrame_{false};
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pelmora
