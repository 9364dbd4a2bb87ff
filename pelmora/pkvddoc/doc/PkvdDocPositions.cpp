// The recorded-file document's positions and ranges, the trigger frames of its blocks and the
// time accuracy of its frame times.
#include <algorithm>
#include <cmath>

#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdinfo/RecordingTexts.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace {

int IndexOfBlock(const SBILIST& list, int16_t number) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.blocks[static_cast<size_t>(i)].blockNo == number) return i;
  return -1;
}

}  // namespace

int32_t CPkvdDoc::GetFirstFrame() {
  if (!opened_) return 0;
  const SBILIST& merged = client_->GetMergedList();
  const SBIITEM* first = merged.FirstValidBlock();
  return first ? first->recStart : -1;
}

int32_t CPkvdDoc::GetLastFrame() {
  if (!opened_) return 0;
  const SBILIST& merged = client_->GetMergedList();
  if (merged.kind != SBILIST::kBurst) {
    const int16_t current = client_->GetCurrentBlock();
    if (const SBIITEM* b = merged.FindBlock(current); b && b->IsRangeValid()) return b->recEnd;
  }
  const SBIITEM* last = merged.LastValidBlock();
  return last ? last->recEnd : -1;
}

int CPkvdDoc::SetStartPos(const FramePos& pos) {
  const SBIITEM* first = blockList.FirstValidBlock();
  if (first && blockList.kind != SBILIST::kBurst && (pos.block != first->blockNo || pos.frame != first->dlStart)) {
    const int index = IndexOfBlock(blockList, pos.block);
    if (index >= 0) blockList.SetRangeStart(nullptr, index, pos.frame);
  }
  SetRangeStart(pos);
  return 1;
}

int CPkvdDoc::SetEndPos(const FramePos& pos) {
  const SBIITEM* last = blockList.LastValidBlock();
  if (last && blockList.kind != SBILIST::kBurst && (pos.block != last->blockNo || pos.frame != last->dlEnd)) {
    const int index = IndexOfBlock(blockList, pos.block);
    if (index >= 0) blockList.SetRangeEnd(nullptr, index, pos.frame);
  }
  SetRangeEnd(pos);
  return 1;
}

FramePos CPkvdDoc::GetStartPos() const {
  const SBIITEM* first = blockList.FirstValidBlock();
  if (!first || blockList.kind == SBILIST::kBurst) return GetRangeStart();
  FramePos best{first->blockNo, first->dlStart};
  for (const SBIITEM& b : blockList.blocks)
    if (b.IsRangeValid() && FramePos{b.blockNo, b.dlStart} < best) best = {b.blockNo, b.dlStart};
  return best;
}

FramePos CPkvdDoc::GetEndPos() const {
  const SBIITEM* last = blockList.LastValidBlock();
  if (!last || blockList.kind == SBILIST::kBurst) return GetRangeEnd();
  FramePos best{last->blockNo, last->dlEnd};
  for (const SBIITEM& b : blockList.blocks)
    if (b.IsRangeValid() && FramePos{b.blockNo, b.dlEnd} > best) best = {b.blockNo, b.dlEnd};
  return best;
}

int CPkvdDoc::SetBlockRangeStart(const FramePos& pos) {
  if (blockList.kind == SBILIST::kBurst) return SetStartPos(pos);
  if (blockList.FirstValidBlock()) {
    const int index = IndexOfBlock(blockList, pos.block);
    if (index >= 0) blockList.SetRangeStart(nullptr, index, pos.frame);
    SetRangeStart(pos);
  }
  return 1;
}

int CPkvdDoc::SetBlockRangeEnd(const FramePos& pos) {
  if (blockList.kind == SBILIST::kBurst) return SetEndPos(pos);
  if (blockList.FirstValidBlock()) {
    const int index = IndexOfBlock(blockList, pos.block);
    if (index >= 0) blockList.SetRangeEnd(nullptr, index, pos.frame);
    SetRangeEnd(pos);
  }
  return 1;
}

FramePos CPkvdDoc::PosFromFrameNumber(int32_t number) const {
  for (const SBIITEM& b : blockList.blocks)
    if (b.IsRangeValid() && b.recStart <= number && number <= b.recEnd) return {b.blockNo, number - b.recStart};
  return {0, 0};
}

int CPkvdDoc::ApplyConversionRanges(const ConvFnoAllBlock& run, FramePos& start, const ConvFnoAllBlock* second) {
  const ConvFnoAllBlock& lists = second ? *second : run;
  const int lastNumber = blockList.kind == SBILIST::kMultiTrigger ? 15 : 0;
  bool found = false;
  FramePos first{}, last{};
  for (int16_t n = 0; n <= lastNumber; ++n) {
    const SBIITEM* record = blockList.FindBlock(n);
    if (!record) continue;
    ConvFnoBlock block;
    if (!lists.GetBlockByNumber(n, block) || block.frameCount < 1) {
      SetBlockRangeStart({n, 0});
      SetBlockRangeEnd({n, -1});
      continue;
    }
    const int32_t from = std::clamp(block.GetSourceFrame(0), record->recStart, std::max(record->recStart, record->recEnd));
    const int32_t to = std::clamp(block.GetSourceFrame(block.frameCount - 1), record->recStart,
                                  std::max(record->recStart, record->recEnd));
    SetBlockRangeStart({n, from});
    SetBlockRangeEnd({n, to});
    if (!found) first = {n, from};
    last = {n, to};
    found = true;
  }
  if (!found) {
    const SBIITEM* valid = blockList.FirstValidBlock();
    start = {valid ? valid->blockNo : int16_t{0}, 0};
    blockList.firstRangeBlock = blockList.lastRangeBlock = start.block;
    return 0;
  }
  start = first;
  blockList.firstRangeBlock = first.block;
  blockList.lastRangeBlock = last.block;
  SetRangeStart(first);
  SetRangeEnd(last);
  return 1;
}

int CPkvdDoc::SetBlockRanges(const std::map<int16_t, std::pair<double, double>>& ranges) {
  const int rate = GetFrameRate();
  const auto toFrame = [rate](double seconds) {
    return static_cast<int32_t>(std::clamp<long>(std::lround(seconds * rate), INT32_MIN, INT32_MAX));
  };
  bool any = false;
  FramePos first{}, last{};
  for (int i = 0; i < blockList.GetCount(); ++i) {
    const SBIITEM& b = blockList.blocks[static_cast<size_t>(i)];
    const auto range = ranges.find(b.blockNo);
    if (range == ranges.end() || !b.IsRangeValid()) continue;
    int32_t from = range->second.first == kUnsetBeginTime ? b.recStart : std::max(b.recStart, toFrame(range->second.first));
    int32_t to = range->second.second == kUnsetEndTime ? b.recEnd : std::min(b.recEnd, toFrame(range->second.second));
    if (from > to) {
      from = 0;  // no range
      to = -1;
    }
    blockList.SetRangeStart(nullptr, i, from);
    blockList.SetRangeEnd(nullptr, i, to);
    if (to < from) continue;
    if (!any) first = {b.blockNo, from};
    last = {b.blockNo, to};
    any = true;
  }
  if (!any) return 0;
  blockList.firstRangeBlock = first.block;
  blockList.lastRangeBlock = last.block;
  SetRangeStart(first);
  SetRangeEnd(last);
  return 1;
}

// --- trigger frames of blocks ---

int CPkvdDoc::GetBlockTriggerFrame(int16_t block, int32_t& frame) {
  frame = 0;
  if (!client_) return 0;
  try {
    client_->GetCurrentBlock();
    client_->SetCurrentBlock(block);
    frame = client_->GetTriggerFrame();
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("GetTrigFrame2 Error [%d][%ld] Code:[%d]\n", block, static_cast<long>(frame), e.code);
    return 0;
  } catch (...) {
    return 0;
  }
  try {
    client_->SetCurrentBlock(GetCurrentPos().block);
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("GetTrigFrame2->SetCurrentBlock Error [%d][%ld] Code:[%d]\n", block, static_cast<long>(frame), e.code);
  } catch (...) {
  }
  return 1;
}

int32_t CPkvdDoc::GetTriggerFrameOfBlock(int16_t block) {
  int32_t frame = 0;
  return GetBlockTriggerFrame(block, frame) ? frame : 0;
}

int CPkvdDoc::SetBlockTriggerFrame(int16_t block, int32_t frame) {
  try {
    client_->SetCurrentBlock(block);
    client_->SetTriggerFrame(frame);
    return 1;
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput("SetTrigFrame2 Error [%d][%ld] Code:[%d]\n", block, static_cast<long>(frame), e.code);
  } catch (...) {
  }
  return 0;
}

// --- time stamps and time accuracy ---

bool CPkvdDoc::HasTimeStamps() const {
  if (!(qvFile_ || wkFile_)) return false;
  try {
    return client_->GetFlags_TimeStamp() > 0;
  } catch (...) {
    return false;
  }
}

bool CPkvdDoc::GetFrameTimeStamp(int32_t frame, int32_t rate, TimeOffset& stamp) const {
  if (!client_ || !HasTimeStamps()) return false;
  const int16_t block = GetCurrentPos().block;
  std::string text;
  if (!GetFrameTime2Str(*client_, wkFile_, block, frame, text)) return false;
  try {
    const AbsTime time = ParseServerTime(text, kFrameStampLayout, fineTime_);
    // Measured from the stamp of the block's T0 frame, or from the block's T0 time when that
    // frame carries none.
    AbsTime zero;
    std::string zeroText;
    if (GetFrameTime2Str(*client_, wkFile_, block, 0, zeroText))
      zero = ParseServerTime(zeroText, kFrameStampLayout, fineTime_);
    else
      zero = blockList.GetFrameAbsTime(rate, block, 0, kFrameStampLayout);
    stamp = AbsTime::Difference(time, zero);
    stamp.rate = rate;
    return true;
  } catch (const AbsTime::Invalid_arg&) {
  } catch (const YMDhms::Invalid_arg&) {
  }
  return false;
}

bool CPkvdDoc::GetTimeAccuracy(int& flag) {
  try {
    const int16_t value = client_->GetJdTimeAccuracy();
    if (value != 0 && value != 1) return false;
    flag = value;
    return true;
  } catch (...) {
    return false;
  }
}

bool CPkvdDoc::SetTimeAccuracy(int value) {
  int current = 0;
  if ((value != 0 && value != 1) || !GetTimeAccuracy(current)) return false;
  try {
    client_->SetJdTimeAccuracy(static_cast<int16_t>(value));
    client_->MergeBlockLists();
    return true;
  } catch (...) {
    return false;
  }
}

bool CPkvdDoc::CanQueryTimeAccuracy() {
  int flag = 0;
  return GetTimeAccuracy(flag);
}

}  // namespace pelmora
