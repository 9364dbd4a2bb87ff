// Feeds arbitrary bytes as a trigger-time or event-time list text. A list read whole holds at
// most as many entries as the text has fields; every entry read has a valid time that formats in
// every layout; a text of fewer than two fields leaves the list as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pelmora/pkvdinfo/TrigTimeListText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int mode = data[0] & 1;
  const bool event = (data[0] & 2) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  pelmora::TriggerTimeTable list;
  pelmora::AbsTime marker;
  list.Add(marker, -7);
  const int result = event ? pelmora::ParseEventTimes(text, mode, list) : pelmora::ParseTriggerTimes(text, mode, list);
  size_t slashes = 0;
  for (char c : text) slashes += c == '/' ? 1 : 0;
  if (slashes == 0) {
    // One field or none: nothing read, the old entry kept.
    if (result != 0 || list.Count() != 1 || list.GetEventText(-7).empty()) std::abort();
    return 0;
  }
  if (static_cast<size_t>(list.Count()) > slashes) std::abort();
  for (int i = 0; i < list.Count(); ++i) {
    pelmora::AbsTime t;
    if (!list.GetItem(i, t) || !t.IsValid()) std::abort();
    for (int layout = 1; layout <= 8; ++layout) (void)list.GetItemText(i, layout);
  }
  return 0;
}
