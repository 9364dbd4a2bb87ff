// The bitmaps every converter develops have the rows their header promises: bottom-up rows of
// the DIB stride (pixels, then zero bytes up to a multiple of 4), upright and turned, as the
// server's bitmaps, ConvertBitmap, Pkvd2BmBits and the writers read them. Frames of widths and
// heights whose pixel rows are not a multiple of 4 bytes show any row-length mistake as a skew.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "jd_pkvd_fc/fc/tests/FamilyFrames.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

// Pixel (x, y from the top) of a bottom-up bitmap of DIB rows.
Bgr Pixel(const uint8_t* bits, const BitmapRows& r, int x, int y) {
  const uint8_t* p = bits + size_t(r.height - 1 - y) * r.stride + size_t(x) * 3;
  return {p[0], p[1], p[2]};
}

// Where the upright pixel (x, y) of a w x h bitmap lies in the bitmap turned by `angle`, whose
// rows may be rounded up to a multiple of 4 pixels (the extra pixels at the end of a row turned
// by 90 degrees, at its start by 270).
std::pair<int, int> Turned(int angle, int x, int y, int w, int h, const BitmapRows& turned) {
  switch (angle) {
    case 90: return {h - 1 - y, x};
    case 180: return {w - 1 - x, h - 1 - y};
    case 270: return {turned.width - h + y, w - 1 - x};
    default: return {x, y};
  }
}

// The bytes after the pixels of every row are zero.
void ExpectPaddingZero(const std::vector<uint8_t>& bits, const BitmapRows& r) {
  for (int y = 0; y < r.height; ++y)
    for (size_t b = size_t(r.width) * 3; b < r.stride; ++b)
      ASSERT_EQ(bits[size_t(y) * r.stride + b], 0) << "padding of row " << y;
}

// Develops into a buffer of exactly the bytes the header promises, followed by guard bytes
// that the development must leave alone.
std::vector<uint8_t> Develop(BaseFc& fc, std::span<const uint8_t> frame, int angle, BitmapRows& rows) {
  constexpr size_t kGuardBytes = 64;
  EXPECT_TRUE(fc.SetRotate(angle));
  fc.SetImage(frame);
  rows = RowsOf(fc);
  std::vector<uint8_t> bits(rows.Bytes() + kGuardBytes, 0xA5);
  fc.conv(bits.data());
  EXPECT_TRUE(std::all_of(bits.end() - kGuardBytes, bits.end(), [](uint8_t b) { return b == 0xA5; }))
      << "written past the bitmap at " << angle << " degrees";
  bits.resize(rows.Bytes());
  return bits;
}

// Turned, every developed pixel of `upright` moves as a whole and every other pixel is black.
void ExpectTurned(const std::vector<uint8_t>& bits, const BitmapRows& turned, const std::vector<uint8_t>& upright,
                  const BitmapRows& up, int width, int angle) {
  ExpectPaddingZero(bits, turned);
  std::vector<bool> developed(size_t(turned.width) * turned.height, false);
  for (int y = 0; y < up.height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto [tx, ty] = Turned(angle, x, y, width, up.height, turned);
      ASSERT_TRUE(tx >= 0 && tx < turned.width && ty >= 0 && ty < turned.height) << x << "," << y;
      developed[size_t(ty) * turned.width + tx] = true;
      ASSERT_EQ(Pixel(bits.data(), turned, tx, ty), Pixel(upright.data(), up, x, y)) << x << "," << y;
    }
  for (int ty = 0; ty < turned.height; ++ty)
    for (int tx = 0; tx < turned.width; ++tx)
      if (!developed[size_t(ty) * turned.width + tx]) {
        ASSERT_EQ(Pixel(bits.data(), turned, tx, ty), Bgr{}) << tx << "," << ty;
      }
}

class BitmapRowsTest : public AllFamiliesTest {};

TEST_F(BitmapRowsTest, EveryConverterWritesDibRowsUprightAndTurned) {
  for (const FamilyCase& family : AllFamilies()) {
    // The last size spans more than one strip of columns and several bands of turned rows;
    // 13 x 8 takes more bytes upright (rows rounded up to 4 bytes) than turned (rows of 8
    // pixels).
    for (auto [w, h] : {std::pair{13, 9}, {30, 7}, {32, 9}, {12, 9}, {13, 8}, {320, 37}}) {
      if (w % family.widthStep != 0) continue;
      if (family.fixedHeight != 0) h = family.fixedHeight;
      SCOPED_TRACE(std::string(family.name) + " " + std::to_string(w) + " x " + std::to_string(h));
      auto rec = family.make(w, h);
      for (int cls : family.classes) {
        SCOPED_TRACE(cls);
        std::unique_ptr<BaseFc> fc;
        try {
          fc = rec->Converter(cls);
        } catch (const ulvo::ulvoException& e) {
          ADD_FAILURE() << e.code << " " << e.message;
          continue;
        }
        BitmapRows up;
        const std::vector<uint8_t> upright = Develop(*fc, rec->Frame(), 0, up);
        ASSERT_GT(up.height, 0);
        // The developed columns; a header may round the width up to a multiple of 4 with
        // black columns.
        const int width = std::min(up.width, w);
        ExpectPaddingZero(upright, up);
        for (int y = 0; y < up.height; ++y)
          for (int x = width; x < up.width; ++x) ASSERT_EQ(Pixel(upright.data(), up, x, y), Bgr{}) << x << "," << y;
        // Rows of the same filter parity agree away from the top and bottom (the mosaic has
        // vertical bars); a wrong row length shifts every row against the one before, which
        // moves bar edges and swaps colour channels (differences of a hundred levels and more).
        // Some difference is allowed: WK frames are corrected in bands of four rows and the
        // rows after the last whole band row by row, which moves the lowest rows of these
        // small frames by a few levels.
        if (up.height == h) {
          for (int y = 2; y + 2 < up.height - 2; ++y)
            for (int x = 0; x < width; ++x) {
              const Bgr a = Pixel(upright.data(), up, x, y), b = Pixel(upright.data(), up, x, y + 2);
              ASSERT_LE(std::max({std::abs(a.b - b.b), std::abs(a.g - b.g), std::abs(a.r - b.r)}), 16)
                  << x << "," << y;
            }
        }
        // The server's bitmap of the development holds the same rows.
        fc->conv(fc->dibBuffer.data());
        const platform::gdi::BitmapPtr bitmap = fc->CreateBitmap();
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->dib().stride(), up.stride);
        ASSERT_TRUE(std::equal(upright.begin(), upright.end(), bitmap->dib().bits()));
        // Turned, every developed pixel moves as a whole and every other pixel is black.
        for (int angle : {90, 180, 270}) {
          SCOPED_TRACE(angle);
          BitmapRows turned;
          const std::vector<uint8_t> bits = Develop(*fc, rec->Frame(), angle, turned);
          ExpectTurned(bits, turned, upright, up, width, angle);
        }
        fc->SetRotate(0);
      }
    }
  }
}

// JD frames are whole groups of 32 pixels wide, but a cut-out is not: one whose upright rows
// take more bytes than the turned bitmap holds is turned into that bitmap without writing past
// it, on every back end.
TEST_F(BitmapRowsTest, TurnedCutOutsStayInsideTheirBitmap) {
  auto rec = detail::JdFamily(64, 48, "jdr5", false);
  for (int cls : {1, 2, 3, 4}) {
    SCOPED_TRACE(cls);
    std::unique_ptr<BaseFc> fc = rec->Converter(cls);
    for (auto [w, h] : {std::pair{13, 8}, {30, 24}}) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
      fc->SetConvOffs(4, 4);
      fc->SetConvSize(w, h);
      BitmapRows up;
      const std::vector<uint8_t> upright = Develop(*fc, rec->Frame(), 0, up);
      ASSERT_EQ(up.width, w);
      ASSERT_EQ(up.height, h);
      for (int angle : {90, 180, 270}) {
        SCOPED_TRACE(angle);
        BitmapRows turned;
        const std::vector<uint8_t> bits = Develop(*fc, rec->Frame(), angle, turned);
        ExpectTurned(bits, turned, upright, up, w, angle);
      }
      fc->SetRotate(0);
    }
  }
}

// A frame develops to the same picture whatever frame the converter developed before (a
// filter that read a border row left by the previous frame changed the top rows).
TEST_F(BitmapRowsTest, AFrameDevelopsTheSameAfterAnotherFrame) {
  for (const FamilyCase& family : AllFamilies()) {
    const int w = family.widthStep == 32 ? 32 : 12, h = family.fixedHeight != 0 ? family.fixedHeight : 12;
    SCOPED_TRACE(family.name);
    auto rec = family.make(w, h);
    const std::span<const uint8_t> frame = rec->Frame();
    const std::vector<uint8_t> kept(frame.begin(), frame.end());
    std::vector<uint8_t> other(kept.size());
    std::transform(kept.begin(), kept.end(), other.begin(), [](uint8_t b) { return uint8_t(b ^ 0x5A); });
    for (int cls : family.classes) {
      SCOPED_TRACE(cls);
      std::unique_ptr<BaseFc> fc = rec->Converter(cls);
      BitmapRows rows;
      const std::vector<uint8_t> first = Develop(*fc, kept, 0, rows);
      try {
        Develop(*fc, other, 0, rows);
      } catch (const ulvo::ulvoException&) {
        // A coding that cannot hold the other frame's bytes: the next frame still develops.
      }
      EXPECT_EQ(Develop(*fc, kept, 0, rows), first);
    }
  }
}

}  // namespace
