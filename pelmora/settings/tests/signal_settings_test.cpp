// The input-signal, on-screen display and superimpose settings: their texts, comparisons and
// options-file round trips in a temporary folder.

#include <gtest/gtest.h>

#include <map>

#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/settings/IoSignalParam.h"
#include "pelmora/settings/OsdParam.h"
#include "pelmora/settings/SpiParam.h"
#include "settings_test_util.h"
#include "ulvolib/Utility/IniFile.h"

namespace {

using namespace pelmora;

// The display texts as the English string table has them.
class SignalTexts : public settings_test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    SetCamParamTextSource([](int id) {
      static const std::map<int, std::string> texts = {
          {107, "CRNT ON"}, {108, "CRNT OFF"}, {171, "Posi"}, {172, "Nega"}};
      const auto found = texts.find(id);
      return found == texts.end() ? std::string() : found->second;
    });
  }
  void TearDown() override {
    SetCamParamTextSource(nullptr);
    TempDirTest::TearDown();
  }
};

TEST_F(SignalTexts, ParsingAndFormatting) {
  CIoParamEx io;
  const std::pair<const char*, int> triggers[] = {{"TRIG1", 1}, {"TRIG2", 2}, {"ANY", 3}, {"BOTH", 4},
                                                  {"---", -1}, {"trig1", -2}, {"", -2}};
  for (auto [text, code] : triggers) {
    io.ParseTriggerSelect(text);
    EXPECT_EQ(io.triggerSelect, code) << text;
  }
  const std::pair<const char*, int> ests[] = {{"EST", 3}, {"EST1", 2}, {"EST2", 3}, {"OFF", -1},
                                              {"---", -1}, {"ON", -2}};
  for (auto [text, code] : ests) {
    io.ParseEstSelect(text);
    EXPECT_EQ(io.estSelect, code) << text;
  }
  io.ParseEstSelect("EST");
  EXPECT_EQ(io.FormatEstSelect(), "EST2");
  EXPECT_EQ(io.FormatEstSelectShort(), "EST2");
  io.estSelect = 1;
  EXPECT_EQ(io.FormatEstSelect(), "EST2");
  EXPECT_EQ(io.FormatEstSelectShort(), "EST");
  io.estSelect = 0;
  EXPECT_EQ(io.FormatEstSelect(), "OFF");
  EXPECT_EQ(io.FormatEstSelectShort(), "");

  const std::pair<const char*, int> polarities[] = {{"POSI", 2}, {"POSITIVE", 2}, {"NEGA", 1},
                                                    {"NEGATIVE", 1}, {"Posi", -2}, {"", -2}};
  for (auto [text, code] : polarities) EXPECT_EQ(ParsePolarity(text), code) << text;
  EXPECT_EQ(ParsePolarityText("Posi"), 2);
  EXPECT_EQ(ParsePolarityText("Nega"), 1);
  EXPECT_EQ(ParsePolarityText("POSI"), -2);
  EXPECT_EQ(CIoParam::ParseCurrentText("CRNT ON"), 2);
  EXPECT_EQ(CIoParam::ParseCurrentText("CRNT OFF"), 1);
  EXPECT_EQ(CIoParam::ParseCurrentText(""), -2);
  EXPECT_EQ(FormatPolarityText(1), "Nega");
  EXPECT_EQ(FormatPolarityText(2), "Posi");
  EXPECT_EQ(FormatCurrentText(2), "CRNT ON");
  EXPECT_EQ(FormatCurrentText(-1), "");
  EXPECT_EQ(FormatPolarity(1), "NEGA");
  io.epo = 2;
  EXPECT_EQ(io.FormatPolarity(), "POSITIVE");

  io.SetVokaTrig1Text("Nega");
  EXPECT_EQ(io.vokaTrig1, 1);
  EXPECT_EQ(io.GetVokaTrig1Text(), "Nega");
  io.SetVokaTrigDelay("12.5");
  EXPECT_EQ(io.GetVokaTrigDelay(), "12.5");
  CIoParam plain;
  plain.SetVokaTrig1(2);
  EXPECT_EQ(plain.GetVokaTrig1(), -2);
  EXPECT_EQ(plain.GetVokaTrig1Text(), "");

  // Unknown: every formatting member gives "---"; not applicable: empty texts.
  io.SetUnknown();
  for (const std::string& text : {io.FormatTriggerSelect(), io.FormatEstSelect(), io.FormatEstSelectShort(),
                                  io.FormatPolarity(), io.triggerFilter, io.estFilter, io.vokaTrigDelay})
    EXPECT_EQ(text, "---");
  EXPECT_EQ(io.vokaTrig1, -1);
  io.SetNone();
  for (const std::string& text : {io.FormatTriggerSelect(), io.FormatEstSelect(), io.FormatEstSelectShort(),
                                  io.FormatPolarity(), io.triggerFilter, io.GetVokaTrig1Text(),
                                  FormatPolarity(io.triggerJ1)})
    EXPECT_EQ(text, "");
  std::string out = "x";
  io.FormatTriggerSelect(out);
  EXPECT_EQ(out, "");
}

// The assignment's texts come from the set its choice names, signals counted after the EPO.
TEST(SignalSettings, TextsOfTheSetInUse) {
  CQvIOSignalParam param;
  param.userSet.epo = 1;
  param.userSet.triggerSelect = 3;
  param.userSet.triggerJ1 = 2;    // signal 1
  param.userSet.faultStatus = 1;  // signal 7
  param.currentSet.epo = 2;
  param.setting = 1;
  EXPECT_EQ(param.GetPolarityText(), "NEGATIVE");
  EXPECT_EQ(param.GetTriggerSelectText(), "ANY");
  EXPECT_EQ(param.GetSignalText1(), "POSI");
  EXPECT_EQ(param.GetSignalText7(), "NEGA");
  EXPECT_EQ(param.GetSignalText(0), "");
  EXPECT_EQ(param.GetSignalText(8), "");
  param.setting = 2;
  EXPECT_EQ(param.GetPolarityText(), "POSITIVE");
}

TEST(SignalSettings, Comparisons) {
  CIoParamEx a;
  CIoParamEx b;
  b.estSelect = 3;
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_TRUE(a.IsEqualIgnoringEst(b));
  EXPECT_TRUE(a.Compare(b, true, true, true));
  EXPECT_FALSE(a.Compare(b, false, true, false));
  EXPECT_TRUE(a.Compare(b, false, false, false));  // the signals are not compared
  b.vokaTrigDelay = "1.0";
  EXPECT_FALSE(a.IsEqualIgnoringEst(b));
  EXPECT_FALSE(a.Compare(b, true, false, true));
  EXPECT_TRUE(a.Compare(b, true, true, false));
  EXPECT_FALSE(a.IsEqualCopy(b));
  b.estSelect = a.estSelect;
  EXPECT_TRUE(a.IsEqual(b));   // the base part only
  EXPECT_FALSE(a.IsEqualEx(b));
  EXPECT_FALSE(a.IsEqualCopy(b));

  // A plain set compares as a set with the VOKA Eye's defaults.
  const CIoParam plain;
  EXPECT_TRUE(a.IsEqualCopy(plain));
  EXPECT_TRUE(plain.IsEqualCopy(b));  // the plain set sees the base part
  const CIoParam& asBase = b;
  EXPECT_FALSE(asBase.Compare(a, false, true, true));

  // Assigning keeps the VOKA Eye's fields, also through the three sets' assignment.
  CIoParamEx c;
  c.Assign(b);
  EXPECT_TRUE(c.IsEqualEx(b));
  c.Assign(plain);
  EXPECT_EQ(c.vokaTrigDelay, "1.0");
  CQvIOSignalParam one;
  one.userSet.vokaTrig1 = 2;
  one.setting = 1;
  CQvIOSignalParam two;
  two = one;
  EXPECT_EQ(two.userSet.vokaTrig1, 2);
  EXPECT_EQ(two.setting, 1);
  const CQvIOSignalParam three(one);
  EXPECT_EQ(three.GetIoParam(-1).vokaTrig1, 2);
  EXPECT_EQ(&three.GetIoParam(7), &three.systemSet);
}

TEST_F(SignalTexts, OptionsFileRoundTrips) {
  const struct {
    const char* value;
    const char* filter;
  } filters[] = {{"25", "25.0"}, {"12.5", "12.5"}, {"7000", "20.0"}, {"-1", "20.0"}, {"", "20.0"},
                 {"abc", "20.0"}, {"6553.5", "6553.5"}, {"6553.6", "20.0"}};
  for (const auto& f : filters) {
    WriteFile(Path("f.ini"), std::string("[ZELO]\nTRIGGER_FILTER=") + f.value + "\n");
    CQvIOSignalParam io;
    ASSERT_TRUE(io.ReadIni(Path("f.ini")));
    EXPECT_EQ(io.currentSet.triggerFilter, f.filter) << f.value;
  }

  // QV_SYNC_SIGNAL serves the current set only when IN_SIGNAL_EST_SEL is absent.
  WriteFile(Path("o.ini"), "[OPTION]\nIN_SIGNAL_EST_SEL_SYS=3\nIN_SIGNAL_EPO=2\n[ZELO]\nQV_SYNC_SIGNAL=3\n");
  CQvIOSignalParam io;
  ASSERT_TRUE(io.ReadIni(Path("o.ini")));
  EXPECT_EQ(io.currentSet.estSelect, 3);
  EXPECT_EQ(io.userSet.estSelect, 2);
  EXPECT_EQ(io.systemSet.estSelect, 3);
  EXPECT_EQ(io.setting, 2);  // IN_SIGNAL_EPO present, no IN_SIGNAL_SETTING
  WriteFile(Path("p.ini"), "[OPTION]\nIN_SIGNAL_EST_SEL=2\n[ZELO]\nQV_SYNC_SIGNAL=3\n");
  CQvIOSignalParam own;
  own.ReadIni(Path("p.ini"));
  EXPECT_EQ(own.currentSet.estSelect, 2);

  // Write and read back: the user and current sets and the choice; the system set only from
  // what the file holds under "_SYS".
  io.userSet.triggerSelect = 4;
  io.userSet.vokaTrigDelay = "100.5";
  io.currentSet.estFilter = "3.0";
  io.systemSet.triggerJ1 = 2;
  io.setting = 1;
  ASSERT_TRUE(io.WriteIni(Path("w.ini")));
  CQvIOSignalParam back;
  ASSERT_TRUE(back.ReadIni(Path("w.ini")));
  EXPECT_TRUE(back.userSet.IsEqualEx(io.userSet));
  EXPECT_TRUE(back.currentSet.IsEqualEx(io.currentSet));
  EXPECT_EQ(back.setting, 1);
  EXPECT_EQ(back.systemSet.triggerJ1, 1);
  const ulvo::RIniFile w(Path("w.ini"));
  EXPECT_EQ(w.GetString("ZELO", "EST_FILTER", ""), "3.0");
  EXPECT_EQ(w.GetString("OPTION", "IN_SIGNAL_VOKA_TRIG_DELAY_USER", ""), "100.5");
  EXPECT_FALSE(io.WriteIni(""));
}

TEST_F(SignalTexts, DisplayAndSuperimposeKeys) {
  // No key: every field keeps its value.
  WriteFile(Path("empty.ini"), "[ZELO]\nOTHER=1\n");
  CCS_QVODSParam osd;
  osd.display = "NONE";
  osd.relTime = 1;
  ASSERT_TRUE(osd.ReadIni(Path("empty.ini")));
  EXPECT_EQ(osd.display, "NONE");
  EXPECT_EQ(osd.relTime, 1);
  EXPECT_FALSE(osd.ReadIni(""));

  WriteFile(Path("osd.ini"), "[ZELO]\nOSD_REL_TIME=5\nQV_IBOX_DATE_TIME=CRNT\n");
  ASSERT_TRUE(osd.ReadIni(Path("osd.ini")));
  EXPECT_EQ(osd.relTime, 5);
  EXPECT_EQ(osd.FormatRelTime(), "");
  osd.relTime = -1;
  EXPECT_EQ(osd.FormatRelTime(), "---");
  ASSERT_TRUE(osd.WriteIni(Path("osd-w.ini")));
  CCS_QVODSParam osdBack;
  osdBack.ReadIni(Path("osd-w.ini"));
  EXPECT_EQ(osdBack.iboxDateTime, "CRNT");
  EXPECT_EQ(osdBack.relTime, -1);
  EXPECT_EQ(osdBack.display, "NONE");
  const ulvo::RIniFile written(Path("osd-w.ini"));
  EXPECT_EQ(written.GetString("ZELO", "OSD_DISP", ""), "NONE");  // the options file's section
  EXPECT_EQ(written.GetString("OPTION", "OSD_DISP", "<none>"), "<none>");

  WriteFile(Path("spi.ini"), "[SPI_CUSTOM]\nSI_FRAME=0\n");
  CSpiParam spi;
  spi.SetValue(0, 5);
  ASSERT_EQ(spi.ReadIni(Path("spi.ini"), "SPI_CUSTOM"), 1);
  EXPECT_EQ(spi.GetValue(4), 0);
  EXPECT_EQ(spi.GetValue(0), 5);
  for (int i : {1, 2, 3, 5, 6, 7, 8, 9}) EXPECT_EQ(spi.GetValue(i), 1) << i;
  EXPECT_EQ(spi.GetValue(-1), 0);
  spi.SetValue(10, 3);
  EXPECT_EQ(spi.GetValue(10), 0);
  EXPECT_EQ(spi.WriteIni(Path("none.ini"), ""), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("none.ini")));
}

}  // namespace
