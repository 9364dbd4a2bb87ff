// The recorded-file converters of a conversion while downloading: each model group's converter,
// fed a JD recording's header and frame records as the camera streams them, writes what the
// conversion library's converters develop from the same frames (on the processor byte for
// byte, on the emulated card too), with the angle, mirror, cut-out and resize of the output, the
// 16-bit outputs developed whole and unturned, white balance measured on the first frame and
// the QN3 heads' zero samples; the factory's choice; the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fcdl/FcDstAvi.h"
#include "fcdl/tests/PkvFcFixture.h"
#include "jd_pkvd_fc/fc/GPUBaseFc.h"
#include "jd_pkvd_fc/fc/JdGPUFc.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"
#include "jd_pkvd_fc/testing/JdFixture.h"
#include "platform/gpu/DeviceRuntime.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {
namespace {

using namespace pkvfc_testing;
namespace emu = platform::gpu::emulation;

class FcdlPkvFc : public ::testing::Test {
 protected:
  void SetUp() override {
    UseRegistry(registry.Path(), BinFolder());
    platform::gpu::setRuntimeFolder(BinFolder());
    ASSERT_TRUE(emu::active()) << platform::gpu::deviceRuntimePath();
    emu::resetDevices();
    emu::clearFaults();
  }
  void TearDown() override { emu::clearFaults(); }
  TempDir registry;
};

// The bitmap frames of a model class against the library converter of the same back end and
// demosaic request.
template <class Model>
void ExpectLibraryBitmaps(const Recording& r, int fcType, bool gpu, int libraryFcType = -100) {
  FcConvParams p;
  p.FcType = fcType;
  p.FcFileType = 4;
  const Captured got = Convert<Model>(r.file, p);
  auto lib = Library(r.rec, libraryFcType == -100 ? fcType : libraryFcType, gpu);
  ASSERT_EQ(got.frames.size(), r.records.size());
  for (size_t i = 0; i < r.records.size(); ++i) {
    int w = 0, h = 0;
    const auto want = LibraryBitmap(*lib, r.records[i].data(), r.record, w, h);
    EXPECT_EQ(got.frames[i].header.biWidth, w);
    EXPECT_EQ(got.frames[i].header.biHeight, h);
    EXPECT_TRUE(got.frames[i].bytes == want) << "frame " << i;
  }
  EXPECT_EQ(got.openWidth, r.rec.options.width);
  EXPECT_EQ(got.openHeight, r.rec.options.height);
  EXPECT_TRUE(got.closed);
}

TEST_F(FcdlPkvFc, EveryModelGroupDevelopsAsTheLibraryOnBothBackEnds) {
  for (int fcType : {2, 5, 6, 3, 4, 7, 8}) {
    const bool gpu = fcType == 4 || fcType == 7 || fcType == 8;
    SCOPED_TRACE("FcType " + std::to_string(fcType));
    {
      SCOPED_TRACE("T3");
      const Recording r(OptionsForGroup(JdDeviceGroup::T3));
      if (gpu) ExpectLibraryBitmaps<T3FcGPU>(r, fcType, true);
      else ExpectLibraryBitmaps<T3FcSDC>(r, fcType, false);
    }
    {
      SCOPED_TRACE("ZR5 QS unit");
      JdFixtureOptions o;
      o.deviceType = "jdu5";
      const Recording r(o);
      if (gpu) ExpectLibraryBitmaps<Zr5QsFcGPU>(r, fcType, true);
      else ExpectLibraryBitmaps<Zr5QsFcSDC>(r, fcType, false);
    }
    {
      SCOPED_TRACE("T4");
      const Recording r(OptionsForGroup(JdDeviceGroup::T4));
      if (gpu) ExpectLibraryBitmaps<T4FcGPU>(r, fcType, true);
      else ExpectLibraryBitmaps<T4FcSDC>(r, fcType, false);
    }
    {
      SCOPED_TRACE("6000");
      const Recording r(OptionsForGroup(JdDeviceGroup::Jd6000));
      if (gpu) ExpectLibraryBitmaps<Jd6KFcGPU>(r, fcType, true);
      else ExpectLibraryBitmaps<Jd6KFcSDC>(r, fcType, false);
    }
    {
      SCOPED_TRACE("QN3 with zero samples");
      JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::QN3);
      o.flatFpn = true;  // the zeros stay zero in the stored frame
      const Recording r(o, 3, true);
      if (gpu) ExpectLibraryBitmaps<Zr5Qn3FcGPU>(r, fcType, true);
      else ExpectLibraryBitmaps<ZR5Qn3FcSDC>(r, fcType, false);
    }
    {
      // The pen heads develop on the processor whatever the type, with the type's demosaic.
      SCOPED_TRACE("pen");
      const Recording r(OptionsForGroup(JdDeviceGroup::Pen));
      ExpectLibraryBitmaps<JdPenFcSDC>(r, fcType, false);
    }
  }
}

// A download converted while it streams develops in the colour kind the recording carries: a
// monochrome T4's colour bars come out grey, pixel by pixel, a colour T4's in colour.
TEST_F(FcdlPkvFc, AMonochromeCamerasRecordingConvertsGrey) {
  for (const auto& [kind, monochrome] : {std::pair{1, true}, std::pair{2, false}}) {
    SCOPED_TRACE(kind);
    JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T4);
    o.colorKind = kind;
    const Recording r(o, 1);
    FcConvParams p;
    p.FcType = 2;
    p.FcFileType = 4;
    const Captured got = Convert<T4FcSDC>(r.file, p);
    ASSERT_EQ(got.frames.size(), 1u);
    const std::vector<uint8_t>& bgr = got.frames[0].bytes;
    size_t coloured = 0;
    for (size_t i = 0; i + 2 < bgr.size(); i += 3)
      if (bgr[i] != bgr[i + 1] || bgr[i + 1] != bgr[i + 2]) ++coloured;
    if (monochrome)
      EXPECT_EQ(coloured, 0u);
    else
      EXPECT_GT(coloured, bgr.size() / 3 / 2);
  }
}

// A pass rate thins the output: at 250 of 1000 frames per second every fourth recorded frame is
// converted, numbered on at the output rate.
TEST_F(FcdlPkvFc, PassRateSelectsTheFramesToConvert) {
  JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T3);
  o.frameRate = 1000;
  const Recording r(o, 8);
  FcConvParams p;
  p.FcType = 2;
  p.FcFileType = 4;
  p.FcConvPps = 250;
  Captured out;
  Capturing<T3FcSDC> c(p, 0, 0, out);
  RunConversion(c, out, r.file);
  EXPECT_EQ(out.frames.size(), 2u);
  std::vector<int64_t> numbers;
  for (int32_t f = 0; f < 8; ++f) {
    int64_t n = -1;
    bool mark = false;
    if (c.IsFrameSelected(0, f, n, mark)) numbers.push_back(f * 100 + n);
  }
  EXPECT_EQ(numbers, (std::vector<int64_t>{0, 401}));
}

// The QN3 heads take the first frame's zero samples for defects: without that, the zeros would
// show as black pixels in the developed frame.
TEST_F(FcdlPkvFc, QuietZeroSamplesOfAQn3FrameAreCorrected) {
  JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::QN3);
  o.flatFpn = true;
  o.withDefects = false;
  const Recording r(o, 1, true);
  FcConvParams p;
  p.FcType = 2;
  p.FcFileType = 4;
  const Captured got = Convert<ZR5Qn3FcSDC>(r.file, p);
  ASSERT_EQ(got.frames.size(), 1u);
  const int w = o.width, h = o.height;
  for (auto [x, y] : {std::pair{9, 5}, {33, 20}, {50, 30}}) {
    const uint8_t* px = got.frames[0].bytes.data() + 3 * (size_t(h - 1 - y) * w + x);
    EXPECT_GT(px[0] + px[1] + px[2], 60) << x << "," << y;
  }
}

TEST_F(FcdlPkvFc, WhiteBalanceIsMeasuredOnTheFirstFrameWhenTheRecordingAsks) {
  JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T3);
  o.wbCode = 0;
  const Recording r(o);
  for (int fcType : {2, 4}) {
    SCOPED_TRACE(fcType);
    const bool gpu = fcType == 4;
    FcConvParams p;
    p.FcType = fcType;
    p.FcFileType = 4;
    const Captured got = gpu ? Convert<T3FcGPU>(r.file, p) : Convert<T3FcSDC>(r.file, p);
    auto lib = Library(r.rec, fcType, gpu);
    int w = 0, h = 0;
    const auto unmeasured = LibraryBitmap(*lib, r.records[0].data(), r.record, w, h);
    lib->SetAwbFrame();
    lib->SetWB(5);
    ASSERT_EQ(got.frames.size(), 3u);
    EXPECT_TRUE(got.frames[0].bytes == LibraryBitmap(*lib, r.records[0].data(), r.record, w, h));
    EXPECT_FALSE(got.frames[0].bytes == unmeasured);
    EXPECT_TRUE(got.frames[1].bytes == LibraryBitmap(*lib, r.records[1].data(), r.record, w, h));
  }
}

// Top-first pixel (x, y) of a packed bottom-up 24-bit picture.
const uint8_t* At(const std::vector<uint8_t>& bits, int w, int h, int x, int y) {
  return bits.data() + 3 * (size_t(h - 1 - y) * w + x);
}

TEST_F(FcdlPkvFc, AngleMirrorCutAndResizeShapeTheWrittenPicture) {
  // 66 pixels a row: rows the writer takes packed, the converter's padded to four bytes.
  for (int width : {64, 66}) {
  SCOPED_TRACE(width);
  JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T3);
  o.width = width;
  o.sensorWidth = width + 8;
  const Recording r(o);
  struct Case {
    int16_t angle, flip;  // the node's settings
    bool cut;
    uint32_t resize;
    int libraryAngle;  // what the converter is turned by
    bool mirrorX, mirrorY;
  } cases[] = {
      {0, 0, false, 0, 0, false, false},
      {0, 1, false, 0, 0, false, true},     // a flip alone stretches at full size
      {0, 2, false, 0, 0, true, false},
      {180, 3, false, 0, 180, true, true},
      {90, 1, false, 0, 270, true, false},  // angle exchanged, vertical flip applied horizontally
      {270, 2, false, 0, 90, false, true},
      {90, 3, false, 0, 90, true, true},
      {0, 0, true, 2, 0, false, false},     // a 32 x 24 cut-out written at a quarter: 8 x 6
      {0, 0, true, 1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + " flip " + std::to_string(c.flip) + " cut " + std::to_string(c.cut) +
                 " resize " + std::to_string(c.resize));
    FcConvParams p;
    p.FcType = 2;
    p.FcFileType = 4;
    p.FcResizeType = c.resize;
    p.FcCutSw = c.cut;
    p.FcCutX = 8, p.FcCutY = 6, p.FcCutW = 32, p.FcCutH = 24;
    FcConverterMade made = CreateFcConverter("jd3 ", p, c.angle, c.flip);
    ASSERT_TRUE(made.converter);
    EXPECT_EQ(made.converter->GetRotation(), c.libraryAngle);
    Captured got;
    Capturing<T3FcSDC> conv(p, made.converter->GetRotation(), c.flip, got);
    RunConversion(conv, got, r.file);

    auto lib = Library(r.rec, 2, false);
    lib->SetRotate(c.libraryAngle);
    if (c.cut) {
      lib->SetConvOffs(8, 6);
      lib->SetConvSize(32, 24);
    }
    int w = 0, h = 0;
    LibraryBitmap(*lib, r.records[0].data(), r.record, w, h);
    const auto full = LibraryBitmap(*lib, r.records[1].data(), r.record, w, h);
    const int d = c.resize == 1 ? 2 : c.resize == 2 ? 4 : 1;
    const int ow = w / d, oh = h / d;
    ASSERT_EQ(got.frames.size(), 3u);
    const auto& frame = got.frames[1];
    ASSERT_EQ(frame.header.biWidth, ow);
    ASSERT_EQ(frame.header.biHeight, oh);
    EXPECT_EQ(got.openWidth, ow);
    EXPECT_EQ(got.openHeight, oh);
    for (int y = 0; y < oh; ++y)
      for (int x = 0; x < ow; ++x) {
        const int sx = (c.mirrorX ? ow - 1 - x : x) * d, sy = (c.mirrorY ? oh - 1 - y : y) * d;
        ASSERT_EQ(std::memcmp(At(frame.bytes, ow, oh, x, y), At(full, w, h, sx, sy), 3), 0) << x << "," << y;
      }
  }
  }
}

TEST_F(FcdlPkvFc, SixteenBitOutputsDevelopTheWholeFrameUnturned) {
  JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T3);
  o.wbCode = 0;  // the 16-bit outputs measure white balance on the first frame too
  const Recording r(o);
  const size_t pixels = size_t(o.width) * o.height;
  for (int fcType : {2, 4})
    for (int type : {6, 7, 8}) {
      SCOPED_TRACE("FcType " + std::to_string(fcType) + " output " + std::to_string(type));
      const bool gpu = fcType == 4;
      FcConvParams p;
      p.FcType = fcType;
      p.FcFileType = type;
      p.FcCutSw = 1, p.FcCutW = 16, p.FcCutH = 16;  // neither cut-out nor resize nor turn apply
      p.FcResizeType = 2;
      Captured got;
      if (gpu) {
        Capturing<T3FcGPU> conv(p, 90, 1, got);
        RunConversion(conv, got, r.file);
      } else {
        Capturing<T3FcSDC> conv(p, 90, 1, got);
        RunConversion(conv, got, r.file);
      }
      EXPECT_EQ(got.openWidth, o.width);
      EXPECT_EQ(got.openHeight, o.height);
      ASSERT_EQ(got.frames.size(), 3u);
      auto lib = Library(r.rec, fcType, gpu);
      for (size_t i = 0; i < 3; ++i) {
        const auto& f = got.frames[i];
        EXPECT_EQ(f.header.biWidth, o.width);
        EXPECT_EQ(f.header.biHeight, o.height);
        std::vector<uint16_t> want(pixels * (type == 8 ? 3 : 1));
        lib->SetImage(r.records[i]);
        if (type == 6) {
          const int16_t* work = lib->GetWorkFrame();
          for (size_t k = 0; k < pixels; ++k) want[k] = static_cast<uint16_t>(work[k] + 128);
        } else {
          ASSERT_EQ(lib->conv2(type == 7 ? 4 : 6, want.data()), 0);
          if (i == 0) {
            lib->SetAwbFrame();
            lib->SetWB(5);
            lib->SetImage(r.records[i]);
            ASSERT_EQ(lib->conv2(type == 7 ? 4 : 6, want.data()), 0);
          }
        }
        ASSERT_EQ(f.bytes.size(), want.size() * 2);
        EXPECT_EQ(std::memcmp(f.bytes.data(), want.data(), f.bytes.size()), 0) << "frame " << i;
      }
    }
}

TEST(FcdlPkvFcFactory, ChoosesTheModelByCodeAndConversionType) {
  struct Case {
    const char* code;
    int32_t fcType;
    const char* className;  // empty: none
    int32_t downloadType;
  } cases[] = {
      {"jd3", 2, "T3FcSDC", 2},      {"jd3 ", 4, "T3FcGPU", 4},     {" JDR5", 7, "T3FcGPU", 7},
      {"jhr5", 0, "T3FcSDC", 0},     {"jdt4", 8, "T4FcGPU", 8},     {"jdt5", 5, "T4FcSDC", 5},
      {"jd6 ", 6, "Jd6KFcSDC", 6},   {"jhr6", 4, "Jd6KFcGPU", 4},   {"jdu5", 3, "Zr5QsFcSDC", 3},
      {"jhu5", 8, "Zr5QsFcGPU", 8},  {"jdq5", 2, "ZR5Qn3FcSDC", 2}, {"jhq5", 7, "Zr5Qn3FcGPU", 7},
      {"jdp5", 8, "JdPenFcSDC", 2},  {"jhp5", 5, "JdPenFcSDC", 5},  {"jd4", 2, "", 2},
      {"jd4 ", 4, "", 4},            {"jd3x", 2, "", 2},            {"", 2, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.code + "' " + std::to_string(c.fcType));
    FcConvParams p;
    p.FcType = c.fcType;
    const FcConverterMade made = CreateFcConverter(c.code, p, 0, 0);
    EXPECT_EQ(made.className, c.className);
    EXPECT_EQ(made.downloadFcType, c.downloadType);
    // The choice alone (what the download channel logs) agrees with what is built.
    const FcConverterChoice choice = ChooseFcConverter(c.code, c.fcType, 0, 0);
    EXPECT_EQ(choice.className, c.className);
    EXPECT_EQ(choice.downloadFcType, c.downloadType);
    EXPECT_EQ(choice.model == FcModel::None, *c.className == 0);
    EXPECT_EQ(choice.gpu, std::string(c.className).ends_with("GPU"));
    if (*c.className == 0) {
      EXPECT_FALSE(made.converter);
      EXPECT_EQ(made.error, kFcNoConverterError);
      EXPECT_EQ(made.message, std::string(c.code) + "Create FC failed. unknown device.");
    } else {
      ASSERT_TRUE(made.converter);
      EXPECT_EQ(made.error, 0);
      // The object keeps the type of its own copy (a pen head on the card still requests 2).
      EXPECT_EQ(made.converter->Params().FcType, c.fcType);
    }
  }
  EXPECT_EQ(DemosaicRequestOf(8), 2);
  EXPECT_EQ(DemosaicRequestOf(3), -1);
  // The angle exchange for one flipped axis.
  for (auto [angle, flip, want] : {std::tuple{90, 1, 270}, {270, 2, 90}, {90, 3, 90}, {270, 0, 270}, {180, 1, 180}}) {
    EXPECT_EQ(FcConverterAngle(int16_t(angle), int16_t(flip)), want) << angle << " " << flip;
    const FcConverterChoice choice = ChooseFcConverter(" JDT5\t", 2, int16_t(angle), int16_t(flip));
    EXPECT_EQ(choice.code, "jdt5");
    EXPECT_EQ(choice.angle, want);
    EXPECT_EQ(choice.nodeAngle, angle);  // the converter makes the exchange itself
    EXPECT_EQ(choice.flip, flip);
  }
}

TEST(FcdlPkvFcFactory, ModelFrameBuffersHoldTheirLargestFrame) {
  EXPECT_EQ(T3PkvFrmBuf().size, 1638400u);
  EXPECT_EQ(T4PkvFrmBuf().size, 1638400u);
  EXPECT_EQ(Jd6KPkvFrmBuf().size, 327680u);
  EXPECT_EQ(JdZr5QnPkvFrmBuf().size, 154880u);
  EXPECT_EQ(JdZr5Qn3PkvFrmBuf().size, 384000u);
  EXPECT_EQ(JdZr5QsPkvFrmBuf().size, 409600u);
}

TEST_F(FcdlPkvFc, FailuresReachTheCaller) {
  // A frame record larger than the model's frame buffer is refused before any frame.
  {
    JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::Jd6000);
    o.width = 544, o.height = 512, o.sensorWidth = 552, o.sensorHeight = 516;
    o.frames = {std::vector<uint16_t>(size_t(o.width) * o.height, 300)};
    const std::vector<uint8_t> file = JdRecordingBuilder(o).Bytes();
    Jd6KFcSDC c(FcConvParams{}, 0, 0);
    FeedHeader(c.Header(), file);
    try {
      c.Prepare();
      ADD_FAILURE() << "no error";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, 205);
    }
  }
  const Recording r(OptionsForGroup(JdDeviceGroup::T3), 1);
  // Frames before the output began, or a header not yet complete.
  {
    T3FcSDC c(FcConvParams{}, 0, 0);
    EXPECT_THROW(c.Prepare(), ulvo::ulvoException);
    EXPECT_THROW(c.ConvertFrame(0, 0, r.records[0].data(), 0, true, false), ulvo::ulvoException);
  }
  // The development library's and the card's own failures pass on unchanged.
  {
    UseRegistry(registry.Path(), "");  // no registered server: Develix cannot be found
    T3FcSDC c(FcConvParams{}, 0, 0);
    FeedHeader(c.Header(), r.file);
    try {
      c.Prepare();
      ADD_FAILURE() << "no error";
    } catch (const fc::BaseFcException& e) {
      EXPECT_EQ(e.code, 210);
    }
  }
  {
    ASSERT_TRUE(emu::setDevices({}));  // no card
    FcConvParams p;
    p.FcType = 4;
    T3FcGPU c(p, 0, 0);
    FeedHeader(c.Header(), r.file);
    try {
      c.Prepare();
      ADD_FAILURE() << "no error";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, 222);
    }
    emu::resetDevices();
  }
}

// Through the factory into real files: an AVI with its text stream rewritten at the end, a TIFF
// sequence and a JPEG sequence at half size (the JPEG coder is set up for the written size),
// each with the information text beside it. Samples under test-output/fcdl.
TEST_F(FcdlPkvFc, WritesAviAndTiffOutputsWithTheirInformationText) {
  JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T3);
  const Recording r(o, 4);
  const char* env = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::string folder = env ? env : r.rec.dir.Path();
  std::filesystem::create_directories(folder);
  for (auto [type, name] : {std::pair{0, "download_conversion.avi"}, {2, "download_conversion_tif"},
                            {5, "download_conversion_half_jpg"}}) {
    SCOPED_TRACE(type);
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().rfind(name, 0) == 0) std::filesystem::remove_all(e.path());
    FcConvParams p;
    p.FcType = 2;
    p.FcFileType = type;
    p.outputFolder = folder;
    p.outputName = name;
    p.FcResizeType = type == 5 ? 1 : 0;
    FcConverterMade made = CreateFcConverter("jd3", p, 0, 0);
    ASSERT_TRUE(made.converter);
    Captured result;
    RunConversion(*made.converter, result, r.file);
    CPkvFcBase& c = *made.converter;
    const std::string textPath = c.Writer()->InfoPath();
    ASSERT_TRUE(std::filesystem::exists(textPath)) << textPath;
    std::ifstream in(textPath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("; File Information"), std::string::npos);
    EXPECT_NE(text.find("[CONV_PARAM]"), std::string::npos);
    if (type == 0) {
      ASSERT_TRUE(std::filesystem::exists(folder + "/" + name));
      // The chunk was rewritten with a text of the same length.
      EXPECT_TRUE(result.textRewritten);
    } else {
      int files = 0;
      for (const auto& e : std::filesystem::directory_iterator(folder))
        files += e.path().extension() == (type == 5 ? ".jpg" : ".tif") && e.path().filename().string().rfind(name, 0) == 0;
      EXPECT_EQ(files, 4);
    }
    // The preview record holds the last picture: header and pixels.
    const uint8_t* preview = c.GetPreviewPicture();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview[0], 40);
    EXPECT_EQ(int(preview[4]) | int(preview[5]) << 8, type == 5 ? o.width / 2 : o.width);
  }
}

// The AVI text chunk keeps its room: a final text of another length is not written over it,
// the first text stays and the failure is told.
TEST_F(FcdlPkvFc, AviTextChunkOfAnotherLengthIsRefusedAndTold) {
  const Recording r(OptionsForGroup(JdDeviceGroup::T3), 2);
  struct Growing : T3FcSDC {
    using T3FcSDC::T3FcSDC;
    std::string MakeInfoText(bool aviChunk) override {
      return T3FcSDC::MakeInfoText(aviChunk) + (aviChunk && grown ? "Event List: 1\n" : "");
    }
    bool grown = false;
  };
  for (bool grow : {false, true}) {
    SCOPED_TRACE(grow);
    FcConvParams p;
    p.FcType = 2;
    p.FcFileType = 0;
    p.outputFolder = registry.Path();
    p.outputName = grow ? "grown.avi" : "same.avi";
    Growing c(p, 0, 0);
    Captured out;
    FeedHeader(c.Header(), r.file);
    c.Prepare();
    c.BeginOutput();
    const std::string first = dynamic_cast<CFcDstAvi&>(*c.Writer()).GetAviText();
    ASSERT_FALSE(first.empty());
    c.ConvertFrame(0, 0, r.records[0].data(), 0, true, false);
    c.grown = grow;
    EXPECT_EQ(c.WriteInfoText(), !grow);
    EXPECT_EQ(dynamic_cast<CFcDstAvi&>(*c.Writer()).GetAviText(), first);
    EXPECT_TRUE(c.EndOutput());
  }
}

// The graphics-card side as the converters use it: the runtime's emulation device alone is no
// usable card, an unset device setting leaves the name empty, and a reply fails only by its
// status.
TEST_F(FcdlPkvFc, GraphicsCardSideRefusesTheEmulationDeviceAndChecksRepliesByStatus) {
  const Recording r(OptionsForGroup(JdDeviceGroup::T3), 1);
  FcConvParams p;
  p.FcType = 4;
  {
    ASSERT_TRUE(emu::setDevices({emu::device("Emulation", 9999, 9999)}));
    T3FcGPU c(p, 0, 0);
    FeedHeader(c.Header(), r.file);
    try {
      c.Prepare();
      ADD_FAILURE() << "no error";
    } catch (const ulvo::ulvoException& e) {
      EXPECT_EQ(e.code, 222);
    }
    emu::resetDevices();
  }
  T3FcGPU c(p, 0, 0);
  FeedHeader(c.Header(), r.file);
  c.Prepare();
  auto* card = dynamic_cast<fc::GPUBaseFc*>(c.Converter());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->deviceName, "");
  gpulib::CCudaProxyMsg reply;
  reply.status = 0, reply.code = 7, reply.detail = 3;
  EXPECT_NO_THROW(card->CheckReply(reply));
  reply.status = 1;
  try {
    card->CheckReply(reply);
    ADD_FAILURE() << "no error";
  } catch (const fc::GPUFcException& e) {
    EXPECT_EQ(e.code, 7);
  }
  reply.status = 2;
  try {
    card->CheckReply(reply);
    ADD_FAILURE() << "no error";
  } catch (const fc::CudaFcException& e) {
    EXPECT_EQ(e.code, 221);
    EXPECT_EQ(e.runtimeCode, 7);
  }
  card->SetFpnTable(nullptr, 64, 48);  // nothing to send: no request, no failure
}

}  // namespace
}  // namespace fcdl
