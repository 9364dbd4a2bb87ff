// The batch library's conversion parameters read from small generated files.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/tests/TestFiles.h"

namespace pkvdconv {
namespace {

using test::TempFolder;
using test::WriteFcv;

struct Case {
  const char* name;
  const char* lines;
  std::function<void(const CConvParam&)> check;
};

TEST(ConvParam, ValueTable) {
  const Case cases[] = {
      {"empty section", "", [](const CConvParam& p) {
         CConvParam fresh;
         fresh.fileName = p.fileName;
         fresh.loaded = true;
         fresh.siFontSizeType = 0;  // a missing size counts as outside 0..2
         EXPECT_TRUE(p == fresh);
         EXPECT_EQ(p.rangeKind, -1);
         int32_t v = 0;
         EXPECT_FALSE(p.GetBeginFrame(v));
         EXPECT_FALSE(p.GetEndFrame(v));
       }},
      {"begin alone", "BEGIN_FRAME=100\n", [](const CConvParam& p) {
         EXPECT_EQ(p.rangeKind, CConvParam::kSlotFrameRanges);
         EXPECT_EQ(p.slotBeginFrame[0], 100);
         EXPECT_EQ(p.slotEndFrame[0], CConvParam::kUnsetEndFrame);
         int32_t v = 0;
         EXPECT_FALSE(p.GetBeginFrame(v));  // the unset end lies below the begin
       }},
      {"begin after end", "BEGIN_FRAME=100\nEND_FRAME=50\n", [](const CConvParam& p) {
         EXPECT_EQ(p.rangeKind, -1);
         int32_t v = 0;
         EXPECT_FALSE(p.GetBeginFrame(v));
         EXPECT_FALSE(p.GetEndFrame(v));
       }},
      {"single range", "BEGIN_FRAME=10\nEND_FRAME=20\n", [](const CConvParam& p) {
         int32_t b = 0, e = 0;
         EXPECT_TRUE(p.GetBeginFrame(b));
         EXPECT_TRUE(p.GetEndFrame(e));
         EXPECT_EQ(b, 10);
         EXPECT_EQ(e, 20);
         EXPECT_EQ(p.rangeKind, CConvParam::kSlotFrameRanges);
       }},
      {"slots 1 to 4", "BEGIN_FRAME2=10\nEND_FRAME5=20\n", [](const CConvParam& p) { EXPECT_EQ(p.rangeKind, 0); }},
      {"slots 4 to 1", "BEGIN_FRAME5=10\nEND_FRAME2=20\n", [](const CConvParam& p) { EXPECT_EQ(p.rangeKind, -1); }},
      {"one slot", "BEGIN_FRAME3=10\nEND_FRAME3=20\n", [](const CConvParam& p) {
         EXPECT_EQ(p.rangeKind, 2);
         int32_t v = 0;
         EXPECT_TRUE(p.GetSlotEndFrame(2, v));
         EXPECT_EQ(v, 20);
       }},
      {"a begin time", "BEGIN_TIME1=0.5\n", [](const CConvParam& p) {
         EXPECT_EQ(p.rangeKind, 1);
         double t = 0;
         EXPECT_TRUE(p.GetSlotBeginTime(0, t));
         EXPECT_DOUBLE_EQ(t, 0.5);
       }},
      {"first slot for the pair", "BEGIN_FRAME1=7\n", [](const CConvParam& p) {
         EXPECT_EQ(p.beginFrame, 7);
         EXPECT_EQ(p.endFrame, CConvParam::kUnsetEndFrame);
         EXPECT_EQ(p.slotBeginFrame[0], 7);
         EXPECT_EQ(p.rangeKind, 2);
       }},
      {"gain words", "GAIN_SEL=HIGH\n", [](const CConvParam& p) { EXPECT_EQ(p.gainSel, 12); }},
      {"gain number", "GAIN_SEL=7\n", [](const CConvParam& p) { EXPECT_EQ(p.gainSel, 7); }},
      {"gain lower case", "GAIN_SEL=high\n", [](const CConvParam& p) { EXPECT_EQ(p.gainSel, 0); }},
      {"font size 3", "SI_FONTSIZE_TYPE=3\n", [](const CConvParam& p) { EXPECT_EQ(p.siFontSizeType, 0); }},
      {"comment off keeps the position", "SI_REC_COMMENT=0\nSI_COMMENT_POS=2\n",
       [](const CConvParam& p) { EXPECT_EQ(p.siCommentPos, 4); }},
      {"comment position 9", "SI_COMMENT_POS=9\n", [](const CConvParam& p) { EXPECT_EQ(p.siCommentPos, 4); }},
      {"picture clamps", "SPI_IMG_S_WIDTH=1\nSPI_IMG_SIZE=5\nSPI_IMG_POSITION=0\n", [](const CConvParam& p) {
         EXPECT_EQ(p.spiImgSWidth, 78);
         EXPECT_EQ(p.spiImgSize, 0);
         EXPECT_EQ(p.spiImgPosition, 4);
       }},
      {"white balance 5 of class 1", "WB_SEL=5\n", [](const CConvParam& p) { EXPECT_EQ(p.wbSel, 0); }},
      {"white balance 5 of class 2", "WB_SEL=5\nCONVERT_TYPE=2\n", [](const CConvParam& p) { EXPECT_EQ(p.wbSel, 5); }},
      {"angle and flip", "CONVERT_ANGLE=-90\nTB_REVERS=2\n", [](const CConvParam& p) {
         EXPECT_EQ(p.convertAngle, 0);
         EXPECT_TRUE(p.tbRevers);
         EXPECT_FALSE(p.lrRevers);
       }},
      {"JPEG quality from QUALITY", "QUALITY=8000\n", [](const CConvParam& p) { EXPECT_EQ(p.jpegQuality, 8000); }},
      {"JPEG quality default", "", [](const CConvParam& p) { EXPECT_EQ(p.jpegQuality, 7500); }},
      {"node title", "NODE_TITLE=\n", [](const CConvParam& p) { EXPECT_EQ(p.nodeTitle, " "); }},
      {"event mark key", "DSP_EVTMK=0\n", [](const CConvParam& p) {
         EXPECT_TRUE(p.dspEvtMkPresent);
         EXPECT_EQ(p.dspEvtMk, 0);
       }},
      {"texts and reals", "WB_RGAIN=1.25\nGAMMA_COEFF=\nAVI_FPS_RATE=25\nIMAGE_TYPE=BW\n", [](const CConvParam& p) {
         EXPECT_DOUBLE_EQ(p.wbRGain, 1.25);
         EXPECT_FLOAT_EQ(p.gammaCoeff, -1.0f);
         EXPECT_EQ(p.aviFpsRate, 25);
         EXPECT_EQ(p.aviFpsScale, -1);
         EXPECT_EQ(p.imageType, "BW");
       }},
      {"16-bit field", "CONTRAST=65537\n", [](const CConvParam& p) { EXPECT_EQ(p.contrast, 1); }},
      {"custom switches", "SI_TYPE=3\nSI_CID=0\n", [](const CConvParam& p) {
         pelmora::CSpiParam spi;
         ASSERT_TRUE(p.GetSpiParam(spi));
         EXPECT_EQ(spi.GetValue(6), 0);
         EXPECT_EQ(spi.GetValue(0), 1);
       }},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CConvParam p;
    ASSERT_TRUE(p.Read(WriteFcv(dir.File("case.fcv"), c.lines)));
    EXPECT_TRUE(p.loaded);
    c.check(p);
  }
}

TEST(ConvParam, FilesThatAreNotFound) {
  TempFolder dir;
  CConvParam p;
  EXPECT_FALSE(p.Read(""));
  EXPECT_FALSE(p.Read(dir.File("missing.fcv")));
  WriteFcv(dir.File(".hidden.fcv"), "QUALITY=1\n");
  EXPECT_FALSE(p.Read(dir.File(".hidden.fcv")));
  EXPECT_EQ(p.quality, -1);  // nothing changed
  EXPECT_FALSE(p.loaded);
}

TEST(ConvParam, GettersWithTheirUnsetValues) {
  CConvParam p;
  int32_t i = 0;
  int16_t s = 0;
  EXPECT_FALSE(p.GetFccHandler(i));
  EXPECT_FALSE(p.GetCustomLutMin(s));
  EXPECT_FALSE(p.GetHue(s));
  EXPECT_TRUE(p.GetJpegQuality(i));
  i = 5;
  EXPECT_FALSE(p.GetRgbMatrix(i));
  EXPECT_EQ(i, -1);  // stored in either case
  p.crectX = 3;
  int32_t x = 0, y = 0;
  EXPECT_FALSE(p.GetCutRectPos(x, y));
  int lut = 9;
  EXPECT_FALSE(p.GetLutType(lut));
  EXPECT_EQ(lut, 9);
  p.lutSel = "ODD";
  EXPECT_FALSE(p.GetLutType(lut));
  EXPECT_EQ(lut, -1);
  p.SetLutType(2);
  EXPECT_TRUE(p.GetLutType(lut));
  EXPECT_EQ(lut, 2);
  p.SetLutType(7);
  EXPECT_EQ(p.lutSel, "CUSTOM");
  p.SetSlotBeginFrame(3, 42);
  EXPECT_EQ(p.slotBeginFrame[3], 42);
  EXPECT_EQ(p.slotBeginFrame[0], CConvParam::kUnsetBeginFrame);
}

TEST(ConvParam, EqualityStartsWithTheFile) {
  TempFolder dir;
  const std::string path = WriteFcv(dir.File("a.fcv"), "QUALITY=1\n");
  CConvParam read, unread;
  ASSERT_TRUE(read.Read(path));
  unread.fileName = path;
  unread.quality = 1;
  EXPECT_FALSE(read == unread);  // one loaded, one not
  EXPECT_TRUE(CConvParam() == CConvParam());
  CConvParam other;
  other.hue = 3;
  EXPECT_FALSE(CConvParam() == other);
}

TEST(ConvParam, WriteReadsBack) {
  TempFolder dir;
  CConvParam p;
  p.quality = 9000;
  p.siType = 3;
  p.spi.SetValue(2, 0);
  p.wbRGain = 1.5;
  p.coverBmpFile = "cover.bmp";
  p.writeRange = true;
  p.beginFrame = 3;
  p.endFrame = 9;
  ASSERT_TRUE(p.Write(dir.File("w.fcv")));
  CConvParam back;
  ASSERT_TRUE(back.Read(dir.File("w.fcv")));
  EXPECT_EQ(back.quality, 9000);
  EXPECT_EQ(back.spi.GetValue(2), 0);
  EXPECT_DOUBLE_EQ(back.wbRGain, 1.5);
  EXPECT_EQ(back.coverBmpFile, "cover.bmp");
  int32_t b = 0;
  EXPECT_TRUE(back.GetBeginFrame(b));
  EXPECT_EQ(b, 3);
}

}  // namespace
}  // namespace pkvdconv
