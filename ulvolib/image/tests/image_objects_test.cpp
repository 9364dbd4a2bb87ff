#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/BmpFile.h"
#include "ulvolib/image/BmpFileReader.h"
#include "ulvolib/image/BmpImgObject.h"
#include "ulvolib/image/MultiplImgObject.h"
#include "ulvolib/image/YcConverter.h"

using namespace ulvo;
using platform::gdi::RGB;

namespace {

std::filesystem::path freshDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "imgobj-XXXXXX").string();
  return mkdtemp(templ.data());
}

TEST(ImageAllocation, SizesOrientationAndFailure) {
  IMGObject image;
  ASSERT_TRUE(image.Allocate(10, -5, 1, 12));
  EXPECT_EQ(image.GetSize(), 100u);
  EXPECT_EQ(image.GetHeight(), 5);
  EXPECT_EQ(image.GetOrientation(), -1);

  // 24-bit width 5: rows of 8 pixels are allocated, the header keeps width 5.
  BmpImgObject bmp;
  ASSERT_TRUE(bmp.SetSize(5, 2, 24));
  EXPECT_EQ(bmp.GetSize(), 2u * 24u);
  EXPECT_EQ(bmp.GetHeader().biWidth, 5);
  EXPECT_EQ(bmp.GetHeader().biHeight, 2);
  // 32 bits: three channels of 10 bits rounded up to 2 bytes.
  ASSERT_TRUE(bmp.SetSize(4, 1, 32));
  EXPECT_EQ(bmp.GetSize(), 24u);

  // A block too large for the size field fails the operation: no block and no size.
  EXPECT_FALSE(image.Allocate(70000, 70000, 1, 8));
  EXPECT_EQ(image.GetData(), nullptr);
  EXPECT_EQ(image.GetSize(), 0u);
  EXPECT_THROW(MemoryObject(uint64_t{1} << 33), std::bad_alloc);
}

TEST(ImageAllocation, PaletteSizes) {
  const std::pair<int, uint32_t> cases[] = {{1, 2}, {4, 16}, {8, 256}, {16, 65536}, {24, 0}, {48, 0}};
  for (auto [bits, entries] : cases) {
    BmpImgObject bmp;
    ASSERT_TRUE(bmp.SetColorTable(bits, nullptr));
    EXPECT_EQ(bmp.GetColorTable().size(), entries) << bits;
    EXPECT_EQ(bmp.GetBitsPerPixel(), bits);
  }
}

TEST(BmpImage, FlippedBitsSwapRowsAndRedBlue) {
  // Bottom-up BGR 2 × 2.
  const uint8_t src[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  BmpImgObject bmp;
  ASSERT_TRUE(bmp.SetBitsFlipped(2, 2, 3, 24, src));
  const uint8_t want[12] = {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};
  EXPECT_EQ(0, std::memcmp(bmp.GetData(), want, 12));

  // 16-bit samples are shifted down to 8 bits (12 bits a sample: shift 4).
  const uint16_t wide[6] = {0x0FF0, 0x0100, 0x0010, 0x0FFF, 0x0000, 0x0800};
  ASSERT_TRUE(bmp.SetBitsFlipped(2, 1, 3, 36, wide));
  const uint8_t want16[6] = {0x01, 0x10, 0xFF, 0x80, 0x00, 0xFF};
  EXPECT_EQ(0, std::memcmp(bmp.GetData(), want16, 6));
}

TEST(BmpImage, ThirtyTwoBitDataLandsOnDibRows) {
  // Width 3 is no multiple of 4: each row must start at the DIB stride or the picture skews.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) rgba.insert(rgba.end(), {uint8_t(10 * x + 1), uint8_t(y + 1), 200, 0});
  BmpImgObject bmp(3, 2, 3, 32, rgba.data());
  EXPECT_EQ(bmp.GetBitsPerPixel(), 24);
  auto bitmap = bmp.MakeBitmap();
  ASSERT_TRUE(bitmap);
  // Row 0 in memory is the bottom row of the picture.
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(bitmap->dib().pixel(x, 1), RGB(uint8_t(10 * x + 1), 1, 200));
    EXPECT_EQ(bitmap->dib().pixel(x, 0), RGB(uint8_t(10 * x + 1), 2, 200));
  }
  // An 8-bit picture keeps its grey table in the bitmap.
  const uint8_t grey[8] = {0, 50, 100, 150, 200, 250, 7, 9};
  BmpImgObject mono(4, 2, 1, 8, grey);
  auto monoBitmap = mono.MakeBitmap();
  ASSERT_TRUE(monoBitmap);
  EXPECT_EQ(monoBitmap->dib().pixel(1, 1), RGB(50, 50, 50));
  // A 48-bit picture has no DIB form.
  BmpImgObject deep;
  ASSERT_TRUE(deep.SetSize(2, 2, 48));
  EXPECT_FALSE(deep.MakeBitmap());
}

TEST(BmpImage, ToGray) {
  // Width 5: five pixels a row at the 24-bit DIB stride of 16 bytes.
  std::vector<uint8_t> rows(32, 0);
  for (int r = 0; r < 2; ++r) {
    uint8_t* p = &rows[r * 16];
    p[0] = 0, p[1] = 0, p[2] = 255;          // red
    p[3] = p[4] = p[5] = 255;                // white
    p[12] = 255, p[13] = 0, p[14] = 0;       // blue, last pixel of the row
  }
  BmpImgObject bmp;
  ASSERT_TRUE(bmp.SetSize(5, 2, 24));
  std::memcpy(bmp.GetData(), rows.data(), rows.size());
  ASSERT_TRUE(bmp.ToGray());
  EXPECT_EQ(bmp.GetBitsPerPixel(), 8);
  EXPECT_EQ(bmp.GetColorTable().size(), 256u);
  for (int r = 0; r < 2; ++r) {
    const uint8_t* g = bmp.GetData() + r * 8;
    EXPECT_EQ(g[0], 76);  // (4915 × 255) >> 14
    EXPECT_EQ(g[1], 255);
    EXPECT_EQ(g[4], (1802 * 255) >> 14);
  }
  // An 8-bit picture takes the grey of its palette entries.
  platform::gdi::RGBQUAD table[256] = {};
  table[3] = {0, 0, 255, 0};
  const uint8_t idx[4] = {3, 3, 0, 3};
  BmpImgObject indexed(4, 1, 1, 8, idx);
  indexed.SetColorTable(8, table);
  ASSERT_TRUE(indexed.ToGray());
  EXPECT_EQ(indexed.GetData()[0], 76);
  EXPECT_EQ(indexed.GetData()[2], 0);

  BmpImgObject sixteen;
  ASSERT_TRUE(sixteen.SetSize(4, 1, 16));
  EXPECT_FALSE(sixteen.ToGray());
  EXPECT_EQ(sixteen.GetBitsPerPixel(), 16);
}

TEST(BmpImage, GetPixelAndWiden) {
  std::vector<uint8_t> px(4 * 2 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i);
  BmpImgObject bmp;
  ASSERT_TRUE(bmp.SetSize(4, 2, 32));
  // A 32-bit picture sized through SetSize has three channels of 2 bytes; fill it as 4-byte pixels.
  std::memcpy(bmp.GetData(), px.data(), px.size());
  uint32_t v = 1;
  // (width − 1, height − 1) from the top-left is the last pixel of the bottom row.
  EXPECT_EQ(bmp.GetPixel(3, 1, v), 1);
  EXPECT_EQ(v, 0x0F0E0D0Cu);
  EXPECT_EQ(bmp.GetPixel(4, 0, v), 0);
  EXPECT_EQ(v, 0u);

  const uint8_t rgb[6] = {1, 2, 3, 255, 128, 0};
  ASSERT_TRUE(bmp.Widen(2, 1, 3, 24, rgb, 48));
  std::vector<uint16_t> wide(6);
  std::memcpy(wide.data(), bmp.GetData(), 12);
  EXPECT_EQ(wide, (std::vector<uint16_t>{256, 512, 768, 65280, 32768, 0}));
  ASSERT_TRUE(bmp.WidenSwapped(2, 1, 3, 24, rgb, 30));
  std::memcpy(wide.data(), bmp.GetData(), 12);
  EXPECT_EQ(wide, (std::vector<uint16_t>{12, 8, 4, 0, 512, 1020}));
  EXPECT_FALSE(bmp.Widen(2, 1, 3, 24, rgb, 24));
  EXPECT_FALSE(bmp.Widen(2, 1, 1, 8, rgb, 48));
}

TEST(ImageGeometry, ChannelFlipCrop) {
  IMGObject colour;
  ASSERT_TRUE(colour.Allocate(2, 1, 3, 24));
  const uint8_t px[6] = {1, 2, 3, 4, 5, 6};
  std::memcpy(colour.GetData(), px, 6);
  auto red = colour.ExtractChannel(true);
  auto blue = colour.ExtractChannel(false);
  ASSERT_TRUE(red && blue);
  EXPECT_EQ(red->GetData()[0], 3);
  EXPECT_EQ(red->GetData()[1], 6);
  EXPECT_EQ(blue->GetData()[1], 4);

  // 16-bit rows are width × 2 bytes long.
  IMGObject deep;
  ASSERT_TRUE(deep.Allocate(2, 3, 1, 16));
  const uint16_t words[6] = {1, 2, 3, 4, 5, 6};
  std::memcpy(deep.GetData(), words, 12);
  auto copy = deep.FlipCopy();
  ASSERT_TRUE(copy);
  uint16_t out[6];
  std::memcpy(out, copy->GetData(), 12);
  EXPECT_EQ(std::vector<uint16_t>(out, out + 6), (std::vector<uint16_t>{5, 6, 3, 4, 1, 2}));
  ASSERT_TRUE(deep.FlipInPlace());
  EXPECT_EQ(0, std::memcmp(deep.GetData(), copy->GetData(), 12));
  EXPECT_EQ(deep.GetOrientation(), -1);

  IMGObject wide;
  ASSERT_TRUE(wide.Allocate(8, 2, 1, 8));
  for (int i = 0; i < 16; ++i) wide.GetData()[i] = uint8_t(i);
  auto crop = wide.Crop(4, 0, 6, 2);  // widened to 8 and moved to column 0
  ASSERT_TRUE(crop);
  EXPECT_EQ(crop->GetWidth(), 8);
  EXPECT_EQ(crop->GetAttribute(), 1);
  EXPECT_EQ(0, std::memcmp(crop->GetData(), wide.GetData(), 16));
  auto inner = wide.Crop(4, 1, 4, 1);
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->GetData()[0], 12);
  EXPECT_FALSE(wide.Crop(0, 1, 4, 2));  // rows beyond the picture
}

TEST(ImageGeometry, Rotation) {
  IMGObject image;
  ASSERT_TRUE(image.Allocate(3, 2, 1, 8));
  const uint8_t px[6] = {1, 2, 3, 4, 5, 6};  // row 0 (bottom): 1 2 3; row 1: 4 5 6
  std::memcpy(image.GetData(), px, 6);
  ASSERT_TRUE(image.Rotate(90));  // (x, y) → (H − 1 − y, x)
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetHeight(), 3);
  const uint8_t turned[6] = {4, 1, 5, 2, 6, 3};
  EXPECT_EQ(0, std::memcmp(image.GetData(), turned, 6));
  ASSERT_TRUE(image.Rotate(-90));
  EXPECT_EQ(0, std::memcmp(image.GetData(), px, 6));
  EXPECT_FALSE(image.Rotate(0));
  EXPECT_FALSE(image.Rotate(45));

  for (int target : {90, 180, 270}) {
    ASSERT_TRUE(image.SetRotation(target));
    EXPECT_EQ(image.GetRotation(), target);
    ASSERT_TRUE(image.SetRotation(0));
    EXPECT_EQ(0, std::memcmp(image.GetData(), px, 6)) << target;
    EXPECT_EQ(image.GetWidth(), 3);
  }
  EXPECT_FALSE(image.SetRotation(45));
}

TEST(ImageGeometry, VerticalResampling) {
  IMGObject image;
  ASSERT_TRUE(image.Allocate(2, 4, 3, 24));
  for (int r = 0; r < 4; ++r) std::memset(image.GetData() + r * 6, 40 * (r + 1), 6);
  auto full = image.HalfToFull();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->GetSize(), 2u * 3 * 8);
  // Output row 2i + 4 − 4 takes source row i; the last row blends the top row with black.
  EXPECT_EQ(full->GetData()[0 * 6], 40);
  EXPECT_EQ(full->GetData()[2 * 6], 80);
  EXPECT_EQ(full->GetData()[3 * 6], 100);
  EXPECT_EQ(full->GetData()[7 * 6], 80);
  EXPECT_EQ(image.Stretch16To10()->GetSize(), 2u * 3 * 6);
  EXPECT_EQ(image.Resize(2, 3)->GetSize(), 2u * 3 * 6);
  EXPECT_FALSE(image.Resize(0, 3));

  // The filter kernels sum to 1: a flat picture stays flat.
  IMGObject flat;
  ASSERT_TRUE(flat.Allocate(2, 20, 3, 24));
  std::memset(flat.GetData(), 100, flat.GetSize());
  auto filtered = flat.Stretch16To10Filtered();
  ASSERT_TRUE(filtered);
  ASSERT_EQ(filtered->GetSize(), 2u * 3 * 32);
  for (uint32_t i = 0; i < filtered->GetSize(); ++i) EXPECT_NEAR(filtered->GetData()[i], 100, 1);
  IMGObject mono;
  ASSERT_TRUE(mono.Allocate(4, 4, 1, 8));
  EXPECT_FALSE(mono.HalfToFull());
}

struct ArithCase {
  const char* name;
  uint8_t value;
  uint8_t other;
  uint8_t want;
};

TEST(ImageArithmetic, EightBitSamples) {
  auto run = [](const char* op, uint8_t v, uint8_t o) -> uint8_t {
    MultiplImgObject a(4, 1, 8, nullptr), b(4, 1, 8, nullptr);
    std::memset(a.GetData(), v, 4);
    std::memset(b.GetData(), o, 4);
    const std::string n = op;
    bool ok = n == "SubConst10"  ? a.SubConst(10)
            : n == "AddConst100" ? a.AddConst(100)
            : n == "Gain1.5"     ? a.Gain(1.5)
            : n == "DivImage"    ? a.DivImage(b)
            : n == "SubImage"    ? a.SubImage(b)
            : n == "AddImage"    ? a.AddImage(b)
            : n == "MulImage"    ? a.MulImage(b)
            : n == "GainOffset"  ? a.GainOffset(0.5, -10)
            : n == "MulDivImage" ? a.MulDivImage(1.0, b)
                                 : false;
    EXPECT_TRUE(ok) << op;
    return a.GetData()[3];
  };
  const ArithCase cases[] = {
      {"SubConst10", 5, 0, 0},     {"AddConst100", 200, 0, 255}, {"Gain1.5", 200, 0, 255},
      {"Gain1.5", 100, 0, 150},    {"DivImage", 200, 7, 28},     {"DivImage", 200, 0, 255},
      {"SubImage", 3, 9, 0},       {"AddImage", 200, 100, 255},  {"MulImage", 20, 20, 255},
      {"GainOffset", 100, 0, 40},  {"GainOffset", 10, 0, 0},     {"MulDivImage", 100, 4, 25},
      {"MulDivImage", 100, 0, 255},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.name, c.value, c.other), c.want) << c.name << " " << int(c.value);

  MultiplImgObject a(4, 1, 8, nullptr), shorter(2, 1, 8, nullptr);
  EXPECT_FALSE(a.SubImage(shorter));
  EXPECT_FALSE(a.DivConst(0.0));
  EXPECT_FALSE(a.MulImageDiv(a, 0.0));
  EXPECT_TRUE(a.AddAt(3, 0, 300));
  EXPECT_EQ(a.GetData()[3], 255);
  EXPECT_FALSE(a.AddAt(4, 0, 1));
}

TEST(ImageArithmetic, WideSamplesWrapOrSaturate) {
  const uint32_t big[2] = {0xFFFFFFF0u, 7};
  MultiplImgObject a(2, 1, 32, big), b(2, 1, 32, big);
  ASSERT_TRUE(a.AddImage(b));  // 32-bit sums wrap
  uint32_t out[2];
  std::memcpy(out, a.GetData(), 8);
  EXPECT_EQ(out[0], 0xFFFFFFE0u);
  EXPECT_EQ(out[1], 14u);
  const uint16_t words[2] = {60000, 10};
  MultiplImgObject c(2, 1, 16, words);
  ASSERT_TRUE(c.AddConst(10000));
  uint16_t w[2];
  std::memcpy(w, c.GetData(), 4);
  EXPECT_EQ(w[0], 65535);
  EXPECT_EQ(w[1], 10010);
}

TEST(ImageArithmetic, ToByteAndBin) {
  const uint16_t words[4] = {0x3FFF, 0x1000, 0x4000, 0x0200};
  MultiplImgObject a(4, 1, 16, words);
  ASSERT_TRUE(a.ToByte(2));
  EXPECT_EQ(a.GetBitsPerPixel(), 8);
  EXPECT_EQ(a.GetSize(), 4u);
  const uint8_t want[4] = {255, 64, 255, 8};
  EXPECT_EQ(0, std::memcmp(a.GetData(), want, 4));
  MultiplImgObject b(4, 1, 16, words);
  ASSERT_TRUE(b.ToByte(0));
  EXPECT_EQ(b.GetData()[0], 0x3F);
  const uint32_t deep[1] = {0x00FF0000};
  MultiplImgObject c(1, 1, 32, deep);
  ASSERT_TRUE(c.ToByte(0));
  EXPECT_EQ(c.GetData()[0], 0);

  // 5 × 4 binned to 2 × 2: blocks of 2 × 2, the fifth column ignored.
  uint8_t px[20];
  for (int i = 0; i < 20; ++i) px[i] = uint8_t(i);
  MultiplImgObject d(5, 4, 8, px);
  ASSERT_TRUE(d.Bin(2, 2));
  EXPECT_EQ(d.GetWidth(), 2);
  EXPECT_EQ(d.GetHeight(), 2);
  const uint8_t binned[4] = {(0 + 1 + 5 + 6) / 4, (2 + 3 + 7 + 8) / 4, (10 + 11 + 15 + 16) / 4,
                             (12 + 13 + 17 + 18) / 4};
  EXPECT_EQ(0, std::memcmp(d.GetData(), binned, 4));
  EXPECT_TRUE(d.Bin(5, 5));  // nothing to do
  EXPECT_EQ(d.GetWidth(), 2);
}

TEST(YcConversion, LayoutsOddWidthAndShortInput) {
  for (int layout : {0, 1}) {
    YcConverter yc(layout);
    yc.m_nWidth = 3;
    yc.m_nHeight = 2;
    ASSERT_TRUE(yc.AllocBuffers(false));
    const uint32_t grey[4] = {0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u};
    auto bitmap = yc.Convert(grey, 4);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 3);
    EXPECT_FALSE(bitmap->dib().isBottomUp());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap->dib().pixel(x, y), RGB(128, 128, 128));
    EXPECT_FALSE(yc.Convert(grey, 3));  // two words a row are needed
  }
  // Layout 0: Y0 = 100, Y1 = 200, U = 128 + 10, V = 128.
  YcConverter yc(0);
  yc.m_nWidth = 2;
  yc.m_nHeight = 1;
  ASSERT_TRUE(yc.AllocBuffers(true));
  const uint32_t word = 100u | (200u << 8) | (138u << 16) | (128u << 24);
  auto bitmap = yc.Convert(&word, 1);
  ASSERT_TRUE(bitmap);
  const int b = (10 * 116130) >> 16, g = (10 * 22554) >> 16;
  EXPECT_EQ(bitmap->dib().pixel(0, 0), RGB(100, uint8_t(100 - g), uint8_t(100 + b)));
  EXPECT_EQ(bitmap->dib().pixel(1, 0), RGB(200, uint8_t(200 - g), uint8_t(200 + b)));
  EXPECT_EQ(yc.OutputBuffer()[0], 40);  // the header comes first

  YcConverter empty(0);
  EXPECT_FALSE(empty.MakeBitmap());
}

TEST(BmpFiles, LoadAndSave) {
  const auto dir = freshDir();
  platform::gdi::Dib dib(3, 2, 8);
  const auto bmpPath = (dir / "a.bmp").string();
  ASSERT_EQ(platform::gdi::writeBmpFile(bmpPath, dib), platform::gdi::BmpStatus::Ok);
  BmpFileReader reader;
  ASSERT_EQ(reader.LoadBmpFile(bmpPath), 1);
  EXPECT_EQ(reader.m_InfoHeader.biWidth, 3);
  EXPECT_EQ(reader.m_ColorTable.size(), 1024u);
  EXPECT_EQ(reader.m_Pixels.size(), 8u);

  auto write = [&](const std::string& name, std::vector<uint8_t> bytes) {
    std::ofstream((dir / name).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return (dir / name).string();
  };
  auto bytes = platform::gdi::encodeBmp(dib);
  auto notBmp = bytes;
  notBmp[0] = 'X';
  EXPECT_EQ(reader.LoadBmpFile(write("x.bmp", notBmp)), 0);
  EXPECT_TRUE(reader.m_Pixels.empty());
  auto shortFile = bytes;
  shortFile.resize(40);
  EXPECT_EQ(reader.LoadBmpFile(write("s.bmp", shortFile)), 0);
  auto badOffset = bytes;
  badOffset[10] = 20, badOffset[11] = 0;  // pixels inside the headers
  EXPECT_EQ(reader.LoadBmpFile(write("o.bmp", badOffset)), 0);
  EXPECT_EQ(reader.LoadBmpFile((dir / "missing.bmp").string()), 0);

  MemoryObject block(5);
  std::memcpy(block.GetData(), "abcde", 5);
  ASSERT_TRUE(block.SaveToFile((dir / "block.bin").string()));
  EXPECT_EQ(std::filesystem::file_size(dir / "block.bin"), 5u);
  EXPECT_FALSE(block.SaveToFile((dir / "no" / "such.bin").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
