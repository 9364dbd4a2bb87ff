// The block list of the recording in the current segment and its play ranges, as the camera
// reports them (P_BLOCK_INFO, 3515), and the positions taken from them.
#include <sstream>

#include "common/BlockList.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {
namespace {

bool IsNoRange(const std::string& text) { return text.empty() || text == "0"; }

}  // namespace

bool CZeloV5Doc::RefreshPlayRanges() {
  bool replaced = false;
  const std::string text = GetParamText(v5id::kPlayRanges);
  if (!IsNoRange(text)) {
    m_strPlayRangeText = text;
    blockList.ApplyRanges(BlockRangeList(text, blockTextUnit));
    MarkItemListDirty();
    replaced = true;
  }
  m_bHasRecRanges = 0;
  if (IsMultiCameraRange() && !GetParamText(v5id::kKelvPlayRange).empty()) m_bHasRecRanges = 1;
  return replaced;
}

bool CZeloV5Doc::RefreshBlockInfo() {
  if (!IsCameraConnected()) return false;
  UpdatePlayTriggerMode({});
  const int mode = GetListMode();
  const std::string text = GetParamText(v5id::kBlockInfo);
  bool replaced = false;
  if (!text.empty()) {
    const bool changed = text != m_strBlockInfo;
    if (changed) {
      SetBlockListFromText(mode, text);
      m_strBlockInfo = text;
    }
    replaced = RefreshPlayRanges();
    if (replaced || changed) UpdateAllViews(nullptr);
  }
  // The recording-time text, the second range list and the EST kind of the recording.
  m_strPlayRecTime = GetParamText(v5id::kPlayRecTime);
  m_strRangeList = GetRangeListText();
  std::istringstream est(GetParamText(v5id::kPlayEstMode));
  std::string estMode;
  est >> estMode;
  m_nPlayEstKind = ParseEstMode(estMode);
  return replaced;
}

std::string CZeloV5Doc::GetEventFrameText() {
  if (triggerMode == 4) return GetBlockStartsText();
  if (GetListMode() == 2) return {};
  return GetParamText(v5id::kEventFrames);
}

bool CZeloV5Doc::GetSelectedBlockRange(FramePos& first, FramePos& last) {
  if (!blockList.HasBlocks()) return false;
  const int count = blockList.GetCount();
  const int firstIndex = blockList.firstRangeBlock;
  const int lastIndex = blockList.lastRangeBlock;
  const bool multi = blockList.kind == SBILIST::kMultiTrigger;
  if (firstIndex >= 0 && firstIndex < count) {
    const SBIITEM& item = blockList.GetBlock(firstIndex);
    if (multi) first.block = item.blockNo;
    first.frame = item.dlStart;
  }
  if (lastIndex >= 0 && lastIndex < count) {
    const SBIITEM& item = blockList.GetBlock(lastIndex);
    if (multi) last.block = item.blockNo;
    last.frame = item.dlEnd;
  }
  return true;
}

void CZeloV5Doc::GetBlockList(SBILIST& list) {
  list = SBILIST();
  if (!IsCameraConnected()) return;
  const int mode = GetListMode();
  const std::string text = GetParamText(v5id::kBlockInfo);
  if (!text.empty()) list.Parse(mode, text, blockTextUnit);
  const std::string ranges = GetParamText(v5id::kSaveRanges);
  if (IsNoRange(ranges)) return;
  const BlockRangeList parsed(ranges, blockTextUnit);
  if (!parsed.IsEmpty()) list.ApplyRanges(parsed);
}

FramePos CZeloV5Doc::GetFirstPos() const {
  if (!blockList.HasBlocks()) return {0, 0};
  if (blockList.kind == SBILIST::kBurst) {
    for (const SBIITEM& item : blockList.blocks)
      if (item.recStart != 0 || item.recEnd != -1) return {0, item.recStart};
    return {0, 0};
  }
  const SBIITEM& item = blockList.blocks.front();
  return {item.blockNo, item.recStart};
}

FramePos CZeloV5Doc::GetLastPos() const {
  if (!blockList.HasBlocks()) return {0, -1};
  if (blockList.kind == SBILIST::kBurst) {
    for (auto it = blockList.blocks.rbegin(); it != blockList.blocks.rend(); ++it)
      if (it->recStart != 0 || it->recEnd != -1) return {0, it->recEnd};
    return {0, -1};
  }
  const SBIITEM& item = blockList.blocks.back();
  return {item.blockNo, item.recEnd};
}

FramePos CZeloV5Doc::GetPlayRangePos(bool first) {
  if (!IsCameraConnected()) return {0, 0};
  const std::string text = GetParamText(v5id::kPlayRanges);
  if (IsNoRange(text)) return {0, 0};
  const BlockRangeList ranges(text, blockTextUnit);
  if (ranges.IsEmpty()) return {0, 0};
  const BlockRangeEntry* chosen = nullptr;
  for (const BlockRangeEntry& e : ranges.Entries()) {
    if (!e.HasRange()) continue;
    if (chosen == nullptr || !first) chosen = &e;
    if (first) break;
  }
  if (chosen == nullptr) return first ? GetFirstPos() : GetLastPos();
  const int16_t block = blockList.kind == SBILIST::kBurst ? int16_t{0} : chosen->blockNo;
  return {block, first ? chosen->start : chosen->end};
}

FramePos CZeloV5Doc::GetPlayRangeFirstPos() { return GetPlayRangePos(true); }
FramePos CZeloV5Doc::GetPlayRangeLastPos() { return GetPlayRangePos(false); }

}  // namespace pelmora
