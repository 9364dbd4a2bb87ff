#include "pelmora/pkvdinfo/TrigTimeListText.h"

#include <cstdlib>
#include <string>

#include "common/datetime.h"
#include "pelmora/pkvdinfo/src/InfoText.h"

namespace pelmora {

namespace {

using pkvdinfo_detail::SplitFields;

long LeadingNumber(std::string_view field) { return std::strtol(std::string(field).c_str(), nullptr, 10); }

// One entry; false when it is malformed.
bool ParseEntry(std::string_view entry, int mode, bool event, TriggerTimeTable& list) {
  const std::vector<std::string_view> f = SplitFields(entry, ' ');
  if (f.size() != 4 && f.size() != 5) return false;
  // The time constructor leaves a short date or an empty millisecond word as the empty time.
  if (f[1].size() < 12 || f[2].empty() || f[3].empty()) return false;
  try {
    AbsTime time(f[1], f[2], f[3], f.size() == 5 ? f[4] : std::string_view(), 2, mode);
    const long number = LeadingNumber(f[0]);
    list.Add(time, event ? static_cast<int>(number) : 0);
    return true;
  } catch (const AbsTime::Invalid_arg&) {
    return false;
  } catch (const YMDhms::Invalid_arg&) {
    return false;
  }
}

int ParseTimes(std::string_view text, int mode, bool event, TriggerTimeTable& list) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  const std::vector<std::string_view> fields = SplitFields(text, '/');
  if (fields.size() < 2) return 0;
  list = TriggerTimeTable();
  const long count = LeadingNumber(fields[0]);
  for (long i = 1; i <= count; ++i) {
    if (static_cast<size_t>(i) >= fields.size()) return 0;
    if (!ParseEntry(fields[static_cast<size_t>(i)], mode, event, list)) return 0;
  }
  return 1;
}

}  // namespace

int ParseTriggerTimes(std::string_view text, int mode, TriggerTimeTable& list) {
  return ParseTimes(text, mode, false, list);
}

int ParseEventTimes(std::string_view text, int mode, TriggerTimeTable& list) {
  return ParseTimes(text, mode, true, list);
}

}  // namespace pelmora
