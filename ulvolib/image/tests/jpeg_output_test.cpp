// The JPEG output writer's coder: frames of packed rows coded into a block that grows when a
// coded frame is larger than width × height × 3 bytes, and decoded back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/JpegCodec.h"

namespace {

using ulvo::CJpeg2;
using ulvo::JpegBlock;

TEST(JpegOutput, CodesPackedRowsIntoAGrowingBlock) {
  struct Case {
    int width, height, quality;
    bool noise;
  };
  // 6 x 5 has rows of 18 bytes (not a multiple of 4); pure noise at quality 100 codes to more
  // than the frame's own size.
  const Case cases[] = {{64, 32, 90, false}, {6, 5, 100, true}, {16, 16, 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<uint8_t> frame(size_t(c.width) * c.height * 3);
    std::mt19937 random(7);
    for (size_t i = 0; i < frame.size(); ++i)
      frame[i] = c.noise ? static_cast<uint8_t>(random()) : static_cast<uint8_t>((i / 3) % c.width * 4);
    CJpeg2 coder;
    ASSERT_TRUE(coder.Init(c.width, c.height, c.quality, 2));
    JpegBlock out(frame.size());  // the writer's first block: w × h × 3
    const uint32_t length = coder.Encode(frame.data(), out);
    ASSERT_GT(length, 0u);
    ASSERT_LE(length, out.size());
    if (c.noise) EXPECT_GT(length, frame.size());
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xD8);
    EXPECT_EQ(out[length - 2], 0xFF);
    EXPECT_EQ(out[length - 1], 0xD9);

    ulvo::JpegInfo info;
    ASSERT_EQ(ulvo::JpegReadHeader(out.data(), length, info), 0);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    std::vector<uint8_t> back(info.DibSize());
    ASSERT_EQ(ulvo::JpegDecodeFrame(out.data(), length, back.data(), back.size(), 0).code, 0);
    if (!c.noise) {
      // Decoded rows are padded; compare the first pixels of the bottom row.
      for (int x = 0; x < 8; ++x) EXPECT_NEAR(back[3 * x], frame[3 * x], 6) << x;
    }
    coder.Free();
    EXPECT_FALSE(coder.IsOpen());
    EXPECT_EQ(coder.Encode(frame.data(), out), 0u);
  }
}

TEST(JpegOutput, FreeOutputReleasesTheCodedPicture) {
  std::vector<uint8_t> bits(ulvo::JpegDibStride(8, 3) * 8, 100);
  ulvo::CJpeg jpeg;
  ASSERT_EQ(jpeg.Encode(bits.data(), 8, 8, 80, 1, 0), 0);
  EXPECT_NE(jpeg.GetData(), nullptr);
  jpeg.FreeOutput();
  EXPECT_EQ(jpeg.GetData(), nullptr);
  EXPECT_EQ(jpeg.GetLength(), 0u);
}

}  // namespace
