// Seeds: the camera stand-in's 96-byte answer and a short one (50 bytes).
#include <cstring>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

namespace {

Seed Inquiry(const char* name, size_t length) {
  std::vector<uint8_t> bytes(1 + 96, 0);
  bytes[0] = 4;  // "jdt4"
  std::memcpy(bytes.data() + 1 + 8, "TORMAVEX", 8);
  std::memcpy(bytes.data() + 1 + 45, "jdt4", 4);
  std::memcpy(bytes.data() + 1 + 49, "04D2", 4);
  bytes.resize(1 + length);
  return {name, bytes};
}

}  // namespace

std::vector<Seed> Seeds() { return {Inquiry("camera", 96), Inquiry("fifty-bytes", 50)}; }

}  // namespace fuzz
