// Display texts of camera keywords from the program's string tables, in English and Japanese,
// and the control bar's synchronisation-source codes.

#include <gtest/gtest.h>

#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

class KeywordTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCamParamTextSource([](int id) { return LoadString(id); });
    SetCurrentLanguage(kLangEnglish);
  }
  void TearDown() override {
    SetCamParamTextSource(nullptr);
    SetCurrentLanguage(kLangEnglish);
  }
};

using Forward = std::string (*)(const std::string&);

TEST_F(KeywordTexts, EnglishBothWays) {
  const struct {
    Forward toDisplay;
    Forward fromDisplay;
    const char* keyword;
    const char* text;
  } pairs[] = {
      {FrameInfoKindToDisplay, FrameInfoKindFromDisplay, "C", "FRAME"},
      {FrameInfoKindToDisplay, FrameInfoKindFromDisplay, "O", "TIME"},
      {FrameInfoKindToDisplay, FrameInfoKindFromDisplay, "P", "MEMORY%"},
      {FrameInfoKindToDisplay, FrameInfoKindFromDisplay, "A", "ABS.TIME"},
      {DisplayTimingToDisplay, DisplayTimingFromDisplay, "STOP", "STOP"},
      {TriggerTimeRefToDisplay, TriggerTimeRefFromDisplay, "TRIG", "Trigger signal time"},
      {TextColorToDisplay, TextColorFromDisplay, "OFF", "OFF"},
      {TextColorToDisplay, TextColorFromDisplay, "BLK", "BLACK"},
      {ParseTriggerText, ShortTriggerText, "CRNT", "Current"},
      {ImageTriggerRefToDisplay, ImageTriggerRefFromDisplay, "FOLLOW", "追従"},
      {ImageTriggerRefToDisplay, ImageTriggerRefFromDisplay, "MANUAL", "TODO：未対応"},
      {TimeStampKindToDisplay, TimeStampKindFromDisplay, "EXPOSURE", "Exposure"},
      {PolarityToDisplay, PolarityToCamera, "POSI", "Posi"},
      {EpoPolarityToDisplay, EpoPolarityToCamera, "NEGATIVE", "Nega"},
      {CurrentToDisplay, CurrentToCamera, "NEGA", "CRNT OFF"},
      {ExtSyncSourceToDisplay, ExtSyncSourceFromDisplay, "EST", "ON (EST/A-EST)"},
      {EventMarkToDisplay, EventMarkFromDisplay, "ALL", "ALL"},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(p.toDisplay(p.keyword), p.text) << p.keyword;
    EXPECT_EQ(p.fromDisplay(p.text), p.keyword) << p.text;
    EXPECT_EQ(p.toDisplay("posi"), "posi");  // anything else passes through
    EXPECT_EQ(p.fromDisplay("???"), "???");
  }
  // One-way rows.
  EXPECT_EQ(FrameInfoKindToDisplay("N"), "FRAME");
  EXPECT_EQ(FrameInfoKindFromDisplay("NONE"), "C");
  EXPECT_EQ(ExtSyncSwitchToDisplay("OFF"), "Internal Sync");
  EXPECT_EQ(ExtSyncSwitchToDisplay("ON"), "EST Sync");
  EXPECT_EQ(ExtSyncSourceOnOff("INT"), "OFF");
  EXPECT_EQ(ExtSyncSourceOnOff("EST"), "ON");
  EXPECT_EQ(ExtSyncSourceOnOff("OFF"), "OFF");
}

TEST_F(KeywordTexts, JapaneseTablesAndTheOtherLanguage) {
  ASSERT_TRUE(SetCurrentLanguage(kLangJapanese));
  EXPECT_EQ(PolarityToDisplay("POSI"), LoadString(kIdsPosi, kLangJapanese));
  EXPECT_NE(PolarityToDisplay("POSI"), "Posi");
  EXPECT_EQ(PolarityToCamera("Posi"), "Posi");  // an English text does not match
  EXPECT_EQ(PolarityToCamera(LoadString(kIdsNega, kLangJapanese)), "NEGA");
  EXPECT_EQ(CurrentToCamera(CurrentToDisplay("POSI")), "POSI");
  EXPECT_EQ(FrameInfoKindFromDisplay(FrameInfoKindToDisplay("A")), "A");
  EXPECT_EQ(ParseTriggerText("TRIG"), "Trigger");  // fixed texts in every language
  std::string japaneseText = SyncSourceText(4);
  int32_t code = 0;
  SyncSourceCode(japaneseText, code);
  EXPECT_EQ(code, 4);
  SyncSourceCode("Trigger Reset", code = 0);
  EXPECT_EQ(code, 0);
  // Every id these texts use is in both tables.
  for (int id : {107, 108, 171, 172, 210, 211, 230, 233, 234, 235, 236, 237, 238, 239, 245, 246, 832, 833, 1934,
                 4006, 4007, 4086, 4087, 4096, 4150, 4265, 4266}) {
    EXPECT_FALSE(LoadString(id, kLangEnglish).empty()) << id;
    EXPECT_NE(LoadString(id, kLangJapanese), "") << id;
  }
}

TEST_F(KeywordTexts, WithoutATextSource) {
  SetCamParamTextSource(nullptr);
  EXPECT_EQ(PolarityToDisplay("POSI"), "POSI");  // a text that cannot be loaded matches nothing
  EXPECT_EQ(TextColorToDisplay("OFF"), "OFF");
  EXPECT_EQ(EventMarkFromDisplay(""), "NONE");  // the reverse compares with empty texts
  EXPECT_EQ(SyncSourceText(1), "");
}

TEST_F(KeywordTexts, SynchronisationSources) {
  const struct {
    int code;
    const char* text;
    const char* keyword;
    const char* estMode;
  } rows[] = {{1, "Internal Sync Time", "INT", "INT"},
              {2, "QV-HUB Time", "", "EST1"},
              {3, "IRIG/K-HUB Time", "", "EST2"},
              {4, "Trigger Reset", "EST", "EST2"},
              {0, "", "", ""},
              {5, "", "", ""}};
  for (const auto& r : rows) {
    EXPECT_EQ(SyncSourceText(r.code), r.text) << r.code;
    EXPECT_EQ(SyncSourceKeyword(r.code), r.keyword) << r.code;
    EXPECT_EQ(EstModeText(r.code), r.estMode) << r.code;
    if (r.code >= 1 && r.code <= 4) {
      int32_t code = -9;
      SyncSourceCode(r.text, code);
      EXPECT_EQ(code, r.code);
    }
  }
  int32_t code = -9;
  SyncSourceCode("other", code);
  EXPECT_EQ(code, -9);
  SyncCodeFromSource("EST", code);
  EXPECT_EQ(code, 4);
  SyncCodeFromSource("INT", code);
  EXPECT_EQ(code, 1);
  SyncCodeFromSource("EST1", code);
  EXPECT_EQ(code, 1);

  const struct {
    const char* keyword;
    bool flag;
    int32_t before;
    int32_t after;
  } est[] = {{"EST1", true, 0, 5},  {"EST1", false, 0, 4}, {"EST2", false, 2, 4}, {"OFF", false, 3, 1},
             {"OFF", true, 3, 5},   {"XYZ", true, -1, -1}, {"XYZ", true, 2, 5},   {"XYZ", false, 2, 2}};
  for (const auto& e : est) {
    int32_t c = e.before;
    SyncCodeFromEstMode(e.keyword, e.flag, c);
    EXPECT_EQ(c, e.after) << e.keyword << " " << e.flag << " " << e.before;
  }
}

}  // namespace
}  // namespace pelmora
