// The development kernels that are not tiled, on the emulated device: the padded mosaic and its
// split, the defect repairs, matrix and gains, the tone stage and the output packers.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "gpulib/cuda_develix_kernel.h"
#include "gpulib/tests/GpuTestSupport.h"

namespace {

using namespace gpulib;
using gpulib::testing::bind;
using gpulib::testing::DeviceArray;
using gpulib::testing::EmulatedGpuTest;
using gpulib::testing::randomPlane;
namespace gpu = platform::gpu;

constexpr int FrameW = 64, FrameH = 48, PW = 96, PH = 80;  // a 64 x 48 frame in its padded planes
const dim3 k16(16, 16);

class DevelixKernels : public EmulatedGpuTest {
 protected:
  void TearDown() override {
    for (textureReference* t : {&tex_bayer, &tex_exbayer, &tex_r, &tex_g, &tex_b, &tex_y, &tex_yl, &tex_yh, &tex_enh,
                                &tex_tmp, &tex_lut, &tex_defectG, &tex_defectRB, &tex_dftypeG, &tex_dftypeRB})
      gpu::cudaUnbindTexture(t);
    EmulatedGpuTest::TearDown();
  }
};

int reflect(int i, int n) { return i < 0 ? -i : (i >= n ? 2 * (n - 1) - i : i); }

TEST_F(DevelixKernels, PaddedMosaicAndItsSplit) {
  std::vector<int16_t> frame16 = randomPlane(size_t(FrameW) * FrameH, 0, 1023, 3);
  std::vector<uint16_t> frame(frame16.begin(), frame16.end());
  DeviceArray<uint16_t> raw(frame);
  DeviceArray<int16_t> padded(std::vector<int16_t>(size_t(PW) * PH, 0));
  bind(tex_bayer, raw);
  bind(tex_exbayer, padded);
  ASSERT_EQ(cuda_sdc_blockA0_(dim3(FrameW / 16, FrameH / 16), k16, padded.get(), FrameW, FrameH, 16, 16, PW), gpu::cudaSuccess);
  ASSERT_EQ(cuda_sdc_blockA1_(dim3(PW / 16, 1), k16, padded.get(), PW, PH, 16), gpu::cudaSuccess);
  ASSERT_EQ(cuda_sdc_blockA2_(dim3(1, PH / 16), k16, padded.get(), PW, PH, 16, FrameW), gpu::cudaSuccess);
  ASSERT_EQ(cuda_sdc_blockB_(dim3(PW / 16, PH / 16), k16, padded.get(), PW, PH, -16), gpu::cudaSuccess);
  // Every padded sample is the frame sample reflected about the edge rows and columns (the
  // edge not repeated), with the setup and the pedestal added.
  const auto p = padded.read();
  for (int y = 0; y < PH; ++y)
    for (int x = 0; x < PW; ++x)
      ASSERT_EQ(p[size_t(y) * PW + x], frame[size_t(reflect(y - 16, FrameH)) * FrameW + reflect(x - 16, FrameW)] - 16 + 128)
          << x << "," << y;

  DeviceArray<int16_t> r(std::vector<int16_t>(p.size(), 0)), g(std::vector<int16_t>(p.size(), 0)),
      b(std::vector<int16_t>(p.size(), 0));
  ASSERT_EQ(cuda_sdc_blockC_(dim3(PW / 16, PH / 16), k16, r.get(), g.get(), b.get(), PW, PH, 1, 0), gpu::cudaSuccess);
  const auto rp = r.read(), gp = g.read(), bp = b.read();
  for (int y = 0; y < PH; ++y)
    for (int x = 0; x < PW; ++x) {
      const size_t i = size_t(y) * PW + x;
      const int code = (x & 1) + 2 * (y & 1);
      const int16_t v = p[std::min(i + 1, p.size() - 1)];  // the texture clamps the index
      ASSERT_EQ(rp[i], code == 0 ? v : 0);
      ASSERT_EQ(gp[i], code == 1 || code == 2 ? v : 0);
      ASSERT_EQ(bp[i], code == 3 ? v : 0);
    }
}

// Defect lists: one entry per case, each at its own place of the plane.
struct DefectCase {
  const char* what;
  int col, row;
  uint32_t type;
  int expected;
};

uint32_t entry(int col, int row) { return (uint32_t(uint16_t(col)) << 16) | uint16_t(row); }

TEST_F(DevelixKernels, GreenDefectsFromTheirDiagonals) {
  std::vector<int16_t> g = randomPlane(size_t(PW) * PH, 200, 900, 5);
  auto set = [&](int col, int row, int ul, int ur, int dl, int dr) {
    const size_t i = size_t(row + 16) * PW + col + 16;
    g[i - PW - 1] = int16_t(ul);
    g[i - PW + 1] = int16_t(ur);
    g[i + PW - 1] = int16_t(dl);
    g[i + PW + 1] = int16_t(dr);
  };
  set(3, 4, 100, 300, 310, 500);  // |UR - DL| = 10 < |UL - DR| = 400
  set(9, 4, 100, 300, 500, 300);  // equal differences: upper-left and lower-right
  set(3, 10, 100, 200, 300, 400);
  set(9, 10, 100, 200, 300, 400);
  set(15, 10, 100, 200, 300, 400);
  set(21, 10, 101, 200, 300, 400);
  const DefectCase cases[] = {
      {"calmer pair", 3, 4, 0, (300 + 310) / 2},
      {"equal differences", 9, 4, 0, (100 + 300) / 2},
      {"all four flagged", 3, 10, 0x1111, 0},
      {"only upper-left usable", 9, 10, 0x1110, 100},
      {"upper-right and lower-left flagged", 15, 10, 0x0110, (100 + 400) / 2},
      {"lower pair flagged", 21, 10, 0x1100, (101 + 200) / 2},
  };
  std::vector<uint32_t> list, types;
  for (const DefectCase& c : cases) {
    list.push_back(entry(c.col, c.row));
    types.push_back(c.type);
  }
  list.push_back(entry(FrameW, 3));  // outside the frame: skipped
  types.push_back(0);
  list.push_back(entry(-1, 3));
  types.push_back(0);
  DeviceArray<uint32_t> dl(list), dt(types);
  bind(tex_defectG, dl);
  bind(tex_dftypeG, dt);
  for (bool correct : {true, false}) {
    DeviceArray<int16_t> plane(g);
    const int n = int(list.size());
    ASSERT_EQ(cuda_sdc_blockD1_(dim3(1), dim3(256), plane.get(), FrameW, FrameH, 16, 16, PW, n, correct), gpu::cudaSuccess);
    auto expected = g;
    for (const DefectCase& c : cases) expected[size_t(c.row + 16) * PW + c.col + 16] = int16_t(correct ? c.expected : 0);
    EXPECT_EQ(plane.read(), expected) << (correct ? "repair" : "paint black");
  }
}

TEST_F(DevelixKernels, RedAndBlueDefectsFromSameColourNeighbours) {
  std::vector<int16_t> r = randomPlane(size_t(PW) * PH, 200, 900, 6), b = randomPlane(r.size(), 200, 900, 7),
                       g = randomPlane(r.size(), 200, 900, 8);
  auto at = [&](int col, int row, int dx, int dy) { return size_t(row + 16 + dy) * PW + col + 16 + dx; };
  // A red defect (even row) at (4, 6) and a blue one (odd row) at (10, 7).
  auto estimate = [&](const std::vector<int16_t>& p, int col, int row, int dx, int dy) {
    const int gn = g[at(col, row, 2 * dx, 2 * dy)], pn = p[at(col, row, 2 * dx, 2 * dy)];
    return gn == 0 ? pn : g[at(col, row, dx, dy)] * pn / gn;
  };
  g[at(4, 6, 2, 0)] = 0;  // right estimate: the colour sample itself
  const int redLR = (estimate(r, 4, 6, -1, 0) + r[at(4, 6, 2, 0)]) / 2;
  const int blueUp = estimate(b, 10, 7, 0, -1);
  std::vector<uint32_t> list = {entry(4, 6), entry(10, 7)};
  std::vector<uint32_t> types = {0, 0x11100000};  // blue: left, right and down flagged
  DeviceArray<uint32_t> dl(list), dt(types);
  bind(tex_defectRB, dl);
  bind(tex_dftypeRB, dt);
  {
    DeviceArray<int16_t> dr(r), dg(g), db(b);
    ASSERT_EQ(cuda_sdc_blockD3_(dim3(1), dim3(256), dr.get(), dg.get(), db.get(), FrameW, FrameH, 16, 16, PW, 2, true),
              gpu::cudaSuccess);
    auto er = r, eb = b;
    er[at(4, 6, 0, 0)] = int16_t(redLR);
    eb[at(10, 7, 0, 0)] = int16_t(blueUp);
    EXPECT_EQ(dr.read(), er);
    EXPECT_EQ(db.read(), eb);
    EXPECT_EQ(dg.read(), g);
  }
  {  // In the mosaic planes: the plain samples two away.
    DeviceArray<int16_t> dr(r), db(b);
    ASSERT_EQ(cuda_sdc_blockD3_Type2_(dim3(1), dim3(256), dr.get(), db.get(), 16, 16, PW, 2, true, FrameW, FrameH),
              gpu::cudaSuccess);
    auto er = r, eb = b;
    er[at(4, 6, 0, 0)] = int16_t((r[at(4, 6, -2, 0)] + r[at(4, 6, 2, 0)]) / 2);
    eb[at(10, 7, 0, 0)] = b[at(10, 7, 0, -2)];
    EXPECT_EQ(dr.read(), er);
    EXPECT_EQ(db.read(), eb);
  }
}

TEST_F(DevelixKernels, MonochromeDefectsFromTheCalmerAxis) {
  std::vector<int16_t> y = randomPlane(size_t(PW) * PH, 200, 900, 9);
  auto at = [&](int col, int row) { return size_t(row + 16) * PW + col + 16; };
  auto cross = [&](int col, int row, int up, int down, int left, int right) {
    y[at(col, row - 1)] = int16_t(up);
    y[at(col, row + 1)] = int16_t(down);
    y[at(col - 1, row)] = int16_t(left);
    y[at(col + 1, row)] = int16_t(right);
  };
  cross(5, 5, 300, 310, 200, 600);  // vertical calmer
  cross(9, 5, 300, 700, 400, 410);  // horizontal calmer
  cross(13, 5, 300, 700, 400, 410);
  cross(17, 5, 300, 700, 400, 410);
  const DefectCase cases[] = {
      {"up and down", 5, 5, 0, (300 + 310) / 2},
      {"left and right", 9, 5, 0, (400 + 410) / 2},
      {"all four flagged", 13, 5, 0x11110000, 0},
      {"only left usable", 17, 5, 0x11010000, 400},
  };
  std::vector<uint32_t> list, types;
  for (const DefectCase& c : cases) {
    list.push_back(entry(c.col, c.row));
    types.push_back(c.type);
  }
  DeviceArray<uint32_t> dl(list), dt(types);
  bind(tex_defectG, dl);
  bind(tex_dftypeG, dt);
  DeviceArray<int16_t> plane(y);
  bind(tex_tmp, plane);
  ASSERT_EQ(cuda_sdc_blockMonoD_(dim3(1), dim3(256), plane.get(), PW, PH, 16, 16, true), gpu::cudaSuccess);
  auto expected = y;
  for (const DefectCase& c : cases) expected[at(c.col, c.row)] = int16_t(c.expected);
  EXPECT_EQ(plane.read(), expected);
}

// Three planes of one pixel each hold (r, g, b) + 128.
struct Pixel {
  DeviceArray<int16_t> r, g, b;
  Pixel(int rv, int gv, int bv)
      : r(std::vector<int16_t>{int16_t(rv + 128)}), g(std::vector<int16_t>{int16_t(gv + 128)}),
        b(std::vector<int16_t>{int16_t(bv + 128)}) {
    bind(tex_r, r);
    bind(tex_g, g);
    bind(tex_b, b);
  }
  std::vector<int> values() const { return {r.read()[0], g.read()[0], b.read()[0]}; }
};

TEST_F(DevelixKernels, MatrixAndGains) {
  const int32_t mat[9] = {300, 0, 0, -40, 128, 0, 0, -300, 128};
  {
    Pixel p(1000, 500, -100);
    ASSERT_EQ(cuda_sdc_blockE_(dim3(1), k16, p.r.get(), p.g.get(), p.b.get(), 1, 1, mat, 128), gpu::cudaSuccess);
    // 300000 / 128 + 128 held at 2048; (-40000 + 64000) / 128 + 128; (-150000 - 12800) / 128 + 128 held at 0.
    EXPECT_EQ(p.values(), (std::vector<int>{2048, 187 + 128, 0}));
  }
  {
    Pixel p(500, 100, 28);
    ASSERT_EQ(cuda_sdc_blockP_(dim3(1), k16, p.r.get(), p.g.get(), p.b.get(), 1, 1, 1.5f, 1.0f, 0.25f, -16),
              gpu::cudaSuccess);
    // trunc((c + setup - 128) gain + 128 - setup)
    EXPECT_EQ(p.values(), (std::vector<int>{int((500 - 16) * 1.5f + 144), 100 + 128, int((28 - 16) * 0.25f + 144)}));
  }
  {
    Pixel p(1000, 500, -100);
    ASSERT_EQ(cuda_sdc_blockEP_(dim3(1), k16, p.r.get(), p.g.get(), p.b.get(), 1, 1, mat, 2.0f, 1.0f, 0.5f, 0, 0,
                                1000, 128),
              gpu::cudaSuccess);
    // m held at [0, 1000] before the gain.
    EXPECT_EQ(p.values(), (std::vector<int>{int((1000 - 128) * 2.0f + 128), 315, int((0 - 128) * 0.5f + 128)}));
  }
}

TEST_F(DevelixKernels, DetailSumAndCopy) {
  const auto y = randomPlane(size_t(PW) * PH, 0, 2000, 11), yl = randomPlane(y.size(), 0, 2000, 12);
  DeviceArray<int16_t> dy(y), dyl(yl), out(y.size());
  bind(tex_y, dy);
  bind(tex_yl, dyl);
  bind(tex_enh, dyl);
  bind(tex_tmp, dyl);
  ASSERT_EQ(cuda_sdc_blockH2_(dim3(PW / 32, PH / 8), dim3(32, 8), out.get(), PW, PH), gpu::cudaSuccess);
  std::vector<int16_t> expected(y.size());
  for (size_t i = 0; i < y.size(); ++i) expected[i] = int16_t(y[i] - yl[i]);
  EXPECT_EQ(out.read(), expected);
  ASSERT_EQ(cuda_sdc_blockMonoQ_(dim3(PW / 32, PH / 8), dim3(32, 8), out.get(), PW, PH), gpu::cudaSuccess);
  for (size_t i = 0; i < y.size(); ++i) expected[i] = int16_t(y[i] + yl[i]);
  EXPECT_EQ(out.read(), expected);
  ASSERT_EQ(cuda_sdc_copy_tmp_(dim3(PW / 32, PH / 8), dim3(32, 8), out.get(), PW, PH), gpu::cudaSuccess);
  EXPECT_EQ(out.read(), yl);
}

// The tone stage over planes holding (L + 128) per channel, an identity table of 1024
// entries, no enhancement and no detail.
class ToneStage : public DevelixKernels {
 protected:
  struct Params {
    float contrast = 1.0f;
    int bright = 0;
    float chroma = 128.0f;
    int hue = 0;
    float hueSin = 0.0f, hueCos = 1.0f;
    bool correct = false;
    float ymax = 65535.0f;
    int highBright = 65535;
    float colMin = -65535.0f, colMax = 65535.0f;
    int clipMin = 0, clipMax = 1023;
  };
  static std::array<int, 3> rgb(const std::array<int, 4>& v) { return {v[0], v[1], v[2]}; }
  // Runs the stage on n pixels; returns (R, G, B) of every pixel and the stored luminance.
  std::vector<std::array<int, 4>> run(const std::vector<std::array<int, 3>>& in, const Params& p) {
    const size_t n = in.size();
    std::vector<int16_t> r(n), g(n), b(n);
    for (size_t i = 0; i < n; ++i) {
      r[i] = int16_t(in[i][0] + 128);
      g[i] = int16_t(in[i][1] + 128);
      b[i] = int16_t(in[i][2] + 128);
    }
    std::vector<uint16_t> identity(1024);
    for (int i = 0; i < 1024; ++i) identity[i] = uint16_t(i);
    DeviceArray<int16_t> dr(r), dg(g), db(b), zeros(std::vector<int16_t>(n, 0)), y(n);
    DeviceArray<uint16_t> lut(identity);
    bind(tex_r, dr);
    bind(tex_g, dg);
    bind(tex_b, db);
    bind(tex_enh, zeros);
    bind(tex_yh, zeros);
    bind(tex_lut, lut);
    EXPECT_EQ(cuda_sdc_blockQXRSTUV_(dim3(unsigned((n + 255) / 256)), dim3(256), y.get(), dr.get(), dg.get(), db.get(),
                                     int(n), 1, 0, 1023, 0, p.contrast, p.bright, p.chroma, p.hue, p.hueSin, p.hueCos,
                                     p.correct, p.ymax, p.highBright, p.colMin, p.colMax, p.clipMin, p.clipMax),
              gpu::cudaSuccess);
    const auto ro = dr.read(), go = dg.read(), bo = db.read(), yo = y.read();
    std::vector<std::array<int, 4>> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = {ro[i], go[i], bo[i], yo[i]};
    return out;
  }
};

TEST_F(ToneStage, NeutralSettingsGiveTheColourBack) {
  // Luminance and colour differences and back: exact only while the luminance keeps its
  // fraction (it is not rounded a second time with contrast 1 and brightness 0).
  std::vector<std::array<int, 3>> in;
  for (int r = 0; r < 1024; r += 37)
    for (int g = 0; g < 1024; g += 41)
      for (int b = 0; b < 1024; b += 53) in.push_back({r, g, b});
  const auto out = run(in, Params{});
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(out[i][0], in[i][0]) << i;
    ASSERT_EQ(out[i][1], in[i][1]) << i;
    ASSERT_EQ(out[i][2], in[i][2]) << i;
    ASSERT_EQ(out[i][3], int(0.299f * in[i][0] + 0.587f * in[i][1] + 0.114f * in[i][2])) << i;
  }
}

TEST_F(ToneStage, HighlightsContrastChromaHueAndClipping) {
  Params grey;
  grey.chroma = 0.0f;  // colour differences 0: every channel is the luminance
  // Highlight correction: green and blue above the limit make all three the larger of them,
  // although red is larger still.
  Params highlight = grey;
  highlight.correct = true;
  highlight.highBright = 250;
  EXPECT_EQ(rgb(run({{300, 260, 255}}, highlight)[0]), (std::array<int, 3>{260, 260, 260}));
  highlight.correct = false;
  EXPECT_NE(run({{300, 260, 255}}, highlight)[0][0], 260);

  Params contrast = grey;
  contrast.contrast = 1.5f;
  contrast.bright = 6;
  EXPECT_EQ(rgb(run({{101, 101, 101}}, contrast)[0]), (std::array<int, 3>{157, 157, 157}));
  contrast.clipMin = 160;
  contrast.clipMax = 200;
  EXPECT_EQ(run({{101, 101, 101}}, contrast)[0][0], 160);
  contrast.ymax = 120.0f;
  contrast.clipMin = 0;
  EXPECT_EQ(run({{101, 101, 101}}, contrast)[0][0], 120);

  // Hue turned by 180 degrees: the colour differences change sign and then meet the limits.
  Params hue;
  hue.colMin = -5.0f;
  hue.colMax = 5.0f;
  EXPECT_EQ(run({{100, 100, 300}}, hue)[0], (std::array<int, 4>{116, 125, 132, 122}));
  hue.hue = 180;
  hue.hueSin = 0.0f;
  hue.hueCos = -1.0f;
  EXPECT_EQ(run({{100, 100, 300}}, hue)[0], (std::array<int, 4>{130, 121, 114, 122}));
}

TEST_F(DevelixKernels, MonochromeToneStage) {
  std::vector<uint16_t> table(1024);
  for (int i = 0; i < 1024; ++i) table[i] = uint16_t(2 * i);
  const std::vector<int16_t> v = {0, 112, 200, 1500, 30000};
  DeviceArray<int16_t> tmp(v), r(v.size()), g(v.size()), b(v.size());
  DeviceArray<uint16_t> lut(table);
  bind(tex_tmp, tmp);
  bind(tex_lut, lut);
  ASSERT_EQ(cuda_sdc_blockXRWV_(dim3(1), dim3(32, 8), r.get(), g.get(), b.get(), 5, 1, 0, 1023, 1.5f, 3, 16, 0, 2000),
            gpu::cudaSuccess);
  // index = clamp(16 + v - 128, 0, 1023); value = clamp(trunc(2 index 1.5 + 3), 0, 2000)
  const std::vector<int16_t> expected = {3, 3, 267, 2000, 2000};
  EXPECT_EQ(r.read(), expected);
  EXPECT_EQ(g.read(), expected);
  EXPECT_EQ(b.read(), expected);
}

// Output packers: a 5 x 3 frame at offset (2, 2) of 9 x 7 planes, phase (1, 0).
class Packers : public DevelixKernels {
 protected:
  static constexpr int kW = 5, kH = 3, kPW = 9, kPH = 7;
  static int value(int plane, int col, int row) {
    if (col == 3 && row == 4) return 0;
    if (col == 4 && row == 4) return 999;
    return 10 + 40 * plane + 5 * col + row;
  }
  void SetUp() override {
    DevelixKernels::SetUp();
    for (int k = 0; k < 4; ++k) {
      std::vector<int16_t> p(kPW * kPH);
      for (int row = 0; row < kPH; ++row)
        for (int col = 0; col < kPW; ++col) p[row * kPW + col] = int16_t(value(k, col, row));
      planes[k] = std::make_unique<DeviceArray<int16_t>>(p);
    }
    bind(tex_r, *planes[0]);
    bind(tex_g, *planes[1]);
    bind(tex_b, *planes[2]);
    bind(tex_y, *planes[3]);
  }
  void TearDown() override {
    for (auto& p : planes) p.reset();
    DevelixKernels::TearDown();
  }
  static int clamp8(int v) { return std::clamp(v, 1, 254); }
  std::unique_ptr<DeviceArray<int16_t>> planes[4];
};

TEST_F(Packers, LayoutsAndClamps) {
  using Launch = cudaError_t (*)(dim3, dim3, uint8_t*, size_t, int, int, int, int, int, int, int);
  struct Case {
    const char* what;
    Launch launch;
    int bytesPerPixel;
    bool topDown;
    bool rgb;
    bool wide;
  };
  const Case cases[] = {
      {"mono8", cuda_sdc_blockK_mono8_, 1, false, false, false},
      {"mono16", cuda_sdc_blockK_mono16_, 2, true, false, true},
      {"rgb24", cuda_sdc_blockK_rgb24_, 3, false, true, false},
      {"rgb48", cuda_sdc_blockK_rgb48_, 6, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t bytes = size_t(kW) * kH * c.bytesPerPixel;
    DeviceArray<uint8_t> out(std::vector<uint8_t>(bytes + 8, 0xEE));
    ASSERT_EQ(c.launch(dim3(1), k16, out.get(), bytes, kW, kH, 2, 2, 1, 0, kPW), gpu::cudaSuccess);
    const auto o = out.read();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Output row y: source row 2 + y (top-down) or 2 + (kH - 1 - y) (bottom-up), column 1 + x;
        // the 48-bit rows are written top-down from the bottom-up source.
        const int col = 1 + x, srcRow = c.topDown && !c.rgb ? 2 + y : 2 + (kH - 1 - y);
        const int outRow = c.rgb && c.wide ? kH - 1 - y : y;
        for (int k = 0; k < (c.rgb ? 3 : 1); ++k) {
          const int v = value(c.rgb ? k : 3, col, srcRow);
          const size_t at = (size_t(outRow) * kW + x) * (c.rgb ? 3 : 1) + k;
          if (c.wide) {
            uint16_t got;
            std::memcpy(&got, &o[2 * at], 2);
            EXPECT_EQ(got, v);
          } else {
            EXPECT_EQ(o[at], clamp8(v));
          }
        }
      }
    EXPECT_EQ(o[bytes], 0xEE);  // nothing past the image
  }
}

TEST_F(Packers, BitmapRotations) {
  // Rows of kW pixels, or of kH pixels when turned, back to back.
  for (int rotation : {0, 90, 180, 270, 45}) {
    SCOPED_TRACE(rotation);
    const size_t bytes = size_t(3) * kW * kH;
    DeviceArray<uint8_t> out(std::vector<uint8_t>(bytes, 0xEE));
    ASSERT_EQ(cuda_sdc_blockK_dib24_(dim3(1), k16, out.get(), bytes, kW, kH, 2, 2, rotation, 1, 0, kPW),
              gpu::cudaSuccess);
    const auto o = out.read();
    std::vector<uint8_t> expected(bytes, 0xEE);
    for (int y = 0; y < kH && rotation != 45; ++y)
      for (int x = 0; x < kW; ++x) {
        size_t at = 0;
        switch (rotation) {
          case 0: at = size_t(y) * kW + x; break;
          case 90: at = size_t(kW - 1 - x) * kH + y; break;
          case 180: at = size_t(kH - 1 - y) * kW + (kW - 1 - x); break;
          case 270: at = size_t(x) * kH + (kH - 1 - y); break;
        }
        const int row = 2 + (kH - 1 - y);
        for (int k = 0; k < 3; ++k) expected[3 * at + k] = uint8_t(clamp8(value(2 - k, 1 + x, row)));
      }
    EXPECT_EQ(o, expected);
  }
  // Writes stay inside the buffer given, whatever the layout asks for.
  DeviceArray<uint8_t> small(std::vector<uint8_t>(30, 0xEE));
  ASSERT_EQ(cuda_sdc_blockK_dib24_(dim3(1), k16, small.get(), 24, kW, kH, 2, 2, 90, 1, 0, kPW), gpu::cudaSuccess);
  const auto o = small.read();
  for (size_t i = 24; i < 30; ++i) EXPECT_EQ(o[i], 0xEE);
}

}  // namespace

namespace {

TEST_F(DevelixKernels, FailedLaunchRunsNothingAndIsTheLastError) {
  const std::vector<int16_t> before(size_t(PW) * PH, 5);
  DeviceArray<int16_t> plane(before);
  bind(tex_exbayer, plane);
  ASSERT_TRUE(gpu::emulation::setFault(gpu::kFaultLaunch));
  EXPECT_EQ(cuda_sdc_blockB_(dim3(PW / 16, PH / 16), k16, plane.get(), PW, PH, 0), gpu::cudaErrorLaunchFailure);
  EXPECT_EQ(gpu::cudaThreadSynchronize(), gpu::cudaErrorLaunchFailure);
  EXPECT_EQ(gpu::cudaGetLastError(), gpu::cudaErrorLaunchFailure);
  EXPECT_EQ(plane.read(), before);
  // A geometry the device refuses runs nothing either.
  EXPECT_EQ(cuda_sdc_blockB_(dim3(PW / 16, PH / 16), dim3(64, 64), plane.get(), PW, PH, 0),
            gpu::cudaErrorInvalidConfiguration);
  EXPECT_EQ(plane.read(), before);
}

}  // namespace
