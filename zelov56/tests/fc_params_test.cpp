// The conversion settings: the folder of the registered server, the defaults file with its range
// rules, the output path, the bits per output type and the codec names.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "platform/vfw/vfw.h"
#include "zelov56/Util/FcParams.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

namespace reg = platform::registry;

// A server build of its own class, so the V6 registration of other tests stays untouched.
ServerConfig TestConfig() {
  ServerConfig c = ServerConfig::V6();
  c.classId = platform::com::makeGuid("{6A3F0C11-2B4D-4E5F-8A9B-0C1D2E3F4A5B}");
  return c;
}

void Register(const ServerConfig& config, const std::string& library) {
  reg::Key key;
  ASSERT_EQ(reg::createKey(reg::Root::ClassesRoot, "CLSID\\" + config.classId.toString() + "\\InprocServer32", key),
            reg::kSuccess);
  key.setString("", library);
}

TEST(ZeloFcParams, DefaultsFileWithItsRangeRules) {
  const ServerConfig config = TestConfig();
  testing::ZeloTestEnv::Get();
  reg::deleteKeyTree(reg::Root::ClassesRoot, "CLSID\\" + config.classId.toString());
  EXPECT_EQ(ServerFolder(config), "");

  const std::string folder = testing::ZeloTestEnv::Get().Folder("fcparams");
  Register(config, folder + "/ZeloV6.so");
  EXPECT_EQ(ServerFolder(config), folder + "/");
  EXPECT_EQ(KeptServerFolder(), folder + "/");

  // Without the file: the loader's defaults.
  CFcParams none;
  none.LoadIni();
  EXPECT_EQ(none.FcType, 2);
  EXPECT_EQ(none.FcSiType, 1u);
  EXPECT_EQ(none.FcSiFontSize, 2u);
  EXPECT_EQ(none.FcSiCommentPos, 1);
  EXPECT_EQ(none.FcAviFcc, 541215044u);
  EXPECT_EQ(none.FcTxtOut, 1);
  EXPECT_EQ(none.savePath, "nopath");  // not read from the file

  std::ofstream(folder + "/FcParams.ini") << "[FcParam]\nFC_Type=5\nOF_Type=10\n"
                                             "[AviParam]\nFCC=1196444237\nSoftMJpg=7\n"
                                             "[CutParam]\nSW=3\nOffsetXY=12\nHight=200\n"
                                             "[SpiParam]\nSW_EvMark=1\nPosComment=3\n"
                                             "[SpiImg]\nSPI_IMG_POSITION=7\nSPI_IMG_SIZE=9\n"
                                             "SPI_IMG_S_WIDTH=1\nSPI_IMG_M_WIDTH=200\nSPI_IMG_FILENAME=logo.bmp\n";
  CFcParams p;
  p.FcSiImgWS = 55;  // a width of 1 or less leaves what the record holds
  p.LoadIni();
  EXPECT_EQ(p.FcType, 5);
  EXPECT_EQ(p.FcFileType, 10);
  EXPECT_EQ(p.FcAviFcc, 1196444237u);  // "MJPG"
  EXPECT_EQ(p.FcAviSoftMjpg, 1u);
  EXPECT_EQ(p.FcCutSw, 1);
  EXPECT_EQ(p.FcCutY, 12);
  EXPECT_EQ(p.FcCutH, 200);
  EXPECT_EQ(p.FcSiEvMark, 1);
  EXPECT_EQ(p.FcSiCommentPos, 3);
  EXPECT_EQ(p.FcSiImgPos, 4);
  EXPECT_EQ(p.FcSiImgSize, 0u);
  EXPECT_EQ(p.FcSiImgWS, 55);
  EXPECT_EQ(p.FcSiImgWM, 200);
  EXPECT_EQ(p.FcSiImgWL, 176);
  EXPECT_EQ(p.FcSiImgFname, "logo.bmp");
  EXPECT_EQ(p.FcSiType, 1u);  // missing keys keep their defaults
  reg::deleteKeyTree(reg::Root::ClassesRoot, "CLSID\\" + config.classId.toString());
  ServerFolder(config);
}

TEST(ZeloFcParams, OutputPathAndBitsPerPixel) {
  CFcParams p;
  p.savePath = "/data/out";
  p.saveName = "scene.avi";
  EXPECT_EQ(p.OutputPath(), "/data/out//scene.avi");
  p.savePath = "/data/out/";
  EXPECT_EQ(p.OutputPath(), "/data/out/scene.avi");
  const std::pair<int, int> bits[] = {{0, 24}, {1, 8}, {2, 24}, {3, 8}, {4, 24}, {5, 24},
                                      {6, 16}, {7, 16}, {8, 48}, {9, 24}, {10, 8}, {-1, 24}};
  for (auto [type, b] : bits) {
    p.FcFileType = type;
    EXPECT_EQ(p.BitsPerPixel(), b) << type;
  }
}

TEST(ZeloFcParams, CodecNames) {
  auto fcc = [](const char* t) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
  };
  const char* lang = getenv("LANG");
  const std::string keptLang = lang ? lang : "";
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "C", 1);
  std::string text = "old";
  EXPECT_EQ(CodecName(fcc("DIB "), text), 1);
  EXPECT_EQ(text, "(uncompress)");
  EXPECT_EQ(CodecName(fcc("MJPG"), text), 1);
  EXPECT_EQ(text, "MJPEG");
  // An installed compressor of another handler answers with its description.
  EXPECT_EQ(CodecName(fcc("VMJP"), text), 1);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text, "(uncompress)");
  EXPECT_EQ(CodecName(fcc("XV1D"), text), 0);
  EXPECT_EQ(text, "");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(CodecName(fcc("DIB "), text), 1);
  EXPECT_EQ(text, "全フレーム(未圧縮)");
  if (lang) setenv("LANG", keptLang.c_str(), 1); else unsetenv("LANG");
}

// A compressor that only describes itself.
class DescribedCodec : public platform::vfw::Codec {
 public:
  explicit DescribedCodec(std::string description) : description_(std::move(description)) {}
  platform::vfw::ICINFO Info() const override {
    platform::vfw::ICINFO i;
    i.szDescription = description_;
    return i;
  }
  platform::vfw::Format CompressFormat(const platform::vfw::Format&) const override { return {}; }
  bool Compress(const uint8_t*, size_t, int32_t, std::vector<uint8_t>&, bool&) override { return false; }
  bool DecompressQuery(const platform::vfw::Format&, const platform::vfw::Format&) const override { return false; }
  int32_t Decompress(uint32_t, const platform::vfw::Format&, const uint8_t*, size_t, const platform::vfw::Format&,
                     uint8_t*, size_t) override {
    return platform::vfw::ICERR_UNSUPPORTED;
  }

 private:
  std::string description_;
};

TEST(ZeloFcParams, CodecDescriptionsKeepAtMost128WholeCharacters) {
  namespace vfw = platform::vfw;
  const uint32_t vidc = vfw::mmioFOURCC('v', 'i', 'd', 'c'), handler = vfw::mmioFOURCC('L', 'N', 'G', 'D');
  auto repeat = [](const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  const struct {
    std::string description, name;
  } cases[] = {
      {repeat("a", 200), repeat("a", 128)},
      {repeat("\u00e9", 130), repeat("\u00e9", 128)},          // two bytes a character
      {repeat("\u5727", 100), repeat("\u5727", 100)},          // three bytes a character, all kept
      {"x" + repeat("\u5727", 200), "x" + repeat("\u5727", 127)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(vfw::ICInstall(vidc, handler, [d = c.description] { return std::make_unique<DescribedCodec>(d); }));
    std::string text;
    EXPECT_EQ(CodecName(handler, text), 1);
    EXPECT_EQ(text, c.name) << c.description.size();
  }
  vfw::ICRemove(vidc, handler);
}

}  // namespace
}  // namespace zelov56
