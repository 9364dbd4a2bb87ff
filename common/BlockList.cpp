#include "common/BlockList.h"

#include <algorithm>
#include <climits>

#include "common/src/TextScan.h"

namespace pelmora {
namespace {

using detail::DecimalValue;
using detail::Printf;

int16_t ToInt16(int v) {
  return static_cast<int16_t>(std::clamp(v, static_cast<int>(INT16_MIN),
                                         static_cast<int>(INT16_MAX)));
}

int32_t ToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Reads "<start>..<end>"; false when the word does not hold two numbers.
bool ParseRange(const std::string& word, int32_t& start, int32_t& end) {
  std::vector<std::string> pieces;
  SplitStdString(word, '.', pieces);
  if (pieces.size() < 2) return false;
  start = DecimalValue(pieces[0]);
  end = DecimalValue(pieces[1]);
  return true;
}

// The T0 time of a five- or six-word block field.
AbsTime BlockTime(const std::vector<std::string>& words, std::string_view nsWord, int unit) {
  return AbsTime(words[1], words[2], words[3], nsWord, 0, unit);
}

}  // namespace

void SplitStdString(std::string_view text, char sep, std::vector<std::string>& out) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == sep) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != sep) ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
}

// --- FrameRange, SBIITEM ----------------------------------------------------------------

bool FrameRange::Intersect(const FrameRange& other) {
  if (!IsValid() || !other.IsValid()) return false;
  int32_t s = std::max(start, other.start);
  int32_t e = std::min(end, other.end);
  if (e < s) return false;
  start = s;
  end = e;
  return true;
}

void SBIITEM::ClearRange() {
  recStart = 0;
  recEnd = -1;
  dlStart = 0;
  dlEnd = -1;
  dlStartSet = 0;
  dlEndSet = 0;
}

namespace {
// A frame number moved by a shift, held at the ends of the 32-bit range (the shifts and frame
// numbers of a damaged file may lie anywhere in it).
int32_t ShiftedFrame(int32_t frame, int64_t delta) {
  return static_cast<int32_t>(std::clamp<int64_t>(frame + delta, INT32_MIN, INT32_MAX));
}
}  // namespace

void SBIITEM::ShiftFrames(int rate, int32_t newShift) {
  const int64_t delta = int64_t{newShift} - frameShift;
  frameShift = newShift;
  recStart = ShiftedFrame(recStart, delta);
  recEnd = ShiftedFrame(recEnd, delta);
  triggerFrame = ShiftedFrame(triggerFrame, delta);
  t0Time = AbsTime(t0Time, rate, ShiftedFrame(0, -delta), 2);
  if (IsDownloadRangeValid()) {
    dlStart = ShiftedFrame(dlStart, delta);
    dlEnd = ShiftedFrame(dlEnd, delta);
  }
}

// --- BlockRangeList -----------------------------------------------------------------------

BlockRangeList::BlockRangeList(std::string_view blockText, int unit) {
  std::vector<std::string> fields;
  SplitStdString(blockText, '/', fields);
  if (fields.empty()) return;
  int n = DecimalValue(fields[0]);
  for (int i = 1; i <= n && static_cast<size_t>(i) < fields.size(); ++i) {
    std::vector<std::string> words;
    SplitStdString(fields[i], ' ', words);
    if (words.size() < 5) continue;
    const bool six = words.size() == 6;
    try {
      BlockTime(words, six ? std::string_view(words[4]) : std::string_view("0"), unit);
    } catch (const AbsTime::Invalid_arg&) {
      continue;
    } catch (const YMDhms::Invalid_arg&) {
      continue;
    }
    BlockRangeEntry e;
    e.blockNo = ToInt16(DecimalValue(words[0]));
    if (!ParseRange(six ? words[5] : words[4], e.start, e.end)) continue;
    entries_.push_back(e);
  }
}

int BlockRangeList::GetFirstBlock() const {
  for (const BlockRangeEntry& e : entries_)
    if (e.HasRange()) return e.blockNo;
  return -1;
}

int BlockRangeList::GetLastBlock() const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->HasRange()) return it->blockNo;
  return -1;
}

// --- SBILIST: construction and notifications ---------------------------------------------

SBILIST::SBILIST(int kindArg, std::string_view blockText, int unitArg) {
  Parse(kindArg, blockText, unitArg);
}

SBILIST& SBILIST::operator=(const SBILIST& other) {
  if (this == &other) return *this;
  kind = other.kind;
  declaredCount = other.declaredCount;
  blocks = other.blocks;
  firstRangeBlock = other.firstRangeBlock;
  lastRangeBlock = other.lastRangeBlock;
  observer = other.observer;
  unit = other.unit;
  return *this;
}

bool SBILIST::NotifyRange(void* arg, int16_t blockNo, int32_t start, int32_t end) {
  return observer ? observer->NotifyRange(arg, blockNo, start, end) : true;
}
bool SBILIST::ClearItemRange(void* arg, SBIITEM& record) {
  record.dlStart = 0;
  record.dlStartSet = 0;
  record.dlEnd = -1;
  record.dlEndSet = 0;
  return NotifyRange(arg, record.blockNo, 0, -1);
}

bool SBILIST::SetItemRangeToRecorded(void* arg, SBIITEM& record) {
  record.dlStart = record.recStart;
  record.dlStartSet = 1;
  record.dlEnd = record.recEnd;
  record.dlEndSet = 1;
  return NotifyRange(arg, record.blockNo, record.dlStart, record.dlEnd);
}

bool SBILIST::NotifyStart(void* arg, int index, int32_t frame) {
  return observer ? observer->NotifyStart(arg, index, frame) : true;
}
bool SBILIST::NotifyEnd(void* arg, int index, int32_t frame) {
  return observer ? observer->NotifyEnd(arg, index, frame) : true;
}

// --- SBILIST: queries ---------------------------------------------------------------------

const SBIITEM& SBILIST::GetBlock(int index) const {
  static const SBIITEM kEmpty;
  if (index < 0 || index >= GetCount()) return kEmpty;
  return blocks[static_cast<size_t>(index)];
}

const SBIITEM* SBILIST::FindBlock(int number) const {
  for (const SBIITEM& b : blocks)
    if (b.blockNo == number) return &b;
  return nullptr;
}

const SBIITEM* SBILIST::FirstValidBlock() const {
  for (const SBIITEM& b : blocks)
    if (b.IsRangeValid()) return &b;
  return nullptr;
}

const SBIITEM* SBILIST::LastValidBlock() const {
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
    if (it->IsRangeValid()) return &*it;
  return nullptr;
}

bool SBILIST::GetBlockFrames(int number, bool download, int32_t& first, int32_t& last) const {
  SBIITEM b;
  if (!GetBlockByNumber(number, b) || !(download ? b.IsDownloadRangeValid() : b.IsRangeValid())) return false;
  first = download ? b.dlStart : b.recStart;
  last = download ? b.dlEnd : b.recEnd;
  return true;
}

bool SBILIST::GetFirstLastFrames(FramePos& first, FramePos& last) const {
  const SBIITEM* top = FirstValidBlock();
  const SBIITEM* bottom = LastValidBlock();
  if (top == nullptr || bottom == nullptr) return false;
  first = FramePos{top->blockNo, top->recStart};
  last = FramePos{bottom->blockNo, bottom->recEnd};
  return true;
}

bool SBILIST::GetBlockByNumber(int number, SBIITEM& out) const {
  if (declaredCount <= 0 || GetCount() != declaredCount) return false;
  const SBIITEM* b = FindBlock(number);
  if (!b) return false;
  out = *b;
  return true;
}

bool SBILIST::GetFrameBounds(int32_t& minStart, int32_t& maxEnd) const {
  minStart = INT32_MAX;
  maxEnd = INT32_MIN;
  bool found = false;
  for (const SBIITEM& b : blocks) {
    if (!b.IsRangeValid()) continue;
    minStart = std::min(minStart, b.recStart);
    maxEnd = std::max(maxEnd, b.recEnd);
    found = true;
  }
  return found;
}

bool SBILIST::GetBlockRange(int index, FramePos& first, FramePos& last) const {
  if (kind == kBurst && HasBlocks()) {
    int32_t lo, hi;
    GetFrameBounds(lo, hi);
    first = {0, lo};
    last = {0, hi};
    return true;
  }
  if (index < 1 || index > GetCount()) return false;
  const SBIITEM& b = blocks[static_cast<size_t>(index - 1)];
  first = {ToInt16(index), b.recStart};
  last = {ToInt16(index), b.recEnd};
  return true;
}

int32_t SBILIST::GetBlockShift(int number) const {
  if (kind == kBurst) return 0;
  const SBIITEM* b = FindBlock(number);
  return b ? b->frameShift : 0;
}

int32_t SBILIST::GetTriggerFrame(int number) const {
  if (kind == kBurst) return 0;
  const SBIITEM* b = FindBlock(number);
  return b ? b->triggerFrame : 0;
}

bool SBILIST::PosToIndex(int number, int32_t frame, int64_t& index) const {
  int64_t sum = 0;
  for (const SBIITEM& b : blocks) {
    if (!b.IsRangeValid()) continue;
    if (b.blockNo == number) {
      index = sum + frame - b.recStart;
      return b.recStart <= frame && frame <= b.recEnd;
    }
    sum += int64_t{b.recEnd} - b.recStart + 1;
  }
  return false;
}

bool SBILIST::IndexToPos(int64_t index, int16_t& blockNo, int32_t& frame) const {
  if (!HasBlocks()) return false;
  const SBIITEM* lastValid = nullptr;
  for (const SBIITEM& b : blocks) {
    if (!b.IsRangeValid()) continue;
    int64_t length = int64_t{b.recEnd} - b.recStart;
    if (index <= length) {
      blockNo = b.blockNo;
      frame = ToInt32(b.recStart + index);
      return true;
    }
    index -= length + 1;
    lastValid = &b;
  }
  blockNo = GetBlock(std::min<int>(declaredCount, GetCount()) - 1).blockNo;
  frame = ToInt32((lastValid ? int64_t{lastValid->recEnd} : -1) + index + 1);
  return false;
}

// --- SBILIST: changes ---------------------------------------------------------------------

bool SBILIST::Parse(int kindArg, std::string_view text, int unitArg) {
  unit = unitArg;
  blocks.clear();
  declaredCount = -1;
  firstRangeBlock = -1;
  lastRangeBlock = -1;
  if (text.empty()) {
    declaredCount = 0;
    kind = kSingle;
    return false;
  }
  kind = kindArg;
  std::vector<std::string> fields;
  SplitStdString(text, '/', fields);
  if (fields.size() < 2) {
    kind = kSingle;
    return false;
  }
  const int16_t n = ToInt16(DecimalValue(fields[0]));
  declaredCount = n;
  if (n <= 0) {
    kind = kSingle;
    return false;
  }
  if (kind != kBurst && n > 1) kind = kMultiTrigger;

  int lowest = 15, highest = 0;
  for (int i = 1; i <= n; ++i) {
    SBIITEM item;
    if (static_cast<size_t>(i) >= fields.size()) {  // announced but missing
      --declaredCount;
      continue;
    }
    std::vector<std::string> words;
    SplitStdString(fields[static_cast<size_t>(i)], ' ', words);
    if (words.size() == 5 || words.size() == 6) {
      try {
        item.t0Time = BlockTime(words, words.size() == 6 ? words[4] : std::string(), unit);
      } catch (const AbsTime::Invalid_arg&) {
        --declaredCount;
        continue;
      } catch (const YMDhms::Invalid_arg&) {
        --declaredCount;
        continue;
      }
      int32_t start, end;
      if (!ParseRange(words.back(), start, end)) {  // no "<start>..<end>": a broken block
        --declaredCount;
        continue;
      }
      item.blockNo = ToInt16(DecimalValue(words[0]));
      item.recStart = item.dlStart = start;
      item.recEnd = item.dlEnd = end;
      item.dlStartSet = item.dlEndSet = 1;
      if (item.IsRangeValid()) {
        lowest = std::min(lowest, static_cast<int>(item.blockNo));
        highest = std::max(highest, static_cast<int>(item.blockNo));
      }
    }
    blocks.push_back(item);
  }
  if (!blocks.empty()) {
    const AbsTime first = blocks.front().t0Time;
    for (SBIITEM& b : blocks)
      b.offsetFromFirst = unit == 1 ? AbsTime::Difference(b.t0Time, first)
                                    : AbsTime::TickDifference(b.t0Time, first);
  }
  if (highest < lowest) {
    declaredCount = 0;
    firstRangeBlock = 0;
    lastRangeBlock = 0;
  } else {
    firstRangeBlock = ToInt16(lowest);
    lastRangeBlock = ToInt16(highest);
  }
  return true;
}

void SBILIST::Append(const SBIITEM& item) {
  blocks.push_back(item);
  declaredCount = ToInt16(GetCount());
}

void SBILIST::Clear() {
  blocks.clear();
  declaredCount = 0;
}

int SBILIST::CopyValidBlocks(const SBILIST& source) {
  std::vector<SBIITEM> valid;
  for (const SBIITEM& b : source.blocks)
    if (b.IsRangeValid()) valid.push_back(b);
  blocks = std::move(valid);
  unit = source.unit;
  firstRangeBlock = source.firstRangeBlock;
  lastRangeBlock = source.lastRangeBlock;
  declaredCount = ToInt16(GetCount());
  return GetCount();
}

void SBILIST::SetSingleBlock(int32_t start, int32_t end, std::string_view timeText,
                             int yearForm) {
  SBIITEM item;
  item.blockNo = 0;
  item.recStart = item.dlStart = start;
  item.recEnd = item.dlEnd = end;
  item.dlStartSet = item.dlEndSet = 1;
  if (!timeText.empty() && timeText.find("----/--/-- --:--:--") == std::string_view::npos &&
      timeText.find("****/**/** **:**:**") == std::string_view::npos) {
    if (timeText.size() >= 4 && timeText[timeText.size() - 4] == ' ')
      item.t0Time = AbsTime(timeText, yearForm, 3, 0);
    else
      item.t0Time = ParseAbsTime(timeText, 0, 3);
  }
  blocks.clear();
  blocks.push_back(item);
  declaredCount = 1;
  firstRangeBlock = 0;
  lastRangeBlock = 0;
}

bool SBILIST::SetRangeStart(void* arg, int index, int32_t frame) {
  if (index < 0 || index >= GetCount()) return false;
  SBIITEM& b = blocks[static_cast<size_t>(index)];
  b.dlStart = frame;
  b.dlStartSet = 1;
  return NotifyStart(arg, index, frame);
}

bool SBILIST::SetRangeEnd(void* arg, int index, int32_t frame) {
  if (index < 0 || index >= GetCount()) return false;
  SBIITEM& b = blocks[static_cast<size_t>(index)];
  b.dlEnd = frame;
  b.dlEndSet = 1;
  return NotifyEnd(arg, index, frame);
}

bool SBILIST::MoveRangeStart(void* arg, int number, int32_t frame) {
  bool result = true;
  firstRangeBlock = ToInt16(number);
  for (SBIITEM& b : blocks) {
    const int n = b.blockNo;
    if (n < number) {
      b.dlStart = 0;
      b.dlEnd = -1;
      b.dlStartSet = b.dlEndSet = 0;
      if (!NotifyRange(arg, b.blockNo, 0, -1)) result = false;
    } else if (n == number) {
      const int32_t c = std::max(b.recStart, std::min(frame, b.recEnd));
      // The end follows a start moved past it, also when the start had to be clamped.
      if (!b.IsDownloadRangeValid() || b.dlEnd < c) {
        b.dlEnd = b.recEnd;
        b.dlEndSet = 1;
      }
      b.dlStart = c;
      b.dlStartSet = 1;
      result = NotifyRange(arg, b.blockNo, c, b.dlEnd);
    } else if (n < lastRangeBlock) {
      b.dlStart = b.recStart;
      b.dlEnd = b.recEnd;
      b.dlStartSet = b.dlEndSet = 1;
      if (!NotifyRange(arg, b.blockNo, b.dlStart, b.dlEnd)) result = false;
    } else if (n == lastRangeBlock) {
      b.dlStart = b.recStart;
      b.dlStartSet = 1;
      result = NotifyRange(arg, b.blockNo, b.dlStart, b.dlEnd);
    }
  }
  return result;
}

bool SBILIST::MoveRangeEnd(void* arg, int number, int32_t frame) {
  bool result = true;
  lastRangeBlock = ToInt16(number);
  for (SBIITEM& b : blocks) {
    const int n = b.blockNo;
    if (n > number) {
      b.dlStart = 0;
      b.dlEnd = -1;
      b.dlStartSet = b.dlEndSet = 0;
      if (!NotifyRange(arg, b.blockNo, 0, -1)) result = false;
    } else if (n == number) {
      const int32_t c = std::max(b.recStart, std::min(frame, b.recEnd));
      if (!b.IsDownloadRangeValid() || b.dlStart > c) {
        b.dlStart = b.recStart;
        b.dlStartSet = 1;
      }
      b.dlEnd = c;
      b.dlEndSet = 1;
      result = NotifyRange(arg, b.blockNo, b.dlStart, c);
    } else if (n > firstRangeBlock) {
      b.dlStart = b.recStart;
      b.dlEnd = b.recEnd;
      b.dlStartSet = b.dlEndSet = 1;
      if (!NotifyRange(arg, b.blockNo, b.dlStart, b.dlEnd)) result = false;
    } else if (n == firstRangeBlock) {
      b.dlEnd = b.recEnd;
      b.dlEndSet = 1;
      result = NotifyRange(arg, b.blockNo, b.dlStart, b.dlEnd);
    }
  }
  return result;
}

void SBILIST::ApplyRanges(const BlockRangeList& ranges) {
  if (ranges.IsEmpty()) return;
  int lowest = 15, highest = 0;
  bool applied = false;
  for (const BlockRangeEntry& e : ranges.Entries()) {
    if (e.blockNo < 0 || e.blockNo >= declaredCount || e.blockNo >= GetCount()) continue;
    SBIITEM& b = blocks[static_cast<size_t>(e.blockNo)];
    if (e.end < e.start) {
      b.dlStart = 0;
      b.dlEnd = -1;
      continue;
    }
    int32_t s = e.start, en = e.end;
    if (b.IsRangeValid()) {  // a range never reaches beyond what was recorded
      s = std::clamp(s, b.recStart, b.recEnd);
      en = std::clamp(en, b.recStart, b.recEnd);
    }
    b.dlStart = s;
    b.dlEnd = en;
    b.dlStartSet = b.dlEndSet = 1;
    applied = true;
    lowest = std::min(lowest, static_cast<int>(e.blockNo));
    highest = std::max(highest, static_cast<int>(e.blockNo));
  }
  if (applied) {
    firstRangeBlock = ToInt16(lowest);
    lastRangeBlock = ToInt16(highest);
  }
}

bool SBILIST::ShiftBlock(int rate, int number, int32_t shift) {
  if (kind == kBurst) return false;
  for (SBIITEM& b : blocks) {
    if (b.blockNo != number) continue;
    b.ShiftFrames(rate, shift);
    return true;
  }
  return false;
}

bool SBILIST::SetTriggerFrame(int number, int32_t frame) {
  if (kind == kBurst) return false;
  for (SBIITEM& b : blocks) {
    if (b.blockNo != number) continue;
    b.triggerFrame = frame;
    return true;
  }
  return false;
}

// --- SBILIST: text forms ------------------------------------------------------------------

std::string SBILIST::WriteText(bool withNs, bool download, int forcedUnit) const {
  if (declaredCount <= 0 || declaredCount != GetCount()) return {};
  std::string s = Printf("%d", declaredCount);
  for (const SBIITEM& b : blocks) {
    const AbsTime& t = b.t0Time;
    const YMDhms& d = t.date;
    const int u = forcedUnit >= 0 ? forcedUnit : t.unit;
    const int sub = u == 1 ? t.microsecond : MicrosecondsToTicks(t.microsecond);
    s += Printf("/%d ", b.blockNo);
    if (withNs)
      s += Printf("%02d%02d%02d%02d%02d%02d %03d %03d %03d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second, t.millisecond, sub, t.nanosecond);
    else
      s += Printf("%02d%02d%02d%02d%02d%02d %03d %03d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second, t.millisecond, sub);
    s += download ? Printf(" %d..%d", b.dlStart, b.dlEnd) : Printf(" %d..%d", b.recStart, b.recEnd);
  }
  return s;
}

std::string SBILIST::ToText() const { return WriteText(false, false, -1); }
std::string SBILIST::ToTextNs() const { return WriteText(true, false, -1); }
std::string SBILIST::ToDownloadText() const { return WriteText(true, true, -1); }
std::string SBILIST::ToTextInUnit(int unitArg) const {
  return WriteText(false, false, unitArg == 1 ? 1 : 0);
}

}  // namespace pelmora
