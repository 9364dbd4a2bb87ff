#include "pkvdconv/BlockList.h"

#include <cstdlib>

#include "common/datetime.h"

namespace pkvdconv {

namespace {

// The maximal runs of characters other than `sep` (no empty pieces).
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == sep) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != sep) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

int32_t Number(std::string_view text) {
  const std::string s(text);
  const long v = std::strtol(s.c_str(), nullptr, 10);
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

const SBIITEM& EmptyItem() {
  static const SBIITEM empty;
  return empty;
}

}  // namespace

void SBIITEM::ClearRange() {
  recStart = 0;
  recEnd = -1;
  dlStart = 0;
  dlEnd = -1;
  dlStartSet = dlEndSet = false;
}

SBILIST::SBILIST(int kindArg, std::string_view blockText, bool usMode) { Parse(kindArg, blockText, usMode); }

bool SBILIST::Parse(int kindArg, std::string_view text, bool usMode) {
  microsecondMode = usMode;
  items.clear();
  count = -1;
  minValidBlock = maxValidBlock = -1;
  kind = kindArg;
  if (text.empty()) {
    count = 0;
    kind = 0;
    return false;
  }
  const std::vector<std::string_view> fields = Split(text, '/');
  if (fields.size() < 2) {
    kind = 0;
    return false;
  }
  const int32_t announced = Number(fields[0]);
  if (announced < 1) {
    kind = 0;
    return false;
  }
  count = static_cast<int16_t>(announced > INT16_MAX ? INT16_MAX : announced);
  if (kind != 1 && count > 1) kind = 2;

  int16_t lo = 15, hi = 0;
  const size_t available = fields.size() - 1;
  const size_t wanted = static_cast<size_t>(count) < available ? static_cast<size_t>(count) : available;
  for (size_t i = 1; i <= wanted; ++i) {
    const std::vector<std::string_view> words = Split(fields[i], ' ');
    SBIITEM item;
    if (words.size() >= 5) {
      try {
        item.blockTime = DateTime::FromFields(words[1], words[2], words[3], 0, usMode);
      } catch (const pelmora::AbsTime::Invalid_arg&) {
        --count;
        continue;
      }
      item.blockNo = static_cast<int16_t>(Number(words[0]));
      const std::vector<std::string_view> range = Split(words[4], '.');
      if (!range.empty()) item.recStart = Number(range[0]);
      if (range.size() >= 2) item.recEnd = Number(range[1]);
      item.dlStart = item.recStart;
      item.dlEnd = item.recEnd;
      item.dlStartSet = item.dlEndSet = true;
    }
    if (item.IsRangeValid()) {
      if (item.blockNo < lo) lo = item.blockNo;
      if (item.blockNo > hi) hi = item.blockNo;
    }
    items.push_back(item);
  }
  if (!items.empty()) {
    const DateTime first = items.front().blockTime;
    for (SBIITEM& item : items)
      item.offset = microsecondMode ? DateTimeDifference(item.blockTime, first)
                                    : DateTimeTickDifference(item.blockTime, first);
  }
  minValidBlock = lo;
  maxValidBlock = hi;
  return true;
}

const SBIITEM& SBILIST::GetBlock(int index) const {
  if (index < 0 || index >= GetCount()) return EmptyItem();
  return items[static_cast<size_t>(index)];
}

bool SBILIST::GetBlockByNumber(int number, SBIITEM& out) const {
  if (count <= 0 || count != GetCount()) return false;
  for (const SBIITEM& item : items)
    if (item.blockNo == number) {
      out = item;
      return true;
    }
  return false;
}

bool SBILIST::GetBlockTimeText(int number, std::string& out) const {
  for (const SBIITEM& item : items)
    if (item.blockNo == number) {
      out = item.blockTime.Format(2);
      return true;
    }
  return false;
}

bool SBILIST::SetRangeStart(int index, int32_t frame) {
  if (index < 0 || index >= GetCount()) return false;
  SBIITEM& item = items[static_cast<size_t>(index)];
  item.dlStart = frame;
  item.dlStartSet = true;
  if (observer) observer->RangeStartChanged(index, frame);
  return true;
}

bool SBILIST::SetRangeEnd(int index, int32_t frame) {
  if (index < 0 || index >= GetCount()) return false;
  SBIITEM& item = items[static_cast<size_t>(index)];
  item.dlEnd = frame;
  item.dlEndSet = true;
  if (observer) observer->RangeEndChanged(index, frame);
  return true;
}

TimeOffset SBILIST::FrameOffset(int rate, int32_t frame, int layout) const {
  for (const SBIITEM& item : items)
    if (item.IsRangeValid() && frame >= item.recStart && frame <= item.recEnd) {
      TimeOffset r = TimeOffset::Add(item.offset, TimeOffset(rate, int64_t{frame} - item.recStart, layout));
      r.rate = rate;
      r.SetText(layout);
      return r;
    }
  return TimeOffset();
}

TimeOffset SBILIST::BlockFrameOffset(int rate, int number, int32_t frame, int layout) const {
  for (const SBIITEM& item : items)
    if (item.blockNo == number) {
      if (item.IsRangeValid() && frame >= item.recStart && frame <= item.recEnd)
        return TimeOffset(rate, frame, layout);
      break;
    }
  return TimeOffset();
}

DateTime SBILIST::FrameDateTime(int rate, int number, int32_t frame, int layout) const {
  for (const SBIITEM& item : items)
    if (item.blockNo == number) return DateTime::FromFrame(item.blockTime, rate, frame, layout);
  return DateTime();
}

}  // namespace pkvdconv
