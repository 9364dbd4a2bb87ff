// Seeds: configuration records as a Ctl IN read brings them, for the entry "jdt4" / "0012" at
// 10.0.0.1: a matching camera whose network link carries that address, one whose link carries
// another, and one announcing a link it does not carry.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "v3link/BigEndian.h"

namespace fuzz {

namespace {

std::vector<uint8_t> Input(uint32_t linkAddress, uint32_t announced) {
  // 16 bytes of texts: a quarter the type, a quarter the serial, the rest the address.
  const std::string texts = "jdt4" "0012" "10.0.0.1";
  std::vector<uint8_t> bytes = {16};
  bytes.insert(bytes.end(), texts.begin(), texts.end());
  std::vector<uint8_t> record(96 + 32, 0);
  std::memcpy(record.data(), "CCP ", 4);
  std::memcpy(record.data() + 36, "jdt4", 4);
  v3link::WriteBe16(record.data() + 48, 12);
  record[50] = 0x27;
  v3link::WriteBe32(record.data() + 88, announced);
  record[96] = 3;
  v3link::WriteBe32(record.data() + 96 + 8, linkAddress);
  bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

}  // namespace

std::vector<Seed> Seeds() {
  return {
      {"link-matching", Input(0x0A000001, 1)},
      {"link-other", Input(0x0A000002, 1)},
      {"counts-beyond", Input(0x0A000001, 2)},
  };
}

}  // namespace fuzz
