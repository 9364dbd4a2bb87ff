// Frame-access replies as the camera sends them: the largest frame size, a refused query, the
// acceptance of a block with the bytes to fetch, an acceptance without data and a refusal.

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

std::vector<uint8_t> Reply(const char* tag, size_t size, char status) {
  std::vector<uint8_t> r(size, 0);
  std::memcpy(r.data(), tag, 4);
  r[4] = static_cast<uint8_t>(status);
  return r;
}

void Put32(std::vector<uint8_t>& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + size_t(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<uint8_t> largest = Reply("MCLQ", 36, 'O');
  Put32(largest, 16, 2624);
  Put32(largest, 24, 1928);
  std::vector<uint8_t> refusedQuery = Reply("MCLQ", 36, 'X');
  Put32(refusedQuery, 8, 5);
  std::vector<uint8_t> block = Reply("MCLP", 16, 'O');
  Put32(block, 12, 123456);
  std::vector<uint8_t> frames = Reply("MCLI", 16, 'O');
  Put32(frames, 8, 0xFFFFFFFF);  // a negative size
  Put32(frames, 12, 0xFFFFFFFF);
  std::vector<uint8_t> refused = Reply("MCLP", 16, 'X');
  Put32(refused, 12, 3);
  return {
      {"mclq-largest", largest},  {"mclq-refused", refusedQuery}, {"mclp-accepted", block},
      {"mcli-negative", frames},  {"mclp-refused", refused},      {"mclq-short", Reply("MCLQ", 20, 'O')},
  };
}
