// Event marks, block starts and gaps, block shifts and time-zero offsets of a document.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/FrameTime.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "platform/gdi/DeviceContext.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "ulvolib/Utility/WordList.h"

namespace pelmora {

namespace {

// A damaged information file may give marks and shifts anywhere in the 32-bit range: a moved
// frame is held at its ends.
int32_t HeldFrame(int64_t frame) {
  return static_cast<int32_t>(std::clamp<int64_t>(frame, INT32_MIN, INT32_MAX));
}

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace

bool IsMarkedPositionInBlocks(const std::set<FramePos>& marks, const FramePos& pos, const FramePos& from) {
  if (from == pos) return IsMarkedPosition(marks, pos);
  if (from < pos) {
    auto it = marks.upper_bound(from);
    return it != marks.end() && *it <= pos;
  }
  auto it = marks.lower_bound(pos);
  return it != marks.end() && *it < from;
}

bool CLuvexDoc::SetEventFramesText(const std::string& text) {
  // The trimmed text's blank-separated words: a tab belongs to its word.
  const auto first = text.find_first_not_of(" \t\r\n");
  const std::string trimmed =
      first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  ulvo::ParseFrameList(eventMarks, trimmed);
  sourceEventMarks = eventMarks;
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

void CLuvexDoc::BuildBlockListFromInfo(SBILIST& list) const { ParseBlockList(blockList.kind, GetBlockInfoText(), list); }

std::string CLuvexDoc::GetBlockStartsText() const {
  SBILIST list;
  BuildBlockListFromInfo(list);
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

void CLuvexDoc::InsertBlockMarks(const SBILIST& list) {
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
}

bool CLuvexDoc::RebuildEventMarksFromOffsets(const SBILIST& list) {
  if (list.kind != SBILIST::kMultiTrigger) return false;
  eventMarks.clear();
  InsertBlockMarks(list);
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

bool CLuvexDoc::GetEventFrameMarksText(std::string& out) const {
  const bool withBlocks = blockList.kind == SBILIST::kMultiTrigger;
  out = withBlocks ? GetOffsetsText() : GetEventMarksText();
  return withBlocks;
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
    ulvo::ParseFrameList(marks, blockList.kind == SBILIST::kBurst ? GetBlockStartsText() : GetEventFramesText());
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

AbsTime CLuvexDoc::GetBlockDateTime(int block) const {
  std::string text = GetBlockTimeTextLong(block);
  int layout = 6;
  if (text.empty() && blockList.GetCount() > 0) {
    text = blockList.GetBlock(0).t0Time.Format(2);
    layout = 2;
  }
  if (text.empty()) return AbsTime{};
  try {
    return ParseAbsTime(text, 0, layout);
  } catch (const AbsTime::Invalid_arg&) {
    return AbsTime{};
  }
}

std::string CLuvexDoc::GetCurrentBlockTimeTextLong() const {
  const int block = blockList.kind == SBILIST::kMultiTrigger ? GetCurrentPos().block : 0;
  return GetBlockTimeTextLong(block);
}

void CLuvexDoc::ShiftEventMarks(const SBILIST& list, int32_t frames) {
  if (list.kind == SBILIST::kMultiTrigger) {
    RebuildEventMarksFromOffsets(list);
    return;
  }
  eventMarks.clear();
  std::set<FramePos> shifted;
  for (FramePos pos : sourceEventMarks) {
    pos.frame = HeldFrame(int64_t{pos.frame} + frames);
    shifted.insert(pos);
    if (pos.frame != 0) eventMarks.insert(pos);
  }
  sourceEventMarks = std::move(shifted);
}

int32_t CLuvexDoc::ApplyBlockShifts(SBILIST& list, const std::map<int16_t, int32_t>& shifts) const {
  if (list.kind == SBILIST::kBurst) return 0;
  int64_t before = 0, after = 0;
  for (const SBIITEM& b : list.blocks) before += list.GetBlockShift(b.blockNo);
  const int rate = GetFrameRate();
  for (const auto& [block, value] : shifts) {
    if (value == 0) list.UnshiftBlock(rate, block);
    else list.ShiftBlock(rate, block, value);
  }
  for (const SBIITEM& b : list.blocks) after += list.GetBlockShift(b.blockNo);
  return HeldFrame(after - before);
}

void CLuvexDoc::UpdateEventMarks() { ShiftEventMarks(blockList, ApplyBlockShifts(blockList)); }

std::string CLuvexDoc::GetSourceEventMarksText() const {
  std::string out;
  for (const FramePos& pos : sourceEventMarks) out += std::to_string(pos.frame) + " ";
  if (blockList.kind == SBILIST::kSingle) {
    const int32_t trigger = blockList.GetTriggerFrame(0);
    if (trigger != 0) out += std::to_string(trigger) + " ";
  }
  return out;
}

int32_t CLuvexDoc::GetTotalOffset(int16_t index) const {
  int32_t offset = 0;
  GetFileOffset(index, offset);
  auto it = blockShift.find(index);
  return offset + (it == blockShift.end() ? 0 : it->second);
}

namespace {

// The value behind a key at the start of a line, read as a decimal integer; false without it.
bool KeyNumber(const std::vector<std::string>& lines, const std::string& key, long& value) {
  for (const std::string& line : lines) {
    if (line.rfind(key, 0) != 0) continue;
    const std::string rest = line.substr(key.size());
    if (rest.find_first_not_of(" \t") == std::string::npos) return false;
    value = std::strtol(rest.c_str(), nullptr, 10);
    return true;
  }
  return false;
}

}  // namespace

void CLuvexDoc::ReadFileT0Offsets(std::map<int16_t, int32_t>& map) const {
  for (int16_t index = 0; index < 16; ++index) {
    const std::string key = index == 0 ? "File T0 :" : "File T0 " + std::to_string(index + 1) + " :";
    long value = 0;
    if (KeyNumber(infoLines, key, value)) map[index] = static_cast<int32_t>(-value);
  }
}

void CLuvexDoc::ReadT0OffsetKeys(std::map<int16_t, int32_t>& map) const {
  long value = 0;
  if (KeyNumber(infoLines, "T0_OFFSET=", value)) map[0] = static_cast<int32_t>(-value);
  for (int16_t index = 0; index < 16; ++index) {
    if (KeyNumber(infoLines, "T0_OFFSET" + std::to_string(index + 1) + "=", value)) {
      map[index] = static_cast<int32_t>(-value);
    }
  }
}

void CLuvexDoc::ApplyFileT0Offsets() {
  std::map<int16_t, int32_t> map;
  ReadFileT0Offsets(map);
  for (const auto& [index, value] : map) AddBlockShift(index, value, true);
}

void CLuvexDoc::WriteOffsetsToInfo() {
  for (const auto& [block, shift] : blockShift) {
    const std::string key = block == 0 ? "File T0 :" : "File T0 " + std::to_string(block + 1) + " :";
    SetInfoLine(key, key + " " + std::to_string(-static_cast<long>(shift)), "File Information");
  }
  UpdateConversionInfo(blockList);
}

void CLuvexDoc::DrawMark(platform::gdi::Bitmap* bitmap) {
  namespace gdi = platform::gdi;
  if (!bitmap || !gdi::Bitmap::isBitmap(bitmap)) return;
  const int w = bitmap->width();
  gdi::DC dc;
  dc.SelectObject(bitmap);
  const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 0));
  const gdi::Brush brush = gdi::CreateSolidBrush(gdi::RGB(255, 255, 0));
  const gdi::Pen* oldPen = dc.SelectObject(&pen);
  const gdi::Brush* oldBrush = dc.SelectObject(&brush);
  dc.Ellipse(w - 14, 0, w - 1, 13);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
}

void CLuvexDoc::DrawMarkIfMarked(platform::gdi::Bitmap* bitmap, const FramePos& pos) const {
  AppOptions* options = DocOptions();
  if (!options || options->program.dspEvtMk == 0 || !IsMarkedPosition(markedFrames, pos)) return;
  DrawMark(bitmap);
}

bool CLuvexDoc::IsPosInRecordedRange(const FramePos& pos) const {
  if (blockList.kind != SBILIST::kMultiTrigger) return true;
  const SBIITEM* b = blockList.FindBlock(pos.block);
  return b && pos.frame >= b->recStart && pos.frame <= b->recEnd;
}

bool CLuvexDoc::ToBurstIndex(int32_t& frame) const {
  if (blockList.kind != SBILIST::kBurst) return true;
  int64_t sum = 0;
  bool first = true;
  for (const SBIITEM& b : blockList.blocks) {
    if (!b.IsRangeValid()) continue;
    if (first) {
      sum += b.recStart;
      first = false;
    }
    if (frame >= b.recStart && frame <= b.recEnd) {
      frame = static_cast<int32_t>(sum + (frame - b.recStart));
      return true;
    }
    if (b.recEnd < frame) sum += int64_t{b.recEnd} - b.recStart + 1;
  }
  return false;
}

void CLuvexDoc::GetRangeBlockPositions(FramePos& start, FramePos& end) const {
  start = end = FramePos{};
  if (!blockList.HasBlocks() || blockList.firstRangeBlock < 0 || blockList.lastRangeBlock < 0) return;
  const SBIITEM* first = blockList.FindBlock(blockList.firstRangeBlock);
  const SBIITEM* last = blockList.FindBlock(blockList.lastRangeBlock);
  if (!first || !last) return;
  if (blockList.kind == SBILIST::kMultiTrigger) {
    start.block = blockList.firstRangeBlock;
    end.block = blockList.lastRangeBlock;
  }
  start.frame = first->GetStartFrame();
  end.frame = last->GetEndFrame();
}

void CLuvexDoc::ReloadPositions() {
  UpdateEventMarks();
  BuildFileBlockList();
  SetEventCursor(0);
  RebuildMarkedFrames();
}

void CLuvexDoc::UpdatePositions(const FramePos& remembered, bool notify) {
  FramePos current = remembered;
  current.frame += blockList.GetBlockShift(remembered.block);
  FramePos first, last;
  if (GetRecordedPositions(blockList, first, last)) {
    SetFirstPos(first);
    SetLastPos(last);
  }
  FramePos start, end;
  if (GetDownloadPositions(blockList, start, end)) {
    SetRangeStart(start);
    SetRangeEnd(end);
  }
  SetCurrentPos(current);
  PlaybackBar* bar = DocPlaybackBar();
  if (!notify || !bar) return;
  bar->SetSliderBlocks(blockList.kind, blockList);
  bar->SetSliderRange(GetFirstPos().block, GetFirstPos().frame, GetLastPos().block, GetLastPos().frame);
  bar->SetSliderPos(current.block, current.frame);
  std::string marks;
  if (GetEventFrameMarksText(marks)) bar->SetSliderEventList(marks);
  else bar->SetSliderEventText(marks);
}

void CLuvexDoc::ShowBlockList(const SBILIST& list) {
  if (list.kind != SBILIST::kMultiTrigger) return;
  CDocManager* manager = CDocManager::Get();
  if (!manager || manager->ActiveDocument() != this) return;
  if (PlaybackBar* bar = DocPlaybackBar()) bar->SetSliderBlocks(list.kind, list);
}

void CLuvexDoc::Reload(CLuvexDoc*) {
  FramePos remembered = GetCurrentPos();
  remembered.frame -= blockList.GetBlockShift(remembered.block);
  ReloadPositions();
  RebuildInfoText();
  WriteInfoFile();
  UpdatePositions(remembered, true);
}

}  // namespace pelmora
