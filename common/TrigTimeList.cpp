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

std::vector<std::string> Fields(const std::string& text, char separator) {
  std::vector<std::string> out;
  ulvo::SplitStringEx(out, text, separator, '\0', false);
  return out;
}

int32_t Number(const std::string& text) {
  const long v = std::strtol(text.c_str(), nullptr, 10);
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

bool SameTime(const AbsTime& a, const AbsTime& b) {
  return a.date.year == b.date.year && a.date.month == b.date.month && a.date.day == b.date.day &&
         a.date.hour == b.date.hour && a.date.minute == b.date.minute && a.date.second == b.date.second &&
         a.millisecond == b.millisecond && a.microsecond == b.microsecond && a.tick == b.tick &&
         a.nanosecond == b.nanosecond;
}

}  // namespace

CTrigTimeParam::CTrigTimeParam(std::string entryText, int mode, bool parse) : text(std::move(entryText)) {
  if (parse) Parse(mode);
}

bool CTrigTimeParam::Parse(int mode) {
  blockNo = -1;
  time = AbsTime();
  const std::vector<std::string> f = Fields(text, ' ');
  if (f.size() < 4) return false;
  try {
    time = AbsTime(f[1], f[2], f[3], std::string_view(), 2, mode == 1 ? 1 : 0);
  } catch (const AbsTime::Invalid_arg&) {
    time = AbsTime();
    return false;
  } catch (const YMDhms::Invalid_arg&) {
    time = AbsTime();
    return false;
  }
  blockNo = Number(f[0]);
  return true;
}

bool operator==(const CTrigTimeParam& a, const CTrigTimeParam& b) {
  return SameTime(a.time, b.time) && a.text == b.text && a.blockNo == b.blockNo && a.extra == b.extra;
}

bool CTrigTimeList::Parse(std::string_view listText, int mode) {
  if (listText.empty()) return false;
  mode_ = mode;
  const std::vector<std::string> f = Fields(Trim(listText), '/');
  if (f.size() < 2) return false;
  entries_.clear();
  const int32_t count = Number(f[0]);
  for (int32_t i = 1; i <= count; ++i) {
    if (static_cast<size_t>(i) >= f.size()) return false;
    CTrigTimeParam entry(f[static_cast<size_t>(i)], mode, false);
    if (!entry.Parse(mode)) return false;
    entries_.push_back(std::move(entry));
  }
  return true;
}

std::string CTrigTimeList::GetTimeText(int index) const { return GetItemText(index, 2); }

bool CTrigTimeList::GetExtra(int index, int32_t& value) const {
  if (index < 0 || index >= GetCount()) return false;
  value = entries_[static_cast<size_t>(index)].extra;
  return true;
}

bool CTrigTimeList::SetExtra(int index, int32_t value) {
  if (index < 0 || index >= GetCount()) return false;
  entries_[static_cast<size_t>(index)].extra = value;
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
    if (e.blockNo == key) return e.time.Format(2);
  return {};
}

}  // namespace pelmora
