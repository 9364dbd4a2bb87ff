// Play and save ranges: a pair of positions becomes one "%d %ld %ld" text per recorded block,
// written block by block or, where the server knows it, all blocks in one text.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/BlockList.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {
namespace {

std::string BlockRangeText(int block, long first, long last) {
  char text[64];
  std::snprintf(text, sizeof text, "%d %ld %ld", block, first, last);
  return text;
}

bool IsUnset(long first, long last) { return first == 0 && last == -1; }

// Positions of a burst list are running frame numbers over its blocks.
FramePos FromRunningFrame(const SBILIST& list, const FramePos& pos) {
  int16_t block = 0;
  int32_t frame = 0;
  list.IndexToPos(pos.frame, block, frame);
  return {block, frame};
}

}  // namespace

std::vector<std::string> CZeloV5Doc::BuildBlockRangeTexts(const SBILIST& list, FramePos first,
                                                          FramePos last, bool play,
                                                          bool useCameraRange) {
  if (list.kind == SBILIST::kBurst) {
    first = FromRunningFrame(list, first);
    last = FromRunningFrame(list, last);
  }
  std::vector<std::string> texts;
  for (int i = 0; i < list.GetCount(); ++i) {
    const SBIITEM& item = list.GetBlock(i);
    const int b = item.blockNo;
    long from = 0;
    long to = -1;
    bool inside = true;
    if (b == first.block) {
      from = first.frame;
      to = b == last.block ? last.frame : item.recEnd;
    } else if (b == last.block) {
      from = item.recStart;
      to = last.frame;
    } else if (b > first.block && b < last.block) {
      from = item.recStart;
      to = item.recEnd;
    } else {
      inside = false;
    }
    if (inside && useCameraRange && !IsUnset(from, to) && to < from) {
      // A reversed range is never written: the block keeps what the camera has.
      int32_t cf = 0;
      int32_t cl = -1;
      if (play)
        GetBlockPlayRange(i, cf, cl);
      else
        GetBlockSaveRange(i, cf, cl);
      from = cf;
      to = cl;
    }
    texts.push_back(BlockRangeText(b, from, to));
  }
  return texts;
}

bool CZeloV5Doc::WriteRangeList(const std::vector<std::string>& texts, bool play) {
  if (texts.empty()) return false;
  const int joinedId = play ? v5id::kPlayRangesText : v5id::kSaveRangesText;
  if (IsParamSupported(joinedId)) {
    std::string joined;
    for (const std::string& t : texts) joined += (joined.empty() ? "" : ",") + t;
    return SetParamText(joinedId, joined) != 0;
  }
  const int id = play ? v5id::kPlayFrameRange : v5id::kSaveFrameRange;
  bool all = true;
  for (const std::string& t : texts) all = SetParamText(id, t) != 0 && all;
  return all;
}

int CZeloV5Doc::SetPlayRange(const FramePos& first, const FramePos& last) {
  if (IsMemoryEmpty()) return 0;
  m_bRangeWriting = 1;
  const bool ok = WritePlayRangeList(BuildBlockRangeTexts(blockList, first, last, true, true));
  m_bRangeWriting = 0;
  CDevCtlDoc::SetRangeStart(first);
  CDevCtlDoc::SetRangeEnd(last);
  RefreshPlayRanges();
  MarkItemListDirty();
  return ok ? 1 : 0;
}

int CZeloV5Doc::SetSaveRange(const FramePos& first, const FramePos& last) {
  const SBILIST list = blockList;
  return WriteSaveRangeList(BuildBlockRangeTexts(list, first, last, false, true)) ? 1 : 0;
}

int CZeloV5Doc::SetRangeStart(const FramePos& pos) {
  if (IsMemoryEmpty()) return 0;
  const FramePos start = GetRangeStart();
  FramePos end = GetRangeEnd();
  if (pos == start) return 1;
  const FramePos clamped = std::clamp(pos, GetFirstPos(), std::max(GetFirstPos(), GetLastPos()));
  if (clamped > end) end = clamped;
  m_bRangeWriting = 1;
  const int result = SetPlayRange(clamped, end);
  m_bRangeWriting = 0;
  MarkItemListDirty();
  return result;
}

int CZeloV5Doc::SetRangeEnd(const FramePos& pos) {
  if (IsMemoryEmpty()) return 0;
  FramePos start = GetRangeStart();
  const FramePos end = GetRangeEnd();
  if (pos == end) return 1;
  const FramePos clamped = std::clamp(pos, GetFirstPos(), std::max(GetFirstPos(), GetLastPos()));
  if (clamped < start) start = clamped;
  m_bRangeWriting = 1;
  const int result = SetPlayRange(start, clamped);
  m_bRangeWriting = 0;
  MarkItemListDirty();
  return result;
}

bool CZeloV5Doc::SetBlockPlayRange(int block, int32_t first, int32_t last) {
  if (!IsUnset(first, last) && last < first) return false;
  const bool locked = LockCamera();
  const bool ok = SetParamText(v5id::kPlayFrameRange, BlockRangeText(block, first, last)) != 0;
  if (locked) UnlockCamera();
  return ok;
}

int CZeloV5Doc::SetSaveRangeClamped(const FramePos& first, const FramePos& last) {
  const SBILIST list = blockList;
  if (list.kind == SBILIST::kBurst || list.GetCount() == 1) return SetSaveRange(first, last);
  std::vector<std::string> texts;
  for (int i = 0; i < list.GetCount(); ++i) {
    const SBIITEM& item = list.GetBlock(i);
    long from = std::max<long>(first.frame, item.recStart);
    long to = std::min<long>(last.frame, item.recEnd);
    if (!IsUnset(from, to) && to < from) {
      int32_t cf = 0;
      int32_t cl = -1;
      GetBlockSaveRange(i, cf, cl);
      from = cf;
      to = cl;
    }
    texts.push_back(BlockRangeText(item.blockNo, from, to));
  }
  if (!WriteSaveRangeList(texts)) return 0;
  const int rate = static_cast<int>(std::strtol(GetPlayRecRateText().c_str(), nullptr, 10));
  SetDownloadStartTime(FrameToTime(first.frame, rate) / 1000.0, first.block);
  SetDownloadEndTime(FrameToTime(last.frame, rate) / 1000.0, last.block);
  return 1;
}

bool CZeloV5Doc::SetSplitPlayRange(FramePos first, FramePos last) {
  if (IsMemoryEmpty() || !IsMultiChipSelect()) return false;
  m_bRangeWriting = 1;
  std::string perCamera = GetParamText(v5id::kKelvPlayRange);
  const size_t b = perCamera.find_first_not_of(' ');
  const size_t e = perCamera.find_last_not_of(' ');
  perCamera = b == std::string::npos ? std::string() : perCamera.substr(b, e - b + 1);
  const size_t b2 = perCamera.find_first_not_of('/');
  const size_t e2 = perCamera.find_last_not_of('/');
  perCamera = b2 == std::string::npos ? std::string() : perCamera.substr(b2, e2 - b2 + 1);
  const bool hasPerCamera = !perCamera.empty();
  const std::vector<std::string> texts =
      BuildBlockRangeTexts(blockList, first, last, true, !hasPerCamera);
  bool ok = false;
  if (!hasPerCamera) {
    ok = WritePlayRangeList(texts);
  } else {
    std::string joined;
    for (const std::string& t : texts) joined += "/" + t;
    if (!joined.empty())
      ok = SetParamText(v5id::kKelvPlayRange, std::to_string(texts.size()) + joined) != 0;
  }
  m_bRangeWriting = 0;
  return ok;
}

// ---- play rate ----

std::string CZeloV5Doc::GetPlayRateText() const {
  auto* self = const_cast<CZeloV5Doc*>(this);
  if (!self->IsCameraConnected()) return "---";
  return self->GetParamText(v5id::kPlayRate);
}

int CZeloV5Doc::SetPlayRateText(const std::string& request) {
  if (!IsCameraConnected()) return 0;
  const std::string text = request == ">>>>>>" ? GetParamText(v5id::kPlaySegmentRate) : request;
  const bool equal = text == GetParamText(v5id::kPlayRate);
  const int result = equal ? 1 : SetParamText(v5id::kPlayRate, text);
  if (equal || result != 0) {
    m_nPlayRate = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    SetPlayRateByValue(m_nPlayRate);
  }
  return result;
}

int CZeloV5Doc::GetVideoStandard() {
  return GetParamText(v5id::kVideoOut) == "PAL" ? kPlayRateTablePal : kPlayRateTableNtsc;
}

int CZeloV5Doc::SelectPlayRateText(const std::string& text) {
  const int table = GetVideoStandard();
  {
    std::lock_guard guard(rateLock);
    playRate.SelectText(text, table);
  }
  return SetPlayRateText(text);
}

void CZeloV5Doc::SetPlayRateByValue(double rate) {
  std::lock_guard guard(rateLock);
  playRate.SetIndex(playRate.FindIndexOfRate(rate));
}

void CZeloV5Doc::SetPlayRateByText(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  if (static_cast<long long>(value) != 0)
    SetPlayRateByValue(value);
  else
    CDevCtlDoc::ApplyPlayRateText(text);
}

}  // namespace pelmora
