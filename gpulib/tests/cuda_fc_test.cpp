// The graphics-card development of one recording (CCudaFc and the model classes) on the
// emulated device: raw frames, the pipelines' outputs, the bitmap read-back, defect lists,
// refused geometries and the white-balance arithmetic.
#include <algorithm>
#include <cstring>

#include "gpulib/cuda_develix_wb.h"
#include "gpulib/cuda_fc_models.h"
#include "gpulib/tests/GpuTestSupport.h"
#include "jd_pkvd_fc/fc/C8064Fc.h"

namespace {

using namespace gpulib;
using gpulib::testing::EmulatedGpuTest;
using gpulib::testing::randomPlane;
namespace gpu = platform::gpu;

constexpr int W = 64, H = 48;

std::vector<uint8_t> PackJd(const std::vector<uint16_t>& samples) {
  std::vector<uint16_t> be(samples.size());
  for (size_t i = 0; i < be.size(); ++i) be[i] = uint16_t((samples[i] >> 8) | (samples[i] << 8));
  jd_pkvd_fc::C8064Fc packer{uint16_t(W), uint16_t(H)};
  std::vector<uint8_t> stored(size_t(W) * H * 10 / 8);
  EXPECT_TRUE(packer.Pack(stored, be));
  return stored;
}

// A JD T3 object set up as the front end would: identity table, no enhancement, unity gains.
class JdDevelopment : public EmulatedGpuTest {
 protected:
  void SetUp() override {
    EmulatedGpuTest::SetUp();
    fc = std::make_unique<CCudaJdT3Fc>(W, H, true, "");
    std::vector<uint16_t> lut(1024);
    for (int i = 0; i < 1024; ++i) lut[i] = uint16_t(std::min(i / 4, 255));
    fc->UploadLutYRGB(lut.data(), lut.size() * 2);
    const float zeroH[11] = {}, zeroV[3] = {};
    fc->UploadEnhCoefH(zeroH, sizeof zeroH);
    fc->UploadEnhCoefV(zeroV);
    fc->wbGain.r = fc->wbGain.g = fc->wbGain.b = 1.0f;
  }
  void TearDown() override {
    fc.reset();
    EmulatedGpuTest::TearDown();
  }
  std::vector<uint8_t> Develop(const std::vector<uint16_t>& frame, size_t bytes) {
    const auto stored = PackJd(frame);
    fc->UploadFrame(stored.data(), stored.size());
    std::vector<uint8_t> out(bytes, 0xEE);
    fc->Develop(out.data(), out.size());
    return out;
  }
  std::unique_ptr<CCudaJdT3Fc> fc;
};

TEST_F(JdDevelopment, RawOutputIsTheCorrectedFrame) {
  const auto s = randomPlane(size_t(W) * H, 0, 1023, 1);
  const std::vector<uint16_t> frame(s.begin(), s.end());
  std::vector<int16_t> offsets(size_t(W + 8) * (H + 4));
  for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = int16_t(int(i % 7) - 3);
  fc->UploadFpn(offsets.data(), W + 8, H + 4);
  fc->userOffset = 5;
  fc->blackLevel = -2;
  fc->outputFormat = kFormatRaw;
  const auto out = Develop(frame, size_t(W) * H * 2);
  std::vector<uint16_t> raw(size_t(W) * H);
  std::memcpy(raw.data(), out.data(), out.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int offset = offsets[size_t(y + 2) * (W + 8) + x + 4];  // the centred window
      const int expected = std::clamp(frame[size_t(y) * W + x] + offset + 5 - 2, 0, 1023);
      ASSERT_EQ(raw[size_t(y) * W + x], expected) << x << "," << y;
    }
  std::vector<uint16_t> uncorrected(size_t(W) * H);
  fc->GetUncorrectedRaw(uncorrected.data(), uncorrected.size() * 2);
  EXPECT_EQ(uncorrected, frame);
}

TEST_F(JdDevelopment, FlatGreyDevelopsFlatInEveryPipeline) {
  // A flat mosaic is flat after any interpolation, matrix off, unity gains: every output
  // pixel shows the table's value of (sample + black offset + 16 pedestal).
  const std::vector<uint16_t> frame(size_t(W) * H, 400);
  for (int type : {0, 1, 2})
    for (bool colour : {true, false}) {
      SCOPED_TRACE(type * 10 + colour);
      fc->interpolateType = type;
      fc->colour = colour;
      const auto out = Develop(frame, size_t(W) * H * 3);
      const int expected = (400 - 16 + 16) / 4;
      for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected) << i;
    }
}

// The luminance read-back is the frame's plane without the card's padding: the same samples the
// 16-bit monochrome output shows, for colour and monochrome, at every mosaic phase; a short
// buffer takes what fits and nothing more.
TEST_F(JdDevelopment, LuminanceIsTheFramePlaneWithoutPadding) {
  const auto s = randomPlane(size_t(W) * H, 0, 1023, 5);
  const std::vector<uint16_t> frame(s.begin(), s.end());
  fc->outputFormat = kFormatMono16;
  for (bool colour : {true, false})
    for (int phase : {0, 1}) {
      SCOPED_TRACE(colour * 10 + phase);
      fc->colour = colour;
      fc->phaseX = fc->phaseY = phase;
      const auto shown = Develop(frame, size_t(W) * H * 2);
      std::vector<uint8_t> luma(shown.size(), 0xEE);
      fc->GetLuminance(luma.data(), luma.size());
      ASSERT_EQ(luma, shown);
      const size_t part = size_t(W) * 2 * 3 + 5;
      std::vector<uint8_t> some(part + 16, 0xEE);
      fc->GetLuminance(some.data(), part);
      EXPECT_TRUE(std::equal(some.begin(), some.begin() + part, shown.begin()));
      EXPECT_TRUE(std::all_of(some.begin() + part, some.end(), [](uint8_t b) { return b == 0xEE; }));
    }
}

TEST_F(JdDevelopment, BitmapIsCroppedAndTurnedOnTheWayOut) {
  const auto s = randomPlane(size_t(W) * H, 0, 1023, 3);
  const std::vector<uint16_t> frame(s.begin(), s.end());
  fc->rotation = 0;
  const auto full = Develop(frame, size_t(W) * H * 3);
  // A 20 x 11 rectangle at (5, 7), turned by each angle, equals the same part of the full
  // bitmap turned on the processor; its rows (11 pixels when turned) come back to back, and a
  // buffer of exactly 20 x 11 pixels holds them.
  fc->cropLeft = 5;
  fc->cropTop = 7;
  fc->cropRight = 24;
  fc->cropBottom = 17;
  const int cw = 20, ch = 11;
  for (int angle : {0, 90, 180, 270}) {
    SCOPED_TRACE(angle);
    fc->rotation = angle;
    const bool turned = angle == 90 || angle == 270;
    const int rowPixels = turned ? ch : cw;
    const auto got = Develop(frame, size_t(3) * cw * ch);
    for (int fy = 0; fy < ch; ++fy)
      for (int fx = 0; fx < cw; ++fx) {
        // Frame pixel (5 + fx, 7 + fy) sits in the full bottom-up bitmap at row H - 1 - (7 + fy).
        const uint8_t* want = &full[3 * (size_t(H - 1 - (7 + fy)) * W + 5 + fx)];
        // ... and in the cropped bitmap (bottom-up, ch rows) at row ch - 1 - fy, turned.
        const int row = ch - 1 - fy;
        size_t at = 0;
        switch (angle) {
          case 0: at = size_t(row) * cw + fx; break;
          case 90: at = size_t(cw - 1 - fx) * rowPixels + row; break;
          case 180: at = size_t(ch - 1 - row) * cw + (cw - 1 - fx); break;
          case 270: at = size_t(fx) * rowPixels + (rowPixels - 1 - row); break;
        }
        ASSERT_EQ(std::memcmp(&got[3 * at], want, 3), 0) << fx << "," << fy;
      }
  }
  // A buffer that cannot hold the rectangle is refused before anything is copied.
  for (int angle : {0, 90}) {
    fc->rotation = angle;
    std::vector<uint8_t> small(size_t(3) * cw * ch - 1, 0xEE);
    EXPECT_THROW(fc->DownloadBitmap(small.data(), small.size()), CudaRuntimeException);
    EXPECT_EQ(std::count(small.begin(), small.end(), 0xEE), long(small.size()));
  }
  fc->rotation = 0;
  std::vector<uint8_t> small(10);
  fc->cropRight = W;  // past the frame
  EXPECT_THROW(fc->DownloadBitmap(small.data(), 1 << 20), CudaRuntimeException);
}

// A chain that fails is reported with the line of its kind (650 colour, 657 monochrome); a copy
// from the card that fails, under the library's unit name.
TEST_F(JdDevelopment, FailuresNameTheirChainOrTheCopy) {
  const std::vector<uint16_t> frame(size_t(W) * H, 300);
  const auto stored = PackJd(frame);
  CCudaJdT3Fc mono(W, H, false, "");
  struct Case {
    CCudaFc* fc;
    int line;
  } cases[] = {{fc.get(), 650}, {&mono, 657}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    c.fc->UploadFrame(stored.data(), stored.size());
    std::vector<uint8_t> out(size_t(W) * H * 3);
    // The launches of the frame's preparation, so that the first launch of the chain fails.
    const unsigned long long before = gpu::emulation::stats().launches;
    c.fc->GetCorrectedRaw(out.data(), out.size());
    const unsigned long long preparation = gpu::emulation::stats().launches - before;
    ASSERT_TRUE(gpu::emulation::setFault(gpu::kFaultLaunch, int(preparation)));
    try {
      c.fc->Develop(out.data(), out.size());
      FAIL() << "a failed chain developed";
    } catch (const CudaRuntimeException& e) {
      EXPECT_STREQ(e.source, "cuda_fc");
      EXPECT_EQ(e.line, c.line);
      EXPECT_NE(e.code, 0);
    }
    gpu::emulation::clearFaults();
  }
  fc->Develop(std::vector<uint8_t>(size_t(W) * H * 3).data(), size_t(W) * H * 3);
  ASSERT_TRUE(gpu::emulation::setFault(gpu::kFaultCopy));
  std::vector<uint8_t> bitmap(size_t(W) * H * 3);
  try {
    fc->DownloadBitmap(bitmap.data(), bitmap.size());
    FAIL() << "a failed copy was not reported";
  } catch (const CudaRuntimeException& e) {
    EXPECT_STREQ(e.source, "gpulib\\cuda_fc");
  }
  gpu::emulation::clearFaults();
}

TEST_F(JdDevelopment, DefectListsAndTheirTypeWords) {
  // Phase (1, 0): frame column c is phase column c - 1.
  const uint32_t list[] = {(1u << 16) | 1,   // phase (0, 1): green, column 0
                           (2u << 16) | 2,   // (1, 2): green, listed lower-right neighbour below
                           (11u << 16) | 0,  // (10, 0): red
                           (12u << 16) | 1,  // (11, 1): blue
                           (0u << 16) | 5,   // (-1, 5): outside, dropped
                           (65u << 16) | 5};
  fc->SetDefectList(list, 6);
  EXPECT_EQ(fc->GreenDefects(), 2u);
  EXPECT_EQ(fc->RedBlueDefects(), 2u);
  DefectSet listed{DefectKey(0, 1), DefectKey(1, 2), DefectKey(10, 0), DefectKey(11, 1)};
  // Column 0 of the phase-relative frame, and a listed defect at (column + 1, row + 1).
  EXPECT_EQ(DefectTypeGreen(listed, 0, 1, W, H), kNeighbourUL | kNeighbourDL | kNeighbourDR);
  EXPECT_EQ(DefectTypeGreen(DefectSet{DefectKey(5, 5), DefectKey(6, 6)}, 5, 5, W, H), kNeighbourDR);
  EXPECT_EQ(DefectTypeGreen(DefectSet{}, 0, 5, W, H), kNeighbourUL | kNeighbourDL);
  EXPECT_EQ(DefectTypeRB(DefectSet{}, 10, 0, W, H), kNeighbourUp);
  EXPECT_EQ(DefectTypeRB(DefectSet{}, -1, 5, W, H), kNeighbourRight);  // unsigned: beyond the right edge
  EXPECT_EQ(DefectTypeRB(DefectSet{}, W - 2, H - 2, W, H), kNeighbourRight | kNeighbourDown);
  const DefectSet cross{DefectKey(5, 4), DefectKey(5, 6), DefectKey(4, 5), DefectKey(6, 5)};
  EXPECT_EQ(DefectTypeMono(cross, 5, 5, W, H), kNeighbourUp | kNeighbourDown | kNeighbourLeft | kNeighbourRight);
  // An all-green list leaves no red/blue list behind; an empty one clears both.
  const uint32_t greenOnly[] = {(2u << 16) | 0};
  fc->SetDefectList(greenOnly, 1);
  EXPECT_EQ(fc->GreenDefects(), 1u);
  EXPECT_EQ(fc->RedBlueDefects(), 0u);
  fc->SetDefectList(nullptr, 0);
  EXPECT_EQ(fc->GreenDefects(), 0u);
  // Monochrome: every defect is green.
  fc->colour = 0;
  fc->SetDefectList(list, 4);
  EXPECT_EQ(fc->GreenDefects(), 4u);
  EXPECT_EQ(fc->RedBlueDefects(), 0u);
}

TEST_F(JdDevelopment, DefectsArePaintedBlackWithCorrectionOff) {
  const std::vector<uint16_t> frame(size_t(W) * H, 600);
  const uint32_t list[] = {(10u << 16) | 10, (21u << 16) | 20};
  fc->SetDefectList(list, 2);
  fc->defectCorrection = 0;
  fc->outputFormat = kFormatRgb48;
  const auto on = Develop(frame, size_t(W) * H * 6);
  fc->defectCorrection = 1;
  const auto off = Develop(frame, size_t(W) * H * 6);
  EXPECT_NE(on, off);
  // Repaired, the flat frame is flat again.
  std::vector<uint16_t> rgb(size_t(W) * H * 3);
  std::memcpy(rgb.data(), off.data(), off.size());
  EXPECT_TRUE(std::all_of(rgb.begin(), rgb.end(), [&](uint16_t v) { return v == rgb[0]; }));
}

TEST_F(EmulatedGpuTest, ModelsRefuseFramesTheirReadOutCannotAddress) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"QV-1 height not a multiple of 16", [] { CCudaQv1Fc fc(64, 40, 10, true, "", 1); }},
      {"QV-1 width not a multiple of 4", [] { CCudaQv1Fc fc(62, 48, 10, true, "", 1); }},
      {"DE-5 mode 4 odd height", [] { CCudaQv5Fc fc(64, 47, 10, true, 4, 0xE400, "", 1); }},
      {"T4 rows not in bands of 8", [] { CCudaJdT4Fc fc(64, 44, true, ""); }},
      {"T4 size not whole chunks", [] { CCudaJdT4Fc fc(36, 24, true, ""); }},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << c.what;
    } catch (const CudaRuntimeException& e) {
      EXPECT_EQ(e.code, gpu::cudaErrorInvalidValue) << c.what;
    }
  }
  // Other modes and models take any size.
  CCudaQv5Fc other(62, 47, 10, true, 2, 0, "", 1);
  EXPECT_EQ(other.phaseX, 0);
  EXPECT_EQ(other.phaseY, 1);
  CCudaQv5Fc quadrants(64, 48, 10, true, 4, 0xE400, "", 1);
  EXPECT_EQ(quadrants.kind, 7);
  EXPECT_EQ(quadrants.phaseX, 1);
  CCudaWk1Fc wk(70, 50, 6, 2, 10, true, "", 2);
  EXPECT_EQ(wk.GetWidth(), 70u);
  EXPECT_EQ(wk.GetEffectiveWidth(), 64u);
  EXPECT_EQ(wk.GetEffectiveHeight(), 48u);
  wk.SetFullFrame(1);
  EXPECT_EQ(wk.GetEffectiveWidth(), 70u);
  EXPECT_EQ(wk.GetMatrixScale(), 2048);
}

// A recording without correction sets develops with neutral ones (gain 1, no offset), never
// with whatever the card's memory held: the memory is dirtied before the converter is made, as
// an earlier conversion in the same process leaves it.
TEST_F(EmulatedGpuTest, CorrectionSetsAreNeutralUntilARecordingLoadsItsOwn) {
  struct Wk : CCudaWk1Fc {
    using CCudaWk1Fc::CCudaWk1Fc;
    std::vector<uint16_t> Sets() const {
      std::vector<uint16_t> words(sets->get_size() / 2);
      sets->CopyToHost(words.data());
      return words;
    }
  };
  constexpr uint32_t kSets = 2, kPlane = uint32_t(W) * H;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<void*> dirty(8);
    for (void*& p : dirty) {
      ASSERT_EQ(gpu::cudaMalloc(&p, size_t(kPlane) * 4 * kSets), gpu::cudaSuccess);
      ASSERT_EQ(gpu::cudaMemset(p, 0xA5, size_t(kPlane) * 4 * kSets), gpu::cudaSuccess);
    }
    for (void* p : dirty) ASSERT_EQ(gpu::cudaFree(p), gpu::cudaSuccess);
    Wk wk(W, H, 0, 0, 10, true, "", kSets);
    const std::vector<uint16_t> words = wk.Sets();
    ASSERT_EQ(words.size(), size_t(kPlane) * 2 * kSets);
    for (uint32_t k = 0; k < kSets; ++k)
      for (uint32_t i = 0; i < kPlane; ++i) {
        ASSERT_EQ(words[size_t(k) * 2 * kPlane + i], 512u) << "gain, set " << k << " pixel " << i;
        ASSERT_EQ(words[size_t(k) * 2 * kPlane + kPlane + i], 0u) << "offset, set " << k << " pixel " << i;
      }
  }
}

TEST_F(EmulatedGpuTest, Zr5TakesItsDefectsFromTheFirstFrameOnly) {
  CCudaJdZR5QN3Fc fc(W, H, true, "");
  std::vector<uint16_t> frame(size_t(W) * H, 300);
  frame[size_t(10) * W + 11] = 0;  // zero samples are the camera's defects
  frame[size_t(20) * W + 30] = 0;
  auto stored = PackJd(frame);
  fc.UploadFrame(stored.data(), stored.size());
  std::vector<uint16_t> raw(frame.size());
  fc.GetCorrectedRaw(raw.data(), raw.size() * 2);
  EXPECT_EQ(raw[size_t(10) * W + 11], 0);  // zero stays zero through the correction
  EXPECT_EQ(fc.GreenDefects() + fc.RedBlueDefects(), 2u);
  frame[size_t(30) * W + 30] = 0;
  stored = PackJd(frame);
  fc.UploadFrame(stored.data(), stored.size());
  fc.GetCorrectedRaw(raw.data(), raw.size() * 2);
  EXPECT_EQ(fc.GreenDefects() + fc.RedBlueDefects(), 2u);
}

// White-balance arithmetic on host planes of 200 x 160 samples (with the 128 pedestal).
struct HostPlanes {
  std::vector<int16_t> y, r, g, b;
  int w = 200, h = 160;
  explicit HostPlanes(int level) : y(200 * 160, int16_t(level)), r(y), g(y), b(y) {}
  WbPlanes view() const { return {y.data(), r.data(), g.data(), b.data(), w, h}; }
};

TEST(WhiteBalanceArithmetic, RectangleAutomaticAndSearch) {
  HostPlanes p(128 + 200);
  std::fill(p.r.begin(), p.r.end(), int16_t(128 + 100));
  std::fill(p.b.begin(), p.b.end(), int16_t(128 + 400));
  int32_t g[3];
  wb_rect_gains(wb_rect_average(p.view(), 20, 20, 10, 10), g);
  EXPECT_EQ(std::vector<int32_t>(g, g + 3), (std::vector<int32_t>{256, 128, 64}));
  wb_rect_gains(wb_rect_average(p.view(), 200, 200, 10, 10), g);  // no pixels
  EXPECT_EQ(std::vector<int32_t>(g, g + 3), (std::vector<int32_t>{128, 128, 128}));
  HostPlanes dark(128);
  wb_rect_gains(wb_rect_average(dark.view(), 20, 20, 10, 10), g);
  EXPECT_EQ(g[0], 128);
  EXPECT_EQ(gain_to_fixed16(128), 65536);
  EXPECT_EQ(gain_to_fixed16(200), 200 * 512);

  // Automatic: the window starts one above the bin where the bright share is reached, so a
  // uniform frame has no pixel in it; the window needs 1024 pixels. The margin is 32 here.
  HostPlanes uniform(128 + 300);
  std::fill(uniform.r.begin(), uniform.r.end(), int16_t(128 + 150));
  wb_auto_gains(uniform.view(), g);
  EXPECT_EQ(std::vector<int32_t>(g, g + 3), (std::vector<int32_t>{128, 128, 128}));
  for (int brightPixels : {1023, 1024}) {
    HostPlanes few(128 + 50);  // the dark pixels lie below the window
    for (int i = 0; i < brightPixels; ++i) {
      const size_t at = size_t(40 + i / 100) * 200 + 40 + i % 100;
      few.y[at] = 128 + 372;
      few.r[at] = 128 + 186;
    }
    wb_auto_gains(few.view(), g);
    EXPECT_EQ(g[0], brightPixels < 1024 ? 128 : 256) << brightPixels;
  }

  // Search: the gains stay inside the limits once it has moved.
  const uint16_t limits[6] = {144, 226, 141, 200, 109, 129};
  HostPlanes colour(128 + 300);
  std::fill(colour.r.begin(), colour.r.end(), int16_t(128 + 200));
  std::fill(colour.b.begin(), colour.b.end(), int16_t(128 + 260));
  wb_search_gains(colour.view(), limits, 0, g);
  EXPECT_EQ(g[1], 128);
  EXPECT_GE(g[0], 144);
  EXPECT_LE(g[0], 226);
  EXPECT_GE(g[2], 141);
  EXPECT_LE(g[2], 200);
  HostPlanes empty(128);  // nothing in the luminance window
  wb_search_gains(empty.view(), limits, 0, g);
  EXPECT_EQ(std::vector<int32_t>(g, g + 3), (std::vector<int32_t>{128, 128, 128}));
}

TEST_F(EmulatedGpuTest, MonochromeMeasuresUnityAndLaunchFailuresRaise) {
  CCudaJdT3Fc mono(W, H, false, "");
  const auto stored = PackJd(std::vector<uint16_t>(size_t(W) * H, 500));
  mono.UploadFrame(stored.data(), stored.size());
  float r = 0, g = 0, b = 0;
  mono.MeasureWB(&r, &g, &b);
  EXPECT_EQ(r, 1.0f);
  mono.MeasureWB2(&r, &g, &b);
  EXPECT_EQ(b, 1.0f);

  CCudaJdT3Fc colour(W, H, true, "");
  colour.UploadFrame(stored.data(), stored.size());
  colour.MeasureWBRect(10, 10, 16, 16, &r, &g, &b);
  EXPECT_FLOAT_EQ(g, 1.0f);
  ASSERT_TRUE(gpu::emulation::setFault(gpu::kFaultLaunch, 5));
  try {
    colour.MeasureWB(&r, &g, &b);
    FAIL() << "a failed launch gave gains";
  } catch (const CudaRuntimeException& e) {
    EXPECT_STREQ(e.source, "cuda_develix_wb");
    EXPECT_EQ(e.code, gpu::cudaErrorLaunchFailure);
  }
}

}  // namespace
