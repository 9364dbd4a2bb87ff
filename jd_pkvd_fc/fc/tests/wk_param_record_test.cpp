// WK parameter-record accessors on a generated record.

#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/fc/WkParamRecord.h"

using namespace jd_pkvd_fc;

namespace {

void Put16(std::vector<uint8_t>& r, size_t at, int v) {
  r[at] = uint8_t(uint16_t(v) >> 8);
  r[at + 1] = uint8_t(v);
}
void Put32(std::vector<uint8_t>& r, size_t at, uint32_t v) {
  Put16(r, at, int(v >> 16));
  Put16(r, at + 2, int(v & 0xFFFF));
}

}  // namespace

TEST(WkParamRecord, BlocksInHostOrder) {
  std::vector<uint8_t> record(400, 0), knee(20, 0);
  for (int i = 0; i < 5; ++i) Put16(record, 284 + 2 * i, 0x0100 + i);
  record[294] = 0xAB;
  record[295] = 0xCD;
  const WkKneeWords words = GetKneeWords(record);
  EXPECT_EQ(words.words[0], 0x0100);
  EXPECT_EQ(words.words[4], 0x0104);
  EXPECT_EQ(words.tail[0], 0xAB);  // bytes 10..11 as stored
  EXPECT_EQ(words.tail[1], 0xCD);

  Put16(knee, 0, 1), Put16(knee, 2, 2), Put16(knee, 4, 3);
  knee[6] = 0x12, knee[7] = 0x34;
  Put32(knee, 8, 0x11223344), Put32(knee, 12, 0x55667788);
  knee[16] = 9;
  Put32(record, 224, 10), Put32(record, 228, 0xA0B0C0D0), Put32(record, 232, 30);
  Put16(record, 236, 40), Put16(record, 238, 50), Put32(record, 240, 60);
  const WkKneeBlock block = GetKneeBlock(knee);
  EXPECT_EQ(block.values[2], 3);
  EXPECT_EQ(block.middle[1], 0x34);
  EXPECT_EQ(block.wide[1], 0x55667788u);
  EXPECT_EQ(block.tail[0], 9);
  const WkRecordBlock rec = GetRecordBlock(record);
  EXPECT_EQ(rec.first[1], 0xA0B0C0D0u);
  EXPECT_EQ(rec.middle[1], 50);
  EXPECT_EQ(rec.last, 60u);
  const WkKneeParameters p = GetKneeParameters(record, knee);
  EXPECT_EQ(p.a, 0x11223344u);
  EXPECT_EQ(p.b, 0x55667788u);
  EXPECT_EQ(p.c, 0xA0B0C0D0u);
  // A short record reads as zeros.
  EXPECT_EQ(GetRecordBlock(std::span<const uint8_t>(record).first(230)).first[1], 0u);
}

TEST(WkParamRecord, WhiteDetectionDividesTowardZero) {
  struct Case {
    int stored[6];
    int16_t expected[6];
    bool any;
  };
  const Case cases[] = {
      {{31, -31, 31, -31, 63, -63}, {0, 0, 0, 0, 0, 0}, false},
      {{-33, 64, 32, -64, -65, 128}, {-1, 2, 1, -2, -1, 2}, true},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> record(400, 0);
    for (int i = 0; i < 6; ++i) Put16(record, 256 + 2 * i, c.stored[i]);
    int16_t limits[6];
    EXPECT_EQ(GetWhiteDetection(record, limits), c.any);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(limits[i], c.expected[i]) << i;
  }
}
