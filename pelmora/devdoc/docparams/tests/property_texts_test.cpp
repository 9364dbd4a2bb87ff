// Camera property texts built from documents that answer a table of values: the JD and VOKA
// Eye lists, the recording-information section and its event lists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pelmora/devdoc/docparams/CamPropety.h"
#include "pelmora/devdoc/docparams/CamPropetyQv.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace pelmora {
namespace {

class PropDoc : public testing::FakeCamDoc {
 public:
  PropDoc() {
    SetConnected(true);
    SetMemoryEmpty(false);
    blockTextUnit = 1;
  }
  int rate = 1000;
  std::string blocks = "1/0 240115103000 000 000 -100..199";
  std::map<std::string, std::string> v;
  std::map<int, int32_t> params;

  std::string Get(const std::string& key) const {
    auto it = v.find(key);
    return it == v.end() ? std::string("---") : it->second;
  }
  int GetFrameRate() const override { return rate; }
  std::string GetBlockInfoText() const override { return blocks; }
  std::string GetPlayRecMethodText() override { return Get("method"); }
  std::string GetRecMethodText() override { return Get("recmethod"); }
  std::string GetPlayEstModeText() override { return Get("est"); }
  std::string GetEstModeText() override { return Get("recest"); }
  std::string GetRelTimeBaseText() override { return Get("relbase"); }
  std::string GetEventFrameText() override { return Get("events"); }
  std::string GetPlayRecTimeText() override { return Get("triggerlist"); }
  int32_t GetParamLong(int id) override { return params.count(id) ? params[id] : 0; }
  std::string GetPlayAutoExposureText() override { return Get("ae"); }
  std::string GetRecAutoExposureText() override { return Get("recae"); }
  std::string GetTrigFilterText() override { return Get("filter"); }
  std::string GetPlayCustomShutterText() override { return Get("custom"); }
  std::string GetTrigIfTypeText() override { return Get("trigif"); }
  std::string GetTrigIfPolarity1Text() override { return Get("polarity"); }
  int32_t GetTriggerValue() override { return 12; }
  std::map<int, std::string> ptext;
  std::string GetParamText(int id) override { return ptext.count(id) ? ptext[id] : "---"; }
  std::string GetPlayExposureModeText() override { return Get("expmode"); }
  std::string GetTrigIfPolarity2Text() override { return Get("polarity2"); }
  std::string GetTimeSourceCaption() override { return Get("timesource"); }
  std::string GetTrigSyncText() override { return Get("trigsync"); }
  std::string GetPlayEstSyncText() override { return Get("estsync"); }
  std::string GetTrecSwText() override { return Get("trecsw"); }
  std::string GetCamInfoText(bool) override { return Get("caminfo"); }
  std::string GetRecCamInfoText(bool) override { return Get("reccaminfo"); }
  int GetTrecRatePair(std::string& a, std::string& b) override {
    a = Get("trecA");
    b = Get("trecB");
    return 1;
  }
};

AbsTime Time(const char* text) { return ParseAbsTime(text, 0, 2); }

std::string Section(const std::string& text) {
  return text.substr(text.find(CCamPropetyBase::kHeaderLabel));
}

void Sample(const std::string& name, const std::string& text) {
  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (folder == nullptr) return;
  std::filesystem::create_directories(folder);
  std::ofstream(std::filesystem::path(folder) / name) << text;
}

class PropertyTexts : public ::testing::Test {
 protected:
  void TearDown() override { SetCamPropertyDebug(0); }
};

TEST_F(PropertyTexts, JdOneBlockEventRecording) {
  PropDoc doc;
  doc.texts["GetRecRateText"] = "1000";
  doc.texts["GetFrameSizeText"] = "512x512";
  doc.v = {{"method", "EVENT"}, {"est", "OFF"},     {"relbase", "FRAME"},
           {"events", "120 300 120"}, {"ae", "ON CENTER HIGH 4"}, {"recae", "OFF FULL"},
           {"filter", "123"}, {"triggerlist", "1/24/01/15 10:30:00 100 000"}};
  doc.params = {{3023, 3000}, {2019, 500}};
  doc.triggerTimes.Add(Time("24/01/15 10:30:00.120000"), 120);
  doc.eventTimes.Add(Time("24/01/15 10:30:00.300500"), 300);
  doc.SetFirstPos({0, -100});
  doc.SetLastPos({0, 199});

  CCamPropetyJd set(&doc);
  set.Update();
  const std::string text = set.FormatText();
  Sample("jd_event.txt", text);
  EXPECT_EQ(text.substr(0, 36), "Frame_Rate: 1000\nFrame_Size: 512x512");
  EXPECT_NE(text.find("\nShutterSpeed: 3k(333us)\n"), std::string::npos);
  EXPECT_NE(text.find("\nREC ShutterSpeed: 0k(2000us)\n\n"), std::string::npos);
  EXPECT_NE(text.find("\nRecBeginFrame: 1: -100\n"), std::string::npos);
  EXPECT_NE(text.find("\nCustomTriggerValue: 12\n"), std::string::npos);
  EXPECT_NE(text.find("\nAEC: HIGH\nAE CYCLE: 4\n"), std::string::npos);
  EXPECT_NE(text.find("\nREC AEC: OFF\nREC AE CYCLE: -1\n"), std::string::npos);
  EXPECT_NE(text.find("\nTriggerFrameList: 0\n"), std::string::npos);
  EXPECT_NE(text.find("\nREC Pixel Bit Depth: 10bit\n"), std::string::npos);
  EXPECT_EQ(text.find("REC CustomShutterValueNumerator"), std::string::npos);  // debug only
  EXPECT_EQ(Section(text),
            "; Recording Information -------------------\n"
            "Recording Mode: Event\n"
            "Field,Frame No.,Absolute Time,Relative Time,Event Time\n"
            "Top Frame,-100,24/01/15 10:29:59.900000,-0000.100000\n"
            "Bottom Frame,+199,24/01/15 10:30:00.199000,+0000.199000\n"
            "Trigger Frame,+120,24/01/15 10:30:00.120000,+0000.120000,24/01/15 10:30:00.120000\n"
            "T0 Frame,+0,24/01/15 10:30:00.000000,+0000.000000\n"
            "Event(1),+300,24/01/15 10:30:00.300000,+0000.300000,24/01/15 10:30:00.300500\n"
            "\n");

  // Relative times counted from the first trigger-time entry.
  doc.v["relbase"] = "TRIG";
  CCamPropetyJd trig(&doc);
  trig.Update();
  EXPECT_NE(trig.FormatText().find("\nT0 Frame,+0,24/01/15 10:30:00.000000,-0000.120000\n"),
            std::string::npos);

  SetCamPropertyDebug(1);
  CCamPropetyJd debug(&doc);
  debug.Update();
  EXPECT_NE(debug.FormatText().find("REC CustomShutterValueNumerator: 0\n"), std::string::npos);
}

TEST_F(PropertyTexts, RecordingInformationCases) {
  // Untimed (EST1) event recording: placeholders, with the event-time column.
  PropDoc est;
  est.v = {{"method", "EVENT"}, {"est", "EST1"}, {"events", "5"}};
  CCamPropetyJd a(&est);
  a.Update();
  EXPECT_EQ(Section(a.FormatText()),
            "; Recording Information -------------------\nRecording Mode: Event\n"
            "Field,Frame No.,Absolute Time,Relative Time,Event Time\n"
            "Top Frame,+0,--/--/-- --:--:--.------,---.------\n"
            "Bottom Frame,+0,--/--/-- --:--:--.------,---.------\n"
            "Trigger Frame,+0,--/--/-- --:--:--.------,---.------,--/--/-- --:--:--.------\n"
            "T0 Frame,+0,--/--/-- --:--:--.------,---.------\n"
            "Event(1),+5,--/--/-- --:--:--.------,---.------,--/--/-- --:--:--.------\n\n");

  // No recording: no mode and header lines, an empty last line, no AOI line.
  PropDoc none;
  none.SetMemoryEmpty(true);
  none.v["ae"] = "ON CENTER";
  none.v["recae"] = "ON FULL HIGH 3";
  CCamPropetyJd b(&none);
  b.Update();
  EXPECT_EQ(Section(b.FormatText()), "; Recording Information -------------------\n\n");
  EXPECT_EQ(b.FormatText().find("\nAOI: "), std::string::npos);
  EXPECT_EQ(b.FormatText().find("\nAE CYCLE: "), std::string::npos);
  EXPECT_NE(b.FormatText().find("\nREC AE CYCLE: 3\n"), std::string::npos);

  // Frame rate 0: the section keeps its lines with empty values.
  PropDoc zero;
  zero.rate = 0;
  CCamPropetyJd c(&zero);
  c.Update();
  EXPECT_EQ(Section(c.FormatText()),
            "; Recording Information -------------------\nRecording Mode: \nField,\n\n");
  EXPECT_NE(c.FormatText().find("\nShutterSpeed: OPEN(---)\n"), std::string::npos);

  // No block: the three lines vanish.
  PropDoc noBlock;
  noBlock.blocks = "";
  CCamPropetyJd d(&noBlock);
  d.Update();
  EXPECT_EQ(Section(d.FormatText()), "; Recording Information -------------------\n");

  // Three multi-trigger blocks, and the same as a burst. The third block has no trigger entry:
  // its trigger time is the zero date-time and its interval counts from there.
  PropDoc multi;
  multi.blocks = "3/0 240115103000 000 000 0..99/1 240115103001 000 000 0..99/5 240115103002 000 000 0..99";
  multi.GetBlockList().Parse(2, multi.blocks, 1);
  multi.v = {{"method", "MULTI"}, {"est", "OFF"}, {"relbase", "FRAME"}, {"triggerlist", "x"}};
  multi.triggerTimes.Add(Time("24/01/15 10:30:00.050000"), 0);
  multi.triggerTimes.Add(Time("24/01/15 10:30:01.050000"), 0);
  CCamPropetyJd e(&multi);
  e.Update();
  const std::string mt = e.FormatText();
  Sample("jd_multi_trigger.txt", mt);
  EXPECT_NE(mt.find("\nBlocks : 3\n"), std::string::npos);
  EXPECT_NE(mt.find("\nTriggerFrameList: 0 0 0\n"), std::string::npos);
  EXPECT_EQ(Section(mt),
            "; Recording Information -------------------\nRecording Mode: Multi-Trigger\n"
            "Field,Top Frame,Top Time,Bottom Frame,Bottom Time,Trigger Time,Trigger Interval,T0 "
            "Time,Trigger Frame Time\n"
            "Block(1),+0,+0000.000000,+99,+0000.099000,24/01/15 10:30:00.050000,+0000.000000,"
            "24/01/15 10:30:00.000000,24/01/15 10:30:00.000000\n"
            "Block(2),+0,+0000.000000,+99,+0000.099000,24/01/15 10:30:01.050000,+0001.000000,"
            "24/01/15 10:30:01.000000,24/01/15 10:30:01.000000\n"
            "Block(3),+0,+0000.000000,+99,+0000.099000,00/00/00 00:00:00.000000,-758716200.050000,"
            "24/01/15 10:30:02.000000,24/01/15 10:30:02.000000\n"
            "\n");
  multi.v["method"] = "BURST";
  CCamPropetyJd f(&multi);
  f.Update();
  const std::string burst = Section(f.FormatText());
  EXPECT_NE(burst.find("Recording Mode: Burst\n"), std::string::npos);
  EXPECT_NE(burst.find("Burst Start Time,Burst Interval,Top Absolute Time,Burst Relative Time\n"),
            std::string::npos);

  // A burst of two blocks with running frame numbers: top and bottom times count from the first
  // block, the last two columns are the block's own time and its offset from trigger entry 0.
  PropDoc bursts;
  bursts.blocks = "2/0 240115103000 000 000 0..99/1 240115103001 000 000 100..199";
  bursts.GetBlockList().Parse(1, bursts.blocks, 1);
  bursts.v = {{"method", "BURST"}, {"est", "OFF"}, {"relbase", "FRAME"}, {"triggerlist", "x"}};
  bursts.triggerTimes.Add(Time("24/01/15 10:30:00.050000"), 0);
  bursts.triggerTimes.Add(Time("24/01/15 10:30:01.050000"), 0);
  CCamPropetyJd g(&bursts);
  g.Update();
  const std::string bt = g.FormatText();
  EXPECT_NE(bt.find("\nBlocks : 2\n"), std::string::npos);
  EXPECT_NE(bt.find("\nTriggerFrameList: 0\n"), std::string::npos);
  EXPECT_NE(Section(bt).find(
                "Block(1),+0,+0000.000000,+99,+0000.099000,24/01/15 10:30:00.050000,+0000.000000,"
                "24/01/15 10:30:00.000000,-0000.050000\n"
                "Block(2),+100,+0001.000000,+199,+0001.099000,24/01/15 10:30:01.050000,+0001.000000,"
                "24/01/15 10:30:01.000000,+0000.950000\n\n"),
            std::string::npos)
      << Section(bt);
}

TEST_F(PropertyTexts, VokaEyeList) {
  PropDoc doc;
  doc.texts["GetRecRateText"] = "5000";
  doc.texts["GetFrameSizeText"] = "1280x800";
  doc.texts["GetRecShutterText"] = "1/10000";
  doc.v = {{"trigif", "TRIG1"}, {"polarity", "POSI"}};
  {
    PropDoc filtered;
    filtered.v["filter"] = "123";
    CCamPropetyV4 f(&filtered);
    f.Update();
    EXPECT_NE(f.FormatText().find("\nTrigger Filter: 12.3 us\n"), std::string::npos);
  }
  CCamPropetyV4 set(&doc);
  set.Update();
  const std::string text = set.FormatText();
  Sample("voka_eye.txt", text);
  EXPECT_EQ(text,
            "Frame_Rate: 5000\nFrame_Size: 1280x800\nTriggerSelect: \nTrigger Filter: 0.0 us\n"
            "RecTriggerTime: ---\nComment: ---\nRecBeginFrame: 1: 0\nRecEndFrame: 1: 0\n"
            "PlayBeginFrame: 1: 0\nPlayEndFrame: 1: 0\nShutterSpeed: \nTrigger IF: TRIG1 POSI\n"
            "Pixel Bit Depth: ---\nBlack Balance: ---\nBlack Balance State: ---\n"
            "REC ShutterSpeed: 1/10000\nREC Black Blance:  ---\n");
}

TEST_F(PropertyTexts, QvSeriesLists) {
  SetCamParamTextSource([](int id) { return LoadString(id, kLangEnglish); });
  PropDoc doc;
  doc.texts["GetRecRateText"] = "2000";
  doc.texts["GetFrameSizeText"] = "640x480";
  doc.v = {{"method", "NORMAL"}, {"est", "OFF"}, {"recest", "OFF"}, {"relbase", "FRAME"},
           {"trigif", "TRIG1"}, {"polarity", "POSI"}, {"polarity2", "NEGA"},
           {"expmode", "LEGACY2"}, {"timesource", LoadString(210, kLangEnglish)},
           {"trigsync", "ON"}, {"trecsw", "ON"}, {"trecA", "4"}, {"trecB", "100"}};
  doc.ptext = {{3026, "10k"}, {3033, "1 1000000000 20000"}, {2026, "OPEN"},
               {2033, "1 1000 20000"}};
  CCamPropetyQv qv(&doc);
  qv.Update();
  const std::string text = qv.FormatText();
  Sample("qv.txt", text);
  EXPECT_NE(text.find("\nShutterSpeed: 10k(100.0us)\n"), std::string::npos);
  EXPECT_NE(text.find("\nREC ShutterSpeed: OPEN(20000us)\n"), std::string::npos);
  EXPECT_NE(text.find("\nTrigger IF: TRIG1 POSI CRNTOFF\n"), std::string::npos);
  EXPECT_NE(text.find("\nExposureTiming: T4 COMPATI\n"), std::string::npos);
  EXPECT_NE(text.find("\nCameraTime: Internal Time\n"), std::string::npos);
  EXPECT_NE(text.find("\nCustomShutterValueDenominator: 1000000000\n"), std::string::npos);
  EXPECT_EQ(text.find("CurrentFrame: "), std::string::npos);  // debug only
  EXPECT_EQ(text.find("REC CustomShutterValue Max: "), std::string::npos);
  doc.ptext[3033] = "1 1000 20000";
  CCamPropetyQv other(&doc);
  other.Update();
  EXPECT_NE(other.FormatText().find("\nShutterSpeed: 10k(100us)\n"), std::string::npos);
  // OPEN always shows the custom maximum, also when the camera reports none.
  doc.ptext[3026] = "OPEN";
  doc.ptext[3033] = "---";
  CCamPropetyQv open(&doc);
  open.Update();
  EXPECT_NE(open.FormatText().find("\nShutterSpeed: OPEN(0us)\n"), std::string::npos);

  doc.ptext[3026] = "OPEN";
  doc.ptext[3033] = "1 1000000000 20000";
  CCamPropetyQv8 da8(&doc);
  da8.Update();
  const std::string d = da8.FormatText();
  Sample("da8.txt", d);
  EXPECT_NE(d.find("\nShutterSpeed: OPEN(20.0us)\n"), std::string::npos);
  EXPECT_NE(d.find("\nCameraTime: Trigger Reset\n"), std::string::npos);
  EXPECT_NE(d.find("\nCameraSync: Internal\nFrame Straddling: ---\nVariable Frame Rate: \n"),
            std::string::npos);
  EXPECT_NE(d.find("\nREC CameraSync: Internal\nREC Frame Straddling: ---\n"
                   "REC Variable Frame Rate: 2000pps,100,500pps\n"),
            std::string::npos);

  SetCamPropertyDebug(1);
  doc.v["ae"] = "ON CENTER HIGH";
  CCamPropetyWK wk(&doc);
  wk.Update();
  const std::string w = wk.FormatText();
  Sample("wk1.txt", w);
  EXPECT_NE(w.find("\nAEC: HIGH\nSensorGain: ---\n"), std::string::npos);
  EXPECT_NE(w.find("\nREC Variable Frame Rate: 2000pps,100,500pps\nREC SensorGain: ---\n"),
            std::string::npos);
  EXPECT_NE(w.find("\nBlockInfo:"), std::string::npos);
  EXPECT_NE(w.find("\nBlockSaveInfo_NS:\n"), std::string::npos);
  EXPECT_NE(w.find("\nTriggerTimeList_NS : \n"), std::string::npos);
  EXPECT_NE(w.find("\nCurrentFrame: ---\nTMS: ---\nOSD DispMode: ---\n"), std::string::npos);
  EXPECT_NE(w.find("\nREC CustomShutterValue Max: 20000\n"), std::string::npos);
  // Nanosecond layouts in the event list.
  EXPECT_NE(w.find("T0 Frame,+0,24/01/15 10:30:00.000000000,+0000.000000000\n"), std::string::npos);
  SetCamParamTextSource(nullptr);
}

TEST_F(PropertyTexts, De5HeadLines) {
  PropDoc doc;
  doc.m_tableEntry.camNo = 2;
  doc.m_tableEntry.camNoText = "2";
  doc.m_tableEntry.SetHeadKindFromText("B1S4");
  doc.v = {{"caminfo", "1 P1V1 7 0,2 B1S4 9 0,3 B1S4 9 0,4 B1S4 9 0,5 B1S4 9 0,"},
           {"reccaminfo", "2/1 P1V1 3 1 240115 12:34:56/2 B1S4 4 2 240115 01:02:03"},
           {"est", "OFF"}, {"method", "NORMAL"}};
  CCamPropetyQv5 set(&doc);
  set.Update();
  const std::string text = set.FormatText();
  Sample("de5.txt", text);
  const std::string type = CDevCtlDoc::GetModelDisplayName("B1S4");
  EXPECT_EQ(text.substr(0, text.find("Frame_Rate: ")),
            "Camera head DRP Port: 2,3,4,5\nCamera head Type: " + type + "\nCamera head No: 2\n");
  EXPECT_NE(text.find(std::string(CCamPropetyBase::kHeaderLabel) +
                      "\nRecording Camera head DRP Port: 2,3,4,5\nRecording Camera head Type: " +
                      type + "\nRecording Camera head No: 2\nRecording Mode: Normal\n"),
            std::string::npos);

  // A head the camera does not report: mismatch; no recording: no recording lines.
  doc.m_tableEntry.SetHeadKindFromText("P2V2");
  doc.SetMemoryEmpty(true);
  CCamPropetyQv5 other(&doc);
  other.Update();
  const std::string t = other.FormatText();
  EXPECT_NE(t.find("Camera head Type: mismatch\nCamera head No: ---\n"), std::string::npos);
  EXPECT_EQ(t.find("Recording Camera head"), std::string::npos);
}

}  // namespace
}  // namespace pelmora
