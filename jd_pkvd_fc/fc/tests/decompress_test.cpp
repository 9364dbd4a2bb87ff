// Frame decompressors: every coding is checked against a reference packer written here from the
// coding's description, plus single-pixel access, rectangle copies and refused inputs.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "develix/src/WorkerPool.h"
#include "jd_pkvd_fc/fc/C8064Fc.h"
#include "jd_pkvd_fc/fc/C8064QvFc.h"
#include "ulvolib/image/testing/VectorTargets.h"

using namespace jd_pkvd_fc;

namespace {

// ---- reference packers ----

// One 40-byte group from 32 samples, bit by bit: pixel 8b + k keeps its upper 8 - 2b bits at the
// bottom of byte 8b + k and its lower 2 + 2b bits at the top of byte 8(b + 1) + k.
void RefGroup(const uint16_t* p, uint8_t* g) {
  std::memset(g, 0, 40);
  for (int b = 0; b < 4; ++b)
    for (int k = 0; k < 8; ++k) {
      const unsigned v = p[8 * b + k] & 0x3FF;
      const int lo = 2 + 2 * b;
      g[8 * b + k] |= static_cast<uint8_t>(v >> lo);
      g[8 * (b + 1) + k] |= static_cast<uint8_t>((v & ((1u << lo) - 1)) << (8 - lo));
    }
}

std::vector<uint8_t> RefPlain(const std::vector<uint16_t>& s, int w, int h) {
  std::vector<uint8_t> out(size_t(w) * h * 10 / 8);
  for (int y = 0; y < h; ++y)
    for (int g = 0; g < w / 32; ++g)
      RefGroup(&s[size_t(y) * w + 32 * g], &out[(size_t(y) * (w / 32) + g) * 40]);
  return out;
}

// T4: per set of sixteen groups, group t takes quadrant t / 4 and row phase t % 4; entry j
// walks four rows outwards per step and a column pair outwards every H/8 entries.
size_t RefT4Offset(int w, int h, int t, size_t j) {
  const int q = t / 4, f = t % 4, c = h / 8;
  const int n = int(j) / c, m = int(j) % c;
  const int col = (q % 2 == 0) ? w / 2 - 2 - 2 * n : w / 2 + 2 * n;
  const int row = (q < 2) ? h / 2 - 4 - 4 * m + f : h / 2 + 4 * m + f;
  return size_t(row) * w + col;
}

std::vector<uint8_t> RefT4(const std::vector<uint16_t>& s, int w, int h) {
  const size_t n = size_t(w) * h / 32;
  std::vector<uint8_t> out(n * 40);
  uint8_t* g = out.data();
  for (size_t i = 0; 16 * i < n; ++i)
    for (int t = 0; t < 16; ++t, g += 40) {
      uint16_t p[32];
      for (int k = 0; k < 16; ++k) {
        const size_t o = RefT4Offset(w, h, t, 16 * i + k);
        p[k] = s[o];
        p[16 + k] = s[o + 1];
      }
      RefGroup(p, g);
    }
  return out;
}

// Codes of `bits` bits, most significant bit first.
std::vector<uint8_t> RefMsbFirst(const std::vector<uint16_t>& codes, int bits) {
  std::vector<uint8_t> out((codes.size() * bits + 7) / 8, 0);
  size_t pos = 0;
  for (uint16_t c : codes)
    for (int b = bits - 1; b >= 0; --b, ++pos)
      if ((c >> b) & 1) out[pos / 8] |= static_cast<uint8_t>(0x80 >> (pos % 8));
  return out;
}

std::vector<uint16_t> Random(size_t n, unsigned max, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint16_t> v(n);
  for (auto& x : v) x = static_cast<uint16_t>(rng() % (max + 1));
  return v;
}

// Samples as the packers take them: big-endian words.
std::vector<uint16_t> BigEndian(const std::vector<uint16_t>& v) {
  std::vector<uint16_t> out(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const uint8_t b[2] = {uint8_t(v[i] >> 8), uint8_t(v[i])};
    std::memcpy(&out[i], b, 2);
  }
  return out;
}

uint16_t Be(uint16_t v) { return BigEndian({v})[0]; }

std::vector<int16_t> AsSamples(const std::vector<uint16_t>& v) { return {v.begin(), v.end()}; }

}  // namespace

// ---- plain 8064 coding ----

TEST(C8064Fc, GroupLayout) {
  struct Case {
    std::vector<std::pair<int, uint16_t>> pixels;
    std::vector<std::pair<int, uint8_t>> bytes;  // every other byte is 0
  };
  const Case cases[] = {
      {{{0, 682}}, {{0, 0xAA}, {8, 0x80}}},
      {{{24, 682}}, {{24, 0x02}, {32, 0xAA}}},
      {{{31, 0x3FF}}, {{31, 0x03}, {39, 0xFF}}},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> s(32, 0);
    for (auto [i, v] : c.pixels) s[i] = v;
    C8064Fc d(32, 1);
    std::vector<uint8_t> stored(40, 0x55);
    ASSERT_TRUE(d.Pack(stored, BigEndian(s)));
    std::vector<uint8_t> expected(40, 0);
    for (auto [i, v] : c.bytes) expected[i] = v;
    EXPECT_EQ(stored, expected);
  }
  // All 1023 is 40 bytes of 0xFF; 0 and 1023 alternating is 0x00 and 0xFF alternating.
  C8064Fc d(32, 1);
  std::vector<int16_t> out(32);
  ASSERT_TRUE(d.Decompress(out, std::vector<uint8_t>(40, 0xFF)));
  EXPECT_EQ(out, std::vector<int16_t>(32, 1023));
  std::vector<uint16_t> alt(32);
  for (int i = 0; i < 32; ++i) alt[i] = (i % 2) ? 1023 : 0;
  std::vector<uint8_t> stored(40);
  ASSERT_TRUE(d.Pack(stored, BigEndian(alt)));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(stored[i], (i % 2) ? 0xFF : 0x00) << i;
}

TEST(C8064Fc, RoundTripThroughReferencePacker) {
  const int w = 96, h = 5;
  const auto s = Random(size_t(w) * h, 1023, 1);
  const auto stored = RefPlain(s, w, h);
  C8064Fc d;
  d.SetWidth(w);
  d.SetHeight(h);
  ASSERT_EQ(d.GetPackedSize(), int(stored.size()));
  EXPECT_EQ(d.GetUnpackedSize(), w * h * 2);
  std::vector<int16_t> a(s.size()), b(s.size());
  ASSERT_TRUE(d.DecompressPlain(b, stored));
  EXPECT_EQ(b, AsSamples(s));
  // The vector unpacking on every instruction set it is built for that this processor has.
  ulvo_test::forEachVectorTarget([&] {
    std::vector<int16_t> c(s.size(), -1);
    ASSERT_TRUE(d.Decompress(a, stored));
    ASSERT_TRUE(d.DecompressMmx(c, stored));
    EXPECT_EQ(a, b);
    EXPECT_EQ(c, b);
  });
  // Pack takes big-endian words, keeps their low 10 bits and inverts the unpacking.
  auto high = s;
  for (auto& v : high) v |= 0xFC00;
  std::vector<uint8_t> packed(stored.size());
  ASSERT_TRUE(d.Pack(packed, BigEndian(high)));
  EXPECT_EQ(packed, stored);
}

TEST(C8064Fc, LargeFrameUnpacksAlikeOnOneAndOnFourThreads) {
  // Enough groups for the unpacking to be shared out among four threads.
  const int w = 1024, h = 160;
  const auto s = Random(size_t(w) * h, 1023, 3);
  const auto stored = RefPlain(s, w, h);
  C8064Fc d(w, h);
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    develix::WorkerPool::instance().setThreadLimit(threads);
    std::vector<int16_t> vector(s.size(), -1), plain(s.size(), -1);
    EXPECT_TRUE(d.DecompressMmx(vector, stored));
    EXPECT_TRUE(d.DecompressPlain(plain, stored));
    EXPECT_EQ(vector, AsSamples(s));
    EXPECT_EQ(plain, AsSamples(s));
  }
  develix::WorkerPool::instance().setThreadLimit(0);
}

TEST(C8064Fc, WidthNotMultipleOf32DecodesWholeGroupsOnly) {
  // 40 × 2: one group per row; the second row's group follows the first in the output.
  const auto s = Random(64, 1023, 2);
  std::vector<uint8_t> stored(100, 0);
  RefGroup(&s[0], &stored[0]);
  RefGroup(&s[32], &stored[40]);
  C8064Fc d(40, 2);
  std::vector<int16_t> out(80, -7);
  ASSERT_TRUE(d.Decompress(out, stored));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], s[i]);
  for (int i = 64; i < 80; ++i) EXPECT_EQ(out[i], -7);
}

TEST(C8064Fc, RefusesWhatItCannotDecode) {
  C8064Fc d(64, 2);
  std::vector<int16_t> out(128);
  std::vector<uint8_t> stored(160);
  EXPECT_TRUE(d.Decompress(out, stored));
  EXPECT_FALSE(d.Decompress(out, std::span<const uint8_t>(stored).first(159)));
  EXPECT_FALSE(d.DecompressPlain(std::span<int16_t>(out).first(127), stored));
  EXPECT_FALSE(d.Pack(std::span<uint8_t>(stored).first(100), std::vector<uint16_t>(128)));
  C8064Fc empty(64, 0), narrow(16, 4);
  EXPECT_FALSE(empty.Decompress(out, stored));
  EXPECT_FALSE(narrow.Decompress(out, stored));
}

TEST(C8064Fc, SinglePixels) {
  const int w = 64, h = 3;
  const auto s = Random(size_t(w) * h, 1023, 3);
  auto stored = RefPlain(s, w, h);
  C8064Fc d(w, h);
  // x = 31 of a group is (b31 & 3) × 256 + b39.
  const uint8_t* g = &stored[(w * 1 + 32) * 10 / 8];
  EXPECT_EQ(d.GetPixel(63, 1, stored), (g[31] & 3) * 256 + g[39]);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(d.GetPixel(x, y, stored), s[size_t(y) * w + x]);
  for (auto [x, y] : {std::pair{w, 0}, {0, h}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(d.GetPixel(x, y, stored), -1);
    auto copy = stored;
    EXPECT_FALSE(d.SetPixel(copy, x, y, Be(5)));
    EXPECT_EQ(copy, stored);
  }
  // A write changes its own bits only, whatever band the pixel is in.
  for (int x : {0, 9, 18, 27, 31}) {
    auto copy = stored;
    ASSERT_TRUE(d.SetPixel(copy, x, 2, Be(0xFC00 | 0x2AB)));
    auto expected = s;
    expected[2 * w + x] = 0x2AB;
    std::vector<int16_t> out(s.size());
    ASSERT_TRUE(d.Decompress(out, copy));
    EXPECT_EQ(out, AsSamples(expected)) << x;
  }
  // The group must lie within the stored bytes.
  EXPECT_EQ(d.GetPixel(40, 2, std::span<const uint8_t>(stored).first(stored.size() - 1)), -1);
}

TEST(C8064Fc, CopyRectCopiesPackedRows) {
  const int w = 96, h = 4;
  const auto s = Random(size_t(w) * h, 1023, 4);
  const auto stored = RefPlain(s, w, h);
  C8064Fc d(w, h);
  std::vector<uint8_t> target(32 * 2 * 10 / 8);
  ASSERT_TRUE(d.CopyPackedRect({32, 1, 63, 2}, target, stored));
  C8064Fc part(32, 2);
  std::vector<int16_t> out(64);
  ASSERT_TRUE(part.Decompress(out, target));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_EQ(out[y * 32 + x], s[(1 + y) * w + 32 + x]);
  EXPECT_FALSE(d.CopyRect({32, 1, 96, 2}, target, stored));
  EXPECT_FALSE(d.CopyRect({32, 1, 63, 3}, target, stored));  // target too small
}

// ---- T4 coding ----

TEST(C8064T4Fc, RoundTripAndSinglePixels) {
  // Heights divisible by 128 take the column-strip path, the others the table walk.
  for (auto [w, h] : {std::pair{64, 16}, {128, 24}, {32, 32}, {64, 128}, {32, 256}}) {
    const auto s = Random(size_t(w) * h, 1023, w + h);
    const auto stored = RefT4(s, w, h);
    C8064T4Fc d(w, h);
    ASSERT_TRUE(d.HasTables()) << w << "x" << h;
    std::vector<int16_t> a(s.size()), b(s.size());
    ASSERT_TRUE(d.DecompressPlain(a, stored));
    EXPECT_EQ(a, AsSamples(s));
    ulvo_test::forEachVectorTarget([&] {
      ASSERT_TRUE(d.Decompress(b, stored));
      EXPECT_EQ(b, a);
    });
    std::vector<uint8_t> packed(stored.size());
    ASSERT_TRUE(d.Pack(packed, BigEndian(s)));
    EXPECT_EQ(packed, stored);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(d.GetPixel(x, y, stored), s[size_t(y) * w + x]);
    auto copy = stored;
    ASSERT_TRUE(d.SetPixel(copy, w - 1, 0, Be(77)));
    auto expected = s;
    expected[w - 1] = 77;
    ASSERT_TRUE(d.Decompress(a, copy));
    EXPECT_EQ(a, AsSamples(expected));
  }
}

TEST(C8064T4Fc, FirstGroupsFillTheColumnsLeftOfCentre) {
  const int w = 64, h = 128;  // H/8 = 16
  C8064T4Fc d(w, h);
  std::vector<uint8_t> stored(size_t(w) * h * 10 / 8, 0);
  uint16_t g0[32], g1[32];
  for (int i = 0; i < 32; ++i) {
    g0[i] = uint16_t(100 + i);
    g1[i] = uint16_t(200 + i);
  }
  RefGroup(g0, &stored[0]);
  RefGroup(g1, &stored[40]);
  std::vector<int16_t> out(size_t(w) * h);
  ASSERT_TRUE(d.Decompress(out, stored));
  for (int k = 0; k < 16; ++k) {
    const int row = h / 2 - 4 - 4 * k;
    EXPECT_EQ(out[row * w + w / 2 - 2], 100 + k);
    EXPECT_EQ(out[row * w + w / 2 - 1], 116 + k);
    EXPECT_EQ(out[(row + 1) * w + w / 2 - 2], 200 + k);
    EXPECT_EQ(out[(row + 1) * w + w / 2 - 1], 216 + k);
  }
}

TEST(C8064T4Fc, GeometryChangesRebuildTablesAndBadSizesAreRefused) {
  C8064T4Fc d(64, 16);
  EXPECT_EQ(d.GetTableEntry(3, 0), int32_t(RefT4Offset(64, 16, 3, 0)));
  d.SetWidth(128);
  for (int t = 0; t < 16; ++t)
    for (size_t j = 0; j < 64; ++j) ASSERT_EQ(d.GetTableEntry(t, j), int32_t(RefT4Offset(128, 16, t, j)));
  EXPECT_EQ(d.GetTableEntry(0, 64), -1);
  std::vector<int16_t> out(size_t(2048) * 1024);
  std::vector<uint8_t> stored(out.size() * 10 / 8);
  // Not divisible as the coding needs, and one group more than the counter holds.
  for (auto [w, h] : {std::pair{60, 16}, {64, 12}, {48, 8}, {2048, 1024}}) {
    C8064T4Fc bad{uint16_t(w), uint16_t(h)};
    EXPECT_FALSE(bad.HasTables());
    EXPECT_FALSE(bad.Decompress(out, stored));
    EXPECT_FALSE(bad.Pack(stored, std::vector<uint16_t>(out.size())));
    EXPECT_EQ(bad.GetPixel(0, 0, stored), -1);
  }
  C8064T4Fc largest(2048, 1023 - 1023 % 8);  // 2048 × 1016: 65024 groups
  EXPECT_TRUE(largest.HasTables());
  C8064T4Fc none;
  EXPECT_FALSE(none.Decompress(out, stored));
}

TEST(C8064T4Fc, CopyRectReproducesTheRectangle) {
  const int w = 64, h = 32;
  const auto s = Random(size_t(w) * h, 1023, 9);
  const auto stored = RefT4(s, w, h);
  C8064T4Fc d(w, h);
  std::vector<uint8_t> target(32 * 16 * 10 / 8);
  ASSERT_TRUE(d.CopyRect({8, 4, 39, 19}, target, stored));
  C8064T4Fc part(32, 16);
  std::vector<int16_t> out(32 * 16);
  ASSERT_TRUE(part.Decompress(out, target));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(out[y * 32 + x], s[(4 + y) * w + 8 + x]);
  EXPECT_FALSE(d.CopyRect({8, 4, 38, 19}, target, stored));  // 31 wide: not a T4 size
}

// ---- F2 coding ----

TEST(C8064F2Fc, OneBytePerPixel) {
  C8064F2Fc d(8);
  d.SetWidth(4);
  d.SetHeight(2);
  EXPECT_EQ(d.GetPackedSize(), 8);
  std::vector<uint8_t> stored = {0, 1, 2, 255, 10, 20, 30, 40};
  std::vector<int16_t> out(8);
  ASSERT_TRUE(d.Decompress(out, stored));
  EXPECT_EQ(out, (std::vector<int16_t>{0, 4, 8, 1020, 40, 80, 120, 160}));
  EXPECT_EQ(d.GetPixel(3, 1, stored), 160);
  EXPECT_EQ(d.GetPixel(4, 1, stored), -1);
  ASSERT_TRUE(d.SetPixel(stored, 1, 1, 1023));
  EXPECT_EQ(stored[5], 255);
  std::vector<uint8_t> target(4);
  ASSERT_TRUE(d.CopyRect({1, 0, 2, 1}, target, stored));
  EXPECT_EQ(target, (std::vector<uint8_t>{1, 2, 255, 30}));
  EXPECT_FALSE(d.Decompress(out, std::span<const uint8_t>(stored).first(7)));
  // Other depths decode nothing and say so.
  C8064F2Fc ten(10);
  ten.SetWidth(4);
  ten.SetHeight(2);
  EXPECT_FALSE(ten.Decompress(out, std::vector<uint8_t>(10)));
  EXPECT_EQ(ten.GetPixel(0, 0, stored), -1);
  EXPECT_TRUE(ten.SetPixel(stored, 0, 0, 8));
  EXPECT_EQ(stored[0], 0);
}

// ---- QV and WK codings ----

TEST(C8064QvFc, CompandingTables) {
  C8064Qv2Fc q8(8, 64, 16, 10, 0);
  const auto lut = q8.GetLut();
  ASSERT_EQ(lut.size(), 256u);
  const std::pair<int, int> points[] = {{127, 127}, {128, 128}, {191, 254}, {192, 256},
                                        {200, 320}, {223, 504}, {224, 512}, {255, 1008}};
  for (auto [i, v] : points) EXPECT_EQ(lut[i], v) << i;
  EXPECT_EQ(C8064Wk1Fc(8, 64, 16, 10, 0).GetLut()[200], 800);
  EXPECT_EQ(C8064Qv2Fc(12, 64, 16, 10, 0).GetLut()[4095], 1023);
  EXPECT_EQ(C8064Qv2Fc(12, 64, 16, 12, 0).GetLut()[4095], 4095);
  EXPECT_EQ(C8064Qv2Fc(10, 64, 16, 10, 0).GetLut()[1000], 1000);
  EXPECT_TRUE(C8064Qv2Fc(9, 64, 16, 10, 0).GetLut().empty());
  EXPECT_EQ(C8064Qv5B1S4Fc(8, 64, 16, 10, 0).GetLut()[200], 320);
}

TEST(C8064QvFc, RasterCodingsRoundTrip) {
  const int w = 24, h = 6;
  for (int bits : {8, 10, 12}) {
    const auto codes = Random(size_t(w) * h, (1u << bits) - 1, bits);
    const auto stored = RefMsbFirst(codes, bits);
    C8064Qv2Fc qv2(int16_t(bits), w, h, 12, 0);
    C8064Wk1Fc wk(int16_t(bits), w, h, 10, 0);
    C8064Qv5P1V1Fc p1(int16_t(bits), w, h, 10, 0);
    EXPECT_EQ(qv2.GetPackedSize(), int(stored.size()));
    std::vector<int16_t> out(codes.size());
    ASSERT_TRUE(qv2.Decompress(out, stored));
    for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(out[i], qv2.GetLut()[codes[i]]);
    ASSERT_TRUE(wk.Decompress(out, stored));
    for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(out[i], wk.GetLut()[codes[i]]);
    EXPECT_EQ(p1.Decompress(out, stored), bits != 12);
    EXPECT_FALSE(qv2.Decompress(out, std::span<const uint8_t>(stored).first(stored.size() - 1)));
    EXPECT_FALSE(qv2.Decompress(std::span<int16_t>(out).first(out.size() - 1), stored));
  }
  // An odd number of codes: the last partial group reads only its own bytes.
  const auto codes = Random(15, 1023, 5);
  const auto stored = RefMsbFirst(codes, 10);
  C8064Qv2Fc odd(10, 5, 3, 10, 0);
  std::vector<int16_t> out(15);
  ASSERT_TRUE(odd.Decompress(out, stored));
  EXPECT_EQ(out, AsSamples(codes));
  C8064Qv2Fc nine(9, w, h, 10, 0);
  EXPECT_FALSE(nine.Decompress(out, std::vector<uint8_t>(1000)));
}

namespace {

// Stream position of every pixel in the Qv1 block order: per block index (column pair outer,
// band inner) one 2 × 8 block each of the lower right, upper right, lower left and upper left
// quadrants; rows outwards, the pixel nearer the vertical centre line first.
std::vector<size_t> RefQv1Order(int w, int h) {
  std::vector<size_t> pos;
  const int bands = h / 16;
  for (int b = 0; b < w * h / 64; ++b) {
    const int pair = b / bands, band = b % bands;
    for (int a = 0; a < 4; ++a) {
      const bool right = a < 2, lower = a == 0 || a == 2;
      for (int r = 0; r < 8; ++r) {
        const int row = lower ? h / 2 + 8 * band + r : h / 2 - 1 - 8 * band - r;
        const int nearCol = right ? w / 2 + 2 * pair : w / 2 - 1 - 2 * pair;
        const int farCol = right ? nearCol + 1 : nearCol - 1;
        pos.push_back(size_t(row) * w + nearCol);
        pos.push_back(size_t(row) * w + farCol);
      }
    }
  }
  return pos;
}

}  // namespace

TEST(C8064QvFc, Qv1BlockOrder) {
  {
    // 64 × 16: the first sixteen codes fill columns 32 and 33 of rows 8 to 15.
    std::vector<uint16_t> codes(64 * 16, 0);
    for (int i = 0; i < 16; ++i) codes[i] = uint16_t(i + 1);
    C8064Qv1Fc d(8, 64, 16, 10, 0);
    std::vector<int16_t> out(64 * 16);
    ASSERT_TRUE(d.Decompress(out, RefMsbFirst(codes, 8)));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[(8 + i / 2) * 64 + 32 + i % 2], i + 1);
  }
  for (int bits : {8, 10, 12}) {
    const int w = 32, h = 48;
    const auto image = Random(size_t(w) * h, (1u << bits) - 1, 40 + bits);
    const auto order = RefQv1Order(w, h);
    std::vector<uint16_t> stream;
    for (size_t p : order) stream.push_back(image[p]);
    C8064Qv1Fc d(int16_t(bits), w, h, 12, 0);
    std::vector<int16_t> out(image.size(), -1);
    ASSERT_TRUE(d.Decompress(out, RefMsbFirst(stream, bits)));
    for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(out[i], d.GetLut()[image[i]]) << i;
  }
  std::vector<int16_t> out(64 * 16);
  EXPECT_FALSE(C8064Qv1Fc(8, 64, 12, 10, 0).Decompress(out, std::vector<uint8_t>(1024)));
  // 2048 × 2048 has 65536 blocks per quadrant: one more than the block counter holds.
  C8064Qv1Fc big(8, 2048, 2048, 10, 0);
  std::vector<int16_t> bigOut(size_t(2048) * 2048);
  EXPECT_FALSE(big.Decompress(bigOut, std::vector<uint8_t>(bigOut.size())));
}

TEST(C8064QvFc, Qv5B1S4QuadrantPasses) {
  const int w = 16, h = 32;
  for (int bits : {8, 10}) {
    const auto image = Random(size_t(w) * h, bits == 8 ? 255 : 1023, 60 + bits);
    // Order 0x1BFF: passes fill lower right, lower left, upper right, upper left.
    const int quadrants[4] = {3, 2, 1, 0};
    std::vector<uint16_t> stream;
    for (int q : quadrants) {
      const bool left = q == 0 || q == 2, upper = q < 2;
      for (int p = 0; p < w / 4; ++p)
        for (int e = 0; e < h / 16; ++e)
          for (int k = 0; k < 16; ++k) {
            const int out = 8 * e + k / 2;
            const int row = upper ? h / 2 - 1 - out : h / 2 + out;
            const int nearCol = left ? w / 2 - 1 - 2 * p : w / 2 + 2 * p;
            const int col = (k % 2) ? (left ? nearCol - 1 : nearCol + 1) : nearCol;
            stream.push_back(image[size_t(row) * w + col]);
          }
    }
    C8064Qv5B1S4Fc d(int16_t(bits), w, h, 10, 0x1BFF);
    std::vector<int16_t> out(image.size(), -1);
    ASSERT_TRUE(d.Decompress(out, RefMsbFirst(stream, bits)));
    for (size_t i = 0; i < image.size(); ++i)
      ASSERT_EQ(out[i], bits == 8 ? d.GetLut()[image[i]] : image[i]) << i;
    C8064Qv5B1S4Fc off(int16_t(bits), w, h, 10, 0x1B0E);
    std::vector<int16_t> untouched(image.size(), -1);
    EXPECT_FALSE(off.Decompress(untouched, RefMsbFirst(stream, bits)));
    EXPECT_EQ(untouched, std::vector<int16_t>(image.size(), -1));
  }
  std::vector<int16_t> out(16 * 32);
  EXPECT_FALSE(C8064Qv5B1S4Fc(12, 16, 32, 10, 0x1BFF).Decompress(out, std::vector<uint8_t>(768)));
  EXPECT_FALSE(C8064Qv5B1S4Fc(8, 16, 32, 10, 0x1BFF).Decompress(out, std::vector<uint8_t>(511)));
}

TEST(C8064QvFc, CreateQvDecompressorChoosesByDeviceAndReadout) {
  auto make = [](const char* type, int readout) {
    return CreateQvDecompressor(type, readout, true, 0, 0, 8, 64, 16, 10, 0xFF);
  };
  EXPECT_NE(dynamic_cast<C8064Qv2Fc*>(make("qv2 ", 0).get()), nullptr);
  auto qv8 = make("qv8 ", 0);
  EXPECT_TRUE(qv8 && typeid(*qv8) == typeid(C8064Qv1Fc));
  EXPECT_NE(dynamic_cast<C8064Qv5P1V1Fc*>(make("qv5 ", 1).get()), nullptr);
  EXPECT_NE(dynamic_cast<C8064Qv5B1S4Fc*>(make("qv5fxyz", 2).get()), nullptr);
  EXPECT_EQ(make("qv5f", 3), nullptr);
  // Single pixels of these codings are not addressed.
  std::vector<uint8_t> stored(64 * 16);
  EXPECT_EQ(qv8->GetPixel(0, 0, stored), 0);
  EXPECT_FALSE(qv8->SetPixel(stored, 0, 0, 1));
}
