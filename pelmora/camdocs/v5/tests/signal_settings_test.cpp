// The QV document's synchronisation, lock, video-output and exposure settings and its trigger
// and signal interface, against a controller whose camera is a table of texts: what a setter
// writes (and in which order), what it refuses, and the captions shown for the camera's words.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using Sets = std::vector<std::pair<int, std::string>>;

class SignalDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
  }
  camdocs_test::ScriptedV5Manage& cam() { return *ctl.camera; }
  // The camera's values, then the sets of one call only.
  int Run(std::vector<std::pair<int, std::string>> values, const std::function<int()>& call) {
    for (auto& [id, text] : values) cam().values[id] = text;
    cam().sets.clear();
    return call();
  }

  camdocs_test::ScriptedV5Ctl ctl;
  CZeloV5Doc doc;
  platform::window::MessageBoxScript boxes;
};

TEST_F(SignalDoc, SyncSourceWritesTheIrigSwitchBeforeTheSyncMode) {
  EXPECT_EQ(Run({{1078, "INT"}, {1085, "OFF"}}, [&] { return doc.SetSyncSourceCaption("IRIG"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1085, "ON"}, {1078, "EXT"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetSyncSourceCaption("IRIG"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  // A refused IRIG switch leaves the sync mode alone.
  cam().refused = {1085};
  EXPECT_EQ(Run({}, [&] { return doc.SetSyncSourceCaption("INT"); }), 0);
  EXPECT_EQ(cam().sets, (Sets{{1085, "OFF"}}));
  EXPECT_EQ(cam().values[1078], "EXT");
  EXPECT_EQ(Run({}, [&] { return doc.SetSyncSourceCaption("int"); }), 0);
  EXPECT_TRUE(cam().sets.empty());
}

TEST_F(SignalDoc, SyncAndTimeSourceCaptions) {
  const std::string internal = LoadString(210), hub = LoadString(211), irig = LoadString(230);
  struct Row {
    const char* mode;
    const char* irig;
    std::string sync;
    std::string time;
  } rows[] = {{"INT", "ON", "INT", "---"},   {"INT", "OFF", "INT", internal},
              {"EXT", "ON", "IRIG", irig},   {"EXT", "OFF", "EXT", hub},
              {"", "ON", "IRIG", "---"},     {"", "", "", internal}};
  for (const Row& r : rows) {
    cam().values[1078] = r.mode;
    cam().values[1085] = r.irig;
    EXPECT_EQ(doc.GetSyncSourceCaption(), r.sync) << r.mode << "/" << r.irig;
    EXPECT_EQ(doc.GetTimeSourceCaption(), r.time) << r.mode << "/" << r.irig;
  }
  // The hub time writes the sync mode even when it already reads EXT.
  EXPECT_EQ(Run({{1078, "EXT"}, {1085, "OFF"}}, [&] { return doc.SetTimeSourceCaption(hub); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1078, "EXT"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetTimeSourceCaption(irig); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1085, "ON"}, {1078, "EXT"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetTimeSourceCaption(internal); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1085, "OFF"}, {1078, "INT"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetTimeSourceCaption("GPS"); }), 0);
  EXPECT_TRUE(cam().sets.empty());
}

TEST_F(SignalDoc, KeywordsAndTheirCaptionsBothWays) {
  // Locks: the state words read as switches; a command is resent unless the camera reports
  // that very text.
  cam().values[1543] = "PC";
  EXPECT_EQ(doc.GetPcLockText(), "ON");
  EXPECT_EQ(doc.GetPadLockText(), "OFF");
  EXPECT_EQ(Run({}, [&] { return doc.SetPcLock("ON"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1543, "PCLK"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetPcLock("ON"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(Run({{1543, "BOTH"}}, [&] { return doc.SetPadLock("on"); }), 0);
  EXPECT_EQ(doc.GetPadLockText(), "ON");
  // Server mode: the given text is compared before it becomes the camera's word.
  cam().values[1553] = "PRESERVE";
  EXPECT_EQ(doc.GetServerModeText(), "SETTING");
  EXPECT_EQ(Run({}, [&] { return doc.SetServerModeText("SETTING"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1553, "PRESERVE"}}));
  // Exposure polarity: the keyword is not rewritten, the caption is.
  cam().values[1084] = "POSITIVE";
  EXPECT_EQ(doc.GetExposurePolarityCaption(), "Posi");
  EXPECT_EQ(Run({}, [&] { return doc.SetExposurePolarityCaption("POSITIVE"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(Run({}, [&] { return doc.SetExposurePolarityCaption("Posi"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1084, "POSITIVE"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetExposurePolarityCaption("positive"); }), 0);
  EXPECT_TRUE(cam().sets.empty());
  // Exposure mode.
  cam().values[2056] = "LEGACY2";
  cam().values[3056] = "ODD";
  EXPECT_EQ(doc.GetRecExposureModeCaption(), "T4 Compatible");
  EXPECT_EQ(doc.GetPlayExposureModeCaption(), "ODD");
  EXPECT_EQ(Run({}, [&] { return doc.SetExposureModeCaption("QV NATIVE"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{2056, "STANDARD"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetExposureModeCaption("LEGACY3"); }), 0);
  EXPECT_TRUE(cam().sets.empty());
  // Auto view and sync mode.
  cam().values[1083] = "ON";
  EXPECT_EQ(doc.GetAutoViewText(), "AUTO");
  EXPECT_EQ(Run({{1078, "EXT"}}, [&] { return doc.SetSyncMode("EXT"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(Run({}, [&] { return doc.SetSyncMode("IRIG"); }), 0);
  EXPECT_EQ(Run({}, [&] { return doc.SetSyncExternal(2); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1078, "INT"}}));
}

TEST_F(SignalDoc, VideoOutputAndAutoExposure) {
  cam().values[1026] = "OFF";
  EXPECT_FALSE(doc.IsVideoOutput());
  EXPECT_EQ(Run({}, [&] { return doc.SetVideoOutput(true); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1026, "ON"}}));
  EXPECT_TRUE(doc.IsVideoOutput());
  EXPECT_EQ(Run({}, [&] { return doc.SetVideoOutput(true); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  // The document's auto-exposure copy follows the request before the write, refused or not.
  cam().values[2052] = "OFF FULL";
  cam().refused = {2052};
  EXPECT_EQ(Run({}, [&] { return doc.SetAutoExposureText("ON CENTER HIGH"); }), 0);
  EXPECT_EQ(cam().sets, (Sets{{2052, "ON CENTER HIGH"}}));
  EXPECT_EQ(doc.m_aeSetting.on, 1);
  EXPECT_EQ(doc.m_aeSetting.area, "CENTER");
}

TEST_F(SignalDoc, TriggerInterfaceFieldSetters) {
  cam().values[1066] = "ANY POSI NEGA";
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigIfType(" trig1 "); }), 0);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigIfType(" TRIG1 "); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1066, "TRIG1 POSI NEGA"}}));
  EXPECT_EQ(doc.GetTrigIfTypeText(), "TRIG1");
  EXPECT_EQ(doc.GetTrigIfPolarity2Text(), "NEGA");
  // BOTH reaches G_TRIGIF only through the type setter or a whole text.
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigIf("BOTH", "", ""); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigIfText("TRIG2 NEGA NEGA"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1066, "TRIG2 NEGA NEGA"}}));
  // A camera that reported nothing gives nothing to merge into.
  EXPECT_EQ(Run({{1066, ""}}, [&] { return doc.SetTrigIfPolarity1("POSI"); }), 0);
  EXPECT_TRUE(cam().sets.empty());

  // The extended form takes display texts and merges ANY and BOTH too.
  cam().values[1105] = "TRIG1 POSI POSI";
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigIfExPolarity2("CRNT OFF"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1105, "TRIG1 POSI NEGA"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigIfExPolarity1(" Nega "); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1105, "TRIG1 NEGA NEGA"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigIfEx("ANY", "", ""); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1105, "ANY NEGA NEGA"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigIfExText("BOTH POSI"); }), 0);
  EXPECT_TRUE(cam().sets.empty());
  std::vector<std::string> list;
  EXPECT_EQ(doc.GetTrigIfExTypeChoices(list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"TRIG1", "TRIG2", "ANY", "BOTH"}));

  // DIO polarities.
  cam().values[1091] = "POSI NEGA POSI";
  EXPECT_EQ(Run({}, [&] { return doc.SetDio2("NEGA"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(Run({}, [&] { return doc.SetDio3(" NEGA"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1091, "POSI NEGA NEGA"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetDIOSettings("NEGA", "", "MID"); }), 0);
  EXPECT_TRUE(cam().sets.empty());
}

TEST_F(SignalDoc, ImageTriggerSwitchesAndRelativeTime) {
  // The document's image trigger follows the request even when the camera refuses it.
  cam().values[2063] = " OFF ";
  cam().refused = {2063};
  EXPECT_EQ(Run({}, [&] { return doc.SetImageTrigger("OFF"); }), 1);
  EXPECT_EQ(Run({}, [&] { return doc.SetImageTrigger("HIGH 40"); }), 0);
  EXPECT_EQ(doc.m_imageTrigger.mode, "HIGH");
  EXPECT_TRUE(doc.HasImageTriggerLevel());
  // The synchronisation switches exist on qv8 device types only.
  cam().values[2076] = "ON";
  doc.m_tableEntry.devType = "qv5 ";
  EXPECT_EQ(doc.GetTrigSyncText(), "");
  doc.m_tableEntry.devType = "qv8 ";
  EXPECT_EQ(doc.GetTrigSyncText(), "ON");
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigSync(" OFF "); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{2076, "OFF"}}));
  EXPECT_EQ(Run({}, [&] { return doc.SetTrigSync("AUTO"); }), 0);
  // Relative time: guarded against a camera that reported nothing.
  EXPECT_EQ(Run({{1102, ""}}, [&] { return doc.SetRelTimeBase("FRAME"); }), 1);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(Run({{1102, "TRIG"}}, [&] { return doc.SetRelTimeBase("FRAME"); }), 1);
  EXPECT_EQ(cam().sets, (Sets{{1102, "FRAME"}}));
  std::vector<std::string> list;
  EXPECT_EQ(doc.GetRelTimeBaseChoices(list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"Trigger frame time", "Trigger signal time"}));
}

TEST_F(SignalDoc, CaptionsFollowTheCurrentLanguage) {
  ASSERT_TRUE(SetCurrentLanguage(kLangJapanese));
  cam().values[1084] = "NEGATIVE";
  cam().values[1105] = "TRIG1 POSI POSI";
  const std::string posi = LoadString(171), crntOff = LoadString(108);
  EXPECT_EQ(doc.GetExposurePolarityCaption(), LoadString(172));
  const int japanese = Run({}, [&] { return doc.SetExposurePolarityCaption(posi); });
  const Sets polarity = cam().sets;
  const int english = Run({}, [&] { return doc.SetExposurePolarityCaption("Posi"); });
  const int current = Run({}, [&] { return doc.SetTrigIfExPolarity2(crntOff); });
  const Sets trigIf = cam().sets;
  SetCurrentLanguage(kLangEnglish);
  EXPECT_NE(posi, "Posi");
  EXPECT_EQ(japanese, 1);
  EXPECT_EQ(polarity, (Sets{{1084, "POSITIVE"}}));
  EXPECT_EQ(english, 0);  // the English caption is no text of the current language
  EXPECT_EQ(current, 1);
  EXPECT_EQ(trigIf, (Sets{{1105, "TRIG1 POSI NEGA"}}));
}

TEST_F(SignalDoc, WithoutConnectionNothingIsReadOrWritten) {
  cam().values = {{1078, "EXT"}, {1085, "ON"}, {1066, "TRIG1 POSI NEGA"}, {2076, "ON"},
                  {1543, "PC"},  {1091, "POSI POSI POSI"}};
  doc.m_tableEntry.devType = "qv8 ";
  cam().connected = false;
  const std::vector<std::function<std::string()>> getters = {
      [&] { return doc.GetSyncSourceCaption(); }, [&] { return doc.GetTimeSourceCaption(); },
      [&] { return doc.GetLockText(true); },      [&] { return doc.GetPcLockText(); },
      [&] { return doc.GetTrigIfTypeText(); },    [&] { return doc.GetTrigSyncText(); },
      [&] { return doc.GetDio1Text(); },          [&] { return doc.GetImageTriggerText(); },
      [&] { return doc.GetExposurePolarityCaption(); }};
  for (size_t i = 0; i < getters.size(); ++i) EXPECT_EQ(getters[i](), "---") << i;
  const std::vector<std::function<int()>> setters = {
      [&] { return doc.SetSyncSourceCaption("INT"); }, [&] { return doc.SetTimeSourceCaption(LoadString(211)); },
      [&] { return doc.SetPcLock("OFF"); },           [&] { return doc.SetTrigIfType("TRIG2"); },
      [&] { return doc.SetTrigIfExPolarity1("POSI"); }, [&] { return doc.SetDio1("NEGA"); },
      [&] { return doc.SetTrigSync("OFF"); },          [&] { return doc.SetExposureModeCaption("STANDARD"); },
      [&] { return doc.SetIrigSyncText("OFF"); }};
  for (size_t i = 0; i < setters.size(); ++i) EXPECT_EQ(setters[i](), 0) << i;
  std::vector<std::string> list;
  EXPECT_EQ(doc.GetImageTriggerChoices(list), 0);
  EXPECT_EQ(doc.GetTimeSourceChoices(list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(cam().sets.empty());
}

}  // namespace
}  // namespace pelmora
