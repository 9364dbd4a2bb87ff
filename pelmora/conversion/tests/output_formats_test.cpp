// Output formats, filter texts, playback and conversion rate lists, numbered names, codec names
// over the codec registry and the codec choice through the plug-in.

#include <gtest/gtest.h>

#include <cstdlib>

#include "pelmora/conversion/CodecChoice.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/conversion/OutputFormats.h"
#include "pelmora/conversion/OutputTypes.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace vfw = platform::vfw;

TEST(OutputFormats, TypesFiltersAndLayouts) {
  std::string filter;
  BuildConvFilterText(filter);
  EXPECT_EQ(filter,
            "AVI Files (*.avi)|*.avi|AVI (Monochrome) Files (*.avi)|*.avi|"
            "TIFF (Monochrome  8bit) Sequence (*.tif)|*.tif|TIFF (24bit) Sequence (*.tif)|*.tif|"
            "BMP (Monochrome) Sequence (*.bmp)|*.bmp|BMP (24bit) Sequence (*.bmp)|*.bmp|"
            "JPEG Sequence (*.jpg)|*.jpg|TIFF16 (RAW) Sequence (*.tif)|*.tif|"
            "TIFF16 (Monochrome 16bit) Sequence (*.tif)|*.tif|TIFF48 (48bit) Sequence (*.tif)|*.tif|"
            "Pkvd Files (*.pkv)|*.pkv||");
  EXPECT_EQ(TypeOfFilterIndex(0), 5);
  EXPECT_EQ(TypeOfFilterIndex(2), 11);
  EXPECT_EQ(TypeOfFilterIndex(11), 5);
  EXPECT_EQ(FilterIndexOfType(7), 3);
  EXPECT_EQ(FilterIndexOfType(12), 0);

  struct Layout {
    int type;
    const char* ext;  // of the 10.102 type table
    int bits, channels;
    const char* color;
    bool sequence;
    bool inFormatTable;
  };
  const Layout layouts[] = {
      {0, "pkv", 24, 3, "RGB", false, false},   {1, "avi", 24, 3, "RGB", false, true},
      {2, "tif", 24, 3, "RGB", true, true},     {5, "pkv", 24, 3, "RGB", false, true},
      {6, "bmp", 8, 1, "BW", true, true},       {7, "tif", 8, 1, "BW", true, true},
      {8, "tif", 16, 1, "RAW2", true, true},    {9, "tif", 16, 1, "BW", true, true},
      {10, "tif", 48, 3, "RGB", true, true},    {11, "avi", 8, 1, "BW", false, true},
      {12, "pkv", 24, 3, "RGB", false, false},
  };
  for (const Layout& l : layouts) {
    FCTypeParam t;
    t.type = l.type;
    EXPECT_EQ(GetFileExtension(t), l.ext) << l.type;
    EXPECT_EQ(GetConvTypeBitCount(l.type), l.bits) << l.type;
    EXPECT_EQ(GetConvTypeChannels(l.type), l.channels) << l.type;
    std::string color;
    GetConvTypeColorName(l.type, color);
    EXPECT_EQ(color, l.color) << l.type;
    EXPECT_EQ(IsSequenceType(l.type), l.sequence) << l.type;
    std::string ext = "?";
    EXPECT_EQ(LookupConvTypeExtension(l.type, ext), l.inFormatTable) << l.type;
  }
  EXPECT_EQ(TypeFromExtension("AVI"), 1);
  EXPECT_EQ(TypeFromExtension("Tif"), 2);
  EXPECT_EQ(TypeFromExtension("png"), -1);
  EXPECT_EQ(TypeFromExtension("avix"), -1);
}

TEST(OutputFormats, PlaybackRatesByTable) {
  struct Case {
    const char* text;
    bool ok;
    int rate, scale;
  };
  const Case cases[] = {
      {"30", true, 30, 1},         {"12.5", true, 125, 10},    {"29.97", true, 2997, 100},
      {"29.970", true, 29970, 1000}, {"59.94", true, 59940, 1000}, {"1000", true, 1000000, 1000},
      {"0", false, 0, 0},          {"-5", false, 0, 0},        {"0.0004", false, 0, 0},
      {"abc", false, 0, 0},        {"", false, 0, 0},          {"1e300", false, 0, 0},
  };
  for (const Case& c : cases) {
    int rate = 0, scale = 0;
    EXPECT_EQ(ParsePlaybackRate(c.text, rate, scale), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(std::pair(rate, scale), std::pair(c.rate, c.scale)) << c.text;
    }
  }

  std::vector<PlaybackRate> list;
  FillPlaybackRateList(list);
  EXPECT_EQ(list.size(), 16u);
  EXPECT_EQ(FindPlaybackRateIndex(0, 0), 15);
  EXPECT_EQ(FindPlaybackRateIndex(1000, 14985), 9);
  EXPECT_EQ(FindPlaybackRateIndex(7, 3), -1);
  std::vector<std::string> items;
  EXPECT_EQ(ShowPlaybackRate(1000, 29970, items), 16);
  EXPECT_EQ(items.back(), "29.970");
  EXPECT_EQ(ShowPlaybackRate(0, 0, items), 15);
  EXPECT_EQ(items.size(), 16u);
}

TEST(OutputFormats, ConversionRatesByTable) {
  const std::vector<std::string> items = ConvRateList();
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items.back(), "recording frame rate");
  struct Case {
    int index;
    const char* typed;
    int rate;
  };
  const Case cases[] = {
      {6, "", 200},     {8, "", 0},        {-1, "", 0},    {9, "", 0},      {0, "1000", 1000},
      {0, "12.5", 12},  {0, "pps", 0},     {0, "-30", 0},  {0, "45pps", 45}, {0, " 60", 60},
      {0, "99999999999", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseConvRate(c.index, c.typed, items), c.rate) << c.index << " " << c.typed;

  EXPECT_EQ(PreselectConvRate(0, items).index, 8);
  EXPECT_EQ(PreselectConvRate(500, items).index, 7);
  const ConvRateChoice odd = PreselectConvRate(120, items);
  EXPECT_EQ(odd.index, -1);
  EXPECT_EQ(odd.typed, "120pps");
}

TEST(OutputFormats, NumberedNamesByTable) {
  struct Case {
    const char* text;
    bool ext;
    const char* prefix;
    const char* number;
  };
  const Case cases[] = {
      {"run_00012.bmp", true, "run_", "00012"}, {"scene_", false, "scene_", ""},
      {"123", false, "1", "23"},                {"take-12.avi", true, "take", "-12"},
      {"a+.bmp", true, "a+", ""},               {"7", false, "7", ""},
      {"x.bmp", true, "x", ""},                 {"", false, "", ""},
      {"img-7-0003.tif", true, "img-7", "-0003"},  // a sign before the digits joins them
  };
  for (const Case& c : cases) {
    std::string prefix = "?", number = "?";
    SplitNameAndNumber(c.text, prefix, number, c.ext);
    EXPECT_EQ(prefix, c.prefix) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

TEST(CodecNames, OverTheCodecRegistry) {
  platform::window::MessageBoxScript boxes;
  std::string name;
  EXPECT_TRUE(GetCodecName(kFccDib, name, true));
  EXPECT_EQ(name, "(uncompress)");
  EXPECT_TRUE(GetCodecName(kFccMjpg, name, true));
  EXPECT_EQ(name, "Motion JPEG");
  EXPECT_TRUE(GetCodecName(vfw::mmioFOURCC('V', 'M', 'J', 'P'), name, true));
  EXPECT_EQ(name, "Two-field Motion JPEG");
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_FALSE(GetCodecName(vfw::mmioFOURCC('x', 'v', 'i', 'd'), name, true));
  EXPECT_EQ(name, "The specified compression program does not exist on this system. [xvid]");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, name);
  EXPECT_FALSE(GetCodecName(vfw::mmioFOURCC('x', 'v', 'i', 'd'), name, false));
  EXPECT_EQ(boxes.calls().size(), 1u);

  EXPECT_TRUE(GetCodecOrMjpegName(1, kFccDib, name, false));
  EXPECT_EQ(name, "MJPEG");

  // Without a motion-JPEG compressor the code turns into the motion-JPEG flag.
  vfw::ICRemove(kFccVidc, kFccMjpg);
  int mjpeg = 0;
  uint32_t code = vfw::mmioFOURCC('m', 'j', 'p', 'g');
  EXPECT_TRUE(ResolveCodecName(mjpeg, code, name, false));
  EXPECT_EQ(mjpeg, 1);
  EXPECT_EQ(code, kFccMjpg);
  EXPECT_EQ(name, "MJPEG");
  vfw::ICResetBuiltIns();
  mjpeg = 0;
  code = kFccMjpg;
  EXPECT_TRUE(ResolveCodecName(mjpeg, code, name, false));
  EXPECT_EQ(mjpeg, 0);
  EXPECT_EQ(name, "Motion JPEG");
  code = vfw::mmioFOURCC('x', 'v', 'i', 'd');
  EXPECT_FALSE(ResolveCodecName(mjpeg, code, name, false));

  // The program's string table takes precedence.
  SetConversionTextSource([](int id) { return id == kIdsUncompressed ? std::string("全フレーム(未圧縮)") : std::string(); });
  EXPECT_TRUE(GetCodecName(kFccDib, name, false));
  EXPECT_EQ(name, "全フレーム(未圧縮)");
  SetConversionTextSource(nullptr);
}

// A compressor that takes no frames at all.
class RefusingCodec : public vfw::Codec {
 public:
  vfw::ICINFO Info() const override {
    vfw::ICINFO i;
    i.fccType = kFccVidc;
    i.fccHandler = vfw::mmioFOURCC('N', 'O', 'P', 'E');
    i.szDescription = "Refusing";
    return i;
  }
  vfw::Format CompressFormat(const vfw::Format&) const override { return {}; }
  bool Compress(const uint8_t*, size_t, int32_t, std::vector<uint8_t>&, bool&) override {
    return false;
  }
  bool DecompressQuery(const vfw::Format&, const vfw::Format&) const override { return false; }
  int32_t Decompress(uint32_t, const vfw::Format&, const uint8_t*, size_t, const vfw::Format&,
                     uint8_t*, size_t) override {
    return vfw::ICERR_UNSUPPORTED;
  }
};

class CodecChooser : public testing::Test {
 protected:
  void TearDown() override { ::unsetenv("TVX_TEST_VCODEC"); }
  static CodecSettings Mjpg(const std::string& state) {
    CodecSettings s;
    s.code = kFccMjpg;
    s.quality = 7500;
    s.keyFrameEvery = 15;
    s.bytesPerSecond = 4000;
    s.state = state;
    return s;
  }
};

TEST_F(CodecChooser, ChoiceThroughThePlugIn) {
  // The motion-JPEG compressor's state is its quality, 6000 = 0x1770, as little-endian hex.
  CodecSettings s = Mjpg("70170000");
  vfw::AVICOMPRESSOPTIONS result;
  ASSERT_EQ(ChooseCodec(nullptr, s, result, TVX_TEST_CHOOSER_FOLDER), CodecChoiceResult::kChosen);
  EXPECT_EQ(result.fccHandler, kFccMjpg);
  EXPECT_EQ(result.dwQuality, 6000u);
  EXPECT_EQ(result.dwKeyFrameEvery, 5u);
  EXPECT_EQ(result.dwBytesPerSecond, 12000u);
  EXPECT_EQ(s.state, "70170000");  // handed to the compressor and read back

  // A state text of the wrong size is not handed over: the compressor keeps its own (7500).
  for (const char* bad : {"7017000", "701700", "ZZ170000"}) {
    s = Mjpg(bad);
    ASSERT_EQ(ChooseCodec(nullptr, s, result, TVX_TEST_CHOOSER_FOLDER), CodecChoiceResult::kChosen);
    EXPECT_EQ(s.state, "4C1D0000") << bad;
  }

  ::setenv("TVX_TEST_VCODEC", "dib", 1);
  s = Mjpg("70170000");
  ASSERT_EQ(ChooseCodec(nullptr, s, result, TVX_TEST_CHOOSER_FOLDER), CodecChoiceResult::kChosen);
  EXPECT_EQ(result.fccHandler, kFccDib);

  // Cancelling changes nothing, the state text included.
  ::setenv("TVX_TEST_VCODEC", "cancel", 1);
  s = Mjpg("70170000");
  vfw::AVICOMPRESSOPTIONS untouched;
  EXPECT_EQ(ChooseCodec(nullptr, s, untouched, TVX_TEST_CHOOSER_FOLDER),
            CodecChoiceResult::kCancelled);
  EXPECT_EQ(s.state, "70170000");
  EXPECT_EQ(untouched.fccHandler, 0u);

  // Only the given folder is searched.
  EXPECT_EQ(ChooseCodec(nullptr, s, untouched, testing::TempDir()), CodecChoiceResult::kNoChooser);
  EXPECT_EQ(ChooseCodec(nullptr, s, untouched, "relative/folder"), CodecChoiceResult::kNoChooser);
}

TEST_F(CodecChooser, WithoutThePlugInThePlatformsChoiceTakesTheRecord) {
  // The choice the program installs: it sees the current settings and picks VMJP.
  const uint32_t vmjp = vfw::mmioFOURCC('V', 'M', 'J', 'P');
  int asked = 0;
  vfw::SetCompressorChooser([&asked, vmjp](void*, vfw::COMPVARS* vars) {
    ++asked;
    EXPECT_EQ(vars->fccHandler, kFccMjpg);
    EXPECT_EQ(vars->lQ, 7500);
    vfw::ICCompressorFree(vars);
    vars->fccHandler = vmjp;
    vars->lQ = 5000;
    vars->lKey = 3;
    vars->hic = vfw::ICOpen(kFccVidc, vmjp, vfw::ICMODE_COMPRESS);
    vars->dwFlags = vfw::ICMF_COMPVARS_VALID;
    return 1;
  });
  CodecSettings s = Mjpg("");
  vfw::AVICOMPRESSOPTIONS result;
  EXPECT_EQ(ChooseCodec(nullptr, s, result, testing::TempDir()), CodecChoiceResult::kChosen);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(result.fccHandler, vmjp);
  EXPECT_EQ(result.dwQuality, 5000u);
  EXPECT_EQ(result.dwKeyFrameEvery, 3u);
  // Cancelled there, nothing changes.
  vfw::SetCompressorChooser([](void*, vfw::COMPVARS*) { return 0; });
  vfw::AVICOMPRESSOPTIONS untouched;
  s = Mjpg("70170000");
  EXPECT_EQ(ChooseCodec(nullptr, s, untouched, testing::TempDir()), CodecChoiceResult::kCancelled);
  EXPECT_EQ(untouched.fccHandler, 0u);
  EXPECT_EQ(s.state, "70170000");
  vfw::SetCompressorChooser({});
}

TEST_F(CodecChooser, TestCodecTakesACompressorThatAcceptsTheFrames) {
  platform::window::MessageBoxScript boxes;
  CodecSettings s = Mjpg("");
  s.name = "old";
  EXPECT_TRUE(TestCodec(nullptr, s, 64, 48, TVX_TEST_CHOOSER_FOLDER));
  EXPECT_EQ(s.code, kFccMjpg);
  EXPECT_EQ(s.quality, 6000);
  EXPECT_EQ(s.keyFrameEvery, 5);
  EXPECT_EQ(s.bytesPerSecond, 12000);
  EXPECT_EQ(s.name, "Motion JPEG");
  EXPECT_TRUE(boxes.calls().empty());

  // A compressor that cannot take the frames is reported and the settings stay.
  const uint32_t refusing = vfw::mmioFOURCC('N', 'O', 'P', 'E');
  vfw::ICInstall(kFccVidc, refusing, [] { return std::make_unique<RefusingCodec>(); });
  s = Mjpg("");
  s.code = refusing;
  s.name = "old";
  EXPECT_FALSE(TestCodec(nullptr, s, 64, 48, TVX_TEST_CHOOSER_FOLDER));
  vfw::ICResetBuiltIns();
  EXPECT_EQ(s.quality, 7500);
  EXPECT_EQ(s.code, refusing);
  ASSERT_EQ(boxes.calls().size(), 1u);

  ::setenv("TVX_TEST_VCODEC", "cancel", 1);
  boxes.clear();
  s = Mjpg("");
  EXPECT_FALSE(TestCodec(nullptr, s, 64, 48, TVX_TEST_CHOOSER_FOLDER));
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_EQ(s.quality, 7500);
}

}  // namespace
}  // namespace pelmora
