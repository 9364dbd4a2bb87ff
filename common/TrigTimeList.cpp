#include "common/TrigTimeList.h"

#include <cstdlib>

#include "ulvolib/Utility/SplitStringEx.h"

namespace pelmora {

namespace {

std::string Trim(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(ws) - b + 1));
}

// Strict split: every separator ends a field, so empty fields count.
std::vector<std::string> Fields(const std::string& text, char separator) {
  std::vector<std::string> out;
  ulvo::SplitStringEx(out, text, separator, '\0', false);
  return out;
}

// The decimal number a text begins with, saturated to 32 bits; 0 without digits.
int32_t Number(const std::string& text) {
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

bool SameTime(const AbsTime& a, const AbsTime& b) {
  return a.date.year == b.date.year && a.date.month == b.date.month && a.date.day == b.date.day &&
         a.date.hour == b.date.hour && a.date.minute == b.date.minute && a.date.second == b.date.second &&
         a.millisecond == b.millisecond && a.microsecond == b.microsecond && a.tick == b.tick &&
         a.nanosecond == b.nanosecond;
}

// The date-time of an entry's fields 2 to 4 (and 5 when `nanoseconds`). With `strict` a date
// shorter than twelve characters or an empty millisecond or sub-millisecond field is refused;
// otherwise such an entry reads as the empty time. False for an impossible date or time.
bool ReadTime(const std::vector<std::string>& f, int mode, bool strict, bool nanoseconds, AbsTime& out) {
  if (strict && (f[1].size() < 12 || f[2].empty() || f[3].empty())) return false;
  const std::string_view ns = nanoseconds && f.size() > 4 ? std::string_view(f[4]) : std::string_view();
  try {
    out = AbsTime(f[1], f[2], f[3], ns, 2, mode == 1 ? 1 : 0);
    return true;
  } catch (const AbsTime::Invalid_arg&) {
    return false;
  } catch (const YMDhms::Invalid_arg&) {
    return false;
  }
}

}  // namespace

CTrigTimeParam::CTrigTimeParam(std::string entryText, int mode, bool parseNow) : text(std::move(entryText)) {
  if (parseNow) ParseAsTrigger(mode);
}

int CTrigTimeParam::ParseAsTrigger(int mode) {
  const std::vector<std::string> f = Fields(text, ' ');
  if (f.size() != 4 && f.size() != 5) return 0;
  triggerNo = -1;
  triggerNo = Number(f[0]);
  AbsTime t;
  if (!ReadTime(f, mode, true, true, t)) return 0;
  time = t;
  return 1;
}

bool CTrigTimeParam::ParseTrigger(bool microInput) {
  const std::vector<std::string> f = Fields(text, ' ');
  if (f.size() < 4) return false;
  AbsTime t;
  if (!ReadTime(f, microInput ? 1 : 0, false, false, t)) return false;
  triggerNo = Number(f[0]);
  time = t;
  return true;
}

bool CTrigTimeParam::ParseEvent(bool microInput) {
  const std::vector<std::string> f = Fields(text, ' ');
  if (f.size() < 4) return false;
  AbsTime t;
  if (!ReadTime(f, microInput ? 1 : 0, false, false, t)) return false;
  triggerNo = 0;
  eventId = Number(f[0]);
  time = t;
  return true;
}

bool CEventTimeList::ParseEventText(std::string_view text, bool microInput) {
  if (text.empty()) return false;
  const std::vector<std::string> f = Fields(std::string(text), '/');
  if (f.size() < 2) return false;
  microInput_ = microInput ? 1 : 0;
  Clear();
  const int32_t n = Number(f[0]);
  for (int32_t i = 1; i <= n; ++i) {
    if (static_cast<size_t>(i) >= f.size()) return false;
    CTrigTimeParam entry(f[static_cast<size_t>(i)], microInput ? 1 : 0, false);
    if (!entry.ParseEvent(microInput)) return false;
    Append(entry);
  }
  return true;
}

int CTrigTimeParam::ParseAsEvent(int mode) {
  const std::vector<std::string> f = Fields(text, ' ');
  if (f.size() != 4 && f.size() != 5) return 0;
  triggerNo = 0;
  eventId = Number(f[0]);
  AbsTime t;
  if (!ReadTime(f, mode, true, true, t)) return 0;
  time = t;
  return 1;
}

bool CTrigTimeParam::Parse(int mode) {
  triggerNo = -1;
  time = AbsTime();
  const std::vector<std::string> f = Fields(text, ' ');
  if (f.size() < 4) return false;
  triggerNo = Number(f[0]);
  if (!ReadTime(f, mode, false, false, time)) {
    time = AbsTime();
    triggerNo = -1;
    return false;
  }
  return true;
}

bool operator==(const CTrigTimeParam& a, const CTrigTimeParam& b) {
  return SameTime(a.time, b.time) && a.text == b.text && a.triggerNo == b.triggerNo && a.eventId == b.eventId;
}

int CTrigTimeList::ParseList(std::string_view listText, int mode, Reading reading) {
  if (listText.empty()) return 0;
  mode_ = mode;
  const std::vector<std::string> f = Fields(Trim(listText), '/');
  if (f.size() < 2) return 0;
  entries_.clear();
  const int64_t count = Number(f[0]);
  for (int64_t i = 1; i <= count; ++i) {
    if (static_cast<uint64_t>(i) >= f.size()) return 0;
    CTrigTimeParam entry(f[static_cast<size_t>(i)], mode, false);
    const bool ok = reading == Reading::Trigger ? entry.ParseAsTrigger(mode) == 1
                    : reading == Reading::Event ? entry.ParseAsEvent(mode) == 1
                                                : entry.Parse(mode);
    if (!ok) return 0;
    entries_.push_back(std::move(entry));
  }
  return 1;
}

int CTrigTimeList::ParseTriggerTimes(std::string_view text, int mode) { return ParseList(text, mode, Reading::Trigger); }

int CTrigTimeList::ParseEventTimes(std::string_view text, int mode) { return ParseList(text, mode, Reading::Event); }

bool CTrigTimeList::Parse(std::string_view text, int mode) { return ParseList(text, mode, Reading::Batch) == 1; }

bool CTrigTimeList::GetEventId(int index, int32_t& id) const {
  if (index < 0 || index >= GetCount()) return false;
  id = entries_[static_cast<size_t>(index)].eventId;
  return true;
}

bool CTrigTimeList::SetExtra(int index, int32_t value) {
  if (index < 0 || index >= GetCount()) return false;
  entries_[static_cast<size_t>(index)].eventId = value;
  return true;
}

std::string CTrigTimeList::MergeText(std::string_view given) const {
  const std::vector<std::string> f = Fields(Trim(given), '/');
  if (f.size() <= 1 || Number(f[0]) != GetCount()) return std::string(given);
  std::string out = f[0];
  for (size_t i = 1; i < f.size(); ++i) {
    out += "/";
    std::string entry = i - 1 < entries_.size() ? entries_[i - 1].text + " " : std::string();
    const std::vector<std::string> words = Fields(f[i], ' ');
    for (size_t w = 4; w < words.size(); ++w) entry += words[w] + " ";
    if (i - 1 >= entries_.size()) entry = f[i];
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t')) entry.pop_back();
    out += entry;
  }
  return out;
}

void CTrigTimeList::Add(const AbsTime& time, int32_t eventId) {
  CTrigTimeParam entry;
  entry.time = time;
  entry.eventId = eventId;
  entries_.push_back(std::move(entry));
}

bool CTrigTimeList::GetItem(int index, AbsTime& out) const {
  if (index < 0 || index >= GetCount()) return false;
  out = entries_[static_cast<size_t>(index)].time;
  return true;
}

std::string CTrigTimeList::GetItemText(int index, int layout) const {
  if (index < 0 || index >= GetCount()) return {};
  return entries_[static_cast<size_t>(index)].time.Format(layout);
}

std::string CTrigTimeList::GetEventText(int key) const {
  for (const CTrigTimeParam& e : entries_)
    if (e.eventId == key) return e.time.Format(2);
  return {};
}

}  // namespace pelmora
