// The information texts of a conversion: the shared text forms, the recording lists of the
// four recording modes, the output information, the "[CONV_PARAM]" section and the recorded-file
// information text of fixture recordings (golden texts beside the tests), with the lines that
// depend on the camera's units and the fallbacks for missing sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fcdl/CnvPrmsStr.h"
#include "fcdl/CreatePropety.h"
#include "fcdl/InfoTexts.h"
#include "fcdl/PkvProp.h"
#include "fcdl/RecInf.h"
#include "fcdl/tests/InfoTextFixture.h"

namespace fcdl {
namespace {

using namespace infotext_testing;

ConvTextSources Sources(const CPkvHedBuf* header, int fileType) {
  ConvTextSources s;
  s.header = header;
  s.params.FcFileType = fileType;
  s.colour = ColourSettings{};
  s.codecDescription = "(uncompress)";
  s.width = 32, s.height = 8;
  return s;
}

TEST(FcdlInfoTexts, TextForms) {
  TimeRecord t;
  t.year = 2026, t.month = 12, t.day = 7, t.hour = 9, t.minute = 5, t.second = 3, t.millisecond = 7, t.microsecond = 42;
  const struct {
    std::string got, want;
  } cases[] = {
      {FrameNoText(5), "+5"},
      {FrameNoText(0), "+0"},
      {FrameNoText(-3), "-3"},
      {FrameNoText9(-3), "-00000003"},
      {NumberText(-12), "-12"},
      {DateTimeText(t), "26/12/07 09:05:03.007042"},
      {TimeOfDayText(t), "09:05:03.007042"},
      {OffsetText4(-500), "-0000.000500"},  // less than a second before: minus and zero seconds
      {OffsetText4(12345678), "+0012.345678"},
      {OffsetText5(0), "+00000.000000"},
      {OffsetText(-2500000), "-2.500000"},
      {MsOffsetText(-1500), "-00000001.500"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FcdlInfoTexts, ShutterSpeedTexts) {
  const struct {
    int32_t code, rate;
    int64_t numerator, denominator;
    bool intensifier;
    const char* want;
  } cases[] = {
      {0, 1000, 0, 0, false, "OPEN(1000us)"},
      {2000, 1000, 0, 0, false, "2k(500us)"},
      {500, 1000, 0, 0, false, "0k(2000us)"},  // integer divisions
      {-1, 1000, 1, 3, false, "CUSTOM(333333us)"},
      {-9999, 1000, 0, 0, true, "---(---)"},
      {0, 0, 0, 0, false, "OPEN(---us)"},  // no recording rate
      {-1, 1000, 1, 0, false, "CUSTOM(---us)"},  // no denominator
  };
  for (const auto& c : cases)
    EXPECT_EQ(CPkvProp::ShutterSpeedText(c.code, c.rate, c.numerator, c.denominator, c.intensifier), c.want);
}

TEST(FcdlRecInf, RowsOfTheRecordingModes) {
  // Normal: the trigger and T0 rows show frame 0 with the same times.
  auto normal = Gather(NormalRecording());
  JdFrameInfo info;
  info.Bind(normal->GetGen(), normal->GetPlay(), normal->GetFsz(), nullptr, normal->blocks.get());
  const std::string list = jdrecinf(*normal->blocks, info).MakeList(0);
  const auto trigger = LinesStarting(list, "Trigger Frame,"), t0 = LinesStarting(list, "T0 Frame,");
  ASSERT_EQ(trigger.size(), 1u);
  ASSERT_EQ(t0.size(), 1u);
  EXPECT_EQ(trigger[0].substr(14), t0[0].substr(9));
  EXPECT_EQ(LinesStarting(list, "Top Frame,")[0], "Top Frame,-50,26/12/17 09:30:00.050000,-00000.050000");

  // Event: rows carry the block-list index of their entry; without flagged entries the list
  // ends after the T0 row.
  auto event = Gather(EventRecording());
  JdFrameInfo eventInfo;
  eventInfo.Bind(event->GetGen(), event->GetPlay(), event->GetFsz(), nullptr, event->blocks.get());
  const std::string events = jdrecinf(*event->blocks, eventInfo).MakeList(1);
  const auto rows = LinesStarting(events, "Event(");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 13), "Event(1),+10,");
  EXPECT_EQ(rows[1].substr(0, 13), "Event(3),+30,");
  JdFixtureOptions noMarks = EventRecording();
  noMarks.blocks.resize(1);
  auto plain = Gather(noMarks);
  JdFrameInfo plainInfo;
  plainInfo.Bind(plain->GetGen(), plain->GetPlay(), plain->GetFsz(), nullptr, plain->blocks.get());
  const std::string unmarked = jdrecinf(*plain->blocks, plainInfo).MakeList(1);
  EXPECT_EQ(unmarked.substr(unmarked.rfind("\n", unmarked.size() - 2) + 1, 9), "T0 Frame,");

  // Multi-trigger without blocks: the heading lines only.
  auto empty = Gather(MultiTriggerRecording(), {Be16("PLAY", 186, 0)});
  JdFrameInfo emptyInfo;
  emptyInfo.Bind(empty->GetGen(), empty->GetPlay(), empty->GetFsz(), nullptr, empty->blocks.get());
  EXPECT_EQ(jdrecinf(*empty->blocks, emptyInfo).MakeList(3),
            "Recording Mode: Multi-Trigger\nField,Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,"
            "Trigger Interval,T0 Time,Trigger Frame Time\n");
}

TEST(FcdlRecInf, SavedRangesInOutputNumbersAtAPassRate) {
  // 1000 frames per second thinned to 250: the range from frame 10 starts at output frame 3
  // (output 2 is recorded frame 8, before the start); the bottom frame 49 is output 12 uncorrected.
  JdFixtureOptions o = NormalRecording();
  o.blocks[0].firstTransferred = 10;
  auto h = Gather(o);
  JdFrameInfo info;
  info.Bind(h->GetGen(), h->GetPlay(), h->GetFsz(), nullptr, h->blocks.get());
  const std::string list = jdsaveinf(*h->blocks, info, 1000, 250).MakeList(0);
  EXPECT_EQ(LinesStarting(list, "Top Frame,")[0], "Top Frame,+3,26/12/17 09:30:00.112000,+00000.012000");
  EXPECT_EQ(LinesStarting(list, "Bottom Frame,")[0], "Bottom Frame,+12,26/12/17 09:30:00.148000,+00000.048000");

  // Burst: one row per block that transfers frames, numbered from 1.
  auto burst = Gather(BurstRecording());
  JdFrameInfo burstInfo;
  burstInfo.Bind(burst->GetGen(), burst->GetPlay(), burst->GetFsz(), nullptr, burst->blocks.get());
  const std::string rows = jdsaveinf(*burst->blocks, burstInfo, 1000, 0).MakeList(2);
  EXPECT_EQ(LinesStarting(rows, "Block(").size(), 3u);
  EXPECT_EQ(LinesStarting(rows, "Block(1),")[0].substr(0, 9), "Block(1),");
  EXPECT_EQ(rows.substr(rows.size() - 2), "\n\n");
}

TEST(FcdlCreatePropety, OutputTextsOfTheFourModes) {
  auto normal = Gather(NormalRecording());
  FcTextParams avi;
  ExpectGolden("output-normal-avi.txt", OutputInformationText(*normal, avi, {"(uncompress)"}));
  // Measured white balance (mode 0): the frame it was measured on, the first output frame.
  JdFixtureOptions measured = NormalRecording();
  measured.wbCode = 0;
  EXPECT_EQ(LinesStarting(OutputInformationText(*Gather(measured), avi, {}), "AWB_FRMNO")[0], "AWB_FRMNO : -20");

  auto event = Gather(EventRecording());
  FcTextParams jpeg;
  jpeg.FcFileType = 5;
  jpeg.FcAviQuality = 90;
  const std::string jpegText = OutputInformationText(*event, jpeg, {});
  ExpectGolden("output-event-jpg.txt", jpegText);
  EXPECT_NE(jpegText.find("\nQUALITY : 90\n"), std::string::npos);

  auto burst = Gather(BurstRecording());
  FcTextParams tif;
  tif.FcFileType = 2;
  const std::string tifText = OutputInformationText(*burst, tif, {});
  ExpectGolden("output-burst-tif.txt", tifText);
  EXPECT_EQ(tifText.find("QUALITY"), std::string::npos);  // no format lines

  // Multi-trigger with a middle block that transfers nothing, thinned to 500 frames a second.
  auto multi = Gather(MultiTriggerRecording());
  FcTextParams thinned;
  thinned.FcConvPps = 500;
  const std::string multiText = OutputInformationText(*multi, thinned, {"MJPEG"});
  ExpectGolden("output-multi-avi.txt", multiText);
  EXPECT_EQ(LinesStarting(multiText, "ConversionBlockInfo")[0], "ConversionBlockInfo :3/0 0..9/1 0..-1/2 20..29");
  EXPECT_NE(multiText.find("Conversion Range : 0  -> 9\nConversion Range3 : 20  -> 29\n"), std::string::npos);
  EXPECT_NE(multiText.find("File T0 :0\nFile T0 3 :0\n"), std::string::npos);
  // The recorded-file information quotes the text without its T0 lines.
  EXPECT_EQ(CCreateAviProp().CreateFileInfoText("avi", *multi, thinned, {"MJPEG"}).find("File T0"),
            std::string::npos);
}

TEST(FcdlCnvPrms, ValuesOfTheOutputKinds) {
  auto h = Gather(NormalRecording());
  ConvTextSources s = Sources(h.get(), 1);  // 8-bit grey TIFF
  s.params.FcConvPps = 5000;                // above the recording rate
  s.colour->wbGreen = 1.25;
  const std::string grey = jdcnv_prms_str(s).Text();
  for (const char* line : {"\nCHROMA=0\n", "\nCHGAIN_NUM=0\n", "\nBPC=8\n", "\nCH_COUNT=1\n", "\nIMAGE_TYPE=BW\n",
                           "\nFRAME_RATE=1000\n", "\nFILE_TYPE=tif\n"})
    EXPECT_NE(grey.find(line), std::string::npos) << line;
  // The white-balance lines take 128 characters: 20 + 20 + 20 and 68 spaces.
  const size_t wb = grey.find("WB_YRGAIN=");
  const size_t end = grey.find("\nSOFT_MJPEG=");
  EXPECT_EQ(end + 1 - wb, 128u);
  EXPECT_EQ(grey.substr(wb, 59 + 68 + 1),
            "WB_YRGAIN=1.0000000\nWB_YBGAIN=1.0000000\nWB_YGGAIN=1.2500000" + std::string(68, ' ') + "\n");

  s.params.FcFileType = 8;  // 48-bit TIFF
  s.params.FcConvPps = 250;
  const std::string deep = jdcnv_prms_str(s).Text();
  for (const char* line : {"\nBPC=16\n", "\nCH_COUNT=3\n", "\nIMAGE_TYPE=RGB\n", "\nFRAME_RATE=250\n", "\nCHROMA=100\n"})
    EXPECT_NE(deep.find(line), std::string::npos) << line;
  s.params.FcFileType = 6;
  EXPECT_NE(jdcnv_prms_str(s).Text().find("\nCH_COUNT=1\nIMAGE_TYPE=RAW2\n"), std::string::npos);

  ExpectGolden("conv-param-normal.txt", jdcnv_prms_str(Sources(h.get(), 0)).Text());

  // SEG_SEL is the general section's segment-selection byte.
  auto second = Gather(NormalRecording(), {Byte("GENP", 286, 2)});
  EXPECT_NE(jdcnv_prms_str(Sources(second.get(), 0)).Text().find("\nSEG_SEL=2\n"), std::string::npos);
}

TEST(FcdlCnvPrms, RangeGroupsAreNumberedByBlock) {
  // Blocks 0 and 2 transfer frames: groups 1 and 3.
  auto multi = Gather(MultiTriggerRecording());
  const std::string range = jdcnv_prms_str(Sources(multi.get(), 0)).RangeBlock();
  EXPECT_EQ(range,
            "BEGIN_FRAME1=0\nEND_FRAME1=19\nBEGIN_TIME1=+0.000000\nEND_TIME1=+0.019000\n"
            "BEGIN_FRAME3=40\nEND_FRAME3=59\nBEGIN_TIME3=+0.040000\nEND_TIME3=+0.059000\n");
  const std::string text = jdcnv_prms_str(Sources(multi.get(), 0)).Text();
  EXPECT_NE(text.find("SI_FONTSIZE_TYPE=0\n" + range + "\nFILE_TYPE=avi\n"), std::string::npos);
}

TEST(FcdlPkvCnvInfoJd, InformationTextsOfTheFourModes) {
  const struct {
    const char* name;
    JdFixtureOptions options;
    int fileType;
  } cases[] = {{"info-normal.txt", NormalRecording(), 0},
               {"info-event.txt", EventRecording(), 4},
               {"info-burst.txt", BurstRecording(), 2},
               {"info-multi.txt", MultiTriggerRecording(), 10}};
  for (const auto& c : cases) {
    auto h = Gather(c.options, {Be16("PLAY", 168, 0x1A2B), Be16("PLAY", 170, 41), Be16("PLAY", 144, 7),
                                Text("PLAY", 1296, "bench run"), Be16("GENP", 86, 3), Be16("GENP", 84, 12),
                                Be32("GENP", 64, 0x00020500), Be16("GENP", 90, 2)});
    CPkvCnvInfoJd info;
    const std::string text = info.CreateConvText(Sources(h.get(), c.fileType));
    ExpectGolden(c.name, text);
    if (c.fileType == 0) {
      std::filesystem::create_directories(FCDL_SAMPLE_DIR);
      std::ofstream(std::filesystem::path(FCDL_SAMPLE_DIR) / "information-text.txt", std::ios::binary) << text;
    }
  }
}

TEST(FcdlPkvCnvInfoJd, LinesOfTheCameraUnits) {
  // Without the image intensifier and automatic exposure: none of their lines.
  auto plain = Gather(NormalRecording());
  CPkvCnvInfoJd info;
  std::string text = info.CreateConvText(Sources(plain.get(), 0));
  EXPECT_TRUE(LinesStarting(text, "II").empty());
  for (const char* label : {"AOI: ", "AEC: ", "AE CYCLE: "}) EXPECT_TRUE(LinesStarting(text, label).empty());
  EXPECT_EQ(LinesStarting(text, "ExposureTiming: ")[0], "ExposureTiming: LEGACY");
  EXPECT_EQ(LinesStarting(text, "EventFrameList: ")[0], "EventFrameList: ");

  // With both units: eight II lines, "(I.I.)" after the model, no shutter value, and the
  // AE lines with the cycle right after "AEC: ".
  JdFixtureOptions o = NormalRecording();
  o.playWord1594 = 0x0008;
  o.genFlags = 0x80;
  o.aeSwitch = 1;
  auto units = Gather(o, {Byte("PLAY", 205, 2), Byte("PLAY", 206, 9), Be16("PLAY", 202, 500),
                          Be16("PLAY", 1646, 0), Be16("PLAY", 192, 3)});
  text = info.CreateConvText(Sources(units.get(), 0));
  EXPECT_EQ(LinesStarting(text, "II").size(), 8u);
  EXPECT_NE(LinesStarting(text, "Type: ")[0].find("(I.I.)"), std::string::npos);
  EXPECT_EQ(LinesStarting(text, "ShutterSpeed: ")[0], "ShutterSpeed: ---(---)");
  EXPECT_NE(text.find("\nAOI: Undefined AEMarea\nAEC: HIGH\nAE CYCLE: 500 msec\n"), std::string::npos);
  EXPECT_EQ(LinesStarting(text, "IIExposureCount: ")[0], "IIExposureCount: 3");
}

TEST(FcdlPkvCnvInfoJd, MediaTypes) {
  const struct {
    uint16_t code;
    const char* want;
  } cases[] = {{0, "Media_Type: NON"}, {6, "Media_Type: NET"}, {7, "Media_Type: USB"}, {8, "Media_Type: Unknown"}};
  for (const auto& c : cases) {
    auto h = Gather(NormalRecording(), {Be16("GENP", 90, c.code)});
    CPkvCnvInfoJd info;
    EXPECT_EQ(LinesStarting(info.CreateConvText(Sources(h.get(), 0)), "Media_Type: ")[0], c.want) << c.code;
  }
}

TEST(FcdlPkvCnvInfoJd, EventAbsoluteTimeList) {
  // The entries' last field counts microseconds (up to 999); the text stays while at least one
  // entry reads, and goes when none does.
  JdFixtureOptions micro = EventRecording();
  micro.blocks[1].stamp.fraction = 900;
  JdFixtureOptions laterBad = EventRecording();
  laterBad.blocks[3].stamp.millisecond = 1500;  // no time of day
  JdFixtureOptions allBad = laterBad;
  allBad.blocks[1].stamp.millisecond = 1500;
  const struct {
    const char* name;
    JdFixtureOptions options;
    bool kept;
  } cases[] = {{"microseconds", micro, true}, {"second entry unreadable", laterBad, true},
               {"no entry readable", allBad, false}};
  for (const auto& c : cases) {
    auto h = Gather(c.options);
    CPkvCnvInfoJd info;
    const std::string line = LinesStarting(info.CreateConvText(Sources(h.get(), 0)), "Event AbsTime List:")[0];
    if (c.kept)
      EXPECT_EQ(line, "Event AbsTime List:" + h->GetPlay()->GetEventInfo()) << c.name;
    else
      EXPECT_EQ(line, "Event AbsTime List:") << c.name;
  }
}

TEST(FcdlPkvCnvInfoJd, FallbacksForMissingSources) {
  // No header and no colour converter: every line keeps its label with the fallback value.
  ConvTextSources none;
  none.params.FcFileType = 3;
  CPkvCnvInfoJd info;
  ExpectGolden("info-missing-sources.txt", info.CreateConvText(none));

  // The JD class without the conversion's recomputation leaves BlockInfoUS empty; the AVI text
  // chunk of a TIFF output quotes no file information.
  auto h = Gather(NormalRecording());
  CPkvPropJd jd;
  jd.SetAviChunk(true);
  const std::string text = jd.CreateText(Sources(h.get(), 2));
  EXPECT_EQ(LinesStarting(text, "BlockInfoUS:")[0], "BlockInfoUS:");
  EXPECT_NE(text.find("; File Information ------------------------\n\n"), std::string::npos);
  // A new text starts from an empty list.
  EXPECT_EQ(jd.CreateText(Sources(h.get(), 2)), text);
}

}  // namespace
}  // namespace fcdl
