// Segment count, recording blocks, the play position sent to the camera, the save positions
// and bounds of the range lists, the camera state and the block control.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QScopedValueRollback>

#include "common/BlockList.h"
#include "common/datetime.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camparam/DeviceTypeLimit.h"
#include "pelmora/camparam/PartitionText.h"

namespace pelmora {
namespace {

bool IsNoRange(const std::string& text) { return text.empty() || text == "0"; }

// First (or last) entry of a range list with a set range; null when none.
const BlockRangeEntry* SetEntry(const BlockRangeList& list, bool first) {
  const BlockRangeEntry* found = nullptr;
  for (const BlockRangeEntry& e : list.Entries()) {
    if (!e.HasRange()) continue;
    found = &e;
    if (first) break;
  }
  return found;
}

}  // namespace

int CZeloV5Doc::SetSegmentCount(int count) {
  if (GetSegmentCount() < 1) return 1;
  m_nCurSegment = 1;
  m_bPrevMemoryEmpty = 1;
  m_bSegmentChanging = 1;
  return SetParamLong(v5id::kSegmentCount, count);
}

std::string CZeloV5Doc::GetMultiBlockCountText() { return std::to_string(GetRecordBlockCount()); }

std::string CZeloV5Doc::GetBlockCountText() { return std::to_string(blockList.GetCount()); }

int CZeloV5Doc::SetMultiBlockCountText(const std::string& text) {
  const long n = std::strtol(text.c_str(), nullptr, 10);
  if (n == GetRecordBlockCount()) return 1;
  if (n >= 0) m_nMultiBlockCount = static_cast<int32_t>(n);
  return n > 1 ? SetMultiBlockCount(static_cast<int>(n)) : 1;
}

int CZeloV5Doc::SendPlayPosition(const FramePos& requested) {
  if (!IsCameraConnected()) return 0;
  FramePos pos = requested;
  if (blockList.kind == SBILIST::kBurst) {
    int16_t block = 0;
    int32_t frame = 0;
    blockList.IndexToPos(pos.frame, block, frame);
    pos = {block, frame};
  }
  if (IsMemoryEmpty()) return 0;
  char text[48];
  std::snprintf(text, sizeof text, "%ld %ld", static_cast<long>(pos.block),
                static_cast<long>(pos.frame));
  int result = 0;
  if (m_bHasRecRanges != 0 || !IsMultiChipSelect()) {
    result = SetParamText(v5id::kCurrentFrame, text);
  } else {
    const int head = m_chpSel.chips.empty() ? m_tableEntry.camNo : m_chpSel.chips.front();
    result = SetHeadParamText(head, v5id::kCurrentFrame, text) ? 1 : 0;
  }
  // The base's own position change: the document's position change sends positions here.
  if (result == 1) CLuvexDoc::SetCurrentPos(requested);
  return result;
}

FramePos CZeloV5Doc::GetSaveStartPosition() {
  const int rate = static_cast<int>(std::strtol(GetPlayRecRateText().c_str(), nullptr, 10));
  FramePos pos = GetDownloadStartPos(rate);
  const std::string text = GetParamText(v5id::kSaveRanges);
  if (IsNoRange(text)) return pos;
  const BlockRangeList list(text, blockTextUnit);
  if (const BlockRangeEntry* e = SetEntry(list, true)) pos = {e->blockNo, e->start};
  if (blockList.kind == SBILIST::kBurst) pos.block = 0;
  return pos;
}

FramePos CZeloV5Doc::GetSaveEndPosition() {
  const int rate = static_cast<int>(std::strtol(GetPlayRecRateText().c_str(), nullptr, 10));
  FramePos pos = GetDownloadEndPos(rate);
  const std::string text = GetParamText(v5id::kSaveRanges);
  if (IsNoRange(text)) return pos;
  const BlockRangeList list(text, blockTextUnit);
  if (const BlockRangeEntry* e = SetEntry(list, false)) pos = {e->blockNo, e->end};
  if (blockList.kind == SBILIST::kBurst) pos.block = 0;
  return pos;
}

bool CZeloV5Doc::GetBlockListBounds(FramePos& start, FramePos& end) {
  const std::string text = GetParamText(v5id::kPlayRanges);
  if (IsNoRange(text)) return false;
  const BlockRangeList list(text, blockTextUnit);
  if (list.IsEmpty()) return false;
  if (const BlockRangeEntry* e = SetEntry(list, true)) start = {e->blockNo, e->start};
  if (const BlockRangeEntry* e = SetEntry(list, false)) end = {e->blockNo, e->end};
  if (blockList.kind == SBILIST::kBurst) start.block = end.block = 0;
  return true;
}

int32_t CZeloV5Doc::GetRecFrameCount() {
  return IsCameraConnected() ? GetParamLong(v5id::kRecFrameCount) : 0;
}

int32_t CZeloV5Doc::GetDownloadFrameCount(bool whole) {
  if (!IsCameraConnected() || IsMemoryEmpty()) return 0;
  return whole ? GetRecFrameCount() : static_cast<int32_t>(CountRangeFrames());
}

void CZeloV5Doc::RefreshCameraState() {
  if (!IsCameraConnected()) return;
  std::string mode = GetParamText(kParamMode);
  if (mode.empty() && m_pCamCtl != nullptr) {
    InquireParam(kParamMode, std::string());
    mode = GetParamText(kParamMode);
  }
  SetStateText(mode);
}

bool CZeloV5Doc::WaitUntilReady() {
  RefreshCameraState();
  const auto start = std::chrono::steady_clock::now();
  while (!IsStateReady()) {
    if (!IsStateWait()) StopAndWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(kReadyPollMs));
    m_strState = GetParamText(kParamMode);
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(m_nReadyTimeout))
      return false;
  }
  return true;
}

std::string CZeloV5Doc::GetMemoryPartitionText() {
  if (!IsCameraConnected()) return "---";
  const int count = GetSegmentCount();
  std::string text = FindMemoryPartitionText(count);
  if (text.empty()) text = FormatPartitionText(MemoryTotalMegabytes(GetMemoryTotal()), count);
  return text;
}

int CZeloV5Doc::SelectSegmentText(const std::string& text, bool withProgress) {
  if (text.empty()) return 0;
  const int segment = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
  IDevDocControlBar* bar = CurrentDevDocHosts().controlBar;
  if (bar == nullptr) return SelectSegment(segment);
  return bar->SelectDocSegment(*this, segment, withProgress);
}

void CZeloV5Doc::RefreshPlayPosition() {
  if (m_bPlayRefreshing) return;
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (hosts.sendFrameMessage) {
    const QScopedValueRollback<bool> refreshing(m_bPlayRefreshing, true);
    hosts.sendFrameMessage(*this, kMsgFrameModeChange, m_nNode, 0);
  }
  if (!IsMemoryEmpty()) SendPlayPosition(GetCurrentCameraPos());
}

int CZeloV5Doc::SetCurrentFramePosition(const FramePos& pos) {
  CLuvexDoc::SetCurrentPos(pos);
  const int result = MoveCameraPos(pos);
  if (result != 0) ShowPositionInBar(pos);
  return result;
}

std::string CZeloV5Doc::FormatFrameTimeText(const FramePos& pos) {
  std::string text;
  GetRecordDateTime(&text);
  for (char& c : text)
    if (c == ';') c = ' ';
  // "---" and the no-recording mark hold no date.
  if (text.empty() || text[0] < '0' || text[0] > '9') return {};
  try {
    const AbsTime start(text, 0, 2, 1);
    const AbsTime at(start, GetFrameRate(), pos.frame, 2);
    return at.Format(2);
  } catch (const std::exception&) {
    return {};
  }
}

int32_t CZeloV5Doc::GetRecFrameBytes() {
  return IsCameraConnected() ? GetParamLong(v5id::kRecFrameBytes) : 0;
}

int32_t CZeloV5Doc::GetPlayFrameBytes() {
  return IsCameraConnected() ? GetParamLong(v5id::kPlayFrameBytes) : 0;
}

int64_t CZeloV5Doc::DownloadOverheadBytes() {
  return DeviceTypeLimit(GetModelCodeText(), IsQvOnLinkType4());
}

int64_t CZeloV5Doc::GetDownloadBytes(bool whole) {
  if (!IsCameraConnected() || IsMemoryEmpty()) return 0;
  return static_cast<int64_t>(GetRecFrameBytes()) * GetDownloadFrameCount(whole) +
         DownloadOverheadBytes();
}

int64_t CZeloV5Doc::GetPlayDownloadBytes() {
  if (!IsCameraConnected() || IsMemoryEmpty()) return 0;
  FramePos start{0, 0};
  FramePos end{0, 0};
  GetBlockListBounds(start, end);
  const int64_t frames = static_cast<int64_t>(end.frame) - start.frame + 1;
  return frames * GetPlayFrameBytes() + DownloadOverheadBytes();
}

// ---- block control ----

bool CZeloV5Doc::BlkCtl::SetBlockPlayRange(int block, int32_t first, int32_t last) {
  return doc_.SetBlockPlayRange(block, first, last);
}

bool CZeloV5Doc::BlkCtl::ChangeOneEnd(int block, int32_t frame, bool start) {
  const bool locked = doc_.LockCamera();
  const std::string text = doc_.GetParamText(v5id::kPlayFrameRange);
  bool ok = false;
  if (!text.empty()) {
    int current[3] = {0, 0, 0};
    std::sscanf(text.c_str(), "%d %d %d", &current[0], &current[1], &current[2]);
    const int32_t first = start ? frame : current[1];
    const int32_t last = start ? current[2] : frame;
    if ((first == 0 && last == -1) || last >= first) {
      char out[48];
      std::snprintf(out, sizeof out, "%d %d %d", block, first, last);
      ok = doc_.SetParamText(v5id::kPlayFrameRange, out) != 0;
    }
  }
  if (locked) doc_.UnlockCamera();
  return ok;
}

bool CZeloV5Doc::BlkCtl::SetBlockPlayStart(int block, int32_t first) {
  return ChangeOneEnd(block, first, true);
}

bool CZeloV5Doc::BlkCtl::SetBlockPlayEnd(int block, int32_t last) {
  return ChangeOneEnd(block, last, false);
}

bool CZeloV5Doc::BlkCtl::GetBlockPlayRangeText(std::string& out) {
  const bool locked = doc_.LockCamera();
  const std::string text = doc_.GetParamText(v5id::kPlayFrameRange);
  if (locked) doc_.UnlockCamera();
  if (text.empty()) return false;
  out = text;
  return true;
}

}  // namespace pelmora
