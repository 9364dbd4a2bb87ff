// Event marks, block starts and gaps, block shifts and time-zero offsets of a document.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

namespace {

std::vector<long> Numbers(const std::string& text) {
  std::vector<long> out;
  std::istringstream in(text);
  std::string token;
  while (in >> token) out.push_back(std::strtol(token.c_str(), nullptr, 10));
  return out;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace

bool CLuvexDoc::SetEventFramesText(const std::string& text) {
  eventMarks.clear();
  sourceEventMarks.clear();
  for (long n : Numbers(text)) {
    const FramePos pos{0, static_cast<int32_t>(n)};
    eventMarks.insert(pos);
    sourceEventMarks.insert(pos);
  }
  if (eventMarks.empty()) return false;
  eventCursor = 0;
  return true;
}

std::string CLuvexDoc::GetEventMarksText() const {
  std::string out;
  for (const FramePos& pos : eventMarks) out += std::to_string(pos.frame) + " ";
  return out;
}

std::string CLuvexDoc::GetEventFramesText() const {
  if (eventMarks.empty()) return "0";
  std::set<int32_t> frames{0};
  for (const FramePos& pos : eventMarks) frames.insert(pos.frame);
  std::string out;
  for (int32_t f : frames) out += " " + std::to_string(f);
  return TrimRight(out);
}

std::string CLuvexDoc::GetBlockStartsText() const {
  SBILIST list;
  list.Parse(blockList.kind, GetBlockInfoText(), blockTextUnit);
  std::string out;
  for (const SBIITEM& b : list.blocks) {
    if (b.IsRangeValid()) out += std::to_string(b.recStart) + " ";
  }
  return TrimRight(out);
}

std::string CLuvexDoc::GetBlockGapsText() const {
  std::string out;
  for (size_t i = 1; i < blockList.blocks.size(); ++i) {
    const SBIITEM& b = blockList.blocks[i];
    const long value = b.IsRangeValid() ? b.recStart : blockList.blocks[i - 1].recEnd + 1L;
    if (!out.empty()) out += " ";
    out += std::to_string(value);
  }
  return out;
}

bool CLuvexDoc::RebuildEventMarksFromOffsets(const SBILIST& list) {
  if (list.kind != SBILIST::kMultiTrigger) return false;
  eventMarks.clear();
  bool first = true;
  for (const SBIITEM& b : list.blocks) {
    if (!b.IsRangeValid()) continue;
    auto offset = fileT0Offsets.find(b.blockNo);
    if (!first) eventMarks.insert({b.blockNo, std::max(b.recStart, std::min(b.recEnd, 0))});
    if (offset != fileT0Offsets.end() && offset->second == 0 && b.triggerFrame != 0) {
      eventMarks.insert({b.blockNo, b.triggerFrame});
    }
    first = false;
  }
  for (const SBIITEM& b : list.blocks) {
    if (!b.IsRangeValid()) continue;
    auto offset = fileT0Offsets.find(b.blockNo);
    if (offset == fileT0Offsets.end()) continue;
    const int32_t o = offset->second;
    const int32_t t = b.triggerFrame;
    eventMarks.insert({b.blockNo, 0});
    if (o != 0) eventMarks.insert({b.blockNo, t + o});
  }
  if (eventMarks.empty()) return false;
  eventCursor = 0;
  return true;
}

int32_t CLuvexDoc::AddBlockShift(int16_t block, int32_t value, bool replace) {
  auto it = blockShift.find(block);
  if (it == blockShift.end()) {
    blockShift.emplace(block, value);
    return value;
  }
  it->second = replace ? value : it->second + value;
  return it->second;
}

int32_t CLuvexDoc::ApplyRelativeOffsets(int16_t block, int32_t value) {
  const int32_t r = AddBlockShift(block, value, false);
  auto offsetOf = [this](int16_t b) {
    auto it = fileT0Offsets.find(b);
    return it == fileT0Offsets.end() ? 0 : it->second;
  };
  for (const SBIITEM& b : blockList.blocks) {
    if (!b.IsRangeValid() || b.blockNo == block) continue;
    blockShift[b.blockNo] = offsetOf(block) + r - offsetOf(b.blockNo);
  }
  return r;
}

void CLuvexDoc::SetBlockShiftFromOffset(int16_t block) {
  auto it = fileT0Offsets.find(block);
  if (it != fileT0Offsets.end()) blockShift[block] = -it->second;
}

void CLuvexDoc::SetAllBlockShiftsFromOffsets() {
  for (const SBIITEM& b : blockList.blocks) {
    if (b.IsRangeValid()) SetBlockShiftFromOffset(b.blockNo);
  }
}

bool CLuvexDoc::GetFileOffset(int16_t index, int32_t& out) const {
  auto it = fileT0Offsets.find(index);
  if (it == fileT0Offsets.end()) return false;
  out = it->second;
  return true;
}

std::string CLuvexDoc::GetOffsetsText() const {
  if (!blockList.HasBlocks()) return {};
  std::string out;
  for (const SBIITEM& b : blockList.blocks) {
    if (!b.IsRangeValid()) continue;
    auto it = fileT0Offsets.find(b.blockNo);
    if (it == fileT0Offsets.end()) continue;
    const long value = static_cast<long>(b.triggerFrame) + it->second;
    if (value != 0) out += std::to_string(b.blockNo) + ":" + std::to_string(value) + " ";
  }
  return TrimRight(out);
}

void CLuvexDoc::RebuildMarkedFrames() {
  if (!blockList.HasBlocks()) return;
  std::set<FramePos> marks;
  if (blockList.kind == SBILIST::kMultiTrigger) {
    for (const SBIITEM& b : blockList.blocks) {
      if (!b.IsRangeValid()) continue;
      marks.insert({b.blockNo, 0});
      auto it = fileT0Offsets.find(b.blockNo);
      if (it != fileT0Offsets.end() && it->second != 0) {
        marks.insert({b.blockNo, b.recStart + it->second});
      }
    }
  } else {
    const std::string text = blockList.kind == SBILIST::kBurst ? GetBlockStartsText() : GetEventFramesText();
    for (long n : Numbers(text)) marks.insert({0, static_cast<int32_t>(n)});
  }
  markedFrames = std::move(marks);
}

std::string CLuvexDoc::GetBlockTimeText(int block) const {
  std::string text = triggerTimes.GetItemText(block, 2);
  if (text.empty() && block >= 0 && block < blockList.GetCount()) {
    text = blockList.GetBlock(block).t0Time.Format(2);
  }
  return text;
}

std::string CLuvexDoc::GetBlockTimeTextLong(int block) const {
  std::string text = triggerTimes.GetItemText(block, 6);
  if (text.empty() && block >= 0 && block < blockList.GetCount()) {
    text = blockList.GetBlock(block).t0Time.Format(6);
  }
  return text;
}

std::string CLuvexDoc::GetCurrentBlockTimeTextLong() const {
  const int block = blockList.kind == SBILIST::kMultiTrigger ? GetCurrentPos().block : 0;
  return GetBlockTimeTextLong(block);
}

void CLuvexDoc::Reload(CLuvexDoc*) {
  const FramePos before = GetCurrentPos();
  const int32_t shiftBefore = blockList.GetBlockShift(before.block);
  BuildFileBlockList();
  SetEventCursor(0);
  RebuildMarkedFrames();
  const int32_t shiftAfter = blockList.GetBlockShift(before.block);
  FramePos moved = before;
  moved.frame += shiftAfter - shiftBefore;
  SetCurrentPos(moved);
}

}  // namespace pelmora
