#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace platform::gdi;

namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A 3 × 2 picture with a different colour in every pixel.
Dib sample(int bits) {
  Dib dib(3, 2, bits);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) dib.setPixel(x, y, RGB(uint8_t(10 + x), uint8_t(20 + y), uint8_t(30 + x + y)));
  return dib;
}

}  // namespace

TEST(BmpFile, HeaderBytesAreExactForEachDepth) {
  struct Case {
    int bits;
    uint32_t stride, tableEntries;
  } cases[] = {{8, 4, 256}, {24, 12, 0}, {32, 12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    Dib dib(3, 2, c.bits);
    std::vector<uint8_t> bytes = encodeBmp(dib);
    uint32_t offBits = 54 + 4 * c.tableEntries;
    uint32_t sizeImage = c.stride * 2;
    ASSERT_EQ(bytes.size(), offBits + sizeImage);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(le32(bytes, 2), offBits + sizeImage);  // bfSize
    EXPECT_EQ(le32(bytes, 6), 0u);                    // both reserved fields
    EXPECT_EQ(le32(bytes, 10), offBits);
    EXPECT_EQ(le32(bytes, 14), 40u);  // biSize
    EXPECT_EQ(le32(bytes, 18), 3u);   // biWidth
    EXPECT_EQ(le32(bytes, 22), 2u);   // biHeight: bottom-up
    EXPECT_EQ(le16(bytes, 26), 1u);   // biPlanes
    EXPECT_EQ(le16(bytes, 28), c.bits);
    EXPECT_EQ(le32(bytes, 30), 0u);   // BI_RGB
    EXPECT_EQ(le32(bytes, 34), sizeImage);
    for (size_t at = 38; at < 54; at += 4) EXPECT_EQ(le32(bytes, at), 0u);  // resolutions, counts
  }
  // The 8-bit table is a grey ramp of RGBQUADs: entry 255 is white with a zero fourth byte.
  std::vector<uint8_t> grey = encodeBmp(Dib(3, 2, 8));
  EXPECT_EQ(le32(grey, 54 + 255 * 4), 0x00FFFFFFu);
}

TEST(BmpFile, RowsAreBottomUpAndPaddedAndRoundTrip) {
  Dib dib = sample(24);
  std::vector<uint8_t> bytes = encodeBmp(dib);
  // First row in the file is the bottom row (y = 1): pixel (0, 1) as blue, green, red.
  EXPECT_EQ(bytes[54], 31);
  EXPECT_EQ(bytes[55], 21);
  EXPECT_EQ(bytes[56], 10);
  EXPECT_EQ(bytes[54 + 9], 0);  // padding of the 9-byte row
  EXPECT_EQ(bytes[54 + 12 + 2], 10);  // second file row is the top row

  std::string pattern = (std::filesystem::temp_directory_path() / "tvx_bmp_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::path dir = pattern;
  for (int bits : {8, 24, 32}) {
    SCOPED_TRACE(bits);
    Dib original = sample(bits);
    std::string path = (dir / ("p" + std::to_string(bits) + ".bmp")).string();
    ASSERT_EQ(writeBmpFile(path, original), BmpStatus::Ok);
    Dib back;
    ASSERT_EQ(readBmpFile(path, back), BmpStatus::Ok);
    EXPECT_EQ(encodeBmp(back), encodeBmp(original));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(back.pixel(x, y), original.pixel(x, y));
  }
  std::filesystem::remove_all(dir);
  Dib missing;
  EXPECT_EQ(readBmpFile((dir / "none.bmp").string(), missing), BmpStatus::OpenFailed);
}

TEST(BmpFile, TopDownFileReadsInPictureOrder) {
  std::vector<uint8_t> bytes = encodeBmp(sample(24));
  set32(bytes, 22, uint32_t(-2));  // same rows, now declared top-down
  Dib dib;
  ASSERT_EQ(parseBmp(bytes.data(), bytes.size(), dib), BmpStatus::Ok);
  EXPECT_FALSE(dib.isBottomUp());
  EXPECT_EQ(dib.pixel(0, 0), sample(24).pixel(0, 1));
}

TEST(BmpFile, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = encodeBmp(sample(8));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    BmpStatus expected;
  } cases[] = {
      {"signature", [](auto& b) { b[0] = 'X'; }, BmpStatus::NotBmp},
      {"too short for headers", [](auto& b) { b.resize(30); }, BmpStatus::BadHeader},
      {"pixels cut short", [](auto& b) { b.resize(b.size() - 1); }, BmpStatus::Truncated},
      {"offset past the end", [](auto& b) { set32(b, 10, 0x7FFFFFF0); }, BmpStatus::Truncated},
      {"offset inside the table", [](auto& b) { set32(b, 10, 54 + 16); }, BmpStatus::BadHeader},
      {"table larger than depth", [](auto& b) { set32(b, 46, 300); }, BmpStatus::BadHeader},
      {"table of a million", [](auto& b) { set32(b, 46, 1000000); }, BmpStatus::BadHeader},
      {"zero width", [](auto& b) { set32(b, 18, 0); }, BmpStatus::BadHeader},
      {"negative width", [](auto& b) { set32(b, 18, uint32_t(-3)); }, BmpStatus::BadHeader},
      {"zero height", [](auto& b) { set32(b, 22, 0); }, BmpStatus::BadHeader},
      {"huge picture", [](auto& b) { set32(b, 18, 0x7FFFFFFF), set32(b, 22, 0x7FFFFFFF); }, BmpStatus::BadHeader},
      {"two planes", [](auto& b) { b[26] = 2; }, BmpStatus::BadHeader},
      {"odd depth", [](auto& b) { b[28] = 7; }, BmpStatus::Unsupported},
      {"run-length", [](auto& b) { set32(b, 30, BI_RLE8); }, BmpStatus::Unsupported},
      {"core header", [](auto& b) { set32(b, 14, 12); }, BmpStatus::Unsupported},
      {"header past the end", [](auto& b) { set32(b, 14, 0xFFFF); }, BmpStatus::BadHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    Dib out(1, 1, 24);
    EXPECT_EQ(parseBmp(bytes.data(), bytes.size(), out), c.expected);
    EXPECT_EQ(out.width(), 1);  // untouched
  }
}

TEST(PackedDib, RoundTripAndBoundsChecks) {
  Dib dib = sample(8);
  std::vector<uint8_t> packed = dib.toPacked();
  ASSERT_EQ(packed.size(), 40u + 1024u + 8u);
  Dib back;
  ASSERT_TRUE(Dib::fromPacked(packed.data(), packed.size(), back));
  EXPECT_EQ(back.toPacked(), packed);
  EXPECT_FALSE(Dib::fromPacked(packed.data(), packed.size() - 1, back));
  EXPECT_FALSE(Dib::fromPacked(packed.data(), 39, back));
  set32(packed, 32, 257);  // biClrUsed beyond what 8 bits can index
  EXPECT_FALSE(Dib::fromPacked(packed.data(), packed.size(), back));
}

TEST(Bitmap, HandlesAreCheckedBeforeUse) {
  BITMAPINFOHEADER header;
  header.biWidth = 5;
  header.biHeight = 3;
  header.biBitCount = 24;
  void* bits = nullptr;
  BitmapPtr bitmap = CreateDIBSection(header, nullptr, &bits);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bits, bitmap->bits());

  BITMAP info;
  ASSERT_TRUE(GetObject(bitmap.get(), info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 3);
  EXPECT_EQ(info.bmWidthBytes, 16);
  EXPECT_EQ(info.bmBitsPixel, 24);

  const void* stale = bitmap.get();
  bitmap.reset();
  EXPECT_FALSE(GetObject(stale, info));
  EXPECT_FALSE(GetObject(nullptr, info));
  EXPECT_FALSE(GetObject(reinterpret_cast<void*>(intptr_t{-1}), info));
  EXPECT_FALSE(GetObject(&info, info));  // something that is no bitmap

  header.biCompression = BI_RLE8;
  EXPECT_FALSE(CreateDIBSection(header, nullptr, &bits));
  EXPECT_EQ(bits, nullptr);
}

TEST(Bitmap, GetAndSetDIBitsConvertDepthAndRowOrder) {
  Bitmap bitmap(sample(8));  // a grey-ramp table: every colour reads back as grey
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader.biWidth = 3;
  bmi->bmiHeader.biHeight = 2;
  bmi->bmiHeader.biBitCount = 0;
  EXPECT_EQ(GetDIBits(&bitmap, 0, 2, nullptr, bmi, DIB_RGB_COLORS), 2);  // completes the header
  EXPECT_EQ(bmi->bmiHeader.biBitCount, 8);
  EXPECT_EQ(bmi->bmiHeader.biSizeImage, 8u);

  // As 24-bit bottom-up rows: the same bytes as the converted picture.
  bmi->bmiHeader.biBitCount = 24;
  std::vector<uint8_t> rows(24, 0xAA);
  ASSERT_EQ(GetDIBits(&bitmap, 0, 2, rows.data(), bmi, DIB_RGB_COLORS), 2);
  Dib expected = bitmap.dib().convertTo(24);
  EXPECT_EQ(0, std::memcmp(rows.data(), expected.bits(), 24));

  // Top-down 32-bit, only the first line: the picture's top row.
  bmi->bmiHeader.biBitCount = 32;
  bmi->bmiHeader.biHeight = -2;
  std::vector<uint8_t> top(12, 0);
  ASSERT_EQ(GetDIBits(&bitmap, 0, 1, top.data(), bmi, DIB_RGB_COLORS), 1);
  EXPECT_EQ(RGB(top[2], top[1], top[0]), bitmap.dib().pixel(0, 0));

  bmi->bmiHeader.biWidth = 4;  // not the bitmap's size
  EXPECT_EQ(GetDIBits(&bitmap, 0, 2, top.data(), bmi, DIB_RGB_COLORS), 0);

  // Writing 24-bit rows into a 32-bit bitmap: scan line 1 of a bottom-up layout is the top row.
  Bitmap target(Dib(3, 2, 32));
  BITMAPINFO source{};
  source.bmiHeader.biWidth = 3;
  source.bmiHeader.biHeight = 2;
  source.bmiHeader.biBitCount = 24;
  const uint8_t line[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
  ASSERT_EQ(SetDIBits(&target, 1, 1, line, &source, DIB_RGB_COLORS), 1);
  EXPECT_EQ(target.dib().pixel(0, 0), RGB(3, 2, 1));
  EXPECT_EQ(target.dib().pixel(2, 0), RGB(9, 8, 7));
  EXPECT_EQ(target.dib().pixel(0, 1), RGB(0, 0, 0));
  EXPECT_EQ(SetDIBits(&target, 2, 1, line, &source, DIB_RGB_COLORS), 0);  // past the last line
}
