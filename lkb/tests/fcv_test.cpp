// The conversion-parameter reader: value forms, absent keys, the order of the puts and the
// cut-out geometry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lkb/core/Fcv.h"

namespace lkb {
namespace {

class RecordingServer : public FcvTarget {
 public:
  void put(std::string_view property, double value) override {
    puts.emplace_back(std::string(property), value);
    if (property == "LutSel") lut = static_cast<int>(value);
  }
  int conversionClass() override { return cls; }
  int lutSel() override { return lut; }
  void convert() override { ++converts; }

  std::vector<std::pair<std::string, double>> puts;
  int cls = 2;
  int lut = 0;
  int converts = 0;
};

TEST(Fcv, GainForms) {
  struct Case {
    const char* line;
    int16_t gain;
  } cases[] = {{"GAIN_SEL=HIGH", 12}, {"GAIN_SEL=12", 12}, {"GAIN_SEL=", kFcvAbsent},
               {"GAIN_SEL=LOW", 0},   {"GAIN_SEL=NORMAL", 6}, {"OTHER=1", kFcvAbsent}};
  for (const Case& c : cases) {
    TFcv fcv;
    fcv.loadText(std::string("[CONV]\r\n") + c.line + "\r\n", "a.fcv");
    EXPECT_EQ(fcv.gainSel, c.gain) << c.line;
    RecordingServer server;
    fcv.apply(server, false);
    const bool put = !server.puts.empty() && server.puts[0].first == "Gain";
    EXPECT_EQ(put, c.gain != kFcvAbsent) << c.line;
  }
}

TEST(Fcv, ValuesThatFailTheLoad) {
  for (const char* text : {"GAIN_SEL=abc", "KNEE=-", "HUE=70000", "WB_RGAIN=1..5", "WB_RGAIN=."}) {
    TFcv fcv;
    fcv.loadText("KNEE=1\n", "old.fcv");
    EXPECT_THROW(fcv.loadText(text, "new.fcv"), FcvError) << text;
    EXPECT_EQ(fcv.fileName(), "old.fcv") << text;  // the earlier load stays
    EXPECT_EQ(fcv.knee, 1);
  }
  TFcv fcv;
  EXPECT_THROW(fcv.load("no-such-file.fcv"), FcvError);
  RecordingServer server;
  EXPECT_THROW(fcv.apply(server, true), FcvError);
  EXPECT_THROW(fcv.cutOutRect(), FcvError);
}

TEST(Fcv, ApplyOrderWhiteBalanceAndCustomLut) {
  TFcv fcv;
  fcv.loadText("WB_SEL=0\nWB_RGAIN=1.5\nWB_YRGAIN=2.25\nLUT_SEL=CUSTOM\nCUSTOM_LUT_MAX=200\n"
               "KNEE=1\nGAIN_SEL=HIGH\nRGB_MATRIX=-1\nRGB_MATRIX=3\n",
               "a.fcv");
  RecordingServer server;
  fcv.apply(server, true);
  const std::vector<std::pair<std::string, double>> expected = {
      {"Gain", 12}, {"Knee", 1}, {"WhiteBalance", 0}, {"WBGainR2", 2.25},
      {"RGBMatrixCorrect", 3}, {"LutSel", 2}, {"CustomLutMax", 200}};
  EXPECT_EQ(server.puts, expected);
  EXPECT_EQ(server.converts, 1);

  RecordingServer classOne;
  classOne.cls = 1;
  fcv.loadText("WB_SEL=3\nWB_RGAIN=1.5\n", "b.fcv");
  fcv.apply(classOne, false);
  EXPECT_EQ(classOne.puts, (std::vector<std::pair<std::string, double>>{{"WhiteBalance", 3}, {"LutSel", 2}}));
}

TEST(Fcv, Geometry) {
  TFcv fcv;
  fcv.loadText("CUT_SEL=1\nCRECT_X=100\nCRECT_Y=50\nCRECT_W=10\nCRECT_H=20\nRESIZE_SEL=1\n"
               "CONVERT_ANGLE=90\nTB_REVERS=1\n",
               "a.fcv");
  EXPECT_TRUE(fcv.cutOutPresent());
  EXPECT_EQ(fcv.cutOutRect(), (CutRect{100, 50, 740, 530}));
  EXPECT_EQ(fcv.scale(), 0.5);
  EXPECT_EQ(fcv.angle(), 90);
  EXPECT_TRUE(fcv.flip());
  EXPECT_FALSE(fcv.mirror());
  fcv.loadText("CUT_SEL=2\nCRECT_X=1\nCRECT_Y=2\nCRECT_W=10\nCRECT_H=20\n", "b.fcv");
  EXPECT_EQ(fcv.cutOutRect(), (CutRect{1, 2, 11, 22}));
  EXPECT_EQ(fcv.angle(), 0);
  fcv.loadText("CUT_SEL=2\nCRECT_X=1\nCRECT_Y=2\nCRECT_W=10\n", "c.fcv");
  EXPECT_EQ(fcv.cutOutRect(), CutRect{});
  fcv.loadText("CUT_SEL=0\n", "d.fcv");
  EXPECT_FALSE(fcv.cutOutPresent());
}

}  // namespace
}  // namespace lkb
