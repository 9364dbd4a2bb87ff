// Feeds arbitrary bytes as what a camera hands to the Ctl IN read behind its token head, read
// against a device-table entry with and without the check of its network links: the first byte
// splits the entry's device type, serial and address texts off the front. The entry must end
// with one of the statuses of an identification, and its head count is written only with a
// match.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "findkelv/ScsiPortScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t textBytes = std::min<size_t>(data[0] % 32, size - 1);
  const char* texts = reinterpret_cast<const char*>(data + 1);
  std::string type(texts, textBytes / 4);
  std::string serial(texts + textBytes / 4, textBytes / 4);
  std::string address(texts + textBytes / 2, textBytes - textBytes / 2);
  type = type.c_str();  // texts end at their first NUL
  serial = serial.c_str();
  address = address.c_str();
  const uint8_t* record = data + 1 + textBytes;
  const size_t length = size - 1 - textBytes;
  for (const bool matchLinks : {false, true}) {
    findkelv::FindDeviceEx entry{type.data(), serial.data(), address.data(), -1, -7};
    const int16_t status = findkelv::IdentifyFromScsiRecord(entry, record, length, matchLinks);
    if (status != entry.status) std::abort();
    if (status == findkelv::kStatusFound) {
      if (entry.headCount < 0 || entry.headCount > 4) std::abort();
    } else if (status != findkelv::kStatusOtherCamera && status != findkelv::kStatusBadConfig) {
      std::abort();
    } else if (entry.headCount != -7) {
      std::abort();
    }
  }
  return 0;
}
