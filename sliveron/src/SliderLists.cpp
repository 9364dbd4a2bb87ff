#include "sliveron/src/SliderLists.h"

#include <algorithm>
#include <string>

#include "common/datetime.h"
#include "common/src/TextScan.h"

namespace sliveron {
namespace {

using pelmora::detail::DecimalValue;

std::vector<std::string> Pieces(std::string_view text, char sep) {
  std::vector<std::string> out;
  pelmora::SplitStdString(text, sep, out);
  return out;
}

int16_t ToInt16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// "<first>.<last>" (runs of full stops count as one, so "<first>..<last>" reads the same);
// false when the field does not hold two numbers.
bool ReadRange(const std::string& field, int32_t& first, int32_t& last) {
  const std::vector<std::string> numbers = Pieces(field, '.');
  if (numbers.size() < 2) return false;
  first = DecimalValue(numbers[0]);
  last = DecimalValue(numbers[1]);
  return true;
}

}  // namespace

std::vector<EventMark> ParseEventFrames(std::string_view text) {
  std::vector<EventMark> events;
  for (const std::string& piece : Pieces(text, ' ')) events.push_back({0, DecimalValue(piece)});
  return events;
}

std::vector<EventMark> ParseEventPairs(std::string_view text) {
  std::vector<EventMark> events;
  int block = 0, frame = 0;
  for (const std::string& piece : Pieces(text, ' ')) {
    int* const out[] = {&block, &frame};
    pelmora::detail::ScanInts(piece, "%d:%d", out, 2);
    events.push_back({ToInt16(block), frame});
  }
  return events;
}

bool ParseBlockText(pelmora::SBILIST& list, int16_t mode, std::string_view text) {
  list.kind = mode;
  if (text.empty()) return false;
  list.blocks.clear();
  list.declaredCount = 0;
  const std::vector<std::string> pieces = Pieces(text, '/');
  const int16_t announced = pieces.empty() ? 0 : ToInt16(DecimalValue(pieces[0]));
  if (announced <= 0) return false;
  if (announced > 1 && mode != 1 && mode != 3) list.kind = pelmora::SBILIST::kMultiTrigger;

  int lowest = 63, highest = 0;
  for (size_t i = 1; i <= static_cast<size_t>(announced) && i < pieces.size(); ++i) {
    const std::vector<std::string> fields = Pieces(pieces[i], ' ');
    if (fields.size() < 5) continue;
    pelmora::SBIITEM item;
    item.blockNo = ToInt16(DecimalValue(fields[0]));
    if (!ReadRange(fields[4], item.recStart, item.recEnd)) continue;
    try {
      // Too short a date or an empty millisecond or tick field leaves the date zero.
      item.t0Time = pelmora::AbsTime(fields[1], fields[2], fields[3], {}, 0, 0);
    } catch (const pelmora::AbsTime::Invalid_arg&) {
      continue;  // reported to the debug log by the date-time module
    } catch (const pelmora::YMDhms::Invalid_arg&) {
      continue;
    }
    item.dlStart = item.recStart;
    item.dlEnd = item.recEnd;
    item.dlStartSet = item.dlEndSet = 1;
    if (item.IsRangeValid()) {
      lowest = std::min<int>(lowest, item.blockNo);
      highest = std::max<int>(highest, item.blockNo);
    }
    list.blocks.push_back(item);
  }
  list.declaredCount = ToInt16(list.GetCount());
  list.firstRangeBlock = ToInt16(lowest);
  list.lastRangeBlock = ToInt16(highest);
  if (!list.blocks.empty()) {
    const pelmora::AbsTime first = list.blocks.front().t0Time;
    for (pelmora::SBIITEM& b : list.blocks)
      b.offsetFromFirst = pelmora::AbsTime::TickDifference(b.t0Time, first);
  }
  return true;
}

}  // namespace sliveron
