// BMP files and RGB24 frame operations of the batch library's image layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pkvdconv/image/BmpFiles.h"
#include "pkvdconv/image/Rgb24.h"
#include "pkvdconv/tests/TestFiles.h"
#include "platform/gdi/BmpFile.h"
#include "ulvolib/image/BmpImgObject.h"

namespace pkvdconv {
namespace {

namespace gdi = platform::gdi;
using test::TempFolder;

// A BMP file laid out by hand: headers, `gap` bytes up to the pixels, the pixel bytes.
std::vector<uint8_t> BmpBytes(int32_t width, int32_t height, uint16_t bits, uint32_t offBits,
                              const std::vector<uint8_t>& pixels, uint32_t gapFill = 0x11) {
  // The headers always take their 54 bytes; a smaller pixel offset is only stated.
  std::vector<uint8_t> out(std::max<uint32_t>(offBits, 54), static_cast<uint8_t>(gapFill));
  gdi::BITMAPFILEHEADER fh;
  fh.bfSize = offBits + static_cast<uint32_t>(pixels.size());
  fh.bfOffBits = offBits;
  gdi::BITMAPINFOHEADER ih;
  ih.biWidth = width;
  ih.biHeight = height;
  ih.biBitCount = bits;
  ih.biSizeImage = static_cast<uint32_t>(pixels.size());
  gdi::encodeFileHeader(fh, out.data());
  gdi::encodeInfoHeader(ih, out.data() + 14);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::vector<uint8_t> Ramp(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

TEST(BmpFiles, ReadKeepsTheRowsAsStored) {
  TempFolder dir;
  // 4 x 2, 24 bits, top-down: rows of 12 bytes.
  const std::vector<uint8_t> rows = Ramp(24);
  test::WriteBytes(dir.File("top.bmp"), BmpBytes(4, -2, 24, 54, rows));
  ulvo::BmpImgObject image;
  ASSERT_EQ(ReadBmpFile(dir.File("top.bmp"), image), 1);
  EXPECT_EQ(image.GetOrientation(), -1);
  EXPECT_EQ(image.GetHeight(), 2);
  ASSERT_EQ(image.GetSize(), 24u);
  EXPECT_EQ(0, std::memcmp(image.GetData(), rows.data(), 24));
  // Written back bottom-up with a positive height: the rows change places.
  ASSERT_EQ(WriteBmpFile(dir.File("back.bmp"), image), 1);
  gdi::Dib back;
  ASSERT_EQ(gdi::readBmpFile(dir.File("back.bmp"), back), gdi::BmpStatus::Ok);
  EXPECT_TRUE(back.isBottomUp());
  const std::string bytes = test::ReadAll(dir.File("back.bmp"));
  EXPECT_EQ(0, std::memcmp(bytes.data() + 54, rows.data() + 12, 12));
  EXPECT_EQ(0, std::memcmp(bytes.data() + 66, rows.data(), 12));
}

TEST(BmpFiles, ColourTablesAndGaps) {
  TempFolder dir;
  // 8 bits with its 1024-byte table.
  std::vector<uint8_t> file = BmpBytes(4, 1, 8, 1078, {9, 8, 7, 6}, 0x22);
  test::WriteBytes(dir.File("grey.bmp"), file);
  ulvo::BmpImgObject image;
  ASSERT_EQ(ReadBmpFile(dir.File("grey.bmp"), image), 1);
  ASSERT_EQ(image.GetColorTable().size(), 256u);
  EXPECT_EQ(image.GetColorTable()[255].rgbBlue, 0x22);
  EXPECT_EQ(image.GetData()[0], 9);
  // 24 bits whose pixels start well after the headers: the gap is skipped, not stored.
  test::WriteBytes(dir.File("gap.bmp"), BmpBytes(1, 1, 24, 600, {1, 2, 3, 0}));
  ASSERT_EQ(ReadBmpFile(dir.File("gap.bmp"), image), 1);
  EXPECT_TRUE(image.GetColorTable().empty());
  EXPECT_EQ(image.GetData()[2], 3);
  // A 5-pixel-wide picture is held 8 wide; the file's shorter rows are read as one block.
  test::WriteBytes(dir.File("five.bmp"), BmpBytes(5, 1, 24, 54, Ramp(16)));
  ASSERT_EQ(ReadBmpFile(dir.File("five.bmp"), image), 1);
  EXPECT_EQ(image.GetSize(), 24u);
  EXPECT_EQ(image.GetData()[15], Ramp(16)[15]);
  EXPECT_EQ(image.GetData()[16], 0);
}

TEST(BmpFiles, RefusesWhatDoesNotFitTheFile) {
  TempFolder dir;
  struct Bad {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> wrongType = BmpBytes(1, 1, 24, 54, {0, 0, 0, 0});
  wrongType[0] = 'X';
  const Bad cases[] = {
      {"short header", std::vector<uint8_t>(30, 0x42)},
      {"not BM", wrongType},
      {"offset inside the headers", BmpBytes(1, 1, 24, 20, {0, 0, 0, 0})},
      {"offset past the end", [] {
         std::vector<uint8_t> b = BmpBytes(1, 1, 24, 54, {0, 0, 0, 0});
         b[10] = 0xFF;
         b[11] = 0x7F;
         return b;
       }()},
      {"rows the file cannot hold", BmpBytes(60000, 60000, 24, 54, {0, 0, 0, 0})},
      {"zero width", BmpBytes(0, 1, 24, 54, {0, 0, 0, 0})},
  };
  ulvo::BmpImgObject image;
  for (const Bad& c : cases) {
    test::WriteBytes(dir.File("bad.bmp"), c.bytes);
    EXPECT_EQ(ReadBmpFile(dir.File("bad.bmp"), image), 0) << c.name;
  }
  EXPECT_EQ(ReadBmpFile(dir.File("missing.bmp"), image), 0);
  EXPECT_EQ(LoadBmpBitmap(dir.File("missing.bmp")), nullptr);
  EXPECT_THROW(WriteBmpFile(dir.File("no/such/folder.bmp"), image), FileException);
}

TEST(BmpFiles, BitmapsToFilesAndBack) {
  TempFolder dir;
  gdi::Dib dib(3, 2, 24);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) dib.setPixel(x, y, gdi::RGB(static_cast<uint8_t>(40 * x), static_cast<uint8_t>(90 * y), 200));
  gdi::Bitmap bitmap(std::move(dib));
  const std::string path = test::SampleFolder() + "/saved_bitmap.bmp";
  ASSERT_EQ(SaveBitmapToBmp(&bitmap, path), 1);
  gdi::BitmapPtr loaded = LoadBmpBitmap(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width(), 3);
  EXPECT_EQ(loaded->dib().pixel(2, 1), gdi::RGB(80, 90, 200));
  EXPECT_EQ(SaveBitmapToBmp(nullptr, dir.File("none.bmp")), 0);
}

TEST(Rgb24, RotateFlipMirrorCrop) {
  // 4 x 2: pixel (row r, column c) holds r * 10 + c in all three bytes.
  std::vector<uint8_t> src(4 * 2 * 3);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 3; ++k) src[(r * 4 + c) * 3 + k] = static_cast<uint8_t>(r * 10 + c);
  std::vector<uint8_t> dst(src.size(), 0xEE);
  ASSERT_EQ(RotateRgb24(dst.data(), src.data(), 90, 4, 2), 0);
  EXPECT_EQ(dst[0], 10);  // (row 1, column 0)
  EXPECT_EQ(dst[3], 0);   // (row 0, column 0)
  EXPECT_EQ(dst[(3 * 2 + 1) * 3], 3);
  ASSERT_EQ(RotateRgb24(dst.data(), src.data(), 270, 4, 2), 0);
  EXPECT_EQ(dst[0], 3);
  ASSERT_EQ(RotateRgb24(dst.data(), src.data(), 180, 4, 2), 0);
  EXPECT_EQ(dst[0], 13);
  std::vector<uint8_t> untouched(src.size(), 0xEE);
  EXPECT_EQ(RotateRgb24(untouched.data(), src.data(), 45, 4, 2), -1);
  EXPECT_EQ(untouched, std::vector<uint8_t>(src.size(), 0xEE));
  FlipRgb24(dst.data(), src.data(), 4, 2);
  EXPECT_EQ(dst[0], 10);
  MirrorRgb24(dst.data(), src.data(), 4, 2);
  EXPECT_EQ(dst[0], 3);
  std::vector<uint8_t> one = {1, 2, 3}, oneOut(3);
  MirrorRgb24(oneOut.data(), one.data(), 1, 1);
  EXPECT_EQ(oneOut, one);
  std::vector<uint8_t> crop(2 * 1 * 3);
  ASSERT_EQ(CropRgb24(crop.data(), src.data(), 4, 2, 1, 1, 3, 2), 0);
  EXPECT_EQ(crop[0], 11);
  EXPECT_EQ(crop[3], 12);
  EXPECT_EQ(CropRgb24(crop.data(), src.data(), 4, 2, 3, 0, 5, 1), -1);
  EXPECT_EQ(CropRgb24(crop.data(), src.data(), 4, 2, -1, 0, 1, 1), -1);
}

}  // namespace
}  // namespace pkvdconv
