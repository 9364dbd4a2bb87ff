// Feeds arbitrary bytes to the frame slider's list readers: the block text of a recording (with
// a mode from the first byte) and the two event-list forms. Every block kept must have been
// counted, and the first and last range blocks must frame the valid ones.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/datetime.h"
#include "sliveron/src/SliderLists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Invalid dates would each write a line to the debug log.
  static const bool quiet = (pelmora::SetDateTimeFailureReporter(nullptr), true);
  (void)quiet;
  if (size < 1) return 0;
  const auto mode = static_cast<std::int16_t>(data[0] % 5);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  sliveron::ParseEventFrames(text);
  sliveron::ParseEventPairs(text);
  pelmora::SBILIST list;
  if (!sliveron::ParseBlockText(list, mode, text)) return 0;
  if (list.declaredCount != list.GetCount()) std::abort();
  for (const pelmora::SBIITEM& b : list.blocks) {
    if (!b.IsRangeValid()) continue;
    if (b.blockNo < list.firstRangeBlock || b.blockNo > list.lastRangeBlock) std::abort();
  }
  return 0;
}
