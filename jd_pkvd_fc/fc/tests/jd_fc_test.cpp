// The converter base and the JD processor converter: setter rules, registry values, rotation,
// stretch and row doubling, and whole frames of a JD recording (fixed-pattern offsets and
// defects included) developed into bitmaps for each rotation.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "jd_pkvd_fc/fc/F2JdEnhance.h"

#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

class JdFcTest : public ::testing::Test {
 protected:
  RegistryScope registry{false};
};

TEST_F(JdFcTest, DevelopsColourBarsForEveryRotation) {
  JdRecording rec;
  auto conv = rec.CreateConverter(1);
  auto& fc = dynamic_cast<JdFc&>(*conv);
  ASSERT_EQ(fc.kind, 1);
  ASSERT_EQ(fc.tuning.sensorOffsetX, 1);
  ASSERT_EQ(fc.wbSel, 2);
  ASSERT_EQ(fc.GetDefectMode(), CDefect::kKernel);
  const int w = rec.options.width, h = rec.options.height;
  const std::vector<uint8_t> frame = rec.PackFrame(rec.Mosaic(kBars));
  std::vector<uint8_t> bits(size_t(w) * h * 3);
  for (int angle : {0, 90, 180, 270}) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(fc.SetRotate(angle));
    fc.SetImage(frame);
    fc.conv(bits.data());
    for (int i = 3; i < h - 3; ++i)
      for (int k = 0; k < w; ++k) {
        if (!InsideBar(k, w, 4)) continue;
        const auto v = PlaneValues(fc, kBars[size_t(k) * 4 / size_t(w)], PatternPosition(fc, i, k));
        ASSERT_EQ(PixelAt(bits, OutIndex(angle, i, k, w, h)), ExpectedPixel(fc, v[0], v[1], v[2]))
            << "row " << i << " column " << k;
      }
  }
  // Grey develops neutral, the red bar red.
  const Bgr grey = ExpectedPixel(fc, 400, 400, 400);
  EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b);
  const Bgr red = ExpectedPixel(fc, 700, 300, 250);
  EXPECT_GT(red.r, red.g);
  EXPECT_GT(red.r, red.b);
}

TEST_F(JdFcTest, FlatFieldWithoutCorrectionSections) {
  JdFixtureOptions o;
  o.withFpn = false;
  o.withDefects = false;
  JdRecording rec(o);
  auto conv = rec.CreateConverter(1);
  EXPECT_EQ(conv->GetDefectMode(), CDefect::kNone);
  const int w = o.width, h = o.height;
  std::vector<uint8_t> bits(size_t(w) * h * 3);
  const std::vector<uint8_t> frame = rec.PackFrame(std::vector<uint16_t>(size_t(w) * h, 512));
  conv->SetImage(frame);
  conv->conv(bits.data());
  const JdFc& fc = dynamic_cast<JdFc&>(*conv);
  for (int i = 3; i < h - 3; ++i)
    for (int k = 3; k < w - 3; ++k) {
      const auto v = PlaneValues(fc, {512, 512, 512}, PatternPosition(fc, i, k));
      ASSERT_EQ(PixelAt(bits, OutIndex(0, i, k, w, h)), ExpectedPixel(fc, v[0], v[1], v[2]));
    }
}

TEST_F(JdFcTest, CorrectionsReachTheWorkingFrame) {
  JdRecording rec;
  auto conv = rec.CreateConverter(1);
  const int w = rec.options.width, h = rec.options.height;
  // The converter reads the stored frame again for raw pixels: it stays alive meanwhile.
  const std::vector<uint8_t> frame = rec.PackFrame(std::vector<uint16_t>(size_t(w) * h, 300));
  conv->SetImage(frame);
  // The fixed-pattern offsets are taken out and the hot pixels replaced.
  for (int y : {0, 10, 24, 39, h - 1})
    for (int x : {0, 10, 32, 52, w - 1}) EXPECT_EQ(conv->GetFpnPixel(x, y), 300) << x << "," << y;
  // The stored sample is still the raw one.
  EXPECT_EQ(conv->GetPkvdPixel(10, 10), 1023);
  EXPECT_EQ(conv->GetPkvdPixel(w, 0), -1);
  std::vector<int16_t> decoded(size_t(w) * h);
  ASSERT_TRUE(conv->DecodeFrameTo(decoded));
  EXPECT_EQ(decoded[5 * w + 5], 300);
  EXPECT_FALSE(conv->DecodeFrameTo(std::span<int16_t>(decoded.data(), 10)));
}

// A recording of each readout, read from its file as the program reads it: the frame decodes,
// fixed-pattern offsets taken out, to the samples it was made from. A T4 camera's file marks
// its readout and stores its frames in that order.
TEST_F(JdFcTest, RecordedFrameDecodesToItsSamplesInEachReadout) {
  for (const auto& [group, width, height, readout] :
       {std::tuple{JdDeviceGroup::T3, 64, 48, 0}, std::tuple{JdDeviceGroup::T4, 64, 48, 1},
        std::tuple{JdDeviceGroup::T4, 320, 256, 1}}) {
    SCOPED_TRACE(::testing::Message() << int(group) << " " << width << "x" << height);
    JdFixtureOptions o = OptionsForGroup(group);
    o.width = width;
    o.height = height;
    o.sensorWidth = width + 8;
    o.sensorHeight = height + 4;
    o.withDefects = false;
    std::vector<uint16_t> samples(size_t(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) samples[size_t(y) * width + x] = uint16_t(10 + (13 * x + 29 * y) % 1000);
    o.frames = {samples};
    JdRecording rec(o);
    JdFcRecording file(rec.path);
    ASSERT_EQ(file.Sections().fsz->GetReadoutMode(), readout);
    auto conv = file.CreateConverter(1);
    auto& fc = dynamic_cast<JdFc&>(*conv);
    fc.SetImage(file.ReadFrame(0, 0));
    std::vector<int16_t> decoded(samples.size());
    ASSERT_TRUE(fc.DecodeFrameTo(decoded));
    for (size_t i = 0; i < decoded.size(); ++i)
      ASSERT_EQ(decoded[i], samples[i]) << "at " << i % size_t(width) << "," << i / size_t(width);
  }
}

TEST_F(JdFcTest, RecordedFileDevelopsEndToEnd) {
  RegistryScope withServer;  // Develix beside the registered server
  JdFixtureOptions o;
  JdRecording memory(o);
  o.frames = {memory.Mosaic(kBars), std::vector<uint16_t>(size_t(o.width) * o.height, 600)};
  JdRecording rec(o);
  JdFcRecording file(rec.path);
  const size_t bytes = size_t(o.width) * o.height * 3;
  for (int cls : {1, 2}) {
    SCOPED_TRACE(cls);
    auto fromFile = file.CreateConverter(cls);
    auto fromMemory = rec.CreateConverter(cls);
    for (int32_t f = 0; f < 2; ++f) {
      const std::span<const uint8_t> stored = file.ReadFrame(0, f);
      ASSERT_EQ(stored.size(), size_t(o.width) * o.height * 10 / 8);
      std::vector<uint8_t> a(bytes), b(bytes);
      fromFile->SetImage(stored);
      fromFile->conv(a.data());
      const std::vector<uint8_t> packed = rec.PackFrame(o.frames[size_t(f)]);
      fromMemory->SetImage(packed);
      fromMemory->conv(b.data());
      EXPECT_EQ(a, b) << "frame " << f;
    }
  }
}

TEST_F(JdFcTest, DeviceBitmapHoldsTheLastDevelopment) {
  JdFixtureOptions o;
  JdRecording rec(o);
  for (int angle : {0, 90}) {
    SCOPED_TRACE(angle);
    auto fc = rec.CreateConverter(1);
    ASSERT_TRUE(fc->SetRotate(angle));
    fc->SetImage(rec.PackFrame(rec.Mosaic(kBars)));
    fc->conv(fc->dibBuffer.data());
    platform::gdi::BitmapPtr bitmap = fc->CreateBitmap();
    ASSERT_NE(bitmap, nullptr);
    BitmapInfoHeader header;
    fc->GetBitmapInfo(header);
    EXPECT_EQ(bitmap->width(), header.biWidth);
    EXPECT_EQ(bitmap->height(), header.biHeight);
    EXPECT_EQ(bitmap->bitCount(), 24);
    const size_t bytes = bitmap->dib().stride() * size_t(header.biHeight);
    EXPECT_TRUE(std::equal(bitmap->bits(), bitmap->bits() + bytes, fc->dibBuffer.begin()));
  }
}

TEST_F(JdFcTest, ShortFrameIsRefused) {
  JdRecording rec;
  auto conv = rec.CreateConverter(1);
  std::vector<uint8_t> shortFrame(100);
  try {
    conv->SetImage(shortFrame);
    FAIL() << "no exception";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 225);
  }
}

TEST_F(JdFcTest, FactoryRefusesClassesWithoutConverter) {
  JdFixtureOptions o;
  o.deviceType = "jdp5";  // pen cameras develop on the processor and through Develix only
  JdRecording rec(o);
  for (int cls : {3, 4, 7, 8, 9}) {
    try {
      rec.CreateConverter(cls);
      FAIL() << cls;
    } catch (const BaseFcException& e) {
      EXPECT_EQ(e.code, cls > 8 ? 3999 : 3000 + cls);
      EXPECT_EQ(e.message, cls > 8 ? "not support conversion class." : "not support device type.");
    }
  }
}

TEST_F(JdFcTest, SetterRules) {
  JdRecording rec;
  auto conv = rec.CreateConverter(1);
  BaseFc& fc = *conv;
  const std::pair<int, int> wb[] = {{7, 6}, {-1, 6}, {9, 6}, {3, 3}, {5, 5}, {0, 0}};
  for (auto [in, out] : wb) {
    fc.SetWB(in);
    EXPECT_EQ(fc.wbSel, out) << in;
  }
  fc.SetHue(-30);
  EXPECT_EQ(fc.hue, -30);
  fc.SetHue(400);
  EXPECT_EQ(fc.hue, 40);
  EXPECT_EQ(fc.hueInEffect, 40);
  EXPECT_FALSE(fc.SetRotate(45));
  EXPECT_EQ(fc.rotate, 0);
  ASSERT_TRUE(fc.SetRotate(270));
  BitmapInfoHeader header;
  fc.GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, rec.options.height);
  EXPECT_EQ(header.biHeight, rec.options.width);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_FALSE(fc.SetBaseRotate(100));

  // A gain setter changes preset 0 (or 5 while it is current); it applies only for 0 and 5.
  fc.SetWB(3);
  fc.SetWBGainR(1.5);
  EXPECT_DOUBLE_EQ(fc.wbPreset[0].red, 1.5);
  fc.SetWB(5);
  fc.SetWBGainB(2.0);
  EXPECT_DOUBLE_EQ(fc.wbPreset[5].blue, 2.0);
  const uint16_t before = fc.toneCurve[2]->GetTable()[100];
  fc.SetWBGainB(1.0);
  EXPECT_NE(fc.toneCurve[2]->GetTable()[100], before);

  EXPECT_EQ(fc.SetLutTable(4097, fc.GetLutTable()), 0);
  EXPECT_EQ(fc.conv2(3, nullptr), 333);
  EXPECT_EQ(JdFc::EnhanceLevel(4), 1);
  EXPECT_EQ(JdFc::EnhanceLevel(15), 7);
  EXPECT_EQ(JdFc::EnhanceLevel(5), 0);
}

TEST_F(JdFcTest, MonochromeRecordingIgnoresColourSetters) {
  JdFixtureOptions o;
  o.colorKind = 1;
  JdRecording rec(o);
  auto conv = rec.CreateConverter(1);
  EXPECT_EQ(conv->wbSel, 7);
  EXPECT_EQ(conv->chroma, 0);
  conv->SetWB(2);
  conv->SetHue(30);
  conv->SetWBGainR(3.0);
  EXPECT_EQ(conv->wbSel, 7);
  EXPECT_EQ(conv->hue, 0);
  EXPECT_DOUBLE_EQ(conv->wbPreset[0].red, 1.0);
}

// A recording file carries its sensor's colour kind: opened as the conversion server opens it,
// a monochrome camera's colour bars develop grey, pixel by pixel, and a colour camera's in
// colour.
TEST_F(JdFcTest, TheRecordedColourKindChoosesMonochromeOrColourDevelopment) {
  for (const auto& [kind, monochrome] : {std::pair{1, true}, std::pair{2, false}}) {
    SCOPED_TRACE(kind);
    JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T4);
    o.colorKind = kind;
    JdRecording probe(o);
    o.frames = {probe.Mosaic(kBars)};
    JdRecording rec(o);
    FcRecording file(rec.path);
    EXPECT_EQ(JdFcRecording(rec.path).Sections().play->GetColorKind(), kind);
    auto fc = Make(file, 1);
    EXPECT_EQ(fc->IsMonochrome(), monochrome);
    fc->SetImage(file.ReadFrame(0, 0));
    std::vector<uint8_t> out(size_t(o.width) * o.height * 3);
    fc->conv(out.data());
    size_t coloured = 0;
    for (size_t i = 0; i < out.size() / 3; ++i) {
      const Bgr p = PixelAt(out, i);
      if (p.b != p.g || p.g != p.r) ++coloured;
    }
    if (monochrome)
      EXPECT_EQ(coloured, 0u);
    else
      EXPECT_GT(coloured, out.size() / 3 / 2);
  }
}

TEST_F(JdFcTest, RegistryValues) {
  JdRecording rec;
  auto conv = rec.CreateConverter(1);
  EXPECT_FALSE(conv->GetAwbKind());
  EXPECT_EQ(conv->ReadMaxOpenCount(), 16);
  const std::pair<uint32_t, bool> kinds[] = {{1, true}, {2, false}, {0, false}};
  for (auto [v, expected] : kinds) {
    SetServerValue("AWBKind", v);
    EXPECT_EQ(conv->GetAwbKind(), expected) << v;
  }
  const std::pair<uint32_t, int> counts[] = {{0, 16}, {0xFFFFFFFFu, 16}, {5, 5}};
  for (auto [v, expected] : counts) {
    SetServerValue("MaxOpenCount", v);
    EXPECT_EQ(conv->ReadMaxOpenCount(), expected) << v;
  }
}

TEST(F2JdEnhanceTest, LevelsLoadBothSets) {
  F2JdEnhance e;
  e.ResizeKernels(5, 5);
  ASSERT_TRUE(e.SetLevel(6));
  const std::vector<int32_t> six = {-10, -20, 110, -20, -10};
  EXPECT_EQ(e.GetKernelA().weights, six);
  EXPECT_EQ(e.GetKernelB().weights, six);
  EXPECT_EQ(e.GetKernelA().divisor, 100);
  // An unknown level keeps the weights.
  e.SetLevel(9);
  EXPECT_EQ(e.GetKernelA().weights, six);
  EXPECT_EQ(e.GetKernelB().divisor, 100);
  ASSERT_TRUE(e.SetLevel(3));
  EXPECT_EQ(e.GetKernelB().weights, (std::vector<int32_t>{5, 10, 20, 10, 5}));
}

TEST_F(JdFcTest, PixelFilterCodes) {
  const std::tuple<int, int, int, int16_t> cases[] = {
      {0, 0, 0, 2}, {0, 1, 1, 3}, {1, 0, 0, 0}, {3, 1, 0, 2}, {4, 0, 1, 2}, {5, 1, 1, 3}, {5, 0, 1, 1}};
  for (auto [kind, x, y, code] : cases) {
    JdFixtureOptions o;
    o.colorKind = kind;
    JdRecording rec(o);
    auto conv = rec.CreateConverter(0);
    EXPECT_EQ(conv->GetPixelFilter(x, y), code) << kind << " " << x << "," << y;
  }
}

// ---- pixel routines on bare geometry ----

// Frame geometry with a chosen display-row mapping.
class StubFsz : public FcFsz {
 public:
  explicit StubFsz(int factor) : factor_(factor) {}
  int GetFrameWidth() const override { return 8; }
  int GetFrameHeight() const override { return 8; }
  int GetDispWidth() const override { return 8; }
  int GetDispHeight() const override { return 8 * factor_; }
  int GetBitDepth() const override { return 10; }
  int ToDispRows(int n) const override { return n * factor_; }
  int ToSensorRows(int y) const override { return y / factor_; }
  bool GetVerticalStretch() const override { return false; }

 private:
  int factor_;
};

class StubPlay : public FcPlay {
 public:
  int GetColorKind() const override { return 2; }
  int GetWBSel() const override { return 2; }
  int GetWBGainR(int) const override { return 128; }
  int GetWBGainG(int) const override { return 128; }
  int GetWBGainB(int) const override { return 128; }
  int GetGainSel() const override { return 0; }
  int GetEnhSel() const override { return 0; }
  int GetGammaSel() const override { return 0; }
  int GetKneeSel() const override { return 0; }
  int GetChromaSel() const override { return 100; }
  int GetLutSel() const override { return 0; }
};

struct Geometry {
  explicit Geometry(int factor, int convClass = 2) : fsz(factor) {
    RecordBuilder g(JdGen::kRecordSize);
    g.Chars(80, "jdr5");
    gen = std::make_unique<JdGen>(g.Build(), 0x10000);
    FcSections s;
    s.gen = gen.get();
    s.play = &play;
    s.fsz = &fsz;
    fc = std::make_unique<JdFc>(s, convClass, 1);
  }
  StubFsz fsz;
  StubPlay play;
  std::unique_ptr<JdGen> gen;
  std::unique_ptr<JdFc> fc;
};

// A w x h bitmap whose pixel (row, column) holds (row, column, 7); rows of the bitmap stride.
std::vector<uint8_t> Numbered(int w, int h) {
  const size_t stride = BaseFc::BitmapStride(w);
  std::vector<uint8_t> b(stride * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      uint8_t* p = &b[size_t(r) * stride + size_t(c) * 3];
      p[0] = uint8_t(r);
      p[1] = uint8_t(c);
      p[2] = 7;
    }
  return b;
}

TEST(BaseFcPixels, RotateInPlacePadsRowsToFour) {
  Geometry g(1);
  const int w = 6, rows = 10;
  std::vector<uint8_t> bits = Numbered(w, 12);  // room for 12 rows of 6 = 6 rows of 12
  const std::vector<uint8_t> source = bits;
  ASSERT_TRUE(g.fc->SetRotate(90));
  g.fc->RotateInPlace(bits.data(), w, rows);
  // Target row w - 1 - k, column i, rows of 12 pixels.
  for (int i = 0; i < rows; ++i)
    for (int k = 0; k < w; ++k) {
      const uint8_t* p = &bits[(size_t(w - 1 - k) * 12 + i) * 3];
      EXPECT_EQ(p[0], i);
      EXPECT_EQ(p[1], k);
    }
  // 180 and back gives the source again; rotation plus base rotation add up.
  bits = source;
  g.fc->SetRotate(90);
  g.fc->SetBaseRotate(90);
  g.fc->RotateInPlace(bits.data(), w, 8);
  g.fc->RotateInPlace(bits.data(), w, 8);
  EXPECT_TRUE(std::equal(bits.begin(), bits.begin() + BaseFc::BitmapStride(w) * 8, source.begin()));
}

TEST(BaseFcPixels, StretchRowCountsAndLastRow) {
  for (auto [h, rows] : {std::pair{480, 768}, {5, 8}, {3, 4}}) {
    Geometry g(1);
    g.fc->convWidth = 2;
    g.fc->convHeight = h;
    EXPECT_EQ(BaseFc::StretchedRows(h), rows);
    const size_t stride = BaseFc::BitmapStride(2);  // rows of 2 pixels take 8 bytes
    std::vector<uint8_t> src(stride * h);
    for (int r = 0; r < h; ++r) std::fill_n(&src[size_t(r) * stride], 6, uint8_t(10 + 10 * (r % 20)));
    std::vector<uint8_t> out(stride * rows, 0xEE);
    g.fc->StretchVertically(out.data(), src.data());
    // The last output row shows the last source row.
    EXPECT_EQ(out[(size_t(rows) - 1) * stride], src[(size_t(h) - 1) * stride]) << h;
  }
  // A middle row interpolates between its two source rows.
  Geometry g(1);
  g.fc->convWidth = 1;
  g.fc->convHeight = 10;  // 16 output rows, source row s at output 8 + (s - 5) / 0.625
  std::vector<uint8_t> src(10 * 4);
  for (int r = 0; r < 10; ++r) std::fill_n(&src[size_t(r) * 4], 3, uint8_t(20 * r));
  std::vector<uint8_t> out(16 * 4);
  g.fc->StretchVertically(out.data(), src.data());
  EXPECT_EQ(out[8 * 4], 100);   // y = 0: source row 5
  EXPECT_EQ(out[9 * 4], 112);   // y = 0.625: 100 + 0.625 * 20
}

TEST(BaseFcPixels, DoubleRowsWritesEveryRow) {
  for (int convClass : {1, 2}) {
    Geometry g(2, convClass);
    const int w = 2, h = 4;
    g.fc->convWidth = w;
    g.fc->convHeight = h;
    const size_t stride = BaseFc::BitmapStride(w);
    std::vector<uint8_t> src(stride * h);
    for (int r = 0; r < h; ++r) std::fill_n(&src[size_t(r) * stride], w * 3, uint8_t(40 * r + 10));
    std::vector<uint8_t> out(stride * 2 * h, 0xEE);
    g.fc->DoubleRows(out.data(), src.data());
    const int expected[2][8] = {{10, 10, 50, 50, 90, 90, 130, 130}, {10, 30, 50, 70, 90, 110, 130, 130}};
    for (int r = 0; r < 2 * h; ++r)
      EXPECT_EQ(out[size_t(r) * stride], expected[convClass - 1][r]) << convClass << " row " << r;
  }
}

TEST(BaseFcPixels, AddPlanesClampsAtZero) {
  Geometry g(1);
  g.fc->frameWidth = 4;
  const std::vector<int16_t> a = {1, 2, 3, 4, 5, 6, 7, 8}, b = {10, 0, 0, 0, 0, 20, 0, 0};
  std::vector<int16_t> t(4);
  g.fc->AddPlanes(t.data(), a.data(), b.data(), 1, 0, 2, 2, 5);
  EXPECT_EQ(t, (std::vector<int16_t>{0, 0, 21, 2}));
}

}  // namespace
