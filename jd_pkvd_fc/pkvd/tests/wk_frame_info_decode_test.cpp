#include <gtest/gtest.h>

#include <vector>

#include "jd_pkvd_fc/pkvd/WkFrameInfoDecode.h"

namespace jd_pkvd_fc {
namespace {

// Places the 288 bits of `record` into an 8-bit frame the way the camera does, for the layout
// with the alternate flag, QVC and header type clear: table entry 4i is the pixel at q,
// 4i + 1 at q + 2W, 4i + 2 at p, 4i + 3 at p + 2W.
std::vector<uint8_t> EmbedPlain(const uint8_t record[36], int w, int h) {
  std::vector<uint8_t> frame(static_cast<size_t>(w) * h, 0x10);
  auto bit = [&](size_t entry) -> uint8_t {
    return entry < 288 ? (record[entry / 8] >> (7 - entry % 8)) & 1 : 0;
  };
  int64_t q = 0, p = w + 1;
  size_t out = 0;
  for (int tile = 0; tile < 5; ++tile) {
    for (int run = 0; run < 2; ++run) {
      for (int step = 0; step < 8; ++step, out += 4, q += 4, p += 4) {
        frame[q] = static_cast<uint8_t>((frame[q] & ~1) | bit(out));
        frame[q + 2 * w] = static_cast<uint8_t>((frame[q + 2 * w] & ~1) | bit(out + 1));
        frame[p] = static_cast<uint8_t>((frame[p] & ~1) | bit(out + 2));
        frame[p + 2 * w] = static_cast<uint8_t>((frame[p + 2 * w] & ~1) | bit(out + 3));
      }
      q += run == 0 ? -30 : 30;
      p += run == 0 ? -30 : 30;
    }
  }
  return frame;
}

TEST(WkFrameInfoDecode, RecoversTheRecordFromAnEightBitFrame) {
  uint8_t record[36];
  for (int i = 0; i < 36; ++i) record[i] = static_cast<uint8_t>(i * 37 + 11);
  const std::vector<uint8_t> frame = EmbedPlain(record, 1024, 8);
  uint8_t out[36] = {};
  ASSERT_EQ(DecodeWkFrameInfo(frame, 1024, 8, 8, false, false, 0, out), 36u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 36), std::vector<uint8_t>(record, record + 36));
}

TEST(WkFrameInfoDecode, TenBitSamplesAndAlternateLayout) {
  // Four pixels whose least significant bits are all set.
  std::vector<uint8_t> frame(1024 * 8 * 10 / 8 + 8, 0);
  const uint8_t head[] = {0x00, 0xC0, 0x30, 0x0C, 0x03};
  std::copy(std::begin(head), std::end(head), frame.begin());
  uint8_t out[36] = {};
  ASSERT_EQ(DecodeWkFrameInfo(frame, 1024, 8, 10, false, false, 1, out), 36u);
  // Header type 1: q at 0 is entry 0, so the first bit of the record is set.
  EXPECT_EQ(out[0] & 0x80, 0x80);

  std::vector<uint8_t> ones(1024 * 8, 1);
  ASSERT_EQ(DecodeWkFrameInfo(ones, 1024, 8, 8, true, false, 0, out), 36u);
  for (uint8_t b : out) EXPECT_EQ(b, 0xFF);
}

TEST(WkFrameInfoDecode, FramesTooSmallCarryNoRecord) {
  uint8_t out[36] = {};
  const std::vector<uint8_t> frame(64 * 20, 1);
  EXPECT_EQ(DecodeWkFrameInfo(frame, 63, 20, 8, false, false, 0, out), 0u);   // narrower than 64
  EXPECT_EQ(DecodeWkFrameInfo(frame, 64, 19, 8, false, false, 0, out), 0u);   // needs 20 rows
  EXPECT_EQ(DecodeWkFrameInfo({frame.data(), 100}, 64, 20, 8, false, false, 0, out), 0u);
  EXPECT_EQ(DecodeWkFrameInfo(frame, 64, 20, 8, false, false, 0, out), 36u);
  EXPECT_EQ(DecodeWkFrameInfo({frame.data(), 64 * 20 * 3 / 2 - 100}, 64, 20, 12, false, false, 0, out), 0u);
}

}  // namespace
}  // namespace jd_pkvd_fc
