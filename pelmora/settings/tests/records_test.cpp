// The records that keep their own keys in the options file, and the colour-text rule.

#include <gtest/gtest.h>

#include "pelmora/settings/ColorText.h"
#include "pelmora/settings/IoSignalParam.h"
#include "pelmora/settings/OsdParam.h"
#include "pelmora/settings/SpiParam.h"
#include "pelmora/settings/UserSetting.h"
#include "settings_test_util.h"
#include "ulvolib/Utility/IniFile.h"

namespace {

using namespace pelmora;

class SettingsRecords : public settings_test::TempDirTest {};

TEST(OptionsColorText, HexadecimalOnlyAfterExactly0x) {
  const struct {
    const char* text;
    std::optional<ColorRef> expected;
  } cases[] = {
      {"0x00FF00", 0x00FF00u}, {"0xff", 0xFFu},          {"255", 0xFFu},
      {"-1", 0xFFFFFFFFu},     {" 12 ", 12u},            {"0X10", std::nullopt},
      {"0x", std::nullopt},    {"0xG1", std::nullopt},   {"red", std::nullopt},
      {"", std::nullopt},      {"0x1FFFFFFFF", std::nullopt}, {"12abc", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColorText(c.text), c.expected) << c.text;
  EXPECT_EQ(FormatColorHex(0xFF), "0x0000FF");
  EXPECT_EQ(FormatColorHex(0x12345678), "0x12345678");
}

TEST_F(SettingsRecords, UserSettingRefusesValuesOutsideTheirSets) {
  WriteFile(Path("o.ini"),
            "[USER_SETTING2]\nQV_SYNC_TIME=4\nQV_SYNC_SIGNAL=-1\nQV_EXP_TIMING=2\n"
            "TRIGGER_FILTER=12\nEST_FILTER=\nEXPOSURE_PHASE=360\nVOKA_TRIG_DELAY=15999999.9\n"
            "JD_SYNC_TIME=1\n"
            "[USER_SETTING3]\nTRIGGER_FILTER=6600\nEXPOSURE_PHASE=90\nEST_FILTER=abc\n");
  CUserSetting two;
  two.Read(Path("o.ini"), "2", "");
  EXPECT_EQ(two.qvSyncTime, 0);
  EXPECT_EQ(two.qvSyncSignal, 0);
  EXPECT_EQ(two.qvExpTiming, 2);
  EXPECT_EQ(two.triggerFilter, "12.0");
  EXPECT_EQ(two.estFilter, "0.0");
  EXPECT_EQ(two.exposurePhase, "0");
  EXPECT_EQ(two.vokaTrigDelay, "15999999.9");
  EXPECT_EQ(two.jdSyncTime, 1);
  CUserSetting three;
  three.Read(Path("o.ini"), "3", "");
  EXPECT_EQ(three.triggerFilter, "20.0");
  EXPECT_EQ(three.exposurePhase, "90");
  EXPECT_EQ(three.estFilter, "0.0");

  ASSERT_TRUE(two.Write(Path("w.ini"), "1", "_X"));
  const ulvo::RIniFile w(Path("w.ini"));
  EXPECT_EQ(w.GetString("USER_SETTING1", "TRIGGER_FILTER_X", ""), "12.0");
  EXPECT_EQ(w.GetInt("USER_SETTING1", "QV_EXP_TIMING_X", -1), 2);
  CUserSetting back;
  back.Read(Path("w.ini"), "1", "_X");
  EXPECT_EQ(back.triggerFilter, "12.0");
  EXPECT_EQ(back.jdSyncTime, 1);
}

TEST_F(SettingsRecords, InputSignalAssignments) {
  WriteFile(Path("o.ini"),
            "[OPTION]\nIN_SIGNAL_TRIG_SEL_USER=4\nIN_SIGNAL_TRIG_SEL=5\nIN_SIGNAL_EST_SEL_SYS=3\n"
            "IN_SIGNAL_VOKA_TRIG_DELAY=16000000\nIN_SIGNAL_VOKA_TRIG1=2\n"
            "[ZELO]\nQV_SYNC_SIGNAL=3\nTRIGGER_FILTER=6553.5\nEST_FILTER_USER=7\n");
  CQvIOSignalParam io;
  ASSERT_TRUE(io.ReadIni(Path("o.ini")));
  EXPECT_EQ(io.userSet.triggerSelect, 4);
  EXPECT_EQ(io.currentSet.triggerSelect, 1);  // 5 is refused
  EXPECT_EQ(io.systemSet.estSelect, 3);
  EXPECT_EQ(io.currentSet.estSelect, 3);      // from the older ZELO key
  EXPECT_EQ(io.userSet.estSelect, 2);         // the older key serves only the current set
  EXPECT_EQ(io.currentSet.triggerFilter, "6553.5");
  EXPECT_EQ(io.userSet.estFilter, "7.0");
  EXPECT_EQ(io.currentSet.vokaTrigDelay, "0.0");
  EXPECT_EQ(io.currentSet.vokaTrig1, 2);
  EXPECT_EQ(io.setting, 0);                   // neither IN_SIGNAL_EPO nor IN_SIGNAL_SETTING
  EXPECT_EQ(&io.GetIoParam(-1), &io.systemSet);

  const struct {
    const char* text;
    int setting;
  } settings[] = {{"IN_SIGNAL_EPO=1\n", 2}, {"IN_SIGNAL_EPO=1\nIN_SIGNAL_SETTING=3\n", 2},
                  {"IN_SIGNAL_SETTING=3\n", 0}, {"IN_SIGNAL_SETTING=1\n", 1}};
  for (const auto& s : settings) {
    WriteFile(Path("s.ini"), std::string("[OPTION]\n") + s.text);
    CQvIOSignalParam p;
    p.ReadIni(Path("s.ini"));
    EXPECT_EQ(p.setting, s.setting) << s.text;
  }

  // The system set is never written.
  ASSERT_TRUE(io.WriteIni(Path("w.ini")));
  const ulvo::RIniFile w(Path("w.ini"));
  EXPECT_EQ(w.GetInt("OPTION", "IN_SIGNAL_TRIG_SEL_USER", -1), 4);
  EXPECT_EQ(w.GetString("OPTION", "IN_SIGNAL_EST_SEL_SYS", "<none>"), "<none>");
  EXPECT_EQ(w.GetString("ZELO", "EST_FILTER_USER", ""), "7.0");
  EXPECT_FALSE(io.ReadIni(""));
}

TEST_F(SettingsRecords, OnScreenDisplaySettings) {
  WriteFile(Path("o.ini"), "[ZELO]\nOSD_DISP=NONE\nQV_IBOX_DATE_TIME=NOW\nOSD_REL_TIME=5\n");
  CCS_QVODSParam osd;
  EXPECT_EQ(osd.GetSection(), "ZELO");
  ASSERT_TRUE(osd.ReadIni(Path("o.ini")));
  EXPECT_EQ(osd.display, "NONE");
  EXPECT_EQ(osd.displayMode, "ALWAYS");
  EXPECT_EQ(osd.iboxDateTime, "TRIG");
  EXPECT_EQ(osd.relTime, 5);
  EXPECT_EQ(osd.FormatRelTime(), "");
  WriteFile(Path("o.ini"), "[ZELO]\nQV_IBOX_DATE_TIME=CRNT\n");
  osd.ReadIni(Path("o.ini"));
  EXPECT_EQ(osd.iboxDateTime, "CRNT");
  EXPECT_EQ(OsdParam::ParseRelTime("frame"), -2);
  EXPECT_EQ(OsdParam::ParseRelTime("TRIG"), 1);
  osd.Clear();
  EXPECT_EQ(osd.FormatRelTime(), "");
  EXPECT_EQ(osd.GetSection(), "ZELO");
}

TEST_F(SettingsRecords, SuperimposeSwitches) {
  CSpiParam spi;
  EXPECT_EQ(spi.GetValue(9), 1);
  EXPECT_EQ(spi.GetValue(10), 0);
  spi.SetValue(3, 0);
  EXPECT_EQ(spi.WriteIni(Path("s.ini"), ""), 0);
  ASSERT_EQ(spi.WriteIni(Path("s.ini"), "SPI_CUSTOM"), 1);
  CSpiParam back;
  ASSERT_EQ(back.ReadIni(Path("s.ini"), "SPI_CUSTOM"), 1);
  EXPECT_EQ(back, spi);
  EXPECT_EQ(back.ReadIni("", "SPI_CUSTOM"), 0);
}

}  // namespace
