// Seeds: replies to the configuration request with a record of a camera (matching the entry,
// of another serial number, announcing entries it does not carry) and a reply of another
// selector.
#include <cstring>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "v3link/BigEndian.h"

namespace fuzz {

namespace {

std::vector<uint8_t> Input(uint16_t serial, uint8_t headSts, uint32_t links, uint32_t carried, uint8_t selector) {
  // The entry's texts "jdt4" and "1234".
  std::vector<uint8_t> bytes = {8, 'j', 'd', 't', '4', '1', '2', '3', '4'};
  const uint32_t payload = 96 + 32 * carried;
  std::vector<uint8_t> frame(32 + payload, 0);
  v3link::WriteBe32(frame.data(), 32 + payload);
  std::memcpy(frame.data() + 4, "TknH", 4);
  frame[8] = 32;
  frame[9] = 7;
  frame[11] = selector;
  v3link::WriteBe32(frame.data() + 28, 32 + payload);
  uint8_t* record = frame.data() + 32;
  std::memcpy(record, "CCP ", 4);
  std::memcpy(record + 36, "jdt4", 4);
  v3link::WriteBe16(record + 48, serial);
  record[50] = headSts;
  v3link::WriteBe32(record + 88, links);
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

}  // namespace

std::vector<Seed> Seeds() {
  return {
      {"matching", Input(1234, 0x27, 1, 1, 2)},
      {"other-serial", Input(4321, 0x05, 0, 0, 2)},
      {"counts-past-payload", Input(1234, 0x20, 3, 1, 2)},
      {"other-selector", Input(1234, 0x27, 0, 0, 3)},
  };
}

}  // namespace fuzz
