// YcConverter's live-view bitmap: the 8/5 stretch around the centre at 0.625 steps (blending
// with the row below, black beyond the frame), the four turns, and a header whose image size is
// the padded row stride times the height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "ulvolib/image/YcConverter.h"

using ulvo::YcConverter;
namespace gdi = platform::gdi;

namespace {

// Words of a grey picture whose row y has luma base + y (both pixels of a word alike).
std::vector<uint8_t> GreyRows(int width, int height, int base) {
  std::vector<uint8_t> words;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; x += 2)
      words.insert(words.end(), {uint8_t(base + y), uint8_t(base + y), 128, 128});
  return words;
}

int Luma(const gdi::Dib& dib, int x, int y) { return static_cast<int>(dib.pixel(x, y) & 0xFF); }

TEST(YcConverterView, StretchTurnAndImageSize) {
  struct Case {
    int width, height;
    bool stretch;
    int16_t rotation;
    int outWidth, outHeight;
  };
  const Case cases[] = {
      {4, 480, true, 0, 4, 768},    // 480 rows stretched to 768
      {6, 5, true, 0, 6, 8},
      {6, 3, false, 90, 3, 6},
      {6, 3, false, 180, 6, 3},
      {6, 3, true, 270, 4, 6},
      {2, 2, false, 45, 2, 2},      // not a turn: as it is
  };
  for (const Case& c : cases) {
    YcConverter yc(c.width, c.height, false, 0);
    yc.SetStretch(c.stretch);
    yc.SetRotation(c.rotation);
    ASSERT_TRUE(yc.AllocBuffers(false));
    const std::vector<uint8_t> words = GreyRows(c.width, c.height, 20);
    const auto half = words.size() / 2 / 4 * 4;
    EXPECT_EQ(yc.AddData(words.data(), half, true).bitmap, nullptr) << c.height;  // not complete yet
    gdi::BitmapPtr bitmap = yc.AddData(words.data() + half, words.size() - half, true).bitmap;
    ASSERT_NE(bitmap, nullptr) << c.height;
    const gdi::Dib& dib = bitmap->dib();
    EXPECT_EQ(dib.width(), c.outWidth) << c.height;
    EXPECT_EQ(dib.height(), c.outHeight) << c.height;
    EXPECT_EQ(dib.header().biSizeImage, dib.stride() * static_cast<size_t>(c.outHeight)) << c.height;
    // The same frame once more gives the same picture.
    gdi::BitmapPtr again = yc.MakeViewBitmap();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->dib().pixel(0, 0), dib.pixel(0, 0));
  }
}

TEST(YcConverterView, StretchedRowsReadAroundTheCentre) {
  // 5 rows of luma 20..24 stretch to 8: output row i (from -4) reads at 0.625 i around row 2.
  YcConverter yc(2, 5, false, 0);
  yc.SetStretch(true);
  ASSERT_TRUE(yc.AllocBuffers(false));
  const std::vector<uint8_t> words = GreyRows(2, 5, 20);
  gdi::BitmapPtr bitmap = yc.AddData(words.data(), words.size(), true).bitmap;
  ASSERT_NE(bitmap, nullptr);
  const gdi::Dib& dib = bitmap->dib();
  ASSERT_EQ(dib.height(), 8);
  // Scratch rows: frame row 0 at 4 - 2 = 2; output row k reads 4 + floor(0.625 (k - 4)) and
  // blends towards the row below it.
  for (int k = 0; k < 8; ++k) {
    const float p = static_cast<float>(k - 4) * 0.625f;
    const int g = static_cast<int>(std::floor(p));
    const float f = p - static_cast<float>(g);
    const auto row = [](int scratch) { return scratch >= 2 && scratch < 7 ? 20 + scratch - 2 : 0; };
    const int a = row(4 + g), b = row(4 + g + 1);
    const int want = std::clamp(static_cast<int>(static_cast<float>(a) - f * static_cast<float>(a - b)), 0, 255);
    EXPECT_EQ(Luma(dib, 0, k), want) << k;
  }
  EXPECT_EQ(Luma(dib, 1, 4), 22);  // the centre row is the frame's middle row
}

// A run that ends inside a row: the rest of that row and the whole next row turn black, the
// rows after keep the previous frame; a run ending at a row's end blacks only the next row.
TEST(YcConverterView, RunsThatEndInsideARowBlackTheNextRow) {
  const std::vector<uint8_t> full = GreyRows(4, 3, 100);
  struct Case {
    size_t words;
    std::vector<int> row0, row1, row2;
  };
  const Case cases[] = {
      {1, {100, 100, 0, 0}, {0, 0, 0, 0}, {102, 102, 102, 102}},
      {2, {100, 100, 100, 100}, {0, 0, 0, 0}, {102, 102, 102, 102}},
  };
  for (const Case& c : cases) {
    YcConverter yc(4, 3, false, 0);
    ASSERT_TRUE(yc.AllocBuffers(false));
    ASSERT_NE(yc.AddData(full.data(), full.size(), true).bitmap, nullptr);  // rows 100, 101, 102
    const auto luma = [&](int x, int y) { return yc.WorkBuffer()[(static_cast<size_t>(y) * 4 + x) * 3]; };
    EXPECT_EQ(yc.AddData(full.data(), c.words * 4, true).bitmap, nullptr);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(luma(x, 0), c.row0[static_cast<size_t>(x)]) << c.words << " x " << x;
      EXPECT_EQ(luma(x, 1), c.row1[static_cast<size_t>(x)]) << c.words << " x " << x;
      EXPECT_EQ(luma(x, 2), c.row2[static_cast<size_t>(x)]) << c.words << " x " << x;
    }
  }
}

}  // namespace
