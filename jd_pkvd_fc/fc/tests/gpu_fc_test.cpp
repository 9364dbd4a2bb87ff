// The JD, QV and WK graphics-card converters on the emulated device, created by the factory as
// the server creates them: recordings develop like the library converters of the same
// interpolation, settings reach the card, the bitmap turns and crops on the way out, and the
// failures of the device, the worker and the requests come back as the converters' exceptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "gpulib/cuda_fc.h"
#include "jd_pkvd_fc/fc/GPUBaseFc.h"
#include "jd_pkvd_fc/fc/JdGPUFc.h"
#include "jd_pkvd_fc/fc/WkGPUFc.h"
#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"
#include "platform/gpu/DeviceRuntime.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;
namespace gpu = platform::gpu;
namespace emu = platform::gpu::emulation;

namespace {

class GpuConverters : public ::testing::Test {
 protected:
  void SetUp() override {
    gpu::setRuntimeFolder(BinFolder());
    ASSERT_TRUE(emu::active()) << gpu::deviceRuntimePath();
    emu::resetDevices();
    emu::clearFaults();
  }
  void TearDown() override {
    emu::resetDevices();
    emu::clearFaults();
  }
  RegistryScope registry{true};
};

GPUBaseFc& Card(BaseFc& fc) {
  auto* card = dynamic_cast<GPUBaseFc*>(&fc);
  if (!card) throw std::runtime_error("not a graphics-card converter");
  return *card;
}

// Mean absolute difference of two upright 24-bit w x h bitmaps, `margin` pixels inside.
double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h, int margin) {
  double sum = 0;
  int n = 0;
  for (int i = margin; i < h - margin; ++i)
    for (int k = margin; k < w - margin; ++k)
      for (int c = 0; c < 3; ++c) {
        sum += std::abs(int(a[3 * (size_t(i) * w + k) + c]) - int(b[3 * (size_t(i) * w + k) + c]));
        ++n;
      }
  return sum / n;
}

// Mean of |a - b| / max(a, 1) over the first n samples.
double MeanRelativeDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += std::abs(double(a[i]) - double(b[i])) / std::max<double>(a[i], 1);
  return sum / double(n);
}

std::vector<uint8_t> Develop(BaseFc& fc, const std::vector<uint8_t>& frame, size_t bytes) {
  std::vector<uint8_t> bits(bytes, 0);
  fc.SetImage(frame);
  fc.conv(bits.data());
  return bits;
}

// Each graphics-card class against the library class of the same interpolation (2, 5, 6), with
// the colour matrix off: the 24-bit bitmaps, the 16-bit luminance and colour planes agree within
// the rounding of the two pipelines; the raw output is the decoded, corrected frame exactly.
TEST_F(GpuConverters, JdDevelopsLikeTheLibraryConverter) {
  JdFixtureOptions o;
  o.withDefects = false;  // the raw comparison below reads the processor's uncorrected pixels
  JdRecording rec(o);
  const int w = o.width, h = o.height;
  const size_t pixels = size_t(w) * h;
  const std::vector<uint8_t> frame = rec.PackFrame(rec.Mosaic(kBars));
  for (auto [cardClass, libraryClass] : {std::pair{4, 2}, {7, 5}, {8, 6}}) {
    SCOPED_TRACE(cardClass);
    auto library = rec.CreateConverter(libraryClass);
    auto card = rec.CreateConverter(cardClass);
    EXPECT_EQ(card->kind, 13);
    EXPECT_EQ(card->GetInterpolateType(), library->GetInterpolateType());
    library->SetMatrixCorrect(0);
    card->SetMatrixCorrect(0);
    const auto expected = Develop(*library, frame, pixels * 3);
    const auto got = Develop(*card, frame, pixels * 3);
    EXPECT_LT(MeanDifference(expected, got, w, h, 4), 3.5);
    const auto mg = BarMeans(got, w, h, 4, 4);
    ExpectGreyAndBarColours(mg, 3.0);

    for (int type : {4, 6}) {
      SCOPED_TRACE(type);
      const size_t n = pixels * (type == 6 ? 3 : 1);
      std::vector<uint16_t> a(n), b(n);
      ASSERT_EQ(library->conv2(type, a.data()), 0);
      card->SetImage(frame);
      ASSERT_EQ(card->conv2(type, b.data()), 0);
      EXPECT_LT(MeanRelativeDifference(a, b, n), 0.03);
    }
    // Back to the bitmap after a 16-bit output: the narrow tone range comes back.
    EXPECT_EQ(Develop(*card, frame, pixels * 3), got);

    std::vector<uint16_t> raw(pixels);
    card->SetImage(frame);
    ASSERT_EQ(card->conv2(0, raw.data()), 0);
    auto processor = rec.CreateConverter(0);
    processor->SetImage(frame);
    std::vector<int16_t> decoded(pixels);
    ASSERT_TRUE(processor->DecodeFrameTo(decoded));
    for (size_t i = 0; i < pixels; ++i) ASSERT_EQ(raw[i], uint16_t(decoded[i])) << i;
    EXPECT_EQ(card->conv2(3, raw.data()), 333);
  }
}

// QV develops on the card like the library converter of the same interpolation. WK corrects
// on the card with the frame's correction set (offsets in quarter steps below 12 bits), the
// recording's line-correction weights and no row black levels without the black-column switch.
TEST_F(GpuConverters, QvAndWkDevelopThroughTheFactory) {
  const std::array<uint16_t, 3> grey = {400, 400, 400};
  for (bool wk : {false, true}) {
    SCOPED_TRACE(wk ? "wk" : "qv");
    QvWkOptions o;
    o.wk = wk;
    o.deviceType = wk ? "wk1 " : "qv2 ";
    o.width = wk ? 136 : 128;
    o.obColumns = wk ? 8 : 0;
    o.bits = wk ? 10 : 12;
    QvWkRecording probe(o);
    o.frames = {probe.Mosaic(kBars), probe.Mosaic({grey}), probe.Mosaic({grey})};
    QvWkRecording rec(o);
    FcRecording file(rec.path);
    const int w = o.width - o.obColumns, h = o.height;
    auto develop = [&](BaseFc& fc, int32_t f) {
      fc.SetMatrixCorrect(0);
      fc.SetCurrentFrame(0, f);
      std::vector<uint8_t> out(size_t(w) * h * 3);
      fc.SetImage(file.ReadFrame(0, f));
      fc.conv(out.data());
      return out;
    };
    for (auto [cardClass, libraryClass] : {std::pair{4, 2}, {7, 5}, {8, 6}}) {
      SCOPED_TRACE(cardClass);
      auto card = Make(file, cardClass);
      EXPECT_EQ(card->kind, 12);
      BitmapInfoHeader header{};
      card->GetBitmapInfo(header);
      EXPECT_EQ(header.biWidth, w);
      EXPECT_EQ(header.biHeight, h);
      const auto bars = develop(*card, 0);
      ExpectGreyAndBarColours(BarMeans(bars, w, h, 4, 6), 2.0);
      if (!wk) {
        auto library = Make(file, libraryClass);
        EXPECT_LT(MeanDifference(develop(*library, 0), bars, w, h, 6), 1.0);
        continue;
      }
      const int16_t* weights = dynamic_cast<WkGPUFc&>(*card).lineCorrection;
      const int crosstalk = weights[1] + weights[2] + weights[3];
      EXPECT_GT(crosstalk, 0);
      for (int32_t f : {1, 2}) {
        SCOPED_TRACE(f);
        const int offset = o.setOffsets[size_t(rec.SetOfFrame(f))];
        const int v = grey[0] - offset + (offset >> 2);
        const int expected = v - v * crosstalk / 128;
        card->SetCurrentFrame(0, f);
        card->SetImage(file.ReadFrame(0, f));
        std::vector<uint16_t> raw(size_t(w) * h);
        ASSERT_EQ(card->conv2(0, raw.data()), 0);
        EXPECT_EQ(std::count(raw.begin(), raw.end(), uint16_t(expected)), long(raw.size()));
      }
    }
  }
}

// The card's bitmap of the crop rectangle, turned: every pixel where the rotation puts it, the
// turned width rounded up to whole groups of four with the filler at the row's start for 270
// and at its end for 90.
TEST_F(GpuConverters, BitmapIsCroppedAndTurned) {
  JdRecording rec;
  const std::vector<uint8_t> frame = rec.PackFrame(rec.Mosaic(kBars));
  auto card = rec.CreateConverter(4);
  const int cw = 40, ch = 30;  // 30 rows: a turned row holds 32 pixels
  card->SetConvSize(cw, ch);
  card->SetConvOffs(8, 6);
  EXPECT_FALSE(card->SetRotate(45));
  const auto upright = Develop(*card, frame, size_t(cw) * ch * 3);
  for (int angle : {90, 180, 270}) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(card->SetRotate(angle));
    BitmapInfoHeader header{};
    card->GetBitmapInfo(header);
    const bool turned = angle != 180;
    EXPECT_EQ(header.biWidth, turned ? 32 : cw);
    EXPECT_EQ(header.biHeight, turned ? cw : ch);
    const auto bits = Develop(*card, frame, size_t(3) * header.biWidth * header.biHeight);
    for (int i = 0; i < ch; ++i)
      for (int k = 0; k < cw; ++k) {
        size_t at;
        // Bitmaps are bottom-up; a turned row holds one source column.
        if (angle == 180) at = size_t(i) * cw + (cw - 1 - k);
        else if (angle == 90) at = size_t(cw - 1 - k) * 32 + (ch - 1 - i);
        else at = size_t(k) * 32 + (32 - ch) + i;
        ASSERT_EQ(PixelAt(bits, at), PixelAt(upright, size_t(ch - 1 - i) * cw + k)) << i << "," << k;
      }
  }
}

// Settings become the conversion object's parameters; the white balance of a measured
// rectangle is cut to the frame.
TEST_F(GpuConverters, SettingsReachTheCard) {
  JdRecording rec;
  auto card = rec.CreateConverter(4);
  gpulib::CCudaFc* fc = Card(*card).Fc();
  ASSERT_NE(fc, nullptr);
  card->SetContrast(150);
  EXPECT_FLOAT_EQ(fc->contrast, 1.5f);
  card->SetBrightness(40);
  EXPECT_EQ(fc->brightness, 10);
  card->SetHue(400);
  EXPECT_EQ(card->hue, 40);
  EXPECT_EQ(fc->hue.angle, 400);
  EXPECT_NEAR(fc->hue.sine, std::sin(400 * 3.14159265 / 180), 1e-4);
  card->SetChromaGain(50);
  EXPECT_FLOAT_EQ(fc->chroma, 64.0f);
  card->SetMatrixCorrect(1);
  EXPECT_EQ(fc->matrixFlag, 1);
  card->SetDefectMode(1);
  EXPECT_EQ(fc->defectCorrection, 0);
  card->SetDefectMode(2);
  EXPECT_EQ(fc->defectCorrection, 1);
  card->SetInterpolateType(2);
  EXPECT_EQ(fc->interpolateType, 2);

  // A rectangle reaching past the frame is measured as far as the frame goes, into preset 0;
  // the card takes the gains only while preset 0 is chosen. The grey bar measures neutral.
  card->SetImage(rec.PackFrame(rec.Mosaic(kBars)));
  card->SetWB(1);
  const gpulib::CWBGain before = fc->wbGain;
  card->SetMatrixCorrect(0);
  card->SetAwbSampleRange(10, 16);
  card->SetAwbSamplePos(4, rec.options.height - 6);
  const WBParam measured = card->wbPreset[0];
  EXPECT_EQ(fc->wbGain.r, before.r);
  EXPECT_EQ(fc->wbGain.b, before.b);
  float r = 0, g = 0, b = 0;
  Card(*card).MeasureAwbRect(4, rec.options.height - 6, 10, 6, r, g, b);
  EXPECT_EQ(measured.red, r);
  EXPECT_EQ(measured.green, g);
  EXPECT_EQ(measured.blue, b);
  EXPECT_NEAR(r, 1.0f, 0.05f);  // the grey bar
  EXPECT_NEAR(g, 1.0f, 0.05f);
  EXPECT_NEAR(b, 1.0f, 0.05f);
  card->SetWB(0);
  EXPECT_EQ(fc->wbGain.r, r);
  EXPECT_EQ(fc->wbGain.b, b);
}

// WK on the card: the optical-black columns stay on the card, which cuts them off unless the
// full frame is asked for; defects inside them are dropped on the way to the card.
TEST_F(GpuConverters, WkFullFrameAndDefectsPastTheBlackColumns) {
  QvWkOptions o;
  o.wk = true;
  o.deviceType = "wk1 ";
  o.width = 72;
  o.obColumns = 8;
  o.defects = {{2, 5}, {20, 10}, {40, 30}};
  QvWkRecording rec(o);
  FcRecording file(rec.path);
  auto card = Make(file, 4);
  auto* wk = dynamic_cast<WkGPUFc*>(card.get());
  ASSERT_NE(wk, nullptr);
  gpulib::CCudaFc* fc = wk->Fc();
  EXPECT_EQ(fc->GreenDefects() + fc->RedBlueDefects(), 2u);
  BitmapInfoHeader header{};
  card->GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, 64);
  wk->SetFullFrame(1);
  card->GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, 72);
  std::vector<uint8_t> bits(size_t(72) * o.height * 3);
  card->SetImage(file.ReadFrame(0, 0));
  card->conv(bits.data());
  wk->SetFullFrame(0);
  card->GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, 64);
}

// Failures of the device, of the worker's start and of requests, as the converter reports them.
TEST_F(GpuConverters, DeviceFailuresBecomeConverterExceptions) {
  JdRecording rec;
  const std::vector<uint8_t> frame = rec.PackFrame(rec.Mosaic(kBars));
  // Start-up: no device at all (the environment check), no device memory for the worker.
  const std::tuple<const char*, std::function<void()>, int, int> refusals[] = {
      {"no device", [] { emu::setDevices({}); }, 4, 222},
      {"no device memory", [] { emu::setFault(gpu::kFaultDeviceAlloc, 0, -1); }, 7, 224},
  };
  for (const auto& [what, fault, cls, code] : refusals) {
    SCOPED_TRACE(what);
    fault();
    try {
      rec.CreateConverter(cls);
      ADD_FAILURE() << "created";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, code);
    }
    emu::resetDevices();
    emu::clearFaults();
  }
  {
    SCOPED_TRACE("a copy to the card fails once");
    auto card = rec.CreateConverter(4);
    ASSERT_TRUE(emu::setFault(gpu::kFaultCopy, 0, 1));
    try {
      card->SetImage(frame);
      FAIL() << "upload reported as done";
    } catch (const CudaFcException& e) {
      EXPECT_EQ(e.code, 221);
      EXPECT_NE(e.runtimeCode, 0);
      EXPECT_FALSE(e.runtimeText.empty());
    }
    // The next request has its own outcome.
    EXPECT_NO_THROW(Develop(*card, frame, size_t(3) * rec.options.width * rec.options.height));
  }
  {
    SCOPED_TRACE("a kernel launch fails");
    auto card = rec.CreateConverter(8);
    card->SetImage(frame);
    ASSERT_TRUE(emu::setFault(gpu::kFaultLaunch, 0, 1));
    std::vector<uint8_t> bits(size_t(3) * rec.options.width * rec.options.height);
    EXPECT_THROW(card->conv(bits.data()), CudaFcException);
  }
}

// The "GPUDevice" setting names the card; a name no card has still gets a usable one.
TEST_F(GpuConverters, DeviceSettingNamesTheCard) {
  JdRecording rec;
  ASSERT_TRUE(emu::setDevices({emu::device("First Card"), emu::device("Second Card")}));
  for (const char* name : {"Second Card", "No Such Card"}) {
    SCOPED_TRACE(name);
    platform::registry::Key key;
    platform::registry::createKey(platform::registry::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", key);
    key.setString("GPUDevice", name);
    auto card = rec.CreateConverter(4);
    EXPECT_EQ(Card(*card).deviceName, name);
    EXPECT_NO_THROW(Develop(*card, rec.PackFrame(rec.Mosaic(kBars)), size_t(3) * rec.options.width * rec.options.height));
  }
}

}  // namespace
