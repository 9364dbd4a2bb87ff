// Search replies of both generations: one camera, two in one datagram, a record cut 10 bytes
// before the end, little-endian numbers, a wrong byte-order word, head counts 0 and 9, the other
// generation's tag, a repeated camera and heads of every kind.

#include <cstring>

#include "fuzz/common/FuzzSeeds.h"

namespace {

std::vector<uint8_t> Reply(const char* tag, uint16_t cid, uint8_t count, uint32_t kinds,
                           uint16_t order = 1, bool little = false) {
  std::vector<uint8_t> r(44, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    r[at] = static_cast<uint8_t>(little ? v : v >> 8);
    r[at + 1] = static_cast<uint8_t>(little ? v >> 8 : v);
  };
  std::memcpy(r.data(), tag, 4);
  put16(4, order);
  std::memcpy(r.data() + 6, "wk3 ", 4);
  put16(10, cid);
  r[12] = 1;
  r[16] = 127, r[19] = 1;
  put16(32, 100), put16(34, 101), put16(36, 102);
  r[39] = count;
  for (int i = 0; i < 4; ++i) r[40 + i] = static_cast<uint8_t>(kinds >> (little ? 8 * i : 24 - 8 * i));
  return r;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  auto cut = Join({Reply("AD6R", 9, 1, 1), Reply("AD6R", 10, 1, 1)});
  cut.resize(cut.size() - 34);
  return {
      {"v6-one", Reply("AD6R", 7, 1, 1)},
      {"v5-one", Reply("ADRR", 7, 1, 1)},
      {"two-in-one", Join({{'x', 'y'}, Reply("AD6R", 7, 1, 1), Reply("ADRR", 8, 1, 1)})},
      {"cut-record", cut},
      {"little-endian", Reply("AD6R", 7, 1, 1, 1, true)},
      {"order-word-2", Reply("AD6R", 7, 1, 1, 2)},
      {"heads-0-9", Join({Reply("AD6R", 7, 0, 1), Reply("AD6R", 7, 9, 1)})},
      {"repeated", Join({Reply("ADRR", 7, 1, 1), Reply("ADRR", 7, 1, 1)})},
      {"head-kinds", Join({Reply("AD6R", 7, 4, 0x2232), Reply("AD6R", 8, 8, 0x40000000)})},
  };
}
