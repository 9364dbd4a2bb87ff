// Feeds arbitrary bytes as a recording's block text to the batch library's block list (the
// first byte chooses the kind and the microsecond mode). The list holds no more items than the
// text has blocks, the valid-block bounds cover every item with a valid range, and every
// block time formats and moves by frames without leaving the list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/datetime.h"
#include "pkvdconv/BlockList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] % 3;
  const bool micro = (data[0] & 4) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  pkvdconv::SBILIST list(kind, text, micro);
  size_t fields = 0;
  for (char c : text) fields += c == '/';
  if (static_cast<size_t>(list.GetCount()) > fields) std::abort();
  if (list.GetCount() > 0 && list.count > 0 && list.GetCount() > list.count) std::abort();
  for (int i = 0; i < list.GetCount(); ++i) {
    const pkvdconv::SBIITEM& item = list.GetBlock(i);
    if (item.IsRangeValid() && !list.HasNoValidBlock() &&
        (item.blockNo < list.minValidBlock || item.blockNo > list.maxValidBlock))
      std::abort();
    std::string t;
    if (!list.GetBlockTimeText(item.blockNo, t)) std::abort();
    for (int layout = 0; layout <= 3; ++layout) (void)item.blockTime.Format(layout);
    try {
      (void)list.FrameDateTime(1000, item.blockNo, item.recEnd, 2);
      (void)list.FrameOffset(30, item.recStart, 1);
    } catch (const pelmora::AbsTime::Invalid_arg&) {
      // A moved time past the calendar's end is refused, not wrapped.
    }
  }
  return 0;
}
