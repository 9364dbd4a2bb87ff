// The Develix binding and the JD converter over Develix: loading by absolute path from the
// registered server folder, the entry table, refusal of an incomplete library, gain forms, the
// library values of the setters (through the trace log), checked initialisation, and a JD
// recording developed through the library for each rotation.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "jd_pkvd_fc/fc/GammaPresets.h"

#include "jd_pkvd_fc/fc/tests/ConverterTestUtil.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

// A binding that hides one export of the real library.
class HidingBinding : public DevelixDll {
 public:
  explicit HidingBinding(std::string hidden) : hidden_(std::move(hidden)) {}
  void* Symbol(const char* name) const override {
    return hidden_ == name ? nullptr : DevelixDll::Symbol(name);
  }

 private:
  std::string hidden_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DevelixBinding, LoadsFromTheRegisteredServerFolder) {
  RegistryScope registry;
  HidingBinding binding("");
  ASSERT_TRUE(binding.LoadFromServerFolder(DevelixDll::kLibraryName));
  EXPECT_EQ(binding.GetModulePath(), BinFolder() + "/Develix.so");
  binding.Bind();
  // Every name but "sdp_cs" is exported.
  EXPECT_EQ(binding.BoundCount(), DevelixDll::kEntryCount - 1);
  EXPECT_EQ(binding.p_sdp_cs, nullptr);
  EXPECT_NO_THROW(binding.RefuseIncomplete());
  binding.Clear();
  EXPECT_EQ(binding.BoundCount(), 0);
  EXPECT_TRUE(binding.FreeModule());
  EXPECT_FALSE(binding.IsLoaded());
  EXPECT_TRUE(binding.FreeModule());
}

TEST(DevelixBinding, RegistrationDecidesTheFolder) {
  {
    // Not registered: the program's own folder, never a bare name.
    RegistryScope registry(false);
    const std::string path = VeyFcDll::LibraryPath("Develix.so");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(path.substr(path.rfind('/')), "/Develix.so");
  }
  {
    // A registered path that is not absolute names no folder: nothing is loaded.
    RegistryScope registry(false);
    namespace reg = platform::registry;
    reg::Key key;
    reg::createKey(reg::Root::ClassesRoot, VeyFcDll::kServerClassKey, key);
    key.setString("", "JD_PKVD_FC.so");
    EXPECT_EQ(VeyFcDll::LibraryPath("Develix.so"), "");
    HidingBinding binding("");
    EXPECT_FALSE(binding.LoadFromServerFolder("Develix.so"));
  }
  EXPECT_EQ(VeyFcDll::LibraryPath("../Develix.so"), "");
}

TEST(DevelixBinding, LibraryMissingAnExportIsRefused) {
  RegistryScope registry;
  for (const char* name : {"sdp_set_fsize", "sdc_init", "sdp_sd2dib"}) {
    HidingBinding binding(name);
    ASSERT_TRUE(binding.LoadFromServerFolder(DevelixDll::kLibraryName));
    binding.Bind();
    EXPECT_EQ(binding.MissingRequired(), name);
    try {
      binding.RefuseIncomplete();
      FAIL() << name;
    } catch (const BaseFcException& e) {
      EXPECT_EQ(e.code, 218);
      EXPECT_EQ(e.message, std::string("not support ") + name);
    }
  }
  // Optional exports may be missing.
  HidingBinding optional("sdp_get_frame_wb2");
  ASSERT_TRUE(optional.LoadFromServerFolder(DevelixDll::kLibraryName));
  optional.Bind();
  EXPECT_NO_THROW(optional.RefuseIncomplete());
}

TEST(DevelixBinding, ConverterWithoutLibraryIsRefused) {
  RegistryScope registry(false);  // the test program's folder holds no Develix.so
  JdRecording rec;
  try {
    rec.CreateConverter(2);
    FAIL() << "no exception";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 210);
    EXPECT_EQ(e.message, "Develix Load error!");
  }
}

class JdSDCFcTest : public ::testing::Test {
 protected:
  RegistryScope registry;
};

TEST_F(JdSDCFcTest, GainFormsGoThroughTheLibrary) {
  JdRecording rec;
  auto conv = rec.CreateConverter(2);
  double r = 0, g = 0, b = 0;
  ASSERT_TRUE(conv->RbToRgbGain(2.0, 0.5, r, g, b));
  EXPECT_NEAR(r, 2.0 * 0.114 / 0.5 + 2.0 * 0.587 + 0.299, 1e-4);
  EXPECT_NEAR(g, 0.299 / 2.0 + 0.587 + 0.114 / 0.5, 1e-4);
  EXPECT_NEAR(b, 0.5 * 0.299 / 2.0 + 0.5 * 0.587 + 0.114, 1e-4);
  double rOut = 0, bOut = 0;
  ASSERT_TRUE(conv->RgbToRbGain(1.5, 0.75, 3.0, rOut, bOut));
  EXPECT_NEAR(rOut, 2.0, 1e-4);
  EXPECT_NEAR(bOut, 4.0, 1e-4);
  // Initialisation turned the recorded presets into the library's luminance-keeping gains:
  // preset 1 is recorded as red 282, blue 221 (in 1/128).
  const double pr = 282.0 / 128, pb = 221.0 / 128;
  EXPECT_NEAR(conv->wbPreset[1].red, pr * 0.114 / pb + pr * 0.587 + 0.299, 1e-4);
  EXPECT_NEAR(conv->wbPreset[1].green, 0.299 / pr + 0.587 + 0.114 / pb, 1e-4);
  EXPECT_NEAR(conv->wbPreset[2].red, 1.0, 1e-4);
}

TEST_F(JdSDCFcTest, SettersSendLibraryValues) {
  TempDir state;
  setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  VeyFcDll::SetTraceEnabled(true);
  char sentAfterBlueGain[96] = {};
  {
    JdRecording rec;
    auto conv = rec.CreateConverter(2);
    conv->SetContrast(150);
    conv->SetContrast(-50);
    conv->SetBrightness(100);
    conv->SetHue(400);
    conv->SetEnableLPF(2);
    conv->SetLutSel(2);
    conv->SetWB(9);
    conv->SetWB(3);
    conv->SetWBGainR(1.5);
    conv->SetWB(5);
    conv->SetWBGainB(2.0);
    EXPECT_EQ(conv->hue, 40);
    EXPECT_EQ(conv->wbSel, 5);
    EXPECT_DOUBLE_EQ(conv->wbPreset[0].red, 1.5);
    EXPECT_DOUBLE_EQ(conv->wbPreset[5].blue, 2.0);
    // The current preset 5 goes out whole: its red and green as initialisation left them.
    std::snprintf(sentAfterBlueGain, sizeof(sentAfterBlueGain),
                  "        sdp_set_rgbgain = %x, %x, 20000\n",
                  static_cast<unsigned>(conv->wbPreset[5].red * 65536),
                  static_cast<unsigned>(conv->wbPreset[5].green * 65536));
    EXPECT_TRUE(conv->IsEnableLPF());
    EXPECT_EQ(conv->GetYMax(), 255);
  }
  VeyFcDll::SetTraceEnabled(false);
  const std::string log = ReadText(state.Path() + "/tormavex/log/SDC-IF.log");
  for (const char* line :
       {"JdSDCFc::init()\n", "        SDP set contrast = 98304\n", "        SDP set contrast = -32768\n",
        "        SDP set brightness = 24\n", "        SDP set hue = 262144\n",
        "        sdp_set_lpf(val = 2)\n", "        input whitebalance = 9\n",
        "        sdp_set_rgbgain = 10000, 10000, 10000\n", "        input gain = 1.500000\n",
        static_cast<const char*>(sentAfterBlueGain), "JdSDCFc::~JdSDCFc()\n", "sdc_term()\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // With preset 3 current the red gain goes to preset 0 and nothing is sent.
  const size_t after = log.find("JdSDCFc::SetWBGainR()");
  ASSERT_NE(after, std::string::npos);
  EXPECT_EQ(log.substr(after, log.find("JdSDCFc::SetWB()", after) - after).find("sdp_set_rgbgain"),
            std::string::npos);
}

TEST_F(JdSDCFcTest, DevelopsColourBarsForEveryRotation) {
  // Bars 32 pixels wide: the library's interpolation and enhancement reach 6 pixels.
  JdFixtureOptions o;
  o.width = 128;
  o.sensorWidth = 136;
  JdRecording rec(o);
  auto conv = rec.CreateConverter(2);
  ASSERT_EQ(conv->kind, 2);
  conv->SetMatrixCorrect(0);  // colours stay as recorded, so grey stays grey
  const int w = rec.options.width, h = rec.options.height;
  const std::vector<std::array<uint16_t, 3>> bars = {
      {400, 400, 400}, {700, 300, 250}, {250, 650, 300}, {200, 300, 700}};
  const std::vector<uint8_t> frame = rec.PackFrame(rec.Mosaic(bars));
  std::vector<uint8_t> upright(size_t(w) * h * 3), bits(upright.size());
  conv->SetImage(frame);
  conv->conv(upright.data());
  // Inside each bar every pixel is the same; grey is neutral and each colour bar leads with
  // its own colour.
  auto at = [&](int i, int k) { return PixelAt(upright, OutIndex(0, i, k, w, h)); };
  for (int bar = 0; bar < 4; ++bar) {
    const int k0 = bar * w / 4 + 8;
    const Bgr ref = at(h / 2, k0 + 8);
    for (int i = 8; i < h - 8; ++i)
      for (int k = k0; k < (bar + 1) * w / 4 - 8; ++k) ASSERT_EQ(at(i, k), ref) << i << "," << k;
  }
  const Bgr grey = at(16, 16), red = at(16, 48), green = at(16, 80), blue = at(16, 112);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  EXPECT_GT(red.r, std::max(red.g, red.b));
  EXPECT_GT(green.g, std::max(green.r, green.b));
  EXPECT_GT(blue.b, std::max(blue.r, blue.g));
  // The defects (one inside the grey bar, one inside the blue bar) are corrected by the library.
  EXPECT_EQ(at(10, 10), grey);
  EXPECT_EQ(at(39, 116), blue);
  for (int angle : {90, 180, 270}) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(conv->SetRotate(angle));
    BitmapInfoHeader header;
    conv->GetBitmapInfo(header);
    const bool swapped = angle != 180;
    EXPECT_EQ(header.biWidth, swapped ? h : w);
    EXPECT_EQ(header.biHeight, swapped ? w : h);
    conv->SetImage(frame);
    conv->conv(bits.data());
    for (int i = 0; i < h; ++i)
      for (int k = 0; k < w; ++k)
        ASSERT_EQ(PixelAt(bits, OutIndex(angle, i, k, w, h)), at(i, k)) << i << "," << k;
  }
}

TEST_F(JdSDCFcTest, InterpolationClassesAndMonochrome) {
  JdRecording rec;
  for (int cls : {5, 6}) {
    auto conv = rec.CreateConverter(cls);
    EXPECT_EQ(conv->GetInterpolateType(), cls == 5 ? 1 : 2);
    EXPECT_EQ(conv->__get_binning_type(), 0);
  }
  JdFixtureOptions o;
  o.colorKind = 1;
  JdRecording mono(o);
  auto conv = mono.CreateConverter(2);
  EXPECT_EQ(conv->wbSel, 7);
  const int w = o.width, h = o.height;
  std::vector<uint8_t> bits(size_t(w) * h * 3);
  const std::vector<uint8_t> frame = mono.PackFrame(std::vector<uint16_t>(size_t(w) * h, 500));
  conv->SetImage(frame);
  conv->conv(bits.data());
  const Bgr p = PixelAt(bits, OutIndex(0, 20, 20, w, h));
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.g, p.b);
  EXPECT_GT(p.g, 0);
}

TEST_F(JdSDCFcTest, WhiteBalanceMeasuredByTheLibrary) {
  JdRecording rec;
  const int w = rec.options.width, h = rec.options.height;
  // A bluish grey: the search measurement (AWBKind other than 1) lifts red over blue.
  const std::vector<uint8_t> frame = rec.PackFrame(rec.Mosaic({{370, 400, 440}}));
  for (uint32_t kind : {1u, 2u}) {
    SCOPED_TRACE(kind);
    SetServerValue("AWBKind", kind);
    auto conv = rec.CreateConverter(2);
    conv->SetImage(frame);
    conv->SetWB(5);
    conv->SetAwbFrame();
    const WBParam p5 = conv->wbPreset[5];
    EXPECT_GE(p5.red, p5.blue);
    if (kind == 2) {
      EXPECT_GT(p5.red, p5.blue);
    }
    EXPECT_GT(p5.red, 0.0);
    EXPECT_LT(p5.red, 4.0);
    // A sample position outside the frame leaves preset 0 as it was; one inside measures.
    conv->SetWB(0);
    const WBParam before = conv->wbPreset[0];
    conv->SetAwbSamplePos(w + 5, 3);
    EXPECT_DOUBLE_EQ(conv->wbPreset[0].red, before.red);
    conv->SetAwbSampleRange(8, 8);
    conv->SetAwbSamplePos(w / 2, h / 2);
    EXPECT_GT(conv->wbPreset[0].red, conv->wbPreset[0].blue);
  }
}

TEST_F(JdSDCFcTest, PenCameraUsesItsCurvesAndNoBinning) {
  JdFixtureOptions o;
  o.deviceType = "jdp5";
  JdRecording rec(o);
  auto conv = rec.CreateConverter(2);
  EXPECT_EQ(conv->__get_binning_type(), -1);
  EXPECT_FALSE(conv->__set_binning_type(1));
  for (const auto& curve : conv->toneCurve) EXPECT_NE(dynamic_cast<ViGamma*>(curve.get()), nullptr);
}

TEST_F(JdSDCFcTest, BinningHalvesTheOutput) {
  JdRecording rec;
  auto conv = rec.CreateConverter(2);
  ASSERT_TRUE(conv->__set_binning_type(1));
  conv->UpdateOutputSize();
  ASSERT_TRUE(conv->SetRotate(90));
  BitmapInfoHeader header;
  conv->GetBitmapInfo(header);
  EXPECT_EQ(header.biWidth, rec.options.height / 2);
  EXPECT_EQ(header.biHeight, rec.options.width / 2);
}

TEST_F(JdSDCFcTest, RefusedLibraryCallFailsInit) {
  // Device code 2 serves frames up to 512 x 512: a larger frame is refused by the library.
  JdFixtureOptions o;
  o.deviceType = "jdr6";
  o.width = 640;
  o.height = 480;
  o.sensorWidth = 640;
  o.sensorHeight = 480;
  o.withFpn = false;
  o.withDefects = false;
  JdRecording rec(o);
  try {
    rec.CreateConverter(2);
    FAIL() << "no exception";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 218);
    EXPECT_NE(e.message.find(" error!"), std::string::npos);
  }
  JdFixtureOptions unknown;
  unknown.deviceType = "jdx9";
  JdRecording rec2(unknown);
  try {
    rec2.CreateConverter(2);
    FAIL() << "no exception";
  } catch (const BaseFcException& e) {
    EXPECT_EQ(e.code, 213);
    EXPECT_EQ(e.message, "Not support Device Type!");
  }
}

TEST(JdSDCFcRecords, DefectRecordLayout) {
  const std::vector<uint8_t> r = JdSDCFc::BuildDefectRecord(5, 6, 7, {{3, 4}, {-1, 300}}, 72, 52);
  const std::vector<uint8_t> expected = {5, 0, 6, 0, 7, 0, 8, 0, 2, 0, 72, 0, 52, 0, 20, 0,
                                         0, 0, 0, 0, 3, 0, 4, 0, 0xFF, 0xFF, 0x2C, 0x01};
  EXPECT_EQ(r, expected);
  int code = 0, filter = 0;
  const std::tuple<const char*, int, int> types[] = {
      {"jdr5", 1, 1}, {"jd6 ", 2, 1}, {"jhp5", 4, 2}, {"jdt4", 5, 1}, {"jdq5", 9, 1}};
  for (auto [type, c, f] : types) {
    ASSERT_TRUE(JdSDCFc::DeviceCode(type, code, filter)) << type;
    EXPECT_EQ(code, c);
    EXPECT_EQ(filter, f);
  }
  EXPECT_FALSE(JdSDCFc::DeviceCode("jd4 ", code, filter));
  EXPECT_EQ(JdSDCFc::ContrastValue(150), 98304);
  EXPECT_EQ(JdSDCFc::BrightnessValue(100), 24);
  EXPECT_EQ(JdSDCFc::HueValue(400), 262144);
}

}  // namespace
