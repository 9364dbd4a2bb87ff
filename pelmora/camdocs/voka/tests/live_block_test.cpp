// The VOKA Eye live block: the picture size from its head, refusals of blocks that cannot hold
// their picture, and the conversion into padded blue-green-red rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "pelmora/camdocs/voka/VokaLiveBlock.h"

namespace pelmora {
namespace {

std::vector<uint8_t> Block(int width, int height) {
  std::vector<uint8_t> block(kVokaLiveBlockBytes, 0);
  block[24] = static_cast<uint8_t>(width & 0xFF);
  block[25] = static_cast<uint8_t>(width >> 8);
  block[26] = static_cast<uint8_t>(height & 0xFF);
  block[27] = static_cast<uint8_t>(height >> 8);
  return block;
}

TEST(VokaLiveBlock, SizesTakenAndRefused) {
  VokaLiveSize size;
  ASSERT_TRUE(ReadVokaLiveSize(Block(360, 412), size));
  EXPECT_EQ(size.width, 360);
  EXPECT_EQ(size.height, 412);
  EXPECT_EQ(VokaBitmapStride(360), 1080u);
  EXPECT_EQ(VokaBitmapStride(361), 1084u);
  // The most pixels the block holds, and one row more.
  EXPECT_TRUE(ReadVokaLiveSize(Block(6, 49559), size));   // 297354 pixels
  EXPECT_FALSE(ReadVokaLiveSize(Block(7, 42480), size));  // 297360
  struct Row {
    int width, height;
  };
  for (const Row& r : std::vector<Row>{{0, 412}, {360, 0}, {1000, 1000}, {546, 546}, {65535, 65535}}) {
    EXPECT_FALSE(ReadVokaLiveSize(Block(r.width, r.height), size)) << r.width << "x" << r.height;
    std::vector<uint8_t> rows(16, 0xAA);
    EXPECT_FALSE(VokaLiveBlockToBgrRows(Block(r.width, r.height), rows.data(), 1 << 20));
    EXPECT_EQ(rows[0], 0xAA);  // nothing written
  }
  std::vector<uint8_t> shortBlock = Block(360, 412);
  shortBlock.pop_back();
  EXPECT_FALSE(ReadVokaLiveSize(shortBlock, size));
  EXPECT_EQ(kVokaLiveBlockMaxPixels, 297354u);
}

TEST(VokaLiveBlock, RowsAreUnpaddedInTheBlockAndPaddedInTheBitmap) {
  // 361 columns: 1083 bytes per block row, 1084 per bitmap row.
  std::vector<uint8_t> block = Block(361, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 361; ++x) {
      uint8_t* p = block.data() + 96 + (static_cast<size_t>(y) * 361 + x) * 3;
      p[0] = static_cast<uint8_t>(x);      // red
      p[1] = static_cast<uint8_t>(y);      // green
      p[2] = static_cast<uint8_t>(x + y);  // blue
    }
  const size_t stride = VokaBitmapStride(361);
  std::vector<uint8_t> rows(stride * 3, 0xEE);
  ASSERT_TRUE(VokaLiveBlockToBgrRows(block, rows.data(), stride));
  for (int y = 0; y < 3; ++y) {
    const uint8_t* row = rows.data() + stride * y;
    for (int x : {0, 200, 360}) {
      EXPECT_EQ(row[x * 3], static_cast<uint8_t>(x + y));
      EXPECT_EQ(row[x * 3 + 1], static_cast<uint8_t>(y));
      EXPECT_EQ(row[x * 3 + 2], static_cast<uint8_t>(x));
    }
    EXPECT_EQ(row[1083], 0);  // padding zeroed
  }
  EXPECT_FALSE(VokaLiveBlockToBgrRows(block, rows.data(), stride - 1));
}

TEST(VokaLiveBlock, BitmapOfTheBlockLeavesTheBlock) {
  std::vector<uint8_t> block = Block(2, 2);
  const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // R G B, row 0 then row 1
  std::copy(std::begin(pixels), std::end(pixels), block.begin() + 96);
  const std::vector<uint8_t> before = block;
  platform::gdi::BitmapPtr bitmap = LiveBlockToBitmap(block);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 2);
  EXPECT_EQ(bitmap->height(), 2);
  const uint8_t* row1 = bitmap->dib().scanLine(1);
  EXPECT_EQ((std::vector<uint8_t>(row1, row1 + 6)), (std::vector<uint8_t>{9, 8, 7, 12, 11, 10}));
  EXPECT_EQ(block, before);
  EXPECT_FALSE(LiveBlockToBitmap(Block(0, 2)));
}

}  // namespace
}  // namespace pelmora
