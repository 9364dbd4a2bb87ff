// The catalogue's recorded blocks: their update rules, play ranges, derived parameters and
// list texts.
#include <cstdio>
#include <mutex>
#include <sstream>
#include <vector>

#include "ulvolib/Utility/DebugOutput.h"
#include "zeloax3/IF2TT/DrpParam.h"

namespace zeloax3 {

namespace {

bool IsStateInQuestion(const SegmentInfo& block) { return !block.IsRecordingState(); }

}  // namespace

std::int32_t CDrpParameter::Selected() const { return Entry(3044).longValue; }

bool CDrpParameter::Burst() const {
  std::lock_guard guard(lock_);
  return burst_;
}

std::size_t CDrpParameter::SegmentCount() const {
  std::lock_guard guard(lock_);
  return segments_.size();
}

bool CDrpParameter::FindSegment(std::int32_t block, SegmentInfo& out) const {
  std::lock_guard guard(lock_);
  const auto it = segments_.find(block);
  if (it == segments_.end()) return false;
  out = it->second;
  return true;
}

bool CDrpParameter::IsCompleteInqBlockInfo() const {
  std::lock_guard guard(lock_);
  const std::int32_t count = Entry(3040).shortValue;
  ulvo::DebugOutput("IsCompleteInqBlockInfo() BlockCount=%d, SetCount=%d\n", count,
                    static_cast<int>(segments_.size()));
  return static_cast<std::int64_t>(segments_.size()) >= count;
}

bool CDrpParameter::IsMultiSegment() const {
  std::lock_guard guard(lock_);
  return !burst_ && Entry(3040).shortValue >= 2 && Entry(3047).longValue >= 2;
}

bool CDrpParameter::AllBlocksIdle() const {
  const std::size_t count = SegmentCount();
  std::size_t seen = 0;
  for (std::int32_t block = 0; seen < count && block < 4096; ++block) {
    SegmentInfo info;
    if (!FindSegment(block, info)) continue;
    ++seen;
    if (!info.IsRecordingState()) return false;
  }
  return true;
}

void CDrpParameter::ClearBlockInfo(bool events) {
  std::lock_guard guard(lock_);
  ulvo::DebugOutput("ClearBlockInfo()\n");
  segments_.clear();
  Entry(3032).shortValue = 0;
  Entry(3039).text.Assign(GetRecordedList());
  Entry(3046).text.Assign(GetPlayList());
  Entry(3056).text.Assign(GetTimeList());
  if (events) {
    events_.clear();
    Entry(3065).text.Assign("");
    Entry(3033).text.Assign("");
  }
}

void CDrpParameter::SelectSegment(std::int32_t block) {
  std::lock_guard guard(lock_);
  const auto it = segments_.find(block);
  if (it == segments_.end()) return;
  Entry(3018).longValue = it->second.recordedStart;
  Entry(3019).longValue = it->second.recordedEnd;
}

void CDrpParameter::SetPlayRange(std::int32_t block, std::int32_t start, std::int32_t end) {
  std::lock_guard guard(lock_);
  if (block == -1) {
    SetPlayRangeAll(start, end);
    return;
  }
  const auto it = segments_.find(block);
  if (it == segments_.end()) return;
  it->second.playStart = start;
  it->second.playEnd = end;
}

void CDrpParameter::SetPlayRangeAll(std::int32_t start, std::int32_t end) {
  std::lock_guard guard(lock_);
  for (auto& [number, block] : segments_)
    ClipPlayRange(start, end, block.recordedStart, block.recordedEnd, block.playStart, block.playEnd);
}

// ---- lists ----

std::string CDrpParameter::List(bool play) const {
  std::lock_guard guard(lock_);
  std::string text = std::to_string(segments_.size());
  for (const auto& [number, block] : segments_) {
    char item[64];
    std::snprintf(item, sizeof item, "/%d ", number);
    text += item;
    text += block.dateTime;
    std::snprintf(item, sizeof item, " %d..%d", play ? block.playStart : block.recordedStart,
                  play ? block.playEnd : block.recordedEnd);
    text += item;
  }
  return text;
}

std::string CDrpParameter::GetRecordedList() const { return List(false); }
std::string CDrpParameter::GetPlayList() const { return List(true); }

std::string CDrpParameter::GetTimeList() const {
  std::lock_guard guard(lock_);
  std::string text = std::to_string(segments_.size());
  for (const auto& [number, block] : segments_) {
    if (block.reportedTime.empty()) return "";
    text += "/" + std::to_string(number) + " " + block.reportedTime;
  }
  return text;
}

// ---- derived parameters ----

bool CDrpParameter::RefreshBlockParams(std::int32_t block) {
  std::lock_guard guard(lock_);
  if (burst_ || Entry(3040).shortValue < 2 || Entry(3047).longValue <= 1)
    block = -1;
  else if (block < 0)
    block = Selected();
  if (!UpdateRecordedParams(block) || !UpdatePlayParams(block)) return false;
  UpdateTimeList(block);
  return true;
}

bool CDrpParameter::UpdateRecordedParams(std::int32_t block) {
  std::lock_guard guard(lock_);
  std::int32_t start = 0, end = 0;
  const SegmentInfo* texts = nullptr;
  if (block == -1) {
    bool first = true;
    for (const auto& [number, b] : segments_) {
      start = first ? b.recordedStart : std::min(start, b.recordedStart);
      end = first ? b.recordedEnd : std::max(end, b.recordedEnd);
      if (first) texts = &b;
      first = false;
    }
  } else if (const auto it = segments_.find(block); it != segments_.end()) {
    start = it->second.recordedStart;
    end = it->second.recordedEnd;
    texts = &it->second;
  }
  if (block == -1 || block == Selected()) {
    Entry(3018).longValue = start;
    Entry(3019).longValue = end;
    if (!RangeL::IsLegal(start, end)) return false;
    Entry(3038).range.Assign(start, end);
    const std::string time =
        texts == nullptr ? std::string()
                         : (texts->reportedTime.empty() ? texts->dateTime : texts->reportedTime);
    Entry(3020).text.Assign(time);
  }
  Entry(3039).text.Assign(GetRecordedList());
  return true;
}

bool CDrpParameter::UpdatePlayParams(std::int32_t block) {
  std::lock_guard guard(lock_);
  std::int32_t start = 0, end = 0;
  bool noneInQuestion = true;
  if (block == -1) {
    bool first = true;
    for (const auto& [number, b] : segments_) {
      if (IsStateInQuestion(b)) noneInQuestion = false;
      if (!b.HasPlayRange()) continue;
      start = first ? b.playStart : std::min(start, b.playStart);
      end = first ? b.playEnd : std::max(end, b.playEnd);
      first = false;
    }
  } else if (const auto it = segments_.find(block); it != segments_.end()) {
    start = it->second.playStart;
    end = it->second.playEnd;
    noneInQuestion = !IsStateInQuestion(it->second);
  }
  if (block == -1 || block == Selected()) {
    Entry(3016).longValue = start;
    Entry(3017).longValue = end;
    if (!RangeL::IsLegal(start, end)) return false;
    Entry(3037).range.Assign(start, end);
    Entry(3021).boolValue = noneInQuestion;
  }
  Entry(3046).text.Assign(GetPlayList());
  return true;
}

void CDrpParameter::UpdateTimeList(std::int32_t) {
  std::lock_guard guard(lock_);
  Entry(3056).text.Assign(GetTimeList());
}

// ---- update rules of the block parameters ----

void CDrpParameter::UpdateSegmentInfo(const ZeloFuncParam& value) {
  const std::string& text = value.GetString();
  SegmentInfo block(text);
  if (block.blockNumber == 65535) return;
  const auto held = segments_.find(block.blockNumber);
  if (held != segments_.end()) block.reportedTime = held->second.reportedTime;
  segments_[block.blockNumber] = block;
  ulvo::DebugOutput("Set SegmentInfo[%s]\n", text.c_str());
  if (IsCompleteInqBlockInfo()) {
    Entry(3032).status = 0;
    Entry(3039).status = 0;
    Must(RefreshBlockParams(-1));
  }
}

void CDrpParameter::UpdateSegmentTime(const ZeloFuncParam& value) {
  std::vector<std::string> frames;
  {
    std::istringstream in(Entry(3033).text.str());
    for (std::string item; in >> item;) frames.push_back(item);
  }
  std::istringstream in(value.GetString());
  std::int32_t number = 0;
  std::string time;
  in >> number >> time;
  if (number < Entry(3040).shortValue) {
    SegmentInfo& block = segments_[number];
    block.blockNumber = number;
    block.SetTimeText(time);
  } else if (!frames.empty()) {
    events_[number] = time;
  }
  if (IsCompleteInqBlockInfo()) {
    Entry(3032).status = 0;
    Entry(3056).status = 0;
    Must(RefreshBlockParams(-1));
  }
  if (events_.size() == frames.size()) {
    std::string list;
    if (!frames.empty()) {
      list = std::to_string(frames.size());
      std::size_t next = 0;
      for (const auto& [n, eventTime] : events_)
        list += "/" + (next < frames.size() ? frames[next++] : std::string("?")) + " " + eventTime;
    }
    ZeloFuncParam& events = Entry(3065);
    events.text.Assign(list);
    events.status = 0;
  }
}

// 3016 to 3019: one end of the play range or of the recorded range.
void CDrpParameter::UpdateBlockRangeEnd(const ZeloFuncParam& value) {
  const std::int32_t id = value.funcId;
  const bool play = id == 3016 || id == 3017;
  if (!play) {
    // 3018 and 3019 are stored; with the block selected its range takes the end too.
    if (!burst_) {
      const std::int32_t block = value.index;
      if (Selected() == -1 || Selected() == block) {
        RangeL& range = Entry(3038).range;
        if (id == 3018) range.begin = value.GetLong(); else range.end = value.GetLong();
      }
    }
    Store(value);
    return;
  }
  const std::int32_t start = id == 3016 ? value.GetLong() : Entry(3016).longValue;
  const std::int32_t end = id == 3017 ? value.GetLong() : Entry(3017).longValue;
  if (burst_) {
    SetPlayRangeAll(start, end);
    Must(UpdatePlayParams(-1));
    Entry(id).status = value.status;
    return;
  }
  const std::int32_t block = value.index;
  SetPlayRange(block, start, end);
  Must(UpdatePlayParams(block));
  Entry(id).status = value.status;
  if (Selected() == -1 || Selected() == block) {
    RangeL& range = Entry(3037).range;
    if (id == 3016) range.begin = value.GetLong(); else range.end = value.GetLong();
    Store(value);
  }
}

// 3037 and 3038: a whole play or recorded range.
void CDrpParameter::UpdatePlayRange(const ZeloFuncParam& value) {
  const RangeL& range = value.GetRange();
  if (burst_) {
    if (value.funcId == 3037) {
      SetPlayRangeAll(range.begin, range.end);
      Must(UpdatePlayParams(-1));
    }
    Entry(value.funcId).status = 0;
    return;
  }
  const std::int32_t block = value.index;
  if (value.funcId == 3037) {
    SetPlayRange(block, range.begin, range.end);
    Must(UpdatePlayParams(block));
  }
  Entry(value.funcId).status = 0;
  if (Selected() == -1 || Selected() == block) {
    const bool play = value.funcId == 3037;
    Entry(play ? 3016 : 3018).longValue = range.begin;
    Entry(play ? 3017 : 3019).longValue = range.end;
    Store(value);
  }
}

}  // namespace zeloax3
