// The exposure colour and over-exposure views: pixel values, band tables from the options file,
// the picture layouts converted in place, and the copying form for other pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pelmora/setdlg/ExposureColorParam.h"

namespace pelmora {
namespace {

namespace gdi = platform::gdi;

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// A temporary options file with the given section text.
class ParamIni {
 public:
  explicit ParamIni(const std::string& text) {
    path_ = (std::filesystem::temp_directory_path() /
             ("exposure_param_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++) + ".ini"))
                .string();
    std::ofstream(path_) << text;
  }
  ~ParamIni() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::string path_;
};

// A 24-bit bottom-up DIB of width 3 (three padding bytes a row) holding `pixels` row by row,
// the padding set to 0xAB so that a write there shows.
gdi::BitmapPtr Bitmap24(const std::vector<Rgb>& pixels) {
  const int32_t w = 3;
  const int32_t h = static_cast<int32_t>((pixels.size() + 2) / 3);
  auto bitmap = std::make_unique<gdi::Bitmap>(gdi::Dib(w, h, 24));
  gdi::Dib& dib = bitmap->dib();
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = dib.scanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      const Rgb c = i < pixels.size() ? pixels[i] : Rgb{0, 0, 0};
      row[x * 3] = c.b;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.r;
    }
    for (size_t p = static_cast<size_t>(w) * 3; p < dib.stride(); ++p) row[p] = 0xAB;
  }
  return bitmap;
}

Rgb PixelOf(const gdi::Bitmap& bitmap, int i) {
  const gdi::COLORREF c = bitmap.dib().pixel(i % bitmap.width(), i / bitmap.width());
  return {gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)};
}

bool PaddingUntouched(const gdi::Bitmap& bitmap) {
  const gdi::Dib& dib = bitmap.dib();
  for (int32_t y = 0; y < dib.height(); ++y) {
    for (size_t p = static_cast<size_t>(dib.width()) * 3; p < dib.stride(); ++p) {
      if (dib.scanLine(y)[p] != 0xAB) return false;
    }
  }
  return true;
}

QImage ImageOf(const std::vector<Rgb>& pixels, QImage::Format format) {
  QImage image(static_cast<int>(pixels.size()), 1, format);
  for (size_t i = 0; i < pixels.size(); ++i) {
    image.setPixel(static_cast<int>(i), 0, qRgb(pixels[i].r, pixels[i].g, pixels[i].b));
  }
  return image;
}

Rgb PixelOf(const QImage& image, int i) {
  const QRgb c = image.pixel(i, 0);
  return {static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)), static_cast<uint8_t>(qBlue(c))};
}

struct PixelCase {
  Rgb in;
  Rgb colour;  // in the exposure colour view with the default bands
  Rgb over;    // in the over-exposure view at 240
};

const std::vector<PixelCase> kPixelCases = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},                  // luma 0, band 0
    {{255, 255, 255}, {255, 255, 255}, {255, 0, 0}},    // luma 255, band 15
    {{255, 0, 0}, {8, 8, 131}, {255, 0, 0}},            // luma 76, band 4 (red stays red)
    {{0, 255, 0}, {180, 56, 57}, {0, 255, 0}},          // luma 149, band 9
    {{0, 0, 255}, {57, 60, 57}, {0, 0, 255}},           // luma 29, band 1
    {{240, 240, 240}, {255, 255, 255}, {255, 0, 0}},    // luma 240: reaches the threshold
    {{241, 240, 239}, {255, 255, 255}, {255, 0, 0}},    // luma 240
    {{239, 239, 239}, {205, 205, 205}, {239, 239, 239}} // luma 239: stays
};

std::vector<Rgb> Inputs() {
  std::vector<Rgb> in;
  for (const PixelCase& c : kPixelCases) in.push_back(c.in);
  return in;
}

TEST(ExposureColorParam, DefaultBandsAndLuma) {
  CExposureColorParam param;
  EXPECT_FALSE(param.IsTableValid());  // built only by loading
  ASSERT_TRUE(param.BuildColorTable());
  EXPECT_EQ(param.ColorTable()[0], 0x000000u);
  EXPECT_EQ(param.ColorTable()[76], 0x830808u);
  EXPECT_EQ(param.ColorTable()[255], 0xFFFFFFu);
  EXPECT_EQ(ExposureLuma(255, 0, 0), 76);
  EXPECT_EQ(ExposureLuma(0, 255, 0), 149);
  EXPECT_EQ(ExposureLuma(0, 0, 255), 29);
  EXPECT_EQ(ExposureLuma(255, 255, 255), 255);
  EXPECT_EQ(ExposureLuma(241, 240, 239), 240);
}

// Every pixel case through each layout the conversions take in place: a 24-bit DIB whose row
// padding must stay as it was, a 32-bit DIB, and QImages of 24 and 32 bits.
TEST(ExposureColorParam, PixelCasesInEveryLayout) {
  CExposureColorParam param;
  param.BuildColorTable();
  const std::vector<Rgb> in = Inputs();
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "exposure colour" : "over exposure");
    auto expected = [&](size_t i) { return colour ? kPixelCases[i].colour : kPixelCases[i].over; };

    gdi::BitmapPtr dib24 = Bitmap24(in);
    gdi::Bitmap* before = dib24.get();
    dib24 = colour ? param.ConvertExposureColor(std::move(dib24)) : param.ConvertOverExposure(std::move(dib24));
    ASSERT_EQ(dib24.get(), before);  // in place
    EXPECT_TRUE(PaddingUntouched(*dib24));
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(PixelOf(*dib24, static_cast<int>(i)), expected(i)) << "dib24 " << i;

    auto dib32 = std::make_unique<gdi::Bitmap>(Bitmap24(in)->dib().convertTo(32));
    ASSERT_TRUE(colour ? param.ConvertExposureColor_Fast(*dib32) : param.ConvertOverExposure_Fast(*dib32));
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(PixelOf(*dib32, static_cast<int>(i)), expected(i)) << "dib32 " << i;

    for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_BGR888, QImage::Format_RGB32,
                                  QImage::Format_ARGB32}) {
      QImage image = ImageOf(in, format);
      ASSERT_TRUE(colour ? param.ConvertExposureColor_Fast(image) : param.ConvertOverExposure_Fast(image));
      EXPECT_EQ(image.format(), format);
      for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(PixelOf(image, static_cast<int>(i)), expected(i)) << "format " << format << " pixel " << i;
      }
      if (format == QImage::Format_ARGB32) {
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
      }
    }
  }
}

TEST(ExposureColorParam, ThresholdFollowsItsSource) {
  CExposureColorParam param;
  std::atomic<int> threshold{0};
  param.SetThresholdSource(&threshold);
  const std::vector<Rgb> in = {{0, 0, 0}, {10, 10, 10}, {255, 255, 255}};
  QImage image = ImageOf(in, QImage::Format_RGB888);
  param.ConvertOverExposure_Fast(image);  // 0 paints every pixel
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PixelOf(image, i), (Rgb{255, 0, 0}));
  threshold = 255;  // only luma 255
  image = ImageOf(in, QImage::Format_RGB888);
  param.ConvertOverExposure_Fast(image);
  EXPECT_EQ(PixelOf(image, 1), (Rgb{10, 10, 10}));
  EXPECT_EQ(PixelOf(image, 2), (Rgb{255, 0, 0}));
  threshold = 999;  // out of range: limited to 255
  EXPECT_EQ(param.Threshold(), 255);
  param.SetThresholdSource(nullptr);
  EXPECT_EQ(param.Threshold(), kOverExposureDefaultThreshold);
}

// A picture that cannot be converted in place is copied into 24 bits; one that cannot be
// converted at all comes back as it was (never lost).
TEST(ExposureColorParam, OtherPicturesAreCopiedAndNothingIsLost) {
  CExposureColorParam param;
  param.BuildColorTable();
  // An 8-bit DIB with a grey ramp: index 255 is white and stays white; grey 76 takes band 4.
  auto dib8 = std::make_unique<gdi::Bitmap>(gdi::Dib(2, 1, 8));
  dib8->dib().bits()[0] = 255;
  dib8->dib().bits()[1] = 76;
  gdi::Bitmap* passed = dib8.get();
  gdi::BitmapPtr result = param.ConvertExposureColor(std::move(dib8));
  ASSERT_TRUE(result);
  EXPECT_NE(result.get(), passed);
  EXPECT_EQ(result->bitCount(), 24);
  EXPECT_EQ(result->width(), 2);
  EXPECT_EQ(PixelOf(*result, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelOf(*result, 1), (Rgb{8, 8, 131}));

  EXPECT_EQ(param.ConvertOverExposure(gdi::BitmapPtr()), nullptr);
  auto empty = std::make_unique<gdi::Bitmap>(gdi::Dib());
  gdi::Bitmap* emptyPassed = empty.get();
  EXPECT_EQ(param.ConvertOverExposure(std::move(empty)).get(), emptyPassed);

  QImage indexed(2, 1, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 0)});
  indexed.setPixel(0, 0, 0);
  indexed.setPixel(1, 0, 1);
  QImage copy = param.ConvertExposureColor(indexed);
  EXPECT_EQ(copy.format(), QImage::Format_RGB888);
  EXPECT_EQ(PixelOf(copy, 0), (Rgb{8, 8, 131}));
  EXPECT_EQ(indexed.pixelIndex(0, 0), 0);  // the source is left alone
  EXPECT_TRUE(param.ConvertOverExposure(QImage()).isNull());
  QImage fast = indexed;
  EXPECT_FALSE(param.ConvertOverExposure_Fast(fast));
}

struct BandCase {
  const char* name;
  std::string section;
  std::vector<int32_t> bounds;  // expected bands afterwards
  bool tableValid;
};

TEST(ExposureColorParam, BandsFromTheOptionsFile) {
  std::vector<int32_t> defaults;
  for (int i = 0; i < 16; ++i) defaults.push_back(15 + 16 * i);
  const std::string three =
      "[EXPOSURE_COLOR]\nTABLE=3\nExPosureColor1=0x0000FF\nExPosureColor2=65280\nExPosureColor3=0xFF0000\n";
  const std::vector<BandCase> cases = {
      {"three bands", three + "ExPosurePitch1=100\nExPosurePitch2=200\nExPosurePitch3=255\n", {100, 200, 255}, true},
      {"last bound 254", three + "ExPosurePitch1=100\nExPosurePitch2=200\nExPosurePitch3=254\n", defaults, true},
      {"colour missing",
       "[EXPOSURE_COLOR]\nTABLE=3\nExPosureColor1=0x0000FF\nExPosureColor3=0xFF0000\n"
       "ExPosurePitch1=100\nExPosurePitch2=200\nExPosurePitch3=255\n",
       defaults, true},
      {"colour not a number", "[EXPOSURE_COLOR]\nTABLE=1\nExPosureColor1=red\nExPosurePitch1=255\n", defaults, true},
      {"bound missing", three + "ExPosurePitch1=100\nExPosurePitch3=255\n", defaults, true},
      {"descending bounds", three + "ExPosurePitch1=200\nExPosurePitch2=100\nExPosurePitch3=255\n", {200, 100, 255}, false},
      {"no bands", "[EXPOSURE_COLOR]\nTABLE=0\n", defaults, true},
      {"no section", "[OPTION]\nX=1\n", defaults, true},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParamIni ini(c.section);
    CExposureColorParam param;
    EXPECT_EQ(param.Load(ini.path()), 1);
    EXPECT_EQ(param.IniPath(), ini.path());
    EXPECT_EQ(param.BandBounds(), c.bounds);
    EXPECT_EQ(param.IsTableValid(), c.tableValid);
  }

  ParamIni ini(three + "ExPosurePitch1=100\nExPosurePitch2=200\nExPosurePitch3=255\nBRIGHTNESS_PARTITION=128\n");
  CExposureColorParam param;
  param.Load(ini.path());
  EXPECT_EQ(param.BrightnessRange(), 128u);
  EXPECT_EQ(param.ColorTable()[100], 0x0000FFu);
  EXPECT_EQ(param.ColorTable()[101], 0x00FF00u);
  EXPECT_EQ(param.ColorTable()[255], 0xFF0000u);
  int lo = -1, hi = -1;
  gdi::COLORREF colour = 0;
  ASSERT_TRUE(param.GetPartition(1, lo, hi, colour));
  EXPECT_EQ(lo, 101);
  EXPECT_EQ(hi, 200);
  EXPECT_EQ(colour, 0x00FF00u);
  EXPECT_FALSE(param.GetPartition(3, lo, hi, colour));  // past the last band

  // An invalid table shows frames unchanged.
  ParamIni bad(three + "ExPosurePitch1=200\nExPosurePitch2=100\nExPosurePitch3=255\n");
  CExposureColorParam invalid;
  invalid.Load(bad.path());
  QImage image = ImageOf({{255, 0, 0}}, QImage::Format_RGB888);
  EXPECT_TRUE(invalid.ConvertExposureColor_Fast(image));
  EXPECT_EQ(PixelOf(image, 0), (Rgb{255, 0, 0}));
}

TEST(ExposureColorParam, SingleLumaBandIsNoPartition) {
  CExposureColorParam param;
  ASSERT_TRUE(param.SetBands({10, 11, 255}, {1, 2, 3}));
  int lo = 0, hi = 0;
  gdi::COLORREF colour = 77;
  EXPECT_TRUE(param.GetPartition(0, lo, hi, colour));
  EXPECT_EQ(colour, 1u);
  colour = 77;
  EXPECT_FALSE(param.GetPartition(1, lo, hi, colour));  // 11..11
  EXPECT_EQ(colour, 77u);
  EXPECT_TRUE(param.GetPartition(2, lo, hi, colour));
  EXPECT_EQ(lo, 12);
  EXPECT_EQ(colour, 3u);
}

}  // namespace
}  // namespace pelmora
