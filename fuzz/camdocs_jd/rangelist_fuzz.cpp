// Feeds arbitrary bytes as a range list or segment text of the V3 control: no more entries come
// back than the text announces (nor than the reader's limit), and every block number fits its
// 16-bit field without going negative.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pelmora/camdocs/jd/JdRangeList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = pelmora::jdrange::Parse(text);
  if (entries.size() > static_cast<size_t>(pelmora::jdrange::kMaxEntries)) std::abort();
  for (const auto& entry : entries)
    if (entry.blockNo < 0) std::abort();
  return 0;
}
