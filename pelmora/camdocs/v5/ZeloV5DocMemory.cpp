// Camera mode, memory segments, the memory-empty test, block ranges of the recording in memory
// and the camera's position. Texts from the camera are read only as far as their fields go.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/BlockList.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/docview/BlockRangeEnds.h"

namespace pelmora {
namespace {

bool IsNoRangeText(const std::string& text) { return text.empty() || text == "0"; }

// The words of a text separated by blanks.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A whole decimal number (an optional sign and digits only).
bool ParseWholeNumber(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return end != nullptr && *end == '\0';
}

}  // namespace

int CZeloV5Doc::GetListMode() {
  const std::string method = GetPlayRecMethodText();
  if (method.find("BURST") != std::string::npos) return 1;
  if (method.find("MULTI") != std::string::npos) return 2;
  return 0;
}

int CZeloV5Doc::GetCurrentSegment() {
  if (!IsCameraConnected()) return m_nCurSegment;
  const std::string mode = GetParamText(CDevCtlDoc::kParamMode);
  int id = 0;
  if (mode == "READY" || mode == "PLAY" || mode == "LOOP")
    id = v5id::kPlaySegment;
  else if (mode == "ARM" || mode == "REC" || mode == "VIEW")
    id = v5id::kRecSegment;
  else
    return m_nCurSegment;
  const int32_t segment = GetParamLong(id);
  return segment <= 0 ? 1 : segment;
}

int CZeloV5Doc::SelectSegment(int segment) {
  if (IsMainFrameBusy()) return 0;
  const int previous = GetCurrentSegment();
  if (segment == previous) return 1;
  if (segment > GetSegmentCount()) return 0;
  m_bSegmentChanging = 1;
  // The control bar takes note of the camera's list item for the row of the segment left.
  std::unique_ptr<CamListRowItem> item;
  if (IDevDocControlBar* bar = CurrentDevDocHosts().controlBar) item = bar->NoteSegmentChange(*this);
  const bool previousEmpty = IsMemoryEmpty();
  SetParamLong(v5id::kRecSegment, segment);
  const int result = SetParamLong(v5id::kPlaySegment, segment);
  if (result == 1) {
    OnSegmentChanged(previous, previousEmpty, segment, std::move(item));
    m_bPrevMemoryEmpty = IsMemoryEmpty() ? 1 : 0;
    m_nCurSegment = segment;
  } else {
    // The recording side may already show the new segment: put it back so that camera and
    // document agree on the old one; when that fails too, take what the camera now reports.
    if (SetParamLong(v5id::kRecSegment, previous) != 1) {
      m_nCurSegment = GetCurrentSegment();
      m_bPrevMemoryEmpty = IsMemoryEmpty() ? 1 : 0;
    }
  }
  m_bSegmentChanging = 0;
  return result == 1 ? 1 : 0;
}

int CZeloV5Doc::GetSegmentCount() {
  if (!IsCameraConnected()) return 1;
  return GetParamLong(v5id::kSegmentCount);
}

int32_t CZeloV5Doc::GetMemoryTotal() {
  return IsCameraConnected() ? GetParamLong(v5id::kMemoryTotal) : 0;
}

int32_t CZeloV5Doc::GetSegmentSize() {
  return IsCameraConnected() ? GetParamLong(v5id::kSegmentSize) : 0;
}

int32_t CZeloV5Doc::GetMultiBlockCount() {
  return IsCameraConnected() ? GetParamLong(v5id::kMultiBlocks) : -1;
}

int CZeloV5Doc::SetMultiBlockCount(int count) {
  if (count < 2) return 1;
  if (!IsCameraConnected()) return 0;
  return SetParamLong(v5id::kMultiBlocks, count);
}

int32_t CZeloV5Doc::GetRecordBlockCount() {
  static const char* const kSingleBlockMethods[] = {
      "NORMAL", "EVENT", "BURST", "BURST(A)", "BURST(L)", "NORMAL(A)", "NORMAL(L)", "EVENT(A)",
      "EVENT(L)"};
  const std::string method = GetRecMethodText();
  for (const char* m : kSingleBlockMethods)
    if (method == m) return 1;
  return GetMultiBlockCount();
}

bool CZeloV5Doc::IsMemoryEmpty() {
  if (!IsCameraConnected()) return true;
  return GetParamText(v5id::kMemoryEmpty) != "0";
}

std::string CZeloV5Doc::GetBlockInfoText() const {
  // The text is read from the camera's controller, which a const document still asks.
  auto& self = const_cast<CZeloV5Doc&>(*this);
  return self.IsCameraConnected() ? self.GetParamText(v5id::kBlockInfo) : std::string();
}

FramePos CZeloV5Doc::GetCurrentCameraPos() {
  FramePos pos{0, 0};
  if (!IsCameraConnected()) return pos;
  const std::string text = GetParamText(v5id::kCurrentFrame);
  if (text.empty()) return pos;
  int block = 0;
  long frame = 0;
  if (std::sscanf(text.c_str(), "%d,%ld", &block, &frame) < 1) return pos;
  pos.block = static_cast<int16_t>(block < 0 ? 0 : block);
  pos.frame = static_cast<int32_t>(frame);
  if (GetListMode() == 1) pos.block = 0;
  return pos;
}

bool CZeloV5Doc::GetBlockRange(int id, int block, int32_t& first, int32_t& last) {
  first = 0;
  last = -1;
  if (!IsCameraConnected()) return false;
  const std::string text = GetParamText(id);
  if (IsNoRangeText(text)) return false;
  const BlockRangeList ranges(text, 1);
  if (block < 0 || static_cast<size_t>(block) >= ranges.Entries().size()) return false;
  first = ranges.Entries()[static_cast<size_t>(block)].start;
  last = ranges.Entries()[static_cast<size_t>(block)].end;
  return true;
}

bool CZeloV5Doc::GetBlockPlayRange(int block, int32_t& first, int32_t& last) {
  return GetBlockRange(v5id::kPlayRanges, block, first, last);
}

bool CZeloV5Doc::GetBlockSaveRange(int block, int32_t& first, int32_t& last) {
  return GetBlockRange(v5id::kSaveRanges, block, first, last);
}

int64_t CZeloV5Doc::CountRangeFrames() {
  if (!IsCameraConnected()) return 0;
  const std::string text = GetParamText(v5id::kSaveRanges);
  if (IsNoRangeText(text)) return 0;
  int64_t frames = 0;
  const BlockRangeList ranges(text, 1);
  for (const BlockRangeEntry& e : ranges.Entries()) {
    if (!e.HasRange()) continue;
    if (e.start == e.end)
      frames += 1;
    else if (e.start < e.end)
      frames += static_cast<int64_t>(e.end) - e.start + 1;
    else
      frames += 2;  // a range that runs over the end of the ring memory
  }
  return frames;
}

// The play ranges of every block (3515); a camera with a chip selection answers them for the
// head the window shows (its first selected chip). Empty without a camera or without a range.
std::string CZeloV5Doc::GetRangeText() {
  if (!IsCameraConnected()) return {};
  const std::vector<int32_t>& chips = m_chpSel.chips;
  std::string text = chips.empty() ? GetParamText(v5id::kPlayRanges) : GetHeadParamText(chips.front(), v5id::kPlayRanges);
  if (IsNoRangeText(text)) text.clear();
  return text;
}

bool CZeloV5Doc::HasMultipleRanges() { return m_bHasRecRanges != 0; }

bool CZeloV5Doc::GetPlayRangeBounds(FramePos& first, FramePos& last) {
  if (!IsCameraConnected()) return false;
  std::string text = GetParamText(v5id::kKelvPlayRange);
  const size_t begin = text.find_first_not_of(" /");
  const size_t end = text.find_last_not_of(" /");
  text = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
  BlockRangeList ranges;
  if (!text.empty()) {
    std::vector<std::string> fields;
    SplitStdString(text, '/', fields);
    for (size_t i = 1; i < fields.size(); ++i) {
      const std::vector<std::string> words = Words(fields[i]);
      long values[3] = {0, 0, 0};
      if (words.size() != 3) continue;
      bool ok = true;
      for (size_t k = 0; k < 3 && ok; ++k) ok = ParseWholeNumber(words[k], values[k]);
      if (!ok) continue;
      ranges.Append({static_cast<int16_t>(values[0]), static_cast<int32_t>(values[1]),
                     static_cast<int32_t>(values[2])});
    }
  } else {
    const std::string own = GetRangeText();
    if (!own.empty()) ranges = BlockRangeList(own, 1);
  }
  const BlockRangeEntry* firstSet = nullptr;
  const BlockRangeEntry* lastSet = nullptr;
  if (!FindSetRangeEnds(ranges, firstSet, lastSet)) return false;
  const bool burst = GetListMode() == 1;
  first = {burst ? int16_t{0} : firstSet->blockNo, firstSet->start};
  last = {burst ? int16_t{0} : lastSet->blockNo, lastSet->end};
  return true;
}

int32_t CZeloV5Doc::GetDownloadFrame() {
  if (!IsCameraConnected()) return -2;
  const std::vector<std::string> fields = Words(GetParamText(v5id::kDownloadFrame));
  if (fields.size() != 2) return -2;
  return static_cast<int32_t>(std::strtol(fields[0].c_str(), nullptr, 10));
}

int32_t CZeloV5Doc::GetPlayTriggerValue() {
  return IsCameraConnected() ? GetParamLong(v5id::kPlayTriggerValue) : 0;
}

std::string CZeloV5Doc::GetRangeListText() {
  return IsCameraConnected() ? GetParamText(v5id::kRangeList) : m_strRangeList;
}

int CZeloV5Doc::SetCameraPos(const FramePos& pos) {
  if (!IsCameraConnected()) return 0;
  const std::string text = GetParamText(v5id::kCurrentFrame);
  if (text.empty()) return 0;
  int block = 0;
  long frame = 0;
  if (std::sscanf(text.c_str(), "%d,%ld", &block, &frame) == 2 && block == pos.block &&
      frame == pos.frame)
    return 1;
  const int result = SendPlayPosition(pos);
  if (result != 0) CLuvexDoc::SetCurrentPos(pos);
  return result;
}

int CZeloV5Doc::SetCameraIndex(int index) {
  if (!IsCameraConnected() || index == -1) return 0;
  if (index == GetCameraIndex()) return 1;
  return SetParamText(v5id::kCameraIndex, std::to_string(index));
}

int CZeloV5Doc::GetCameraIndex() {
  if (!IsCameraConnected()) return -1;
  const long value = std::strtol(GetParamText(v5id::kCameraIndex).c_str(), nullptr, 10);
  return value > 0 ? static_cast<int>(value) : -1;
}

}  // namespace pelmora
