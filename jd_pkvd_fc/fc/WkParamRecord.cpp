#include "jd_pkvd_fc/fc/WkParamRecord.h"


namespace jd_pkvd_fc {

namespace {

uint8_t Byte(std::span<const uint8_t> r, size_t at) { return at < r.size() ? r[at] : 0; }
// A field that does not fit in the record reads as 0 as a whole.
uint16_t Word(std::span<const uint8_t> r, size_t at) {
  if (at + 2 > r.size()) return 0;
  return static_cast<uint16_t>((r[at] << 8) | r[at + 1]);
}
uint32_t Long(std::span<const uint8_t> r, size_t at) {
  if (at + 4 > r.size()) return 0;
  return (uint32_t{Word(r, at)} << 16) | Word(r, at + 2);
}

}  // namespace

WkKneeWords GetKneeWords(std::span<const uint8_t> record) {
  WkKneeWords k{};
  for (size_t i = 0; i < 5; ++i) k.words[i] = Word(record, 284 + 2 * i);
  k.tail[0] = Byte(record, 294);
  k.tail[1] = Byte(record, 295);
  return k;
}

WkKneeBlock GetKneeBlock(std::span<const uint8_t> block) {
  WkKneeBlock k{};
  for (size_t i = 0; i < 3; ++i) k.values[i] = Word(block, 2 * i);
  k.middle[0] = Byte(block, 6);
  k.middle[1] = Byte(block, 7);
  k.wide[0] = Long(block, 8);
  k.wide[1] = Long(block, 12);
  for (size_t i = 0; i < 4; ++i) k.tail[i] = Byte(block, 16 + i);
  return k;
}

WkRecordBlock GetRecordBlock(std::span<const uint8_t> record) {
  WkRecordBlock b{};
  for (size_t i = 0; i < 3; ++i) b.first[i] = Long(record, 224 + 4 * i);
  b.middle[0] = Word(record, 236);
  b.middle[1] = Word(record, 238);
  b.last = Long(record, 240);
  return b;
}

bool GetWhiteDetection(std::span<const uint8_t> record, int16_t (&limits)[6]) {
  bool any = false;
  for (size_t i = 0; i < 6; ++i) {
    const int v = static_cast<int16_t>(Word(record, 256 + 2 * i));
    limits[i] = static_cast<int16_t>(v / (i < 4 ? 32 : 64));
    any = any || limits[i] != 0;
  }
  return any;
}

WkKneeParameters GetKneeParameters(std::span<const uint8_t> record,
                                   std::span<const uint8_t> kneeBlock) {
  const WkKneeBlock k = GetKneeBlock(kneeBlock);
  return {k.wide[0], k.wide[1], GetRecordBlock(record).first[1]};
}

}  // namespace jd_pkvd_fc
