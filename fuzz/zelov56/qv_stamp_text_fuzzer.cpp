// Feeds arbitrary text as a camera's P_TMSDAT answer: the block, frame and stamp are read into
// the fixed 32-byte record, which is filled only from exactly 64 hexadecimal digits.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "zelov56/IF2TT/QvTmsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const zelov56::TmsReplyRecord record(text);
  if (!record.stampRead) {
    for (uint8_t b : record.data)
      if (b != 0) std::abort();  // an unread stamp leaves the record empty
  } else if (record.stampText.size() != 64) {
    std::abort();
  }
  const zelov56::CWkTmsData stored = record.Stored();
  (void)stored;
  return 0;
}
