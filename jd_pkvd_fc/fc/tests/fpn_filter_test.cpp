// Fixed-pattern-noise filters on tiny generated sections and frames with hand-computed results.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "develix/src/WorkerPool.h"
#include "jd_pkvd_fc/fc/FpnFilter.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"

using namespace jd_pkvd_fc;

namespace {

// A JD-layout fixed-pattern section: 128-byte head, then the planes one after another.
struct Section {
  uint16_t mode = 0;
  uint16_t width = 0, height = 0, perPixel = 1;
  uint8_t params[8] = {};
  uint16_t low[4] = {16, 16, 16, 16}, high[4] = {511, 511, 511, 511};
  int16_t blackLevel = -1;  // -1: none recorded
  std::vector<std::vector<uint8_t>> planes;

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> s(128, 0);
    for (const auto& p : planes) s.insert(s.end(), p.begin(), p.end());
    StoreBE32(&s[8], static_cast<uint32_t>(s.size()));
    StoreBE16(&s[48], mode);
    StoreBE16(&s[56], width);
    StoreBE16(&s[58], height);
    StoreBE16(&s[60], perPixel);
    StoreBE16(&s[62], static_cast<uint16_t>(planes.size()));
    if (blackLevel >= 0) {
      s[75] = 1;
      StoreBE16(&s[76], static_cast<uint16_t>(blackLevel));
    }
    for (int i = 0; i < 4; ++i) {
      StoreBE16(&s[78 + 2 * i], low[i]);
      StoreBE16(&s[86 + 2 * i], high[i]);
    }
    std::memcpy(&s[104], params, 8);
    uint32_t at = 128;
    for (size_t i = 0; i < planes.size() && i < 4; ++i) {
      StoreBE32(&s[112 + 4 * i], at);
      at += static_cast<uint32_t>(planes[i].size());
    }
    return s;
  }
};

std::vector<uint8_t> Be16(const std::vector<int>& values) {
  std::vector<uint8_t> out(values.size() * 2);
  for (size_t i = 0; i < values.size(); ++i) StoreBE16(&out[2 * i], static_cast<uint16_t>(values[i]));
  return out;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(FpnFilter, PlainFilterOffsetsAndClamps) {
  FpnFilter f;
  EXPECT_FALSE(f.Init(nullptr, -1, 10));  // builds nothing
  std::vector<int16_t> frame = {1015, 1013, 1012, 0};
  f.Apply(frame.data(), frame.data(), 1, 4, 10);
  EXPECT_EQ(frame, (std::vector<int16_t>{1023, 1023, 1022, 10}));
  std::vector<int16_t> negative = {-6, 40};
  std::vector<int16_t> out(2);
  f.Apply(out.data(), negative.data(), 1, 2, 0);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 40}));
}

namespace {

// A section that reports a given kind (the QV and WK sections report 9 to 11, the vi one 4).
class KindFpn : public JdFpn {
 public:
  KindFpn(std::span<const uint8_t> section, int16_t kind) : JdFpn(section, 0), m_kind(kind) {}
  int16_t GetFpnMode() const override { return m_kind; }

 private:
  int16_t m_kind;
};

}  // namespace

TEST(FpnFilter, FilterByKind) {
  struct Case {
    int16_t kind;
    FpnFamily family;
    const std::type_info& type;
  };
  const Case cases[] = {
      {0, FpnFamily::Other, typeid(FpnFilter)},
      {1, FpnFamily::Other, typeid(FpnOffsetGainFilter)},
      {2, FpnFamily::Qv, typeid(FpnLUTFilter)},
      {3, FpnFamily::Other, typeid(FpnShadingFilter)},
      {4, FpnFamily::Wk, typeid(FpnShadingFilter)},
      {6, FpnFamily::Other, typeid(FpnOffsetGainFilter2)},
      {7, FpnFamily::Other, typeid(FpnShadingFilter2)},
      {9, FpnFamily::Qv, typeid(FpnOffsetGainFilterQv)},
      {10, FpnFamily::Wk, typeid(FpnOffsetGainFilterWk)},
      {11, FpnFamily::Qv, typeid(FpnOffsetGainFilterQv)},
      {11, FpnFamily::Wk, typeid(FpnOffsetGainFilterWk2)},
      {9, FpnFamily::Other, typeid(FpnFilter)},
      {5, FpnFamily::Qv, typeid(FpnFilter)},
      {-1, FpnFamily::Wk, typeid(FpnFilter)},
  };
  const auto section = Section{}.Bytes();
  for (const auto& c : cases) {
    KindFpn fpn(section, c.kind);
    auto filter = MakeFpnFilter(&fpn, c.family);
    EXPECT_TRUE(typeid(*filter) == c.type) << c.kind;
  }
  EXPECT_TRUE(typeid(*MakeFpnFilter(nullptr, FpnFamily::Qv)) == typeid(FpnFilter));
}

TEST(FpnFilter, OffsetGainTwoPoint) {
  // 4 × 4 correction data, a 2 × 2 frame takes the middle window (rows 1, 2, columns 1, 2).
  std::vector<int> dark(16, 0), bright(16, 0);
  dark[5] = 100, bright[5] = 900;  // phase 0
  dark[6] = 50, bright[6] = 50;    // phase 1: bright equals dark
  dark[9] = -1, bright[9] = 0;     // phase 2: bright 0 counts as 1
  dark[10] = 10, bright[10] = 20;  // phase 3
  Section s;
  s.mode = 1;
  s.width = s.height = 4;
  s.perPixel = 2;
  s.low[1] = 20;
  s.low[2] = 0, s.high[2] = 100;
  s.high[3] = 100, s.low[3] = 0;
  s.planes = {Be16(dark), Be16(bright)};
  JdFpn fpn(s.Bytes(), 0);
  FpnOffsetGainFilter f;
  ASSERT_TRUE(f.Init(&fpn, -1, 10));
  std::vector<int16_t> frame = {500, 70, 3, 15};
  f.Apply(frame.data(), frame.data(), 2, 2, 99);  // the black offset is not used
  EXPECT_EQ(frame[0], 16 + 400 * 495 / 800);      // 263
  EXPECT_EQ(frame[1], 20 + (70 - 50));            // gain 1
  EXPECT_EQ(frame[2], 0 + 4 * 100 / 2);           // (3 - -1) × 100 / (1 - -1)
  EXPECT_EQ(frame[3], 0 + 5 * 100 / 10);
  // A plane shorter than the correction data is refused.
  s.planes[1].resize(30);
  JdFpn shortFpn(s.Bytes(), 0);
  EXPECT_FALSE(FpnOffsetGainFilter().Init(&shortFpn, -1, 10));
}

TEST(FpnFilter, PlaneInterpolation) {
  std::vector<uint16_t> planes[4] = {{0x07FC, 100, 5000}, {0, 200, 0}, {7, 300, 0}, {0, 400, 0}};
  // c = 0 gives plane 0 (11-bit values sign-extended).
  // (5000 has bit 10 clear: its 11-bit value is 5000 & 0x3FF.)
  EXPECT_EQ(InterpolatePlanes11(planes, 5, 5, 0), (std::vector<int16_t>{-4, 100, 5000 & 0x3FF}));
  EXPECT_EQ(InterpolatePlanes12(planes, 5, 5, 0), (std::vector<int16_t>{0x07FC, 100, 5000}));
  // a = 0, b = c gives plane 2.
  const auto p2 = InterpolatePlanes12(planes, 0, 3, 3);
  EXPECT_EQ(p2[0], 7);
  EXPECT_EQ(p2[1], 300);
  // Halfway both ways: y01 = 38400, y23 = 89600, r = (38400 + 25600 + 128) / 256 = 250.
  EXPECT_EQ(InterpolatePlanes12(planes, 128, 1, 2)[1], 250);
  // Limits: 12-bit results stay within 0..4095, 11-bit ones within -1024..1023.
  std::vector<uint16_t> steep[4] = {{4000, 0}, {4095, 0}, {4000, 0}, {4095, 0}};
  EXPECT_EQ(InterpolatePlanes12(steep, 1024, 0, 1)[0], 4095);
  std::vector<uint16_t> fall[4] = {{10}, {0}, {10}, {0}};
  EXPECT_EQ(InterpolatePlanes12(fall, 1024, 0, 1)[0], 0);
  std::vector<uint16_t> low11[4] = {{0x400}, {0x3FF}, {0x400}, {0x3FF}};
  EXPECT_EQ(InterpolatePlanes11(low11, -256, 0, 1)[0], -1024);
}

TEST(FpnFilter, OffsetGainPerPixel) {
  // 2 × 1 correction data: offsets, then gains.
  Section s;
  s.mode = 6;
  s.width = 2;
  s.height = 1;
  s.planes = {Concat(Be16({0x07FC, 3}), Be16({512, 1024}))};
  JdFpn fpn(s.Bytes(), 0);
  FpnOffsetGainFilter2 f;
  ASSERT_TRUE(f.Init(&fpn, 0, 10));
  f.blackLevel = 0;
  std::vector<int16_t> frame = {100, 100};
  f.Apply(frame.data(), frame.data(), 1, 2, 0);
  EXPECT_EQ(frame, (std::vector<int16_t>{96, 206}));
  f.blackLevel = 5;
  frame = {100, 100};
  f.Apply(frame.data(), frame.data(), 1, 2, 2);
  EXPECT_EQ(frame, (std::vector<int16_t>{103, 213}));
  // With calibration parameters the four planes are interpolated: a = v - t0, b = v - t2,
  // c = t4 - t2 with v = 0, t0 = 0, t2 = -2, t4 = 2: a = 0, b = 2, c = 4 (halfway to plane 2).
  s.params[2] = 0xFE;
  s.params[4] = 2;
  s.planes = {Concat(Be16({0, 0}), Be16({512, 512})), Concat(Be16({0, 0}), Be16({512, 512})),
              Concat(Be16({20, 0}), Be16({1024, 512})), Concat(Be16({20, 0}), Be16({1024, 512}))};
  JdFpn interp(s.Bytes(), 0);
  FpnOffsetGainFilter2 g;
  ASSERT_TRUE(g.Init(&interp, 0x100, 10));  // only the low byte counts
  EXPECT_EQ(g.offset[0], 10);
  EXPECT_EQ(g.gain[0], 768);
}

TEST(FpnFilter, LookUpTables) {
  // 2 × 4 correction pixels of 256 knots; t1 = t3 copies plane 0.
  const int knots = 256, w = 2, h = 4;
  std::vector<int> values(size_t(w) * h * knots);
  for (int p = 0; p < w * h; ++p)
    for (int k = 0; k < knots; ++k) values[size_t(p) * knots + k] = 4 * k + p;
  values[1] = 8;                 // pixel 0: knots 0, 8
  values[knots + 10] = 100;      // pixel 1: a falling pair 100, 50
  values[knots + 11] = 50;
  Section s;
  s.mode = 2;
  s.width = w;
  s.height = h;
  s.perPixel = knots;
  s.params[1] = s.params[3] = 7;
  const auto plane = Be16(values);
  s.planes = {plane, plane, plane, plane};
  JdFpn fpn(s.Bytes(), 0);
  FpnLUTFilter f;
  ASSERT_TRUE(f.Init(&fpn, -1, 10));
  ASSERT_EQ(f.entries, 4u * knots);
  EXPECT_EQ(std::vector<uint16_t>(f.tables.begin(), f.tables.begin() + 5),
            (std::vector<uint16_t>{0, 2, 4, 6, 8}));
  const uint16_t* falling = f.tables.data() + f.entries + 40;
  EXPECT_EQ(std::vector<uint16_t>(falling, falling + 4), (std::vector<uint16_t>(4, 100)));
  EXPECT_EQ(f.tables[f.entries - 1], values[knots - 1]);
  // Row i of a four-row frame uses row class i; the input is offset and clamped first.
  std::vector<int16_t> frame = {4, 4, 4, 4, 4, 4, 2000, -3};
  f.Apply(frame.data(), frame.data(), 4, 2, 1);
  EXPECT_EQ(frame[0], f.tables[5]);
  EXPECT_EQ(frame[5], f.tables[5 * f.entries + 5]);
  EXPECT_EQ(frame[6], f.tables[6 * f.entries + 1023]);
  EXPECT_EQ(frame[7], f.tables[7 * f.entries + 0]);
  // Fewer than 256 knots cannot serve every input.
  s.perPixel = 255;
  JdFpn few(s.Bytes(), 0);
  EXPECT_FALSE(FpnLUTFilter().Init(&few, -1, 10));
}

TEST(FpnFilter, Shading) {
  // 8 × 2 correction bytes; row 1 holds offsets 1..8, row 0 offsets -1.
  std::vector<uint8_t> plane(16, 0xFF);
  for (int i = 0; i < 8; ++i) plane[8 + i] = uint8_t(i + 1);
  for (uint16_t mode : {3, 4}) {
    Section s;
    s.mode = mode;
    s.width = 8;
    s.height = 2;
    s.planes = {plane};
    JdFpn fpn(s.Bytes(), 0);
    FpnShadingFilter f;
    ASSERT_TRUE(f.Init(&fpn, -1, 10));
    f.kind = mode;  // a stored 4 reports kind 3; kind 4 is what the vi section reports
    f.blackLevel = 10;
    f.rowOffset = 1;
    f.colOffset = 2;
    std::vector<int16_t> frame(6, 100);
    f.Apply(frame.data(), frame.data(), 1, 6, 5);
    if (mode == 4)
      EXPECT_EQ(frame, (std::vector<int16_t>{115, 115, 115, 115, 118, 119}));
    else
      EXPECT_EQ(frame, (std::vector<int16_t>{118, 119, 120, 121, 122, 123}));
    EXPECT_EQ(f.GetTableB()[0], 512);
  }
  // More rows than the correction data: the extra rows stay as they are.
  Section s;
  s.mode = 3;
  s.width = 8;
  s.height = 2;
  s.planes = {plane};
  JdFpn fpn(s.Bytes(), 0);
  FpnShadingFilter2 f;
  ASSERT_TRUE(f.Init(&fpn, -1, 10));
  EXPECT_EQ(f.offsets[0], 1023);  // -1 >> 2 masked with 0x3FF
  EXPECT_EQ(f.offsets[8 + 7], 2);
  std::vector<int16_t> frame(24, 7);
  f.Apply(frame.data(), frame.data(), 3, 8, 0);
  EXPECT_EQ(frame[0], 1023);
  EXPECT_EQ(frame[8 + 7], 9);
  EXPECT_EQ(frame[16], 7);
}

TEST(FpnFilter, ShadingAlikeOnOneAndOnFourThreads) {
  // 64 x 200 correction bytes of every offset; frames of the section's height and taller (the
  // rows past it are copied), shaded in place, into a frame apart and into one that overlaps
  // its source by a few samples (that one row after row).
  const int cols = 64, sensorRows = 200;
  std::vector<uint8_t> plane(size_t(cols) * sensorRows);
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>(i * 37 + i / 64);
  Section s;
  s.mode = 3;
  s.width = cols;
  s.height = sensorRows;
  s.planes = {plane};
  JdFpn fpn(s.Bytes(), 0);
  FpnShadingFilter f;
  ASSERT_TRUE(f.Init(&fpn, -1, 10));
  f.blackLevel = 12;
  for (const int rows : {sensorRows, 300}) {
    std::vector<int16_t> source(size_t(rows) * cols + 8);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<int16_t>((i * 7919) % 1024);
    std::vector<int16_t> results[2][3];
    for (int t = 0; t < 2; ++t) {
      develix::WorkerPool::instance().setThreadLimit(t == 0 ? 1 : 4);
      std::vector<int16_t> inPlace = source, apart(source.size(), 0), overlapping = source;
      f.Apply(inPlace.data(), inPlace.data(), rows, cols, 3);
      f.Apply(apart.data(), source.data(), rows, cols, 3);
      f.Apply(overlapping.data() + 5, overlapping.data(), rows, cols, 3);
      results[t][0] = inPlace;
      results[t][1] = apart;
      results[t][2] = overlapping;
    }
    develix::WorkerPool::instance().setThreadLimit(0);
    SCOPED_TRACE(rows);
    EXPECT_NE(results[0][0], source);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(results[1][k], results[0][k]) << "form " << k;
    EXPECT_TRUE(std::equal(results[0][1].begin(), results[0][1].begin() + size_t(rows) * cols, results[0][0].begin()));
  }
}

namespace {

// A set of (gain, offset) pairs per correction pixel, big-endian.
std::vector<uint8_t> Set(const std::vector<std::pair<int, int>>& pairs) {
  std::vector<int> v;
  for (auto [g, o] : pairs) v.push_back(g), v.push_back(o);
  return Be16(v);
}

}  // namespace

TEST(FpnFilter, QvGainOffsetSets) {
  Section s;
  s.mode = 1;
  s.width = 2;
  s.height = 1;
  s.perPixel = 2;
  s.planes = {Set({{512, 400}, {0x8200, 400}})};  // offsets shifted right by 2: 100
  JdFpn fpn(s.Bytes(), 0);
  FpnOffsetGainFilterQv f;
  ASSERT_TRUE(f.Init(&fpn, -1, 10));
  EXPECT_EQ(f.GetSetCount(), 1);
  EXPECT_EQ(LoadBE16(reinterpret_cast<const uint8_t*>(f.GetTableA())), 512);  // as stored
  std::vector<int16_t> frame = {1000, 20};
  f.Apply(frame.data(), frame.data(), 1, 2, 0);
  EXPECT_EQ(frame, (std::vector<int16_t>{1023, 120}));
  frame = {1000, -200};
  f.ApplyEx(frame.data(), frame.data(), 1, 2, 3, 0, 0, 1);
  EXPECT_EQ(frame, (std::vector<int16_t>{1103, -97}));
  EXPECT_FALSE(f.SelectSet(1));
  // In 12-bit depth the offsets are not shifted.
  FpnOffsetGainFilterQv deep;
  ASSERT_TRUE(deep.Init(&fpn, -1, 12));
  EXPECT_EQ(deep.offsets[0], 400);
}

TEST(FpnFilter, WkDarkValueAndSets) {
  // Two sets of 4 × 1: set 1 doubles every gain.
  Section s;
  s.mode = 1;
  s.width = 4;
  s.height = 1;
  s.perPixel = 2;
  s.planes = {Concat(Set({{512, 0}, {0x8000 | 512, 0}, {512, 0}, {512, 0}}),
                     Set({{1024, 0}, {1024, 0}, {1024, 0}, {1024, 0}}))};
  JdFpn fpn(s.Bytes(), 0);
  FpnOffsetGainFilterWk2 f;
  ASSERT_TRUE(f.Init(&fpn, -1, 12));
  std::vector<int16_t> frame = {10, 1000, 30, 50};
  // Dark value over the first three columns, skipping the marked one: (10 + 30) / 2 = 20.
  f.ApplyEx(frame.data(), frame.data(), 1, 4, 1, 0, 3, 1);
  EXPECT_EQ(frame, (std::vector<int16_t>{-9, 980 * 1 + 1, 11, 31}));
  ASSERT_TRUE(f.SelectSet(1));
  frame = {10, 1000, 30, 50};
  f.ApplyEx(frame.data(), frame.data(), 1, 4, 0, 0, 0, 0);
  EXPECT_EQ(frame, (std::vector<int16_t>{20, 2000, 60, 100}));
  EXPECT_FALSE(f.SelectSet(2));
}

// The fixed-pattern frame of a frame: the table values its pixels meet (the middle window of
// the correction data, unwindowed for WK), negative ones as 0; nothing where the filter holds
// no per-pixel table or the table does not cover the frame.
TEST(FpnFilter, PatternFrameIsTheTableTheFrameMeets) {
  Section dark;
  dark.mode = 1;
  dark.width = dark.height = 4;
  dark.perPixel = 2;
  std::vector<int> darkValues(16), bright(16, 900);
  for (int i = 0; i < 16; ++i) darkValues[size_t(i)] = 10 * i - 20;
  dark.planes = {Be16(darkValues), Be16(bright)};
  JdFpn darkFpn(dark.Bytes(), 0);
  FpnOffsetGainFilter twoPoint;
  ASSERT_TRUE(twoPoint.Init(&darkFpn, -1, 10));

  std::vector<uint8_t> plane(16);
  for (int i = 0; i < 16; ++i) plane[size_t(i)] = uint8_t(i - 6);
  Section shade;
  shade.mode = 3;
  shade.width = 8;
  shade.height = 2;
  shade.planes = {plane};
  JdFpn shadeFpn(shade.Bytes(), 0);
  FpnShadingFilter shading;
  ASSERT_TRUE(shading.Init(&shadeFpn, -1, 10));

  Section sets;
  sets.mode = 1;
  sets.width = 2;
  sets.height = 2;
  sets.perPixel = 2;
  sets.planes = {Set({{512, 40}, {512, -40}, {512, 80}, {512, 120}})};  // offsets >> 2
  JdFpn setsFpn(sets.Bytes(), 0);
  FpnOffsetGainFilterQv qv;
  ASSERT_TRUE(qv.Init(&setsFpn, -1, 10));
  FpnOffsetGainFilterWk wk;
  ASSERT_TRUE(wk.Init(&setsFpn, -1, 10));

  const FpnFilter plain;  // no section
  struct Case {
    const char* name;
    const FpnFilter& filter;
    int rows, cols;
    std::vector<uint16_t> expected;  // empty: refused
  } cases[] = {
      {"two-point dark frame, middle window", twoPoint, 2, 2, {30, 40, 70, 80}},
      {"shading offsets, negative as 0", shading, 1, 6, {0, 0, 0, 0, 0, 0}},
      {"shading offsets, second row", shading, 2, 8, {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"QV offsets of the set", qv, 2, 2, {10, 0, 20, 30}},
      {"WK offsets from the set's start", wk, 1, 3, {10, 0, 20}},
      {"frame larger than the table", shading, 3, 8, {}},
      {"plain filter", plain, 2, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> out(size_t(c.rows) * c.cols, 0xBEEF);
    EXPECT_EQ(c.filter.PatternFrame(out.data(), c.rows, c.cols), !c.expected.empty());
    EXPECT_EQ(out, c.expected.empty() ? std::vector<uint16_t>(out.size(), 0xBEEF) : c.expected);
  }
}

TEST(FpnFilter, WkBands) {
  // 2 × 4 correction data, unit gains, offset 0 except a marked pixel in row 1.
  Section s;
  s.mode = 1;
  s.width = 2;
  s.height = 4;
  s.perPixel = 2;
  s.planes = {Set({{512, 0}, {512, 0}, {0x8000 | 512, 0}, {512, 0}, {512, 0}, {512, 0},
                   {512, 0}, {512, 0}})};
  JdFpn fpn(s.Bytes(), 0);
  FpnOffsetGainFilterWk f;
  ASSERT_TRUE(f.Init(&fpn, -1, 12));
  const std::vector<int16_t> in = {100, 200, 300, 400, 500, 600, 700, 800};
  // No crosstalk weights and no dark value: only gain and offset (the marked pixel becomes 0).
  int16_t record[4] = {0, 0, 0, 0};
  std::vector<int16_t> out(8);
  f.ApplyBands(out.data(), in.data(), 4, 2, 0, record, 0, 0, 0);
  EXPECT_EQ(out, (std::vector<int16_t>{100, 200, 0, 400, 500, 600, 700, 800}));
  EXPECT_EQ(record[0], 1);
  // Weights 64, 0, 128: column 0 t = (64 × 0 + 128 × 700) / 128 = 700; column 1
  // t = (64 × 400 + 128 × 800) / 128 = 1000. Results below -128 become -128.
  int16_t weights[4] = {0, 64, 0, 128};
  f.ApplyBands(out.data(), in.data(), 4, 2, 0, weights, 0, 0, 0);
  EXPECT_EQ(out, (std::vector<int16_t>{-128, -128, -128, -128, -128, -128, 0, -128}));
}
