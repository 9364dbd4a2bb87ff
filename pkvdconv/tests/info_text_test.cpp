// The conversion information text: its file names, the source and destination parts, the
// shutter texts and the read-back of an earlier conversion's text.
#include <gtest/gtest.h>

#include <string>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/converters/ConverterFromBase.h"
#include "pkvdconv/converters/ConverterToBase.h"
#include "pkvdconv/tests/TestFiles.h"

namespace pkvdconv {
namespace {

using test::TempFolder;

class Source : public ConverterFromBase {
 public:
  bool ReadFrame(int32_t&, uint8_t*, uint32_t&) override { return false; }
};

class Destination : public ConverterToBase {
 public:
  bool WriteFrame(int32_t, const uint8_t*, uint32_t) override { return true; }
};

TEST(InfoText, FileNames) {
  EXPECT_EQ(InfoFileNameOf("/out/take.avi"), "/out/take_avi.txt");
  EXPECT_EQ(InfoFileNameOf("/out/take"), "/out/take_.txt");
  EXPECT_EQ(InfoFileNameOf("/out.d/take"), "/out.d/take_.txt");  // a dot of a folder is no extension
  EXPECT_EQ(ExtensionOf("/out/take"), "");
  EXPECT_EQ(ExtensionOf("/out/take.PKV"), "PKV");
}

TEST(InfoText, ShutterTexts) {
  EXPECT_EQ(ShortShutterText(500), "");
  EXPECT_EQ(ShortShutterText(2000), "2k");
  EXPECT_EQ(ShortShutterText(2500), "2k");
  EXPECT_EQ(ShortShutterText(0), "OPEN");
  EXPECT_EQ(ShortShutterText(-1), "CUSTOM");
  Source s;
  s.frameRate = 5000;
  struct Case {
    int32_t shutter, rate, num, den, display;
    const char* text;
  };
  const Case cases[] = {
      {2500, 5000, 0, 0, 0, "2.5k"},   {2000, 5000, 0, 0, 0, "2k"},     {0, 2050, 0, 0, 1000, "2.050k"},
      {0, 2500, 0, 0, 1000, "2.5k"},   {0, 3000, 0, 0, 1000, "3k"},     {0, 3000, 0, 0, 0, "OPEN"},
      {0, 3000, 0, 0, 3000, "OPEN"},   {-1, 1000, 1, 3, 0, "333333us"}, {-1, 1000, 1, 0, 0, "?us"},
      {-999, 1000, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    s.shutter = c.shutter;
    s.frameRate = c.rate;
    s.shutterNumerator = c.num;
    s.shutterDenominator = c.den;
    EXPECT_EQ(s.FormatShutterText(c.display), c.text) << c.shutter << " " << c.display;
  }
}

TEST(InfoText, ReadBackOfAnEarlierText) {
  Source s;
  s.ParseInfoText(
      "ID: 65\r\nType: jdr5\nCID: 7\nFrame_SRC_Rate: 500\nFrame_Rate: 250\nScene_No.: \nShutterValueNumerator: 1\n"
      "EventFrameList:   10 20 \nTriggerSelect: BURST\nRec_Time: 24/03/05 06:07:08.009420\n"
      "Conversion Range : -2  -> 5\nComment:  hello \n");
  EXPECT_EQ(s.id, "65");
  EXPECT_EQ(s.cameraType, "jd-ZR5");
  EXPECT_EQ(s.cid, "7");
  EXPECT_EQ(s.frameRate, 250);  // the destination line of the earlier conversion
  EXPECT_EQ(s.sceneNumber, -1);
  EXPECT_EQ(s.shutter, -1);     // no ShutterSpeed line
  EXPECT_EQ(s.shutterNumerator, 1);
  EXPECT_EQ(s.shutterDenominator, -1);
  EXPECT_EQ(s.eventFrameText, "10 20");
  EXPECT_EQ(s.triggerMode, 4);
  EXPECT_EQ(s.recordTime, "2024/03/05 06:07:08 009 353");
  EXPECT_EQ(s.firstFrame, -2);
  EXPECT_EQ(s.lastFrame, 5);
  EXPECT_EQ(s.comment, "hello");
  Source empty;
  empty.ParseInfoText("Frame_Rate: 0\nRec_Time: ----/--/-- --:--:--\n");
  EXPECT_EQ(empty.frameRate, 1000);
  EXPECT_EQ(empty.recordTime, "");
}

TEST(InfoText, SourceAndDestinationPartsInTheFile) {
  TempFolder dir;
  Source s;
  s.id = "65";
  s.cameraType = "jd-ZR5";
  s.cid = "7";
  s.firstFrame = -2;
  s.lastFrame = 5;
  s.recordTime = "2024/03/05 06:07:08 9 0";
  s.sceneNumber = 12;
  s.triggerMode = 4;
  s.comment = "a comment";
  s.frameRate = 500;
  s.width = 64;
  s.height = 48;
  s.shutter = 5000;
  s.shutterNumerator = 1;
  s.shutterDenominator = 5000;
  s.eventFrameText = "-1 3";
  Destination d;
  d.Open(dir.File("take.avi"));
  d.sourcePart = s.GetInfoText();
  d.frameRate = 500;
  d.width = 64;
  d.height = 48;
  d.shutter = 5000;
  d.SetOutputRange(-2, 5);
  d.requestedClass = 4;
  d.usedClass = 2;
  CConvParam p;
  ASSERT_TRUE(p.Read(test::WriteFcv(dir.File("job.fcv"), "QUALITY=80\n")));
  d.SetParameters(p);
  d.BeginWrite();
  const std::string expected =
      "ID: 65\nType: jd-ZR5\nCID: 7\nTopFrame: -2\nBottomFrame: 5\nRec_Time: 24/03/05 06:07:08.009000\n"
      "Scene_No.: 12\nTriggerSelect: ???\nComment: a comment\nFrame_SRC_Rate: 500\nFrame_SRC_Size: 64x48\n"
      "Shutter_SRC_Speed: 5k\nShutterValueNumerator: 1\nShutterValueDenominator: 5000\n"
      "EventFrameList:   -1 3\nEventTimeList: -0000.002000 +0000.006000 \n"
      "Frame_Rate: 500\nFrame_Size: 64x48\nShutter_Speed: 5k\nFile Type : avi\nConversion Range : -2  -> 5\n\n"
      "CONV_TYPE_TARGET=4\nCONV_TYPE_ACTUAL=2\n\n"
      "[CONV_PARAM]\nQUALITY=80\n\n";
  EXPECT_EQ(d.BuildInfoText(), expected);
  std::string crlf;
  for (char c : expected) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(test::ReadAll(dir.File("take_avi.txt")), crlf);
  // Read back accepting CR LF.
  Source again;
  again.path = dir.File("take.avi");
  EXPECT_EQ(again.ReadInfoText(), expected);
  // A record time that does not parse prints dashes; an unwritable folder gives no file.
  s.recordTime = "yesterday";
  EXPECT_NE(s.GetInfoText().find("Rec_Time: ----/--/-- --:--:--\n"), std::string::npos);
  Destination nowhere;
  nowhere.Open(dir.File("missing/take.avi"));
  nowhere.BeginWrite();
  EXPECT_TRUE(test::ReadAll(dir.File("missing/take_avi.txt")).empty());
  // A sample beside the test's other outputs.
  test::WriteText(test::SampleFolder() + "/information_avi.txt", crlf);
}

TEST(InfoText, FindInfoValue) {
  const std::string text = "ID: \nCID: 7\nScene_No.: 3 \n";
  EXPECT_EQ(ConverterFromBase::FindInfoValue(text, "ID: "), "7");  // the first line with a value
  EXPECT_EQ(ConverterFromBase::FindInfoValue(text, "Scene_No.: "), "3");
  EXPECT_EQ(ConverterFromBase::FindInfoValue(text, "Comment: "), "");
}

}  // namespace
}  // namespace pkvdconv
