// External synchronisation of the QV document: the three words of R_ESTMODE, the QV-3 rule,
// the captions of the sync dialogs and the remembered EST mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelmora/camdocs/v5/tests/SettingsFixture.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

using camdocs_test::WriteList;
using QvEstSync = camdocs_test::QvSettingsFixture<>;

constexpr int kEstMode = 2036;

TEST_F(QvEstSync, ModeWritesKeepThePolaritiesAndFollowTheQv3Rule) {
  struct Row {
    const char* devType;
    const char* camera;
    const char* given;
    int result;
    const char* written;  // nullptr: nothing written
    const char* remembered;
  } rows[] = {
      {"qv5 ", "OFF POSI NEGA", "EST1", 1, "EST1 POSI NEGA", "EST1"},
      {"qv3 ", "OFF POSI NEGA", "EST1", 1, "EST2 POSI NEGA", "EST1"},
      {"qv5 ", "OFF POSI NEGA", " ON ", 1, "ON POSI NEGA", "EST1"},
      {"qv5 ", "OFF POSI NEGA", " EST2 ", 1, "EST2 POSI NEGA", "EST2"},
      {"qv5 ", "EST2 POSI NEGA", "OFF", 1, "OFF POSI NEGA", "EST1"},
      {"qv5 ", "EST1 POSI NEGA", "EST1", 1, nullptr, "EST1"},  // already so
      {"qv5 ", "OFF POSI NEGA", "on", 0, nullptr, ""},
      {"qv5 ", "OFF POSI NEGA", "EST3", 0, nullptr, ""},
      {"qv5 ", "OFF POSI", "EST1", 0, nullptr, ""},
      {"qv5 ", "OFF POSI HIGH", "EST1", 0, nullptr, ""},
      {"qv5 ", "", "EST1", 0, nullptr, ""},
  };
  for (const Row& r : rows) {
    doc.m_tableEntry.devType = r.devType;
    doc.m_strLastEstMode.clear();
    cam().values[kEstMode] = r.camera;
    ClearSets();
    EXPECT_EQ(doc.SetEstModeText(r.given), r.result) << r.camera << " / " << r.given;
    const WriteList expected = r.written ? WriteList{{kEstMode, r.written}} : WriteList{};
    EXPECT_EQ(Sets(), expected)
        << r.camera << " / " << r.given;
    EXPECT_EQ(doc.GetLastEstModeText(), r.remembered) << r.camera << " / " << r.given;
  }
}

TEST_F(QvEstSync, WordsKindAndSettings) {
  cam().values[kEstMode] = "ON NEGA POSI";
  cam().values[3036] = "EST1 POSI POSI";
  EXPECT_EQ(doc.GetEstModeText(), "ON");
  EXPECT_EQ(doc.GetEstPolarity1Text(), "NEGA");
  EXPECT_EQ(doc.GetEstPolarity2Text(), "POSI");
  EXPECT_EQ(doc.GetPlayEstModeText(), "EST1");
  EXPECT_TRUE(doc.IsEstOn());
  EXPECT_EQ(doc.GetEstKindText(), "EST2");
  doc.m_tableEntry.devType = "qv3 ";
  EXPECT_EQ(doc.GetESTParam().polarity1, "---");
  doc.m_tableEntry.devType = "qv5 ";
  // Given words replace the camera's; empty and "---" keep them.
  EXPECT_EQ(doc.SetESTSettings("EST2", "---", "NEGA"), 1);
  EXPECT_EQ(doc.SetEstParamText("OFF POSI NEGA"), 1);
  EXPECT_EQ(doc.SetEstPolarity1Text(" POSI "), 1);
  EXPECT_EQ(doc.SetEstPolarity2Text("Posi"), 0);
  EXPECT_EQ(Sets(), (WriteList{{kEstMode, "EST2 NEGA NEGA"}, {kEstMode, "OFF POSI NEGA"}}));
  EXPECT_EQ(doc.GetLastEstModeText(), "EST2");
  Disconnect();
  EXPECT_EQ(doc.GetEstModeText(), "---");
  EXPECT_EQ(doc.GetESTParam().mode, "");
  EXPECT_EQ(doc.SetESTSettings("EST1", "POSI", "POSI"), 0);
}

TEST_F(QvEstSync, CaptionsAndTheRememberedMode) {
  const std::string internal = LoadString(4150), est = LoadString(4096), aest = LoadString(1935);
  cam().values[kEstMode] = "OFF POSI NEGA";
  EXPECT_EQ(doc.GetEstSyncCaption(), internal);
  // Nothing remembered yet: EST sync cannot be chosen back.
  EXPECT_EQ(doc.SetEstSyncCaption(est), 0);
  EXPECT_TRUE(Sets().empty());
  doc.RememberEstMode("EST2");
  EXPECT_EQ(doc.SetEstSyncCaption(est), 1);
  EXPECT_EQ(Sets(), (WriteList{{kEstMode, "EST2 POSI NEGA"}}));
  EXPECT_EQ(doc.GetEstSyncCaption(), est);
  EXPECT_EQ(doc.SetEstSyncCaption(internal), 1);
  EXPECT_EQ(cam().values[kEstMode], "OFF POSI NEGA");
  EXPECT_EQ(doc.GetLastEstModeText(), "EST2");  // OFF keeps the remembered mode

  // The recording in memory was made with the A-EST clock: its caption says so whatever the
  // mode, while the recording side in the same state is internal sync.
  doc.m_tableEntry.devType = "qv8 ";
  cam().values[3075] = "CLK";
  cam().values[3036] = "OFF POSI NEGA";
  EXPECT_EQ(doc.GetPlaySyncCaption(), aest);
  EXPECT_EQ(doc.GetRecSyncCaption(), internal);
  cam().values[3075] = "";
  cam().values[3036] = "EST1 POSI NEGA";
  EXPECT_EQ(doc.GetPlaySyncCaption(), est);

  struct Row {
    const char* before;
    const char* given;
    const char* after;
  } rows[] = {{"EST2", "OFF", "EST2"}, {"EST2", "ON", "EST1"}, {"", "---", "EST1"},
              {"", "OFF", "EST1"},     {"EST1", "EST2", "EST2"}, {"EST2", "---", "EST2"}};
  for (const Row& r : rows) {
    doc.m_strLastEstMode = r.before;
    doc.RememberEstMode(r.given);
    EXPECT_EQ(doc.GetLastEstModeText(), r.after) << r.before << " + " << r.given;
  }
}

TEST_F(QvEstSync, Choices) {
  std::vector<std::string> list;
  EXPECT_EQ(doc.GetEstModeChoiceList(list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"OFF", "EST1", "EST2"}));
  list.clear();
  doc.m_tableEntry.devType = "qv3 ";
  doc.GetEstModeChoices(list);
  EXPECT_EQ(list, (std::vector<std::string>{"EST2"}));
  list.clear();
  cam().values[kEstMode] = "OFF POSI NEGA";
  doc.m_tableEntry.devType = "qv8 ";
  EXPECT_EQ(doc.GetEstSyncCaptionChoices(list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{LoadString(4150), LoadString(4096), LoadString(1935)}));
  list.clear();
  cam().values[kEstMode] = "";
  EXPECT_EQ(doc.GetEstSyncCaptionChoices(list), 0);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace pelmora
