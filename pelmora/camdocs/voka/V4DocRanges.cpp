// The VOKA Eye positions and ranges: the camera keeps the current frame, the first and last
// recorded frame, the play range and the save range; the document reads them at each use and
// writes changes straight back. The block list is rebuilt from the camera's texts.

#include <cstdio>
#include <filesystem>

#include "common/BlockList.h"
#include "common/FrameTime.h"
#include "common/camctl/CamCtlBase.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaTexts.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/SceneParam.h"

namespace pelmora {

FramePos CV4Doc::ReadRangePos(int id, size_t field, bool zeroWhenEmpty) const {
  if (m_pCtl == nullptr) return {0, 0};
  if (zeroWhenEmpty && IsRecordingEmpty()) return {0, 0};
  return {0, VokaReplyField(ReadPlain(id), field)};
}

FramePos CV4Doc::GetCurrentPos() const { return ReadRangePos(v4id::kCurrentFrame, 2, false); }
FramePos CV4Doc::GetFirstPos() const { return ReadRangePos(v4id::kFirstLast, 1, true); }
FramePos CV4Doc::GetLastPos() const { return ReadRangePos(v4id::kFirstLast, 2, true); }
FramePos CV4Doc::GetPlayStartPos() const { return ReadRangePos(v4id::kPlayRange, 2, true); }
FramePos CV4Doc::GetPlayEndPos() const { return ReadRangePos(v4id::kPlayRange, 3, true); }
FramePos CV4Doc::GetSaveStartPos() const { return ReadRangePos(v4id::kSaveRange, 2, true); }
FramePos CV4Doc::GetSaveEndPos() const { return ReadRangePos(v4id::kSaveRange, 3, true); }

int CV4Doc::SetCameraPos(const FramePos& pos) {
  char text[24];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(pos.frame));
  return WritePlain(v4id::kCurrentFrame, text);
}

int CV4Doc::SetCurrentPos(const FramePos& pos) {
  const int32_t frame = pos.frame;
  if (frame < GetFirstPos().frame || frame > GetLastPos().frame) return 0;
  m_pendingFrame = frame;
  // A request still waits for the camera: the newest frame stays pending and is sent when it
  // returns, so a dragged slider never queues its intermediate frames.
  if (m_positionBusy) return 0;
  m_positionBusy = true;
  const int result = SetCameraPos(FramePos{0, frame});
  const V4DocHosts& hosts = CurrentV4DocHosts();
  if (m_pendingFrame == frame) {
    if (hosts.showPosition) hosts.showPosition(*this, frame);
  } else if (hosts.postNewestFrame) {
    hosts.postNewestFrame(m_pendingFrame);
  }
  m_positionBusy = false;
  return result;
}

int CV4Doc::SetSaveRange(const FramePos& first, const FramePos& last) {
  char text[48];
  std::snprintf(text, sizeof text, "0 %d %d", static_cast<int>(first.frame), static_cast<int>(last.frame));
  return WritePlain(v4id::kSaveRange, text);
}

void CV4Doc::ApplyRangeToBlockList(int32_t first, int32_t last) {
  blockList.ApplyRanges(BlockRangeList(VokaBlockText(GetRecordTimeText(), first, last), blockTextUnit));
}

int CV4Doc::SetPlayRange(const FramePos& first, const FramePos& last) {
  if (m_pCtl != nullptr) {
    char text[48];
    std::snprintf(text, sizeof text, "0 %d %d", static_cast<int>(first.frame), static_cast<int>(last.frame));
    WritePlain(v4id::kPlayRange, text);
  }
  ApplyRangeToBlockList(first.frame, last.frame);
  SetPlayRangeMarks(first, last);
  return 1;
}

int CV4Doc::SetPlayStartPos(const FramePos& pos) { return SetPlayRange(pos, GetPlayEndPos()); }
int CV4Doc::SetPlayEndPos(const FramePos& pos) { return SetPlayRange(GetPlayStartPos(), pos); }

bool CV4Doc::GetPlayRangeBounds(FramePos& first, FramePos& last) {
  first = GetPlayStartPos();
  last = GetPlayEndPos();
  return true;
}

int64_t CV4Doc::GetFrameCount(const FramePos& a, const FramePos& b) const {
  // The difference is formed in 32 bits, as the camera's frame numbers are.
  const auto difference = static_cast<int32_t>(static_cast<uint32_t>(b.frame) - static_cast<uint32_t>(a.frame));
  return static_cast<int64_t>(difference) + 1;
}

int32_t CV4Doc::GetDownloadFrameCount(bool whole) {
  if (!IsConnected() || IsRecordingEmpty()) return 0;
  if (whole) return GetRecFrameCount();
  return GetSaveEndPos().frame - GetSaveStartPos().frame + 1;
}

bool CV4Doc::RefreshBlockInfo() {
  const FramePos first = GetFirstPos();
  const FramePos last = GetLastPos();
  const FramePos playStart = GetPlayStartPos();
  const FramePos playEnd = GetPlayEndPos();
  const std::string time = GetRecordTimeText();
  SetBlockText(blockTextUnit, VokaBlockText(time, first.frame, last.frame));
  m_strBlockInfo = VokaBlockText(time, playStart.frame, playEnd.frame);
  blockList.ApplyRanges(BlockRangeList(m_strBlockInfo, blockTextUnit));
  if (const auto& row = CurrentV4DocHosts().refreshListRow) row(*this);
  return true;
}

std::unique_ptr<SBILIST> CV4Doc::GetBlockListCopy() const {
  auto list = CLuvexDoc::GetBlockListCopy();
  if (!list) list = std::make_unique<SBILIST>();
  if (m_pCtl != nullptr) {
    const std::string info = ReadPlain(v4id::kBlockInfo);
    if (!info.empty()) list->Parse(blockTextUnit, info, blockTextUnit);
  }
  const std::string time = ReadPlain(v4id::kRecordTime);
  if (!time.empty() && time != "0") {
    const BlockRangeList ranges(VokaBlockText(time, GetSaveStartPos().frame, GetSaveEndPos().frame), blockTextUnit);
    if (!ranges.IsEmpty()) list->ApplyRanges(ranges);
  }
  return list;
}

void CV4Doc::RefreshPlayRange() {
  const FramePos start = GetPlayStartPos();
  const FramePos end = GetPlayEndPos();
  ApplyRangeToBlockList(start.frame, end.frame);
  SetPlayRangeMarks(start, end);
}

// The camera's play range as the block range text of its one block; empty without a camera.
std::string CV4Doc::GetRangeText() {
  if (m_pCtl == nullptr) return {};
  return VokaBlockText(GetRecordTimeText(), GetPlayStartPos().frame, GetPlayEndPos().frame);
}

void CV4Doc::RefreshSaveRange() {
  m_saveFirst = GetSaveStartPos().frame;
  m_saveLast = GetSaveEndPos().frame;
  TakeSaveRangeAsDownloadRange();
  if (const auto& row = CurrentV4DocHosts().refreshListRow) row(*this);
}

void CV4Doc::TakeSaveRangeAsDownloadRange() {
  // The camera keeps the range its next save writes; a download offers that range, so after a
  // recording the whole recording (the camera's save range then) is offered.
  if (m_pCtl == nullptr || IsRecordingEmpty()) return;
  const int rate = GetRecordRateNumber();
  SetDownloadStartTime(FrameToSecondsInList(blockList, rate, GetSaveStartPos().frame), 0);
  SetDownloadEndTime(FrameToSecondsInList(blockList, rate, GetSaveEndPos().frame), 0);
}

std::string CV4Doc::GetSavableFramesText() {
  const int32_t all = GetDownloadFrameCount(true);
  const int32_t chosen = GetDownloadFrameCount(false);
  return std::to_string(all) + " " + std::to_string(chosen);
}

// ---- saving ----

int CV4Doc::RunSave(const std::string& path) {
  m_saveAbort = 0;
  // The camera reports the save's start with its first progress event, which arrives while
  // the save is waited for; a save the camera did not take reports nothing.
  m_saveStarting = true;
  const int result = m_pCtl->SaveAndWait(static_cast<int16_t>(m_nNode), path) ? 1 : 0;
  if (result == 0) m_saveStarting = false;
  return result;
}

bool CV4Doc::TakeSaveStart() {
  const bool starting = m_saveStarting;
  m_saveStarting = false;
  return starting;
}

int CV4Doc::SaveFrameRange(const std::string& path, const FramePos& first, const FramePos& last) {
  if (m_pCtl == nullptr) return 0;
  if (const auto& watch = CurrentV4DocHosts().watchSaveDrive) watch(path);
  m_saveFirst = first.frame;
  m_saveLast = last.frame;
  SetSaveRange(first, last);
  // The whole path: the document keeps the folder and the file name apart, and the end of the
  // save opens the file by them.
  SetSaveFolder(path);
  return RunSave(path);
}

int CV4Doc::SaveSceneBlocks(const FCParam& record, int) {
  if (m_pCtl == nullptr) return 0;
  const std::string path = record.GetOutputPath();
  if (const auto& watch = CurrentV4DocHosts().watchSaveDrive) watch(path);
  double start = record.rangeBeginTime;
  double end = record.rangeEndTime;
  // While the bar's automatic sequence runs it chooses the times for this camera.
  if (const auto& times = CurrentV4DocHosts().sequenceTimes) times(*this, record, start, end);
  int32_t first = 0, last = 0;
  if (!TimesToFrameRange(blockList, record.frameRate, 0, start, end, first, last)) return 0;
  m_saveFirst = first;
  m_saveLast = last;
  SetSaveRange(FramePos{0, first}, FramePos{0, last});
  // The whole path: the document keeps the folder and the file name apart, and the end of the
  // save opens the file by them.
  SetSaveFolder(path);
  return RunSave(path);
}

int CV4Doc::StartSceneDownload(SceneParam& scene) {
  const std::filesystem::path path(scene.filePath.empty() ? scene.fileName : scene.filePath);
  if (path.empty()) return 0;
  FCParam record;
  record.SetOutputFolder(path.parent_path().string());
  record.SetSaveName(path.filename().string());
  record.frameRate = scene.recordRate > 0 ? scene.recordRate : GetRecordRateNumber();
  record.rangeBeginTime = scene.saveRange.start;
  record.rangeEndTime = scene.saveRange.end;
  record.firstTime = scene.recordedRange.start;
  record.lastTime = scene.recordedRange.end;
  return SaveSceneBlocks(record, 0);
}

int CV4Doc::StartRangeDownload(const FramePos& begin, const FramePos& end) { return DownloadRange(begin, end); }

int CV4Doc::SaveAndWait(const std::string& path, int) {
  if (m_pCtl == nullptr) return 0;
  return RunSave(path);
}

int CV4Doc::DownloadRange(const FramePos& first, const FramePos& last) {
  return SaveFrameRange(GetSavePath(), first, last);
}

int CV4Doc::DownloadWithConversion(const FramePos&, const FramePos&) { return 0; }

int CV4Doc::RequestSaveAbort() {
  m_saveAbort = 1;
  return 1;
}

}  // namespace pelmora
