// Feeds arbitrary bytes as a recording's event-time text (the first byte chooses whether the
// last field counts microseconds). The list never holds more entries than the text has "/"
// separators, and every entry's time is valid and formats.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/TrigTimeList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool micro = data[0] & 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  pelmora::CEventTimeList list;
  list.ParseEventText(text, micro);
  size_t slashes = 0;
  for (char c : text) slashes += c == '/';
  if (static_cast<size_t>(list.GetCount()) > slashes) std::abort();
  for (int i = 0; i < list.GetCount(); ++i) {
    pelmora::AbsTime t;
    if (!list.GetTime(i, t) || !t.IsValid()) std::abort();
    (void)list.GetItemText(i, 2);
  }
  return 0;
}
