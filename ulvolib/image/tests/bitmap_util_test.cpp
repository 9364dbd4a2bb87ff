#include "ulvolib/image/BitmapUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform::gdi;

namespace {

// Distinct colour per picture position.
COLORREF mark(int x, int y) { return RGB(uint8_t(x * 40 + 1), uint8_t(y * 60 + 2), uint8_t(7 + x + 10 * y)); }

BitmapPtr sample(int width, int height, int bits = 24) {
  auto bitmap = std::make_unique<Bitmap>(Dib(width, height, bits));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap->dib().setPixel(x, y, mark(x, y));
  return bitmap;
}

}  // namespace

TEST(RotateBitmap, TurnsAFiveByThreePictureByEachRightAngle) {
  // 5 pixels of 3 bytes do not fill whole 4-byte units: every row carries padding.
  const int w = 5, h = 3;
  struct Case {
    int angle, width, height;
    int (*toX)(int x, int y);
    int (*toY)(int x, int y);
  } cases[] = {
      {90, h, w, [](int, int y) { return h - 1 - y; }, [](int x, int) { return x; }},
      {180, w, h, [](int x, int) { return w - 1 - x; }, [](int, int y) { return h - 1 - y; }},
      {270, h, w, [](int, int y) { return y; }, [](int x, int) { return w - 1 - x; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    BitmapPtr turned = ulvo::RotateBitmap(nullptr, sample(w, h), c.angle);
    ASSERT_TRUE(turned);
    const Dib& dib = turned->dib();
    EXPECT_EQ(dib.bitCount(), 24);
    EXPECT_TRUE(dib.isBottomUp());
    ASSERT_EQ(dib.width(), c.width);
    ASSERT_EQ(dib.height(), c.height);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(dib.pixel(c.toX(x, y), c.toY(x, y)), mark(x, y)) << x << "," << y;
    // Padding bytes of the result stay zero.
    for (int row = 0; row < dib.height(); ++row)
      for (size_t i = size_t(dib.width()) * 3; i < dib.stride(); ++i)
        EXPECT_EQ(dib.bits()[row * dib.stride() + i], 0);
  }
}

TEST(RotateBitmap, OtherAnglesAndDepths) {
  BitmapPtr source = sample(4, 2);
  Bitmap* raw = source.get();
  BitmapPtr same = ulvo::RotateBitmap(nullptr, std::move(source), 45);
  EXPECT_EQ(same.get(), raw);  // handed back untouched
  EXPECT_FALSE(ulvo::RotateBitmap(nullptr, nullptr, 90));

  // An 8-bit picture is read through its colour table.
  BitmapPtr grey = std::make_unique<Bitmap>(Dib(2, 1, 8));
  grey->dib().scanLine(0)[0] = 255;
  BitmapPtr turned = ulvo::RotateBitmap(nullptr, std::move(grey), 90);
  ASSERT_EQ(turned->dib().bitCount(), 24);
  EXPECT_EQ(turned->dib().pixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(turned->dib().pixel(0, 1), RGB(0, 0, 0));
}

TEST(BitmapUtil, SizeAndSections) {
  void* bits = reinterpret_cast<void*>(1);
  BitmapPtr section = ulvo::CreateDibSection(nullptr, 7, 3, 24, &bits);
  ASSERT_TRUE(section);
  EXPECT_EQ(bits, section->bits());
  EXPECT_TRUE(section->dib().isBottomUp());
  EXPECT_EQ(section->dib().stride(), 24u);
  EXPECT_FALSE(ulvo::CreateDibSection(nullptr, 0, 3, 24, &bits));
  EXPECT_EQ(bits, nullptr);
  EXPECT_FALSE(ulvo::CreateDibSection(nullptr, 3, 3, 12, nullptr));

  int width = 0, height = 0;
  EXPECT_TRUE(ulvo::GetBitmapSize(section.get(), width, height));
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 3);
  EXPECT_FALSE(ulvo::GetBitmapSize(nullptr, width, height));
  EXPECT_FALSE(ulvo::GetBitmapSize(reinterpret_cast<void*>(intptr_t{-1}), width, height));
  const void* gone = section.get();
  section.reset();
  EXPECT_FALSE(ulvo::GetBitmapSize(gone, width, height));
}

TEST(BitmapUtil, BitmapFromDibTakesTheColourTableAfterTheHeader) {
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
  BITMAPINFOHEADER header;
  header.biWidth = 3;
  header.biHeight = 2;
  header.biBitCount = 8;
  header.biClrUsed = 2;
  std::memcpy(info.data(), &header, sizeof header);
  RGBQUAD table[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};  // red, blue
  std::memcpy(info.data() + sizeof header, table, sizeof table);
  const uint8_t pixels[8] = {1, 0, 1, 0, 0, 1, 0, 0};  // bottom row first, rows of 4 bytes
  auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());

  void* bits = nullptr;
  BitmapPtr bitmap = ulvo::CreateBitmapFromDib(nullptr, bmi, pixels, &bits);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bits, bitmap->bits());
  EXPECT_EQ(bitmap->dib().pixel(0, 1), RGB(0, 0, 255));  // bottom-left
  EXPECT_EQ(bitmap->dib().pixel(1, 0), RGB(0, 0, 255));
  EXPECT_EQ(bitmap->dib().pixel(0, 0), RGB(255, 0, 0));

  EXPECT_FALSE(ulvo::CreateBitmapFromDib(nullptr, bmi, nullptr, &bits));
  header.biClrUsed = 300;
  std::memcpy(info.data(), &header, sizeof header);
  EXPECT_FALSE(ulvo::CreateBitmapFromDib(nullptr, bmi, pixels, &bits));
}

// A packed DIB: header, a table of 2^8 entries when biClrUsed is 0, then the rows; a packet
// shorter than the header describes gives nothing.
TEST(BitmapUtil, PackedDibTakesItsTableAndRowsFromOneBuffer) {
  BITMAPINFOHEADER header;
  header.biWidth = 3;
  header.biHeight = 2;
  header.biBitCount = 8;  // biClrUsed 0: 256 entries
  std::vector<uint8_t> packed(sizeof header + 256 * sizeof(RGBQUAD) + 2 * 4, 0);
  std::memcpy(packed.data(), &header, sizeof header);
  const RGBQUAD blue{255, 0, 0, 0};
  std::memcpy(packed.data() + sizeof header + 7 * sizeof(RGBQUAD), &blue, sizeof blue);
  packed[sizeof header + 256 * sizeof(RGBQUAD) + 1] = 7;  // bottom row, second pixel

  void* bits = nullptr;
  BitmapPtr bitmap = ulvo::CreateDIBitmapFromPackedDib(nullptr, packed.data(), packed.size(), &bits);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bits, bitmap->bits());
  EXPECT_EQ(bitmap->dib().pixel(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(bitmap->dib().pixel(0, 1), RGB(0, 0, 0));

  for (size_t cut : {size_t{1}, size_t{8}, packed.size() - sizeof header}) {
    EXPECT_FALSE(ulvo::CreateDIBitmapFromPackedDib(nullptr, packed.data(), packed.size() - cut, &bits)) << cut;
    EXPECT_EQ(bits, nullptr);
  }
  header.biSize = 12;  // not the 40-byte header
  std::memcpy(packed.data(), &header, sizeof header);
  EXPECT_FALSE(ulvo::CreateDIBitmapFromPackedDib(nullptr, packed.data(), packed.size(), &bits));
}
