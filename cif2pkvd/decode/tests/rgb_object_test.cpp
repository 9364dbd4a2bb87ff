// Geometry operations of the decoders' picture.

#include <gtest/gtest.h>

#include "cif2pkvd/decode/RGBObject.h"

namespace cif2pkvd {
namespace {

RGBObject gradient(int32_t w, int32_t h, int16_t channels) {
  RGBObject p(w, h, channels, 1, 1);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w * channels; ++x) p.data()[size_t(y) * size_t(w * channels) + size_t(x)] = uint8_t(y + 10);
  return p;
}

TEST(RGBObject, StretchVertical) {
  RGBObject p = gradient(320, 240, 3);
  ASSERT_NE(p.StretchVertical(5, 8), nullptr);
  EXPECT_EQ(p.width(), 320);
  EXPECT_EQ(p.height(), 384);
  const size_t R = 320 * 3;
  struct Row {
    size_t row;
    uint8_t value;
  } rows[] = {{0, 10}, {192, 130}, {193, 130}, {194, 131}, {195, 131}, {383, 155}};
  for (const Row& r : rows)
    for (size_t x : {size_t{0}, R / 2, R - 1}) EXPECT_EQ(p.data()[r.row * R + x], r.value) << r.row << "," << x;

  // An odd width: the last column is not processed and stays 0.
  RGBObject odd = gradient(5, 8, 1);
  ASSERT_NE(odd.StretchVertical(5, 8), nullptr);
  ASSERT_EQ(odd.height(), 12);
  for (int y = 0; y < 12; ++y) EXPECT_EQ(odd.data()[size_t(y) * 5 + 4], 0) << y;
  EXPECT_NE(odd.data()[6 * 5 + 3], 0);

  RGBObject empty;
  EXPECT_EQ(empty.StretchVertical(5, 8), nullptr);
}

TEST(RGBObject, ChannelsRowsAndCrop) {
  RGBObject grey = gradient(4, 2, 1);
  PixelBuffer* before = grey.buffer();
  EXPECT_EQ(grey.ExtractChannel(1), before);
  EXPECT_EQ(grey.channels(), 1);

  RGBObject colour(2, 1, 3, 1, 1);
  const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
  std::copy(std::begin(pixels), std::end(pixels), colour.data());
  RGBObject blue = colour;
  ASSERT_NE(colour.ExtractChannel(1), nullptr);
  EXPECT_EQ(*colour.buffer(), (PixelBuffer{3, 6}));
  blue.ExtractChannel(0);
  EXPECT_EQ(*blue.buffer(), (PixelBuffer{1, 4}));

  RGBObject rows = gradient(2, 3, 1);
  const auto flipped = rows.ConvBMP();
  ASSERT_NE(flipped, nullptr);
  EXPECT_EQ(*flipped, (PixelBuffer{12, 12, 11, 11, 10, 10}));
  EXPECT_EQ(rows.data()[0], 10);  // the picture itself is unchanged

  // A 10-wide cut-out at width - 10 becomes 12 wide, starting two pixels further left.
  RGBObject wide(40, 3, 1, 1, -1);
  for (int i = 0; i < 120; ++i) wide.data()[i] = uint8_t(i);
  const RGBObject cut = wide.Crop(30, 1, 10, 2);
  EXPECT_EQ(cut.width(), 12);
  EXPECT_EQ(cut.height(), 2);
  EXPECT_EQ(cut.rowOrder(), -1);
  EXPECT_EQ(cut.data()[0], 40 + 28);
  EXPECT_EQ(cut.data()[12], 80 + 28);
  EXPECT_EQ(cut.data()[11], 40 + 39);
}

}  // namespace
}  // namespace cif2pkvd
