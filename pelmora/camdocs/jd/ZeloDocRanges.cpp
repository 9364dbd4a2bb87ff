// The play range of the JD camera, the block list and range list kept in step with it, the
// block control, recorded frame counts and the byte sizes of a play range or a download.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "common/BlockList.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdRangeList.h"
#include "pelmora/camdocs/jd/JdTextUtil.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camparam/DeviceTypeLimit.h"
#include "pelmora/devdoc/DevDocHosts.h"

namespace pelmora {
namespace {

// Bytes of one 10-bit frame of a "<width>x<height>" text; 0 for another text.
int64_t JdFrameBytes(const std::string& sizeText) {
  int width = 0, height = 0;
  if (std::sscanf(sizeText.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
    return 0;
  return int64_t{width} * height * 10 / 8;
}

// Releases the document's camera lock when the block operation ends.
class JdCameraLockGuard {
 public:
  explicit JdCameraLockGuard(CZeloDoc& doc) : doc_(doc), held_(doc.LockCamera()) {}
  ~JdCameraLockGuard() {
    if (held_) doc_.UnlockCamera();
  }
  bool Held() const { return held_; }

 private:
  CZeloDoc& doc_;
  bool held_;
};

}  // namespace

// ---- block control ----

bool CZeloDoc::BlkCtl::SetBlockPlayRange(int block, int32_t first, int32_t last) {
  JdCameraLockGuard lock(doc_);
  if (!lock.Held() || doc_.SetParamLong(jdid::kCurrentBlock, block) != 1) return false;
  int32_t begin = 0, end = 0;
  if (doc_.GetParamRange(jdid::kPlayFrameRange, begin, end) == 1 && begin == first && end == last)
    return true;
  return doc_.SetParamRange(jdid::kPlayFrameRange, first, last) == 1;
}

// The V3 control ends a write of one end of the play range (3016, 3017) with the command end
// of the whole range (3037), so a wait on the end's own id only ever times out, after the camera
// took the value. One end is therefore written as the block's range with the other end the
// camera reports, which is the camera command the control makes of it.
bool CZeloDoc::BlkCtl::SetBlockPlayStart(int block, int32_t first) {
  JdCameraLockGuard lock(doc_);
  if (!lock.Held() || doc_.SetParamLong(jdid::kCurrentBlock, block) != 1) return false;
  int32_t begin = 0, end = 0;
  if (doc_.GetParamRange(jdid::kPlayFrameRange, begin, end) != 1) return false;
  return doc_.SetParamRange(jdid::kPlayFrameRange, first, end) == 1;
}

bool CZeloDoc::BlkCtl::SetBlockPlayEnd(int block, int32_t last) {
  JdCameraLockGuard lock(doc_);
  if (!lock.Held() || doc_.SetParamLong(jdid::kCurrentBlock, block) != 1) return false;
  int32_t begin = 0, end = 0;
  if (doc_.GetParamRange(jdid::kPlayFrameRange, begin, end) != 1) return false;
  return doc_.SetParamRange(jdid::kPlayFrameRange, begin, last) == 1;
}

bool CZeloDoc::BlkCtl::GetBlockPlayRangeText(std::string& out) {
  if (doc_.m_strRangeListCache.empty()) return false;
  out = doc_.m_strRangeListCache;
  return true;
}

// ---- memory state ----

bool CZeloDoc::IsMemoryEmpty() {
  if (!IsCameraConnected()) return true;
  return GetParamBool(jdid::kMemoryEmpty);
}

std::string CZeloDoc::GetSegmentInfoText() { return GetParamText(jdid::kSegmentInfo); }

std::string CZeloDoc::GetRangeListText() { return GetParamText(jdid::kRangeList); }

void CZeloDoc::RefreshDocumentRow() {
  MarkItemListDirty();
}

int CZeloDoc::WriteRangeBusy(int id, int32_t begin, int32_t end) {
  m_bPlayRangeBusy = 1;
  const int result = SetParamRange(id, begin, end);
  m_bPlayRangeBusy = 0;
  return result;
}

// ---- reading the play range ----

bool CZeloDoc::ReadPlayRange(FramePos& start, FramePos& end) {
  if (m_nRecordingKind == 1) {
    int32_t begin = start.frame, last = end.frame;
    GetParamRange(jdid::kPlayFrameRange, begin, last);
    start = FramePos{0, begin};
    end = FramePos{0, last};
    return true;
  }
  BlockRangeList ranges;
  for (const BlockRangeEntry& e : jdrange::Parse(GetRangeListText())) ranges.Append(e);
  const auto& entries = ranges.Entries();
  if (entries.empty()) return false;
  const int first = ranges.GetFirstBlock();
  const int last = ranges.GetLastBlock();
  const int count = static_cast<int>(entries.size());
  if (first < 0 || last < 0 || first >= count || last >= count) return false;
  start = FramePos{entries[static_cast<size_t>(first)].blockNo, entries[static_cast<size_t>(first)].start};
  end = FramePos{entries[static_cast<size_t>(last)].blockNo, entries[static_cast<size_t>(last)].end};
  return true;
}

// Without a camera or a recording the base's positions (its offline record) stand.
FramePos CZeloDoc::GetRangeStart() const {
  auto& self = const_cast<CZeloDoc&>(*this);
  if (!self.IsCameraConnected() || self.IsMemoryEmpty()) return CDevCtlDoc::GetRangeStart();
  if (m_nRecordingKind == 1) return FramePos{0, self.GetParamLong(jdid::kPlayBegin)};
  FramePos start{0, 0}, end{0, 0};
  return self.ReadPlayRange(start, end) ? start : FramePos{0, 0};
}

FramePos CZeloDoc::GetRangeEnd() const {
  auto& self = const_cast<CZeloDoc&>(*this);
  if (!self.IsCameraConnected() || self.IsMemoryEmpty()) return CDevCtlDoc::GetRangeEnd();
  if (m_nRecordingKind == 1) return FramePos{0, self.GetParamLong(jdid::kPlayEnd)};
  FramePos start{0, 0}, end{0, 0};
  return self.ReadPlayRange(start, end) ? end : FramePos{0, 0};
}

// ---- writing the play range ----

int CZeloDoc::SetRangeStart(const FramePos& pos) { return SetPlayStart(pos, true); }

int CZeloDoc::SetRangeEnd(const FramePos& pos) { return SetPlayEnd(pos, true); }

int CZeloDoc::SetPlayStart(const FramePos& pos, bool restore) {
  if (IsMemoryEmpty()) return 0;
  if (m_nRecordingKind == 1) {
    int32_t begin = 0, end = 0;
    GetParamRange(jdid::kPlayFrameRange, begin, end);
    if (pos.frame == begin) return 1;
    end = std::max(end, pos.frame);
    const int result = WriteRangeBusy(jdid::kPlayFrameRange, pos.frame, end);
    RefreshRangeList();
    return result;
  }
  // Where the camera stands now, which the block selection below moves; the document's shown
  // position need not have followed the camera.
  const FramePos current = GetCurrentCameraPos();
  FramePos start{0, 0}, end{0, 0};
  if (ReadPlayRange(start, end) && end < pos) SetPlayEnd(pos, restore);
  m_bPlayRangeBusy = 1;
  const int result = m_blkCtl.SetBlockPlayStart(pos.block, pos.frame) ? 1 : 0;
  if (result == 1) CDevCtlDoc::SetRangeStart(pos);
  m_bPlayRangeBusy = 0;
  if (m_nRecordingKind == 2 && restore) SetCameraPos(current);
  RefreshDocumentRow();
  return result;
}

int CZeloDoc::SetPlayEnd(const FramePos& pos, bool restore) {
  if (IsMemoryEmpty()) return 0;
  if (m_nRecordingKind == 1) {
    int32_t begin = 0, end = 0;
    GetParamRange(jdid::kPlayFrameRange, begin, end);
    if (pos.frame == end) return 1;
    begin = std::min(begin, pos.frame);
    const int result = WriteRangeBusy(jdid::kPlayFrameRange, begin, pos.frame);
    RefreshRangeList();
    return result;
  }
  const FramePos current = GetCurrentCameraPos();
  FramePos start{0, 0}, end{0, 0};
  if (ReadPlayRange(start, end) && pos < start) SetPlayStart(pos, restore);
  m_bPlayRangeBusy = 1;
  const int result = m_blkCtl.SetBlockPlayEnd(pos.block, pos.frame) ? 1 : 0;
  if (result == 1) CDevCtlDoc::SetRangeEnd(pos);
  m_bPlayRangeBusy = 0;
  if (m_nRecordingKind == 2 && restore) SetCameraPos(current);
  RefreshDocumentRow();
  return result;
}

int CZeloDoc::SetPlayRange(const FramePos& first, const FramePos& last) {
  SetRangeStart(first);
  SetRangeEnd(last);
  FramePos start{0, 0}, end{0, 0};
  if (!ReadPlayRange(start, end)) return 0;
  return start == first && end == last ? 1 : 0;
}

int CZeloDoc::SetPlayRangeAll(const FramePos& start, const FramePos& end, bool restore) {
  if (IsMemoryEmpty()) return 0;
  if (m_nRecordingKind == 1) {
    int32_t begin = 0, last = 0;
    GetParamRange(jdid::kPlayFrameRange, begin, last);
    int result = 1;
    if (start.frame != begin) {
      last = std::max(last, start.frame);
      result = WriteRangeBusy(jdid::kPlayFrameRange, start.frame, last);
      begin = start.frame;
    }
    if (end.frame != last) {
      begin = std::min(begin, end.frame);
      result = WriteRangeBusy(jdid::kPlayFrameRange, begin, end.frame);
    }
    RefreshRangeList();
    return result;
  }
  // Every block is tried; one the camera refuses makes the answer 0.
  const FramePos current = GetCurrentCameraPos();
  int result = 1;
  const SBILIST& blocks = GetBlockList();
  for (const SBIITEM& block : blocks.blocks) {
    const int32_t first = std::clamp(start.frame, block.recStart, std::max(block.recStart, block.recEnd));
    const int32_t lastFrame = std::clamp(end.frame, block.recStart, std::max(block.recStart, block.recEnd));
    if (SetParamLong(jdid::kCurrentBlock, block.blockNo) != 1) {
      result = 0;
      continue;
    }
    if (WriteRangeBusy(jdid::kPlayFrameRange, first, lastFrame) != 1) result = 0;
  }
  if (m_nRecordingKind == 2 && restore) SetCameraPos(current);
  RefreshDocumentRow();
  return result;
}

int CZeloDoc::SetPlayRangeAllBlocks(const FramePos& start, const FramePos& end) {
  SetPlayRangeAll(start, end, true);
  FramePos first{0, 0}, last{0, 0};
  ReadPlayRange(first, last);
  return 1;
}

// ---- block list ----

int CZeloDoc::RefreshRangeList() {
  const std::string text = GetRangeListText();
  if (text.empty() || text == m_strRangeListCache) return 0;
  m_strRangeListCache = text;
  m_strRangeList = text;
  BlockRangeList ranges;
  for (const BlockRangeEntry& e : jdrange::Parse(text)) ranges.Append(e);
  GetBlockList().ApplyRanges(ranges);
  m_bRangeListRead = 1;
  RefreshDocumentRow();
  return 1;
}

bool CZeloDoc::RefreshBlockInfo() {
  m_nTriggerModeCode = ParseTriggerMode(GetPlayTriggerSelectText());
  int changed = 0;
  const std::string segments = GetSegmentInfoText();
  if (!segments.empty()) {
    bool rebuilt = false;
    if (segments != m_strSegmentInfoCache) {
      SBILIST list;
      const int kind = m_nTriggerModeCode == 4 ? SBILIST::kBurst : SBILIST::kSingle;
      list.Parse(kind, segments, m_nListTextMode);
      if (!list.HasBlocks() || list.GetBlock(0).blockNo < 0) {
        // Segment texts whose block times are written as dates: the ranges alone.
        list.Clear();
        list.kind = kind;
        for (const BlockRangeEntry& e : jdrange::Parse(segments)) {
          SBIITEM item;
          item.blockNo = e.blockNo;
          item.recStart = e.start;
          item.recEnd = e.end;
          list.Append(item);
        }
        list.declaredCount = static_cast<int16_t>(list.GetCount());
      }
      SetBlockList(list);
      m_strSegmentInfoCache = segments;
      m_strRangeListCache.clear();
      rebuilt = true;
    }
    changed = RefreshRangeList();
    if (rebuilt || changed) UpdateAllViews(nullptr);
  }
  triggerTimes.ParseTriggerTimes(GetPlayRecTimeText(), m_nListTextMode);
  m_playTimeList.ParseTriggerTimes(GetPlayTimeListText(), m_nListTextMode);
  m_nEstCode = ParseEstMode(GetPlayEstModeText());
  return changed != 0;
}

std::string CZeloDoc::GetEventFrameText() {
  if (m_nTriggerModeCode == 4) return GetBlockList().ToText();
  if (m_nRecordingKind == 2) return {};
  return GetParamText(jdid::kPlayEventFrames);
}

bool CZeloDoc::SetEventFramesText(const std::string& text) {
  const bool result = CDevCtlDoc::SetEventFramesText(text);
  const SBILIST& blocks = GetBlockList();
  if (!blocks.HasBlocks() || m_nRecordingKind != 0) return result;
  eventMarks.clear();
  for (const SBIITEM& block : blocks.blocks)
    for (const FramePos& mark : sourceEventMarks)
      if (mark.frame >= block.recStart && mark.frame <= block.recEnd)
        eventMarks.insert(FramePos{block.blockNo, mark.frame});
  return result;
}

int32_t CZeloDoc::GetSegmentFrameTotal() {
  const std::string text = GetSegmentInfoText();
  if (text.empty() || text == "0") return 0;
  int64_t total = 0;
  for (const BlockRangeEntry& entry : jdrange::Parse(text)) {
    if (entry.start == entry.end) total += 1;
    else if (entry.start < entry.end) total += int64_t{entry.end} - entry.start + 1;
    // An entry whose start lies after its end holds no frames.
  }
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// ---- counts and sizes ----

int32_t CZeloDoc::GetDownloadFrameCount(bool whole) {
  if (!IsCameraConnected() || IsMemoryEmpty()) return 0;
  if (whole) return GetParamLong(jdid::kRecFrameCount);
  FramePos start{0, 0}, end{0, 0};
  if (!ReadPlayRange(start, end)) return 0;
  return std::max(0, end.frame - start.frame + 1);
}

int32_t CZeloDoc::GetPlayFrameBytes() {
  if (!IsCameraConnected()) return 0;
  return static_cast<int32_t>(std::min<int64_t>(JdFrameBytes(GetPlayFrameSizeText()), INT32_MAX));
}

int64_t CZeloDoc::GetPlayDownloadBytes() {
  if (!IsCameraConnected() || IsMemoryEmpty()) return 0;
  FramePos start{0, 0}, end{0, 0};
  ReadPlayRange(start, end);
  const int64_t frames = std::max<int64_t>(0, int64_t{end.frame} - start.frame + 1);
  return frames * JdFrameBytes(GetPlayFrameSizeText()) + DeviceTypeLimit(GetModelCodeText());
}

int64_t CZeloDoc::GetDownloadBytes(bool whole) {
  if (!IsCameraConnected() || IsMemoryEmpty()) return 0;
  int64_t frames = 0;
  if (whole) {
    frames = std::max<int32_t>(0, GetParamLong(jdid::kRecFrameCount));
  } else {
    FramePos start{0, 0}, end{0, 0};
    ReadPlayRange(start, end);
    frames = std::max<int64_t>(0, int64_t{end.frame} - start.frame + 1);
  }
  return frames * JdFrameBytes(GetFrameSizeText()) + DeviceTypeLimit(GetModelCodeText());
}

}  // namespace pelmora
