// The recorded-file information text of a WK download with conversion: the whole text of a
// NORMAL and an EVENT recording against golden files, the event lists by recording mode, the
// lines only a conversion fills, the frame-rate cap, the value texts, and the file written
// beside the output. TORMAVEX_UPDATE_GOLDEN=1 rewrites the golden files.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/registry/registry.h"
#include "testpeers/v6cam/Recording.h"
#include "zelov56/FcDL/CnvPrmsText.h"
#include "zelov56/FcDL/FcDlConverter.h"
#include "zelov56/FcDL/WkPkvProp.h"
#include "zelov56/Util/CamDateTime.h"
#include "zelov56/tests/ZeloTestEnv.h"

#include <QGuiApplication>  // last: its keywords clash with member names above

namespace zelov56 {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void RegisterEngine() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  testing::ZeloTestEnv::Get();
  platform::registry::Key key;
  platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
  key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
}

// The value of the line that starts with `label`, or "<none>" when no line does.
std::string Line(const std::string& text, const std::string& label) {
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    if (text.compare(at, label.size(), label) == 0) return text.substr(at + label.size(), end - at - label.size());
  return "<none>";
}

void ExpectGolden(const std::string& name, const std::string& text) {
  const fs::path path = fs::path(ZELO_GOLDEN_DIR) / name;
  if (const char* update = std::getenv("TORMAVEX_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text, ReadAll(path)) << name;
}

// A recording with the play's record type and the event mark on the given blocks.
v6cam::WkRecording Recording(std::vector<int> blocks, uint8_t type, std::vector<int> eventBlocks = {},
                             bool timeStamps = true) {
  v6cam::WkRecordingOptions o;
  o.blockFrames = std::move(blocks);
  o.timeStamps = timeStamps;
  v6cam::WkRecording r = v6cam::BuildWkRecording(o);
  r.file[r.playData + 167] = type;
  for (int b : eventBlocks) r.file[r.playData + r.blockTable + 72 * size_t(b) + 37] |= 1;
  return r;
}

CFcParams Params(const std::string& folder, uint32_t convPps = 0) {
  CFcParams p;
  p.savePath = testing::ZeloTestEnv::Get().Folder(folder);
  p.saveName = "info";
  p.FcFileType = 2;  // TIFF sequence
  p.FcType = 2;
  p.FcConvPps = convPps;
  return p;
}

// A converter that has taken the recording's header (and begun its output).
std::unique_ptr<CFcDlConverter> Started(const v6cam::WkRecording& r, const CFcParams& p) {
  RegisterEngine();
  auto c = std::make_unique<CFcDlConverter>(MakeWk1Converter(p));
  size_t used = 0;
  EXPECT_TRUE(c->AddHeader(r.file.data(), r.headerBytes, used));
  return c;
}

TEST(ZeloWkInfoText, WholeTextsOfTheRecordingModes) {
  struct Case {
    const char* golden;
    std::vector<int> blocks;
    uint8_t type;
    std::vector<int> events;
  };
  for (const Case& c : {Case{"wkinfo-normal.txt", {6}, 0, {}}, Case{"wkinfo-event.txt", {4, 2, 3}, 3, {1, 2}},
                        Case{"wkinfo-burst.txt", {3, 2}, 6, {}}, Case{"wkinfo-multi.txt", {4, 0, 3}, 10, {}}}) {
    SCOPED_TRACE(c.golden);
    auto conv = Started(Recording(c.blocks, c.type, c.events), Params("info-golden"));
    ExpectGolden(c.golden, conv->Base().InfoText(false));
    conv->End();
  }
}

// The value of a "[CONV_PARAM]" key (up to the line end).
std::string Key(const std::string& text, const std::string& key) {
  const size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "<none>";
  const size_t from = at + key.size() + 2;
  return text.substr(from, text.find('\n', from) - from);
}

TEST(ZeloWkInfoText, ConversionParameterCases) {
  // The white-balance presets of the play's condition record (red, green, blue; the engine
  // takes them relative to green, 128 being a gain of 1) and its rate.
  constexpr size_t kCondition = 2928;
  v6cam::WkRecording r = Recording({4}, 0);
  for (size_t preset = 0; preset < 4; ++preset)
    for (auto [c, v] : {std::pair{0, 160}, {1, 128}, {2, 104}}) {
      r.file[r.playData + kCondition + 96 + 8 * preset + 2 * size_t(c)] = uint8_t(v >> 8);
      r.file[r.playData + kCondition + 96 + 8 * preset + 2 * size_t(c) + 1] = uint8_t(v);
    }
  for (size_t i = 0; i < 4; ++i) r.file[r.playData + kCondition + 4 + i] = uint8_t(2000u >> (24 - 8 * i));
  struct Case {
    int32_t fileType;
    uint32_t convPps;
    const char *bpc, *channels, *image, *rate;
  };
  for (const Case& c : {Case{1, 500, "8", "1", "BW", "500"}, Case{8, 5000, "16", "3", "RGB", "2000"},
                        Case{2, 0, "8", "3", "RGB", "2000"}}) {
    SCOPED_TRACE(c.fileType);
    CFcParams p = Params("info-conv", c.convPps);
    p.FcFileType = c.fileType;
    auto conv = Started(r, p);
    const std::string text = conv->Base().InfoText(false);
    const std::string params = text.substr(text.find("[CONV_PARAM]"));
    EXPECT_EQ(Key(params, "BPC"), c.bpc);
    EXPECT_EQ(Key(params, "CH_COUNT"), c.channels);
    EXPECT_EQ(Key(params, "IMAGE_TYPE"), c.image);
    EXPECT_EQ(Key(params, "FRAME_RATE"), c.rate);
    EXPECT_EQ(Line(text, "Frame_Rate: "), c.rate);
    if (c.fileType == 1) EXPECT_EQ(Key(params, "CHROMA"), "0");
    // Red 1.25, green 1.0, blue 0.8125; the three lines padded to 128 characters.
    EXPECT_EQ(Key(params, "WB_YRGAIN"), "1.2500000");
    EXPECT_EQ(Key(params, "WB_YBGAIN"), "0.8125000");
    const std::string green = Key(params, "WB_YGGAIN");
    EXPECT_EQ(green.substr(0, 10), "1.0000000 ");
    const size_t from = params.find("WB_YRGAIN="), to = params.find('\n', params.find("WB_YGGAIN=")) + 1;
    EXPECT_EQ(to - from, 128u);
    conv->End();
  }
  // The grey AVI is written uncompressed whatever handler was asked for, and says so.
  {
    CFcParams p = Params("info-grey-avi");
    p.FcFileType = 10;
    p.FcAviFcc = 0x47504A4D;  // "MJPG"
    auto conv = Started(r, p);
    const std::string text = conv->Base().InfoText(false);
    const std::string params = text.substr(text.find("[CONV_PARAM]"));
    EXPECT_EQ(Key(params, "FCC_HANDLER"), "541215044");  // "DIB "
    EXPECT_EQ(Key(params, "VIDEO_CODEC"), "(uncompress)");
    conv->End();
  }

  // A DUAL recording: its channels share the camera's 2000 frames per second; a channel with a
  // divider of its own (4 for the segment the general section selects, 0 here, named 1 in the
  // play's segment record) runs at 2000 / 2 / 5. The superimposed rate shows a channel's own
  // rate, else the camera's.
  r.file[r.playData + 167] = 13;
  struct Dual {
    int divider;
    const char *rate, *shown;
  };
  for (auto [divider, rate, shown] : {Dual{0, "1000", "2000"}, Dual{4, "200", "200"}}) {
    SCOPED_TRACE(divider);
    r.file[r.playData + 450] = 0, r.file[r.playData + 451] = 1;
    r.file[r.playData + 466] = 0, r.file[r.playData + 467] = uint8_t(divider);
    CFcParams p = Params("info-dual");
    p.FcSiType = 2;
    auto conv = Started(r, p);
    const std::string text = conv->Base().InfoText(false);
    const std::string params = text.substr(text.find("[CONV_PARAM]"));
    EXPECT_EQ(Key(params, "FRAME_RATE"), rate);
    EXPECT_EQ(Key(params, "SEG_SEL"), "0");
    EXPECT_EQ(Line(text, "Frame_Rate: "), rate);
    EXPECT_EQ(Line(text.substr(text.find("; File Information")), "Frame_Rate: "), rate);
    EXPECT_EQ(conv->Base().Superimposition().Item(fcdl::SiRInf::kRecItem)->valueText, shown);
    conv->End();
  }

  // Relative times: -1.5 ms, with one more digit above 1000000 frames per second.
  EXPECT_EQ(FormatNsOffsetByRate(-1500000, 2000), "-0.001500");
  EXPECT_EQ(FormatNsOffsetByRate(-1500000, 2000000), "-0.0015000");
}

TEST(ZeloWkInfoText, EventListsByRecordingMode) {
  struct Case {
    const char* name;
    uint8_t type;
    std::vector<int> events;
    const char* frames;
  };
  const Case cases[] = {
      {"NORMAL: no events", 0, {1, 2}, ""},
      {"EVENT: the marked blocks", 3, {2}, "200"},
      {"EVENT: every marked block", 3, {1, 2}, "100 200"},
      // Burst frames are numbered on across the blocks: block 1 starts at 4, block 2 at 6.
      {"BURST: blocks 1 onwards, not block 0", 6, {}, "4 6"},
      {"LINEAR: blocks 1 onwards, as a burst", 20, {}, "4 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto conv = Started(Recording({4, 2, 3}, c.type, c.events), Params("info-events"));
    const std::string text = conv->Base().InfoText(false);
    EXPECT_EQ(Line(text, "EventFrameList: "), c.frames);
    const std::string times = Line(text, "EventTimeList: ");
    if (*c.frames == '\0') {
      EXPECT_EQ(times, "");
    } else {
      // One relative time with its blank per listed frame.
      EXPECT_EQ(std::count(times.begin(), times.end(), ' '), std::count(c.frames, c.frames + strlen(c.frames), ' ') + 1)
          << times;
    }
    EXPECT_EQ(Line(text, "Rec Trigger Mode: "), CPkvPropWk::RecordingModeName(c.type));
    // The absolute event times follow the blocks' event marks; a list of no entries ("0/") is
    // left empty.
    EXPECT_EQ(Line(text, "Event AbsTime List:").empty(), c.events.empty()) << Line(text, "Event AbsTime List:");
  }
}

TEST(ZeloWkInfoText, ConversionLinesRateCapAndMissingSources) {
  const v6cam::WkRecording r = Recording({6}, 0, {}, false);
  auto conv = Started(r, Params("info-rates", 500));
  CPkvPropWk recording;
  const std::string plain = recording.MakeTextFor(conv->Base(), 64, 48);
  const std::string converted = conv->Base().InfoText(false);
  // The lines only a conversion fills are there, empty, in the recording's text.
  for (const char* label : {"Frame Straddling: ", "Variable Frame Rate: ", "SensorGain: "})
    EXPECT_EQ(Line(plain, label), "") << label;
  EXPECT_NE(Line(converted, "SensorGain: "), "");
  EXPECT_EQ(Line(converted, "Frame_Size: "), "64x48");
  EXPECT_EQ(Line(converted, "Type: "), "WK-1");  // the model name, not the device-type code
  // The recording runs at 1000 frames per second: the conversion rate 500 caps the frame rate,
  // not the rate of the recording information.
  EXPECT_EQ(Line(converted, "Frame_Rate: "), "500");
  // Frames -5..0 at half the rate: the recorded frames -4, -2 and 0 become output frames -2..0.
  EXPECT_EQ(Line(converted, "Conversion Range : "), "-2  -> 0");
  EXPECT_EQ(Line(converted, "ConversionBlockInfo :"), "1/0 -2..0");
  EXPECT_NE(converted.find("; Recording Information -------------------\nFrame_Rate: 1000\n"), std::string::npos);
  // A recording without time stamps says so.
  EXPECT_EQ(Line(converted, "TimeStamp:  "), "OFF");
  // The text ends with the conversion parameters.
  EXPECT_NE(converted.find("; File Information ------------------------\n"), std::string::npos);
  EXPECT_NE(converted.find("[CONV_PARAM]"), std::string::npos);
  conv->End();

  auto fast = Started(r, Params("info-rates", 2000));
  EXPECT_EQ(Line(fast->Base().InfoText(false), "Frame_Rate: "), "1000");
  fast->Finish();

  // The frame size is the recording's, not the output's after a cut or a resize.
  for (const int32_t resize : {1, 2}) {
    CFcParams p = Params("info-rates");
    p.FcResizeType = resize;
    p.FcCutSw = resize == 2;
    p.FcCutX = 8, p.FcCutY = 8, p.FcCutW = 40, p.FcCutH = 32;
    auto small = Started(r, p);
    ASSERT_LT(small->Base().OutputWidth(), 64);
    EXPECT_EQ(Line(small->Base().InfoText(false), "Frame_Size: "), "64x48") << resize;
    EXPECT_EQ(Line(small->Base().InfoText(true), "Frame_Size: "), "64x48") << resize;
    small->End();
  }

  // Without a header there is no text.
  RegisterEngine();
  CFcDlConverter empty(MakeWk1Converter(Params("info-none")));
  EXPECT_EQ(ConversionInfoText(empty.Base(), false), "");
  EXPECT_EQ(CPkvCnvInfoWk().MakeTextFor(empty.Base(), 64, 48), "");
}

// The block information's times: a BURST block's first frame (its own trigger for the first
// frame of each block), any other block's trigger.
TEST(ZeloWkInfoText, BlockInfoTimesByRecordType) {
  struct Case {
    uint8_t type;
    const char* line;
  };
  for (const Case& c : {Case{6, "2/0 240315123400 123 457 0..2/1 240315123401 123 457 3..4"},
                        Case{10, "2/0 240315123400 123 457 -5..-3/1 240315123401 123 457 100..101"}}) {
    SCOPED_TRACE(int(c.type));
    v6cam::WkRecording r = Recording({3, 2}, c.type);
    r.file[r.playData + r.blockTable + 3] = 3;  // block 0 says the block timing is valid
    auto conv = Started(r, Params("info-blocks"));
    EXPECT_EQ(Line(conv->Base().InfoText(false), "BlockInfo:"), c.line);
    conv->End();
  }
}

// AEC: the level while exposure control is on, "OFF" when it is off or the frames are exposed
// in pairs (frame straddling).
TEST(ZeloWkInfoText, AecLevelUnlessFramesAreStraddled) {
  constexpr size_t kCondition = 2928;
  struct Case {
    uint8_t aec, straddling;
    const char* text;
  };
  for (const Case& c : {Case{0, 0, "OFF"}, Case{1, 0, "NORMAL"}, Case{1, 1, "OFF"}}) {
    SCOPED_TRACE(int(c.aec) * 10 + c.straddling);
    v6cam::WkRecording r = Recording({3}, 0);
    r.file[r.playData + 172] = c.aec;
    r.file[r.playData + 174] = 1;  // level NORMAL
    r.file[r.playData + kCondition + 211] = uint8_t(c.straddling << 4);
    auto conv = Started(r, Params("info-aec"));
    const std::string text = conv->Base().InfoText(false);
    EXPECT_EQ(Line(text, "AEC: "), c.text);
    EXPECT_EQ(Line(text, "Frame Straddling: ") == "ON", c.straddling == 1) << Line(text, "Frame Straddling: ");
    conv->End();
  }
}

TEST(ZeloWkInfoText, BlackBalanceStateIsValidForEveryNonZeroFlag) {
  for (const auto& [flag, text] : {std::pair<uint8_t, const char*>{0, "NONE"}, {1, "VALID"}, {255, "VALID"}}) {
    SCOPED_TRACE(int(flag));
    v6cam::WkRecording r = Recording({3}, 0);
    // The general section's record: its device-type text stands at byte 80, the flag at 472.
    const std::string device = "wk1 ";
    const auto at = std::search(r.file.begin(), r.file.end(), device.begin(), device.end());
    ASSERT_NE(at, r.file.end());
    r.file[size_t(at - r.file.begin()) - 80 + 472] = flag;
    auto conv = Started(r, Params("info-bb"));
    EXPECT_EQ(Line(conv->Base().InfoText(false), "Black Balance State: "), text);
    conv->End();
  }
}

TEST(ZeloWkInfoText, ValueTexts) {
  struct Shutter {
    int32_t s;
    int64_t n, d, exposureNs;
    const char* text;
  };
  for (const Shutter& c : {Shutter{1000, 0, 0, 0, "1k(1000.0us)"}, Shutter{1500, 0, 0, 0, "1.5k(666.0us)"},
                           Shutter{250, 0, 0, 0, "250(4000.0us)"}, Shutter{-1, 1, 3, 0, "CUSTOM(333333.3us)"},
                           Shutter{0, 0, 0, 100000, "OPEN(100.0us)"}, Shutter{-9999, 0, 0, 0, "---(---)"}})
    EXPECT_EQ(CPkvProp::ShutterText(c.s, c.n, c.d, c.exposureNs), c.text) << c.s;

  // The save table's shutter line: custom exposure from ticks of a clock, fractions as rate
  // texts, an open shutter as the recording rate while a slower conversion rate thins it.
  struct SaveShutter {
    int32_t s;
    int64_t clock, ticks;
    uint32_t rate, conv;
    const char* text;
  };
  for (const SaveShutter& c : {SaveShutter{-1, 1000000, 250, 1000, 0, "250us"},
                               SaveShutter{-1, 1000000000, 1500, 1000, 0, "1.5us"},
                               SaveShutter{-1, 0, 0, 1000, 0, "---"}, SaveShutter{1500, 0, 0, 1000, 0, "1.5k"},
                               SaveShutter{2000, 0, 0, 1000, 0, "2k"}, SaveShutter{250, 0, 0, 1000, 0, "250"},
                               SaveShutter{0, 0, 0, 1000, 0, "OPEN"}, SaveShutter{0, 0, 0, 1000, 500, "1k"},
                               SaveShutter{0, 0, 0, 1000, 2000, "OPEN"}})
    EXPECT_EQ(CPkvPropWk::SaveShutterText(c.s, c.clock, c.ticks, c.rate, c.conv), c.text)
        << c.s << " " << c.clock << " " << c.ticks << " " << c.conv;

  struct Gain {
    int kind, index;
    const char* text;
  };
  for (const Gain& c : {Gain{0, 3, "CUSTOM(2.5)"}, Gain{0, 11, "CUSTOM()"}, Gain{1, 3, "LOW"}, Gain{3, 0, "HIGH"},
                        Gain{4, 0, ""}})
    EXPECT_EQ(CPkvCnvInfoWk::SensorGainText(c.kind, c.index), c.text) << c.kind << " " << c.index;

  EXPECT_STREQ(CPkvPropWk::RecordingModeName(13), "DUAL");
  EXPECT_STREQ(CPkvPropWk::RecordingModeName(20), "LINEAR");
  EXPECT_STREQ(CPkvPropWk::RecordingModeName(21), "");
}

TEST(ZeloWkInfoText, AviStreamTextIsTheChunkForm) {
  const v6cam::WkRecording r = Recording({3}, 0);
  CFcParams p = Params("info-avi");
  p.FcFileType = 0;
  auto conv = Started(r, p);
  const std::string chunk = conv->Base().InfoText(true);
  const std::string tail = chunk.substr(chunk.find("; File Information"));
  // The chunk form: no T0 lines, only the save table's head, then the writer's codec lines.
  EXPECT_EQ(tail.find("File T0"), std::string::npos) << tail;
  EXPECT_EQ(tail.find("Top Frame,"), std::string::npos) << tail;
  EXPECT_NE(tail.find("Recording Mode: Normal\n"), std::string::npos) << tail;
  EXPECT_NE(tail.find("Video codec : "), std::string::npos) << tail;
  EXPECT_NE(tail.find("QUALITY : "), std::string::npos) << tail;
  conv->AddFrames(r.file.data() + r.headerBytes, r.file.size() - r.headerBytes);
  ASSERT_TRUE(conv->Done());
  conv->End();
  // The text made at the end has the length of the first, so the stream takes it.
  EXPECT_TRUE(conv->TextReplaced());
}

TEST(ZeloWkInfoText, TheFileBesideTheOutputHoldsTheText) {
  const v6cam::WkRecording r = Recording({3}, 0);
  const CFcParams p = Params("info-file");
  auto conv = Started(r, p);
  std::string expected = conv->Base().InfoText(false);
  conv->AddFrames(r.file.data() + r.headerBytes, r.file.size() - r.headerBytes);
  ASSERT_TRUE(conv->Done());
  conv->End();
  // Written with CR LF line ends.
  for (size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.insert(at, "\r");
  EXPECT_EQ(ReadAll(fs::path(p.savePath) / "info_tif.txt"), expected);
}

}  // namespace
}  // namespace zelov56

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // the superimposed items draw with the application's fonts
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
