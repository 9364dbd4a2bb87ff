#include "pelmora/pkvdinfo/EventFrameSet.h"

namespace pelmora {

namespace {

// The record at a position of the list, the empty record outside it.
const SBIITEM& RecordAt(const SBILIST& list, int index) { return list.GetBlock(index); }

// The smallest (or largest) block number of the list's valid records.
int ValidBlockNumber(const SBILIST& list, bool smallest) {
  int found = -1;
  for (const SBIITEM& b : list.blocks) {
    if (!b.IsRangeValid()) continue;
    if (found < 0 || (smallest ? b.blockNo < found : b.blockNo > found)) found = b.blockNo;
  }
  return found < 0 ? 0 : found;
}

bool CountsInMulti(const SBILIST& list, const FramePos& q) {
  const SBIITEM* block = list.FindBlock(q.block);
  return block && block->GetStartFrame() <= q.frame && q.frame <= block->GetEndFrame();
}

}  // namespace

FramePos GetListStartPos(const SBILIST& list) {
  if (!list.HasBlocks()) return {0, 0};
  if (list.kind == SBILIST::kSingle) return {0, RecordAt(list, 0).dlStart};
  const int b = ValidBlockNumber(list, true);
  if (list.kind == SBILIST::kBurst) return {0, RecordAt(list, b).dlStart};
  return {static_cast<int16_t>(b), RecordAt(list, b).dlStart};
}

FramePos GetListEndPos(const SBILIST& list) {
  if (!list.HasBlocks()) return {0, 0};
  if (list.kind == SBILIST::kSingle) return {0, RecordAt(list, 0).dlEnd};
  const int b = ValidBlockNumber(list, false);
  if (list.kind == SBILIST::kBurst) return {0, RecordAt(list, b).dlEnd};
  return {static_cast<int16_t>(b), RecordAt(list, b).dlEnd};
}

bool EventFrameSet::PassedSince(const FramePos& pos, const SBILIST& list, int direction) {
  const FramePos last = last_;
  last_ = pos;
  const FramePos first = GetListStartPos(list);
  const FramePos end = GetListEndPos(list);
  const bool multi = list.kind == SBILIST::kMultiTrigger;
  for (const FramePos& q : positions_) {
    bool hit = false;
    if (direction > 0 && last > pos) {
      hit = first <= q && q <= end && (last < q || q < pos);
    } else if (direction < 0 && last < pos) {
      hit = first <= q && q <= end && (q < last || pos < q);
    } else if (direction < 0) {
      hit = pos <= q && q < last && (!multi || CountsInMulti(list, q));
    } else {
      hit = last < q && q <= pos && (!multi || CountsInMulti(list, q));
    }
    if (hit) return true;
  }
  return false;
}

}  // namespace pelmora
