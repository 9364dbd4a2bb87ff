// Decoded pictures of small synthetic fields with known colour cells, against the outputs kept
// beside this file (golden/). TORMAVEX_UPDATE_GOLDEN=1 writes them afresh after a deliberate
// change of the decoders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cif2pkvd/cartridge/DataMagazine.h"
#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/decode/V2sConv.h"
#include "cif2pkvd/decode/ViConv.h"

namespace cif2pkvd {
namespace {

namespace fx = testing;

std::string goldenPath(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "golden" / name).string();
}

void compareGolden(const std::string& name, const RGBObject& picture) {
  std::vector<uint8_t> bytes(picture.data(), picture.data() + size_t(picture.width()) * size_t(picture.height()) *
                                                                  size_t(picture.channels()));
  const std::string path = goldenPath(name);
  if (std::getenv("TORMAVEX_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::vector<uint8_t> golden{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, golden) << name;
}

// Cells of 2 × 2 samples: red, green and blue cells and a grey one, repeated.
uint8_t cells(int32_t, size_t j) {
  const size_t x = j % 16, y = j / 16;
  const size_t cell = (x / 4 + y / 2) % 4;
  const bool evenRow = y % 2 == 0, evenCol = x % 2 == 0;
  switch (cell) {
    case 0: return evenRow && evenCol ? 220 : 20;
    case 1: return evenRow != evenCol ? 200 : 30;
    case 2: return !evenRow && !evenCol ? 210 : 25;
    default: return 120;
  }
}

TEST(DecoderGolden, ViFamilyFields) {
  struct Case {
    const char* code;
    bool colour;
    const char* file;
  } cases[] = {{"vi  ", true, "vi_colour.bin"}, {"vizr", true, "vizr_colour.bin"}, {"ebra", false, "ebra_grey.bin"}};
  for (const Case& k : cases) {
    fx::ViSpec spec;
    spec.x1 = 4;
    spec.y1 = 8;
    spec.refRowBytes = 16;
    spec.fill = cells;
    fx::Bytes scene = fx::ViScene(spec);
    const size_t rec = 514 + 1960;
    const uint8_t matrix[3][4] = {{255, 0, 0, 0}, {0, 128, 128, 0}, {0, 0, 0, 255}};
    for (size_t r = 0; r < 3; ++r)
      for (size_t c = 0; c < 4; ++c) scene[rec + 1240 + 8 * r + 2 * c + 1] = matrix[r][c];
    for (size_t i = 0; i < 3; ++i) scene[rec + 966 + 2 * i] = 7, scene[rec + 966 + 2 * i + 6] = 1;
    scene[rec + 1192] = scene[rec + 1193] = 64;
    fx::TempFolder folder("cif2pkvd-golden");
    const std::string image = fx::WriteCartridge(folder.path(), {{k.code, scene}});
    DataMagazine dm(folder / "iver.dat", image);
    ASSERT_EQ(dm.Open(), 1);
    ASSERT_EQ(dm.LoadScene(0), 0);
    auto& o = dynamic_cast<ViObject&>(*dm.GetScene(0));
    if (std::string(k.code) != "ebra") {
      ASSERT_EQ(dm.ReadReferenceImage(0, o), 0);
    }
    ASSERT_EQ(dm.ReadViFrame(0, 1, o), 0);
    std::unique_ptr<ViConv> conv = std::string(k.code) == "vizr" ? std::make_unique<Zr2Conv>(o, k.colour)
                                   : std::string(k.code) == "ebra" ? std::make_unique<ebraConv>(o, k.colour)
                                                                    : std::make_unique<ViConv>(o, k.colour);
    ASSERT_EQ(conv->Initialise(), 0);
    const RGBObject* p = conv->Decode(*o.CurrentFrame(), k.colour, true);
    ASSERT_NE(p, nullptr);
    compareGolden(k.file, *p);
  }
}

TEST(DecoderGolden, Yuv422Frame) {
  V2sObject scene;
  Block rec(736, 0), image(1472, 0);
  image[2] = 200;  // host order: 200 frames a second
  image[425] = 3;  // W = 16
  image[489] = 1;  // H = 8
  scene.SetRecordingBlock(rec);
  scene.SetImageBlock(image);
  Block frame(16 * 8 * 2);
  for (size_t k = 0; k < frame.size(); k += 4) {
    const uint8_t cb = uint8_t(64 + (k * 3) % 128), cr = uint8_t(200 - (k * 5) % 128);
    frame[k] = cb, frame[k + 1] = uint8_t(k % 256), frame[k + 2] = cr, frame[k + 3] = uint8_t(255 - k % 256);
  }
  scene.SetCurrentFrame(frame);
  V2sConv conv(scene);
  conv.Decode(scene, false, true);
  ASSERT_NE(conv.Result(), nullptr);
  compareGolden("v2s_yuv422.bin", *conv.Result());
}

}  // namespace
}  // namespace cif2pkvd
