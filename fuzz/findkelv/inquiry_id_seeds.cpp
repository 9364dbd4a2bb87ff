// Seeds: Inquiry data with the identification "00A3", one padded with blanks, one without
// hexadecimal digits, and data that end inside the identification.
#include <cstring>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

namespace {

std::vector<uint8_t> Inquiry(const char* id, size_t received) {
  std::vector<uint8_t> bytes(96, 0);
  bytes[0] = 0x03;
  bytes[4] = 91;
  std::memcpy(bytes.data() + 8, "TORMAVEX", 8);
  std::memcpy(bytes.data() + 45, "jdt4", 4);
  std::memcpy(bytes.data() + 49, id, std::strlen(id) < 4 ? std::strlen(id) : 4);
  bytes.resize(received);
  return bytes;
}

}  // namespace

std::vector<Seed> Seeds() {
  return {
      {"id-00A3", Inquiry("00A3", 96)},
      {"id-blank-padded", Inquiry(" a3 ", 96)},
      {"id-no-digits", Inquiry("zz!?", 96)},
      {"id-cut-short", Inquiry("00A3", 51)},
  };
}

}  // namespace fuzz
