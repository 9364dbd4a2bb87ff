// Feeds arbitrary bytes as a trigger-time list text (the first byte chooses the absolute-time
// mode). The list holds no more entries than the text has fields, every entry's time formats,
// a copy compares equal, and the merged text of a list is a text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/TrigTimeList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int mode = data[0] & 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  pelmora::CTrigTimeList list;
  list.Parse(text, mode);
  size_t slashes = 0;
  for (char c : text) slashes += c == '/';
  if (static_cast<size_t>(list.GetCount()) > slashes) std::abort();
  for (int i = 0; i < list.GetCount(); ++i) {
    pelmora::AbsTime t;
    if (!list.GetTime(i, t) || !t.IsValid()) std::abort();
    for (int layout = 0; layout <= 8; ++layout) (void)list.GetItemText(i, layout);
  }
  const pelmora::CTrigTimeList copy = list;
  if (!(copy == list)) std::abort();
  (void)list.MergeText(text);
  return 0;
}
