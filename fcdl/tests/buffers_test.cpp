// The raw-frame buffer, the displayed size and the preview buffer: sizes by model, turned sizes
// by angle, zero-filled memory and refusals of sizes that cannot be.

#include <gtest/gtest.h>

#include <algorithm>

#include "fcdl/DispImgSize.h"
#include "fcdl/FcDstBuf.h"
#include "fcdl/PkvFrmBuf.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {
namespace {

TEST(FcdlPkvFrmBuf, SizesByModelAndRefusals) {
  struct Case {
    int32_t w, h;
    int16_t bits, extra;
    uint32_t bytes;
  } cases[] = {{1280, 1024, 10, 0, 1638400}, {512, 512, 10, 0, 327680}, {2624, 1928, 12, 0, 7588608},
               {3, 1, 10, 1, 5}, {0, 0, 12, 0, 0}};
  for (const Case& c : cases) {
    CPkvFrmBuf buffer(c.w, c.h, c.bits, c.extra);
    EXPECT_EQ(buffer.size, c.bytes) << c.w << "x" << c.h;
    ASSERT_NE(buffer.Data(), nullptr);
    EXPECT_TRUE(std::all_of(buffer.Data(), buffer.Data() + buffer.size, [](uint8_t b) { return b == 0; }));
  }
  EXPECT_THROW(CPkvFrmBuf(-1, 10, 12, 0), ulvo::ulvoException);
  EXPECT_THROW(CPkvFrmBuf(65536, 65536, 16, 0), ulvo::ulvoException);
}

TEST(FcdlDispImgSize, TurnsAt90And270) {
  struct Case {
    int16_t angle;
    int32_t w, h;
  } cases[] = {{0, 1280, 1024}, {90, 1024, 1280}, {180, 1280, 1024}, {270, 1024, 1280}, {45, 1280, 1024}};
  for (const Case& c : cases) {
    CDispImgSize size;
    size.Init(1280, 1024, c.angle);
    EXPECT_EQ(size.baseWidth, 1280);
    EXPECT_EQ(size.baseHeight, 1024);
    EXPECT_EQ(size.width, c.w) << c.angle;
    EXPECT_EQ(size.height, c.h) << c.angle;
  }
}

TEST(FcdlFcDstBuf, HoldsAHeaderAndTwentyFourBitPixels) {
  CFcDstBuf buffer(2624, 1928);
  EXPECT_EQ(buffer.Size(), 2624u * 1928u * 3u + 40u);
  EXPECT_TRUE(std::all_of(buffer.Data(), buffer.Data() + 4096, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(CFcDstBuf(0, 0).Size(), 40u);
  EXPECT_THROW(CFcDstBuf(-2, 3), ulvo::ulvoException);
}

}  // namespace
}  // namespace fcdl
