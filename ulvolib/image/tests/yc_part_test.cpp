// YcConverter's run-by-run conversion: the arithmetic of both component orders, frames that
// arrive in pieces, black rows, the sizes, odd widths and the packed result.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/gdi/Dib.h"
#include "ulvolib/image/YcConverter.h"

using ulvo::YcConverter;

namespace {

std::array<uint8_t, 3> Pixel(const uint8_t* rows, int width, int x, int y) {
  const uint8_t* p = rows + (static_cast<size_t>(y) * width + x) * 3;
  return {p[0], p[1], p[2]};
}

TEST(YcConverterPart, WordArithmeticOfBothOrders) {
  struct Case {
    int order;
    std::array<uint8_t, 4> bytes;
    std::array<uint8_t, 3> first, second;  // B, G, R
  };
  const Case cases[] = {
      {1, {128, 100, 128, 200}, {100, 100, 100}, {200, 200, 200}},
      {0, {255, 0, 255, 255}, {255, 121, 255}, {225, 0, 178}},
      {0, {16, 235, 128, 128}, {16, 16, 16}, {235, 235, 235}},
  };
  for (const Case& c : cases) {
    YcConverter yc(2, 1, false, c.order);
    ASSERT_TRUE(yc.AllocBuffers(true));
    ASSERT_EQ(yc.ConvertPart(c.bytes.data(), 4), 1);
    const uint8_t* out = yc.OutputBuffer() + platform::gdi::kInfoHeaderSize;
    EXPECT_EQ(Pixel(out, 2, 0, 0), c.first) << c.order;
    EXPECT_EQ(Pixel(out, 2, 1, 0), c.second) << c.order;
  }
  YcConverter yc(2, 1, false, 0);
  EXPECT_EQ(yc.SetComponentOrder(1), 0);
  EXPECT_EQ(yc.SetComponentOrder(5), 4);
  EXPECT_EQ(yc.GetY0(0xC8006400u), 100);  // order 1 kept: Y0 at bits 8-15
  EXPECT_EQ(yc.GetY1(0xC8006400u), 200);
  EXPECT_EQ(yc.GetCb(0x000000FF), 127);
  EXPECT_EQ(yc.GetCr(0x00000000), -128);
}

TEST(YcConverterPart, AFrameInPiecesWithBlackRows) {
  // 4 × 2 pixels: 4 words. 8 bytes (one row) at a time completes on the second call.
  std::vector<uint8_t> words;
  for (int i = 0; i < 4; ++i) words.insert(words.end(), {uint8_t(50 + i), uint8_t(60 + i), 128, 128});
  YcConverter yc(4, 2, false, 0);
  ASSERT_TRUE(yc.AllocBuffers(true));
  EXPECT_EQ(yc.ConvertPart(words.data(), 8), 0);
  EXPECT_EQ(yc.ConvertedPixels(), 4u);
  // The row after a run that ends at a row's end is black.
  EXPECT_EQ(Pixel(yc.WorkBuffer(), 4, 0, 1), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(yc.ConvertPart(words.data() + 8, 8), 1);
  EXPECT_EQ(yc.ConvertedPixels(), 8u);
  // The packed result is bottom-up and its header tells what is there.
  const platform::gdi::BITMAPINFOHEADER h = platform::gdi::decodeInfoHeader(yc.OutputBuffer());
  EXPECT_EQ(h.biWidth, 4);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biSizeImage, 24u);
  const uint8_t* rows = yc.OutputBuffer() + platform::gdi::kInfoHeaderSize;
  EXPECT_EQ(Pixel(rows, 4, 0, 0)[0], 52);  // memory row 0 is the picture's bottom row
  EXPECT_EQ(Pixel(rows, 4, 0, 1)[0], 50);

  // A complete frame starts over; 2 bytes convert nothing and blank the rest of the row.
  EXPECT_EQ(yc.ConvertPart(words.data(), 4), 0);
  EXPECT_EQ(yc.ConvertedPixels(), 2u);
  EXPECT_EQ(yc.ConvertPart(words.data(), 2), 0);
  EXPECT_EQ(yc.ConvertedPixels(), 2u);
  EXPECT_EQ(Pixel(yc.WorkBuffer(), 4, 2, 0), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(Pixel(yc.WorkBuffer(), 4, 0, 0)[0], 50);

  // With the bitmap: none until the frame is complete.
  YcConverter shown(4, 2, false, 0);
  ASSERT_TRUE(shown.AllocBuffers(true));
  EXPECT_EQ(shown.ConvertPartBitmap(words.data(), 8), nullptr);
  EXPECT_NE(shown.ConvertPartBitmap(words.data() + 8, 8), nullptr);
}

TEST(YcConverterPart, SizesAndRefusals) {
  struct Case {
    int32_t width, height;
    bool field;
    int32_t output;
    int64_t padded;
  };
  for (const Case& c : {Case{4, 300, true, 480, 4 * 480}, Case{4, 243, true, 388, 4 * 388},
                        Case{6, 3, false, 3, 7 * 4}}) {
    YcConverter yc(c.width, c.height, c.field, 0);
    EXPECT_EQ(yc.GetOutputHeight(), c.output) << c.height;
    EXPECT_EQ(yc.GetPaddedPixelCount(), c.padded) << c.height;
    EXPECT_EQ(yc.GetPixelCount(), int64_t{c.width} * c.height);
    EXPECT_EQ(yc.GetFieldFlag(), c.field);
  }
  // An odd width is refused: nothing is converted.
  const uint8_t words[16] = {};
  YcConverter odd(3, 1, false, 0);
  ASSERT_TRUE(odd.AllocBuffers(true));
  EXPECT_EQ(odd.ConvertPart(words, sizeof words), 0);
  EXPECT_EQ(odd.ConvertedPixels(), 0u);
  // No buffers: nothing.
  YcConverter bare(2, 1, false, 0);
  EXPECT_EQ(bare.ConvertPart(words, 4), 0);
}

TEST(YcConverterPart, TurnedAndFieldResultsKeepTheirHeaderTrue) {
  // 2 × 4 pixels of distinct greys, rows from the top: 10 11 / 20 21 / 30 31 / 40 41.
  std::vector<uint8_t> words;
  for (int row = 1; row <= 4; ++row) words.insert(words.end(), {uint8_t(10 * row), uint8_t(10 * row + 1), 128, 128});
  struct Case {
    int16_t rotation;
    bool field;
    int32_t width, height;
    std::array<uint8_t, 4> topRow;  // the picture's top row after turning (up to 4 pixels)
  };
  const Case cases[] = {
      {0, true, 2, 4, {10, 11, 0, 0}},
      {90, false, 4, 2, {40, 30, 20, 10}},
      {180, false, 2, 4, {41, 40, 0, 0}},
      {270, false, 4, 2, {11, 21, 31, 41}},
  };
  for (const Case& c : cases) {
    YcConverter yc(2, 4, c.field, 0);
    yc.SetRotation(c.rotation);
    ASSERT_TRUE(yc.AllocBuffers(true));
    ASSERT_EQ(yc.ConvertPart(words.data(), words.size()), 1) << c.rotation;
    const platform::gdi::BITMAPINFOHEADER h = platform::gdi::decodeInfoHeader(yc.OutputBuffer());
    EXPECT_EQ(h.biWidth, c.width) << c.rotation;
    EXPECT_EQ(h.biHeight, c.height) << c.rotation;
    const uint8_t* rows = yc.OutputBuffer() + platform::gdi::kInfoHeaderSize;
    for (int x = 0; x < c.width; ++x)
      EXPECT_EQ(Pixel(rows, c.width, x, c.height - 1)[0], c.topRow[x]) << c.rotation << " x " << x;
  }
}

}  // namespace
