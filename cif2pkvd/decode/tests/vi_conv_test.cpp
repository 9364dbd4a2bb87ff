// The vi-family field decoders on small synthetic fields.

#include <gtest/gtest.h>

#include "cif2pkvd/cartridge/DataMagazine.h"
#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/decode/ViConv.h"

namespace cif2pkvd {
namespace {

namespace fx = testing;

// A loaded scene of one kind; the recording block carries a colour matrix that takes the
// red, green and blue primaries from the cell's samples, unit white-balance gains and chroma
// gains of 1.
struct Scene {
  fx::TempFolder folder{"cif2pkvd-vi"};
  std::unique_ptr<DataMagazine> dm;
  ViObject* object = nullptr;
  Scene(const char* code, fx::ViSpec spec) {
    fx::Bytes scene = fx::ViScene(spec);
    const size_t rec = 514 + 1960;
    const uint8_t matrix[3][4] = {{255, 0, 0, 0}, {0, 128, 128, 0}, {0, 0, 0, 255}};
    for (size_t r = 0; r < 3; ++r)
      for (size_t c = 0; c < 4; ++c) scene[rec + 1240 + 8 * r + 2 * c + 1] = matrix[r][c];
    for (size_t p = 0; p < 8; ++p)
      for (size_t i = 0; i < 3; ++i) {
        scene[rec + 966 + 26 * p + 2 * i] = 7;      // 2^(7 + 1)
        scene[rec + 966 + 26 * p + 2 * i + 6] = 1;  // mantissa
      }
    scene[rec + 1192] = scene[rec + 1193] = 64;
    const std::string image = fx::WriteCartridge(folder.path(), {{code, scene}});
    dm = std::make_unique<DataMagazine>(folder / "iver.dat", image);
    EXPECT_EQ(dm->Open(), 1);
    EXPECT_EQ(dm->LoadScene(0), 0);
    object = dynamic_cast<ViObject*>(dm->GetScene(0));
    if (std::string(code) != "ebra") {
      EXPECT_EQ(dm->ReadReferenceImage(0, *object), 0);
    }
  }
};

fx::ViSpec window(uint16_t widthUnits, uint16_t rows) {
  fx::ViSpec spec;
  spec.x1 = widthUnits;
  spec.y1 = rows;
  spec.refRowBytes = uint16_t(widthUnits * 4);
  return spec;
}

std::unique_ptr<ViConv> make(const char* code, const ViObject& o, bool colour) {
  if (std::string(code) == "vizr") return std::make_unique<Zr2Conv>(o, colour);
  if (std::string(code) == "ebra") return std::make_unique<ebraConv>(o, colour);
  return std::make_unique<ViConv>(o, colour);
}

TEST(ViConv, TablesAndSetters) {
  Scene s("vi  ", window(2, 4));
  ViConv conv(*s.object, true);
  EXPECT_EQ(conv.SetGainSelector(1), -1);  // no parameter block yet
  ASSERT_EQ(conv.Initialise(), 0);
  EXPECT_EQ(conv.ExpansionTable()[206], 412);
  EXPECT_EQ(conv.ExpansionTable()[207], 414);
  EXPECT_EQ(conv.CompressionTable()[469], 469);
  EXPECT_EQ(conv.CompressionTable()[638], 512);
  EXPECT_EQ(conv.CompressionTable()[639], 511);
  conv.SetGainSelector(3);
  EXPECT_EQ(conv.GetGainSelector(), 2);
  conv.SetApertureSelector(5);
  EXPECT_EQ(conv.GetApertureSelector(), 3);
  conv.SetWhiteBalanceMode(9);
  EXPECT_EQ(conv.GetWhiteBalanceMode(), 4);
  conv.SetWhiteBalanceMode(2);
  EXPECT_EQ(conv.GetWhiteBalanceMode(), 2);
  EXPECT_EQ(ViConv::KneeCurve(512, 208, 16, 1.0, 0.5).size(), 0u);
  const auto knee = ViConv::KneeCurve(512, 16, 208, 1.0, 0.375);
  ASSERT_EQ(knee.size(), 1024u);
  EXPECT_EQ(knee[0], 16);
  EXPECT_EQ(knee[512], 208);
  EXPECT_EQ(knee[1023], 255);
}

TEST(ViConv, PictureHeights) {
  struct Case {
    const char* code;
    uint16_t rows;
    bool colour;
    int32_t height;
  } cases[] = {{"vi  ", 8, false, 14},  {"vi  ", 8, true, 14},   {"ebra", 6, true, 10},
               {"vizr", 240, true, 382}, {"vizr", 240, false, 384}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.code) + std::to_string(k.rows) + (k.colour ? "c" : "g"));
    Scene s(k.code, window(2, k.rows));
    auto conv = make(k.code, *s.object, k.colour);
    ASSERT_EQ(conv->Initialise(), 0);
    const std::vector<uint8_t> field(size_t(8) * k.rows, 120);
    const RGBObject* p = conv->Decode(field, k.colour, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width(), 8);
    EXPECT_EQ(p->height(), k.height);
    EXPECT_EQ(p->channels(), k.colour ? 3 : 1);
    EXPECT_EQ(conv->Decode(std::vector<uint8_t>(field.size() - 1, 0), k.colour, true), nullptr);
  }
}

TEST(ViConv, LastRowBlendsWithTheDarkRowBelowTheField) {
  Scene s("vi  ", window(2, 6));
  ViConv conv(*s.object, false);
  ASSERT_EQ(conv.Initialise(), 0);
  const RGBObject* p = conv.Decode(std::vector<uint8_t>(48, 150), false, true);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->height(), 10);
  const uint8_t* px = p->data();
  const int inner = px[8 * 4 + 3], before = px[8 * 8 + 3], last = px[8 * 9 + 3];
  EXPECT_GT(inner, 0);
  EXPECT_LT(last, before);
  EXPECT_EQ(px[8 * 1 + 3], (px[3] + px[8 * 2 + 3]) >> 1);
}

TEST(ViConv, RedCellAndPixelOrder) {
  Scene s("vi  ", window(2, 8));
  std::vector<uint8_t> field(64, 0);
  for (size_t y = 0; y < 8; y += 2)
    for (size_t x = 0; x < 8; x += 2) field[y * 8 + x] = 200;
  for (bool bgr : {true, false}) {
    ViConv conv(*s.object, true);
    ASSERT_EQ(conv.Initialise(), 0);
    const RGBObject* p = conv.Decode(field, true, bgr);
    ASSERT_NE(p, nullptr);
    const uint8_t* px = p->data() + (4 * 8 + 2) * 3;
    const int red = bgr ? px[2] : px[0], blue = bgr ? px[0] : px[2];
    EXPECT_GT(red, blue) << bgr;
    EXPECT_GT(red, px[1]) << bgr;
  }
}

TEST(ViConv, WhiteBalanceEstimator) {
  Scene s("vi  ", window(2, 8));
  const std::vector<uint8_t> grey(64, 90);
  ViConv preset(*s.object, true);
  ASSERT_EQ(preset.Initialise(), 0);
  const auto gains = preset.Awb().Gains();
  ASSERT_NE(preset.Decode(grey, true, true), nullptr);
  EXPECT_EQ(preset.Awb().Gains(), gains);

  ViConv automatic(*s.object, true);
  ASSERT_EQ(automatic.Initialise(), 0);
  automatic.SetWhiteBalanceMode(7);
  ASSERT_NE(automatic.Decode(grey, true, true), nullptr);
  EXPECT_EQ(automatic.Awb().Level(0), 512);
  EXPECT_EQ(automatic.Awb().Level(1), 512);
  EXPECT_EQ(automatic.Awb().Gains(), gains);
}

TEST(CpuInfo, ProcessorCodes) {
  struct Case {
    int family, model, type, code;
  } cases[] = {{4, 0, 0, 11}, {5, 4, 0, 5}, {5, 3, 1, 4}, {6, 5, 0, 8}, {6, 7, 0, 12}, {6, 9, 1, 10}, {15, 1, 0, -1}};
  for (const Case& k : cases) EXPECT_EQ(CpuInfo::CodeOf(k.family, k.model, k.type), k.code);
  CpuInfo here;
  (void)here.Code();
}

}  // namespace
}  // namespace cif2pkvd
