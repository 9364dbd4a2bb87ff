// The QV document's recording-parameter record, information texts, state text, context menu
// and status code, against a controller whose camera is a table of texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/docparams/CamPropetyQv.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/settings/PlayRecParam.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

// A document whose recording writers note the order they are called in; the calls named in
// `refused` fail.
class WriterOrderDoc : public CZeloV5Doc {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> refused;
  int SetShutterText(const std::string& t) override { return Note("shutter " + t); }
  int SetRecordRateText(const std::string& t) override { return Note("rate " + t); }
  int SetFrameSizeText(const std::string& t) override { return Note("size " + t); }
  int SetTriggerPosText(const std::string& t) override { return Note("trigger " + t); }
  int SetTriggerValue(int32_t v) override { return Note("value " + std::to_string(v)); }
  int SetEventRecording(bool on) override { return Note(on ? "event on" : "event off"); }
  int SetGainText(const std::string& t) override { return Note("gain " + t); }
  int SetEstModeText(const std::string& t) override { return Note("est " + t); }

 private:
  int Note(const std::string& text) {
    calls.push_back(text);
    return std::find(refused.begin(), refused.end(), text) == refused.end() ? 1 : 0;
  }
};

class InfoDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    doc.m_tableEntry.name = "QV-A";
    doc.m_tableEntry.ipAddress = "192.168.0.10";
    doc.m_tableEntry.cid = "0012";
    doc.m_tableEntry.devType = "qv5 ";
    cam().values[1502] = "READY";
    dir = std::filesystem::temp_directory_path() /
          ("camdocs-info-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    CurrentZeloV5SettingHosts() = {};
    SetCamParamTextSource(nullptr);
    std::filesystem::remove_all(dir);
  }
  camdocs_test::ScriptedV5Manage& cam() { return *ctl.camera; }

  camdocs_test::ScriptedV5Ctl ctl;
  WriterOrderDoc doc;
  platform::window::MessageBoxScript boxes;
  std::filesystem::path dir;
};

TEST_F(InfoDoc, RecordStoredAndAppliedInItsOrder) {
  const std::string path = (dir / "qv-settings.rec").string();
  cam().values[2021] = "5000";  // R_WB: a white balance the camera can take back
  ASSERT_TRUE(doc.StoreRecParam(path));
  CRecParam stored;
  ASSERT_TRUE(stored.Load(path));
  std::string text;
  EXPECT_TRUE(stored.GetItem(7, text));
  EXPECT_EQ(text, "FALSE");
  EXPECT_FALSE(stored.GetItem(6, text));   // SCENE is not the document's
  EXPECT_FALSE(stored.GetItem(24, text));  // nor LUT_SEL
  EXPECT_TRUE(stored.GetItem(1, text));
  EXPECT_EQ(text, "192.168.0.10");

  // Every setting present is applied, each on its own; custom shutter before shutter, rate
  // before size.
  CRecParam& record = doc.RecParam();
  record.SetItem(12, "500");
  record.SetItem(13, "512x256*");
  record.SetItem(14, "x2");
  record.SetItem(17, "1/1000");
  record.SetItem(18, "12.5us");
  record.SetItem(19, "CUSTOM");
  record.SetItem(20, "-500 frames");
  record.SetItem(23, "EST1 POSI NEGA");
  ASSERT_TRUE(record.Save(path));
  doc.calls.clear();
  EXPECT_EQ(doc.ApplyRecParam(path), 1);
  const std::vector<std::string> expected{"event off",       "rate 500",       "size 512x256*",
                                          "gain x2",         "shutter 12.5us", "shutter 1/1000",
                                          "trigger CUSTOM",  "value -500",     "est EST1 POSI NEGA"};
  EXPECT_EQ(doc.calls, expected);
  EXPECT_TRUE(doc.RecParam().unsetKeys.empty());

  // A writer the camera refuses does not stop the others, yet the whole is no success and the
  // record names what was not set.
  doc.refused = {"gain x2", "shutter 1/1000"};
  doc.calls.clear();
  EXPECT_EQ(doc.ApplyRecParam(path), CZeloV5Doc::kPartlySetRecParam);
  EXPECT_EQ(doc.calls, expected);
  EXPECT_EQ(doc.RecParam().unsetKeys, (std::vector<std::string>{"GAIN", "SHUTTER"}));
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::filesystem::path(out) / "qv-settings-offline.rec",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// A white balance the camera has not given reads as the bare unit ("K"), which no camera takes:
// the setting files keep none then, so loading one back sets the rest and leaves the white
// balance alone; a given one, and a monochrome camera's "---", are kept as shown.
TEST_F(InfoDoc, AWhiteBalanceTheCameraHasNotGivenIsKeptAsNone) {
  const std::string path = (dir / "qv-wb.rec").string();
  const struct {
    const char* answered;  // R_WB
    const char* colour;    // R_CAM_FILTER
    const char* kept;
  } rows[] = {{"", "RGB", ""}, {"5000", "RGB", "5000K"}, {"AUTO", "RGB", "AUTO"}, {"", "BW", "---"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string("[") + r.answered + "] " + r.colour);
    cam().values[2021] = r.answered;
    doc.m_strColourKind = r.colour;
    ASSERT_TRUE(doc.StoreRecParam(path));
    CRecParam stored;
    ASSERT_TRUE(stored.Load(path));
    std::string text;
    stored.GetItem(21, text);
    EXPECT_EQ(text, r.kept);
    CZeloParam entry;
    doc.FillCameraRecord(entry);
    EXPECT_EQ(entry.wb, r.kept);
    cam().sets.clear();
    EXPECT_EQ(doc.ApplyRecParam(path), 1);
    EXPECT_TRUE(doc.RecParam().unsetKeys.empty());
    for (const auto& set : cam().sets) EXPECT_NE(set.first, 2021) << set.second;
  }
}

TEST_F(InfoDoc, RecordOfAnotherCameraIsRefusedAndNothingWritten) {
  const std::string path = (dir / "other.rec").string();
  ASSERT_TRUE(doc.StoreRecParam(path));
  doc.RecParam().SetItem(14, "x2");  // the document's own setting, shown while offline
  struct Row {
    int item;
    const char* value;
  } rows[] = {{0, "QV-B"}, {1, "192.168.0.11"}, {2, "0013"}, {4, "qv8 "}};
  for (const Row& r : rows) {
    CRecParam other;
    ASSERT_TRUE(other.Load(path));
    other.SetItem(r.item, r.value);
    other.SetItem(14, "x4");
    ASSERT_TRUE(other.Save(path));
    doc.calls.clear();
    cam().sets.clear();
    EXPECT_EQ(doc.ApplyRecParam(path), CZeloV5Doc::kRejectedRecParam) << r.item;
    EXPECT_TRUE(doc.calls.empty()) << r.item;
    EXPECT_TRUE(cam().sets.empty()) << r.item;
    // The refused file leaves the document's own record as it was.
    std::string kept;
    EXPECT_TRUE(doc.RecParam().GetItem(14, kept) && kept == "x2") << r.item << " " << kept;
    EXPECT_TRUE(doc.RecParam().GetItem(0, kept) && kept == "QV-A") << r.item << " " << kept;
  }
  // A file that cannot be read applies nothing and is no success either.
  EXPECT_EQ(doc.ApplyRecParam((dir / "missing.rec").string()), 0);
}

TEST_F(InfoDoc, InformationTextsAndState) {
  cam().values[1564] = "1 QV 2 0,";
  cam().values[1058] = "PAL";
  cam().values[3036] = "EST2 POSI NEGA";
  EXPECT_EQ(doc.GetPoInfoText(true), "1 QV 2 0,");
  EXPECT_EQ(doc.GetStateText(), doc.GetStateString());
  // A single-image camera takes no configuration.
  EXPECT_EQ(doc.ApplyCameraConfig(), 0);
  EXPECT_TRUE(cam().sets.empty());
  cam().connected = false;
  doc.m_strState = "READY";
  EXPECT_EQ(doc.GetStateText(), "Detached");
  EXPECT_EQ(doc.GetPoInfoText(true), "");
  EXPECT_EQ(doc.GetPlayEstKind(), -1);
}

TEST_F(InfoDoc, PropertyTextIsTheQvPropertySetsText) {
  cam().values[1066] = "TRIG1 POSI NEGA";
  cam().values[1078] = "EXT";
  cam().values[1085] = "ON";
  cam().values[2054] = "2000 2000 1024x512 1024 512 1024 512";
  SetCamParamTextSource([](int id) { return LoadString(id); });  // as the shell installs it
  const std::string text = doc.GetPropertyText();
  CCamPropetyQv expected(&doc);
  expected.Update();
  EXPECT_EQ(text, expected.FormatText());
  const size_t trigger = text.find("\nTrigger IF: TRIG1 POSI CRNTOFF\n");
  const size_t custom = text.find("\nCustomFrameSize: 2000pps 1024x512\n");
  const size_t time = text.find("\nCameraTime: IRIG/K-HUB Time\n");
  ASSERT_NE(trigger, std::string::npos) << text;
  ASSERT_NE(custom, std::string::npos) << text;
  ASSERT_NE(time, std::string::npos) << text;
  EXPECT_LT(trigger, custom);
  EXPECT_LT(custom, time);
}

TEST_F(InfoDoc, ContextMenuItemsThatDoNotApply) {
  ZeloV5SettingHosts& hosts = CurrentZeloV5SettingHosts();
  bool locked = false;
  hosts.mainFrameLocked = [&] { return locked; };
  std::vector<int> items;
  cam().connected = false;
  doc.GetContextMenuItems(items);
  EXPECT_EQ(items, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
  // The camera list's right click shows the "QVCamera" sub-menu greyed by the same list.
  EXPECT_EQ(doc.GetContextMenuIndex(), 3);
  std::vector<int> greyed{42};
  doc.GetDisabledMenuItems(greyed);
  EXPECT_EQ(greyed, items);
  cam().connected = true;
  locked = true;
  items.clear();
  doc.GetContextMenuItems(items);
  EXPECT_EQ(items, (std::vector<int>{2, 0, 3, 4, 5, 6, 7, 9, 8, 11}));
  locked = false;
  items.clear();
  doc.m_strState = "VIEW";  // not ready: no segment scan, no download, no USB save
  doc.GetContextMenuItems(items);
  EXPECT_EQ(items, (std::vector<int>{4, 6, 7, 9}));

  // The USB save leaves the menu while the options hide it.
  hosts.hideUsbSave = [] { return true; };
  QMenu menu;
  menu.addAction("&Close")->setObjectName("id57602");
  menu.addAction("&USB Save...")->setObjectName("id33053");
  doc.UpdateContextMenu(&menu);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->objectName(), "id57602");
}

TEST_F(InfoDoc, StatusCodeFollowsTheBar) {
  ZeloV5SettingHosts& hosts = CurrentZeloV5SettingHosts();
  int barCode = doc.m_nStatusCode;
  int rowRefreshes = 0;
  hosts.barStatusCode = [&](CZeloV5Doc&) { return barCode; };
  hosts.refreshListRow = [&](CZeloV5Doc&) { ++rowRefreshes; };
  doc.RefreshStatusCode();
  EXPECT_EQ(rowRefreshes, 0);
  barCode = 3;
  doc.RefreshStatusCode();
  EXPECT_EQ(doc.m_nStatusCode, 3);
  EXPECT_EQ(rowRefreshes, 1);
}

TEST_F(InfoDoc, MissingTimeStampsAreNotedOnce) {
  ZeloV5SettingHosts& hosts = CurrentZeloV5SettingHosts();
  std::vector<std::string> warnings;
  bool option = false;
  hosts.timeStampWarning = [&] { return option; };
  hosts.showWarning = [&](const std::string& line) { warnings.push_back(line); };
  cam().values[3060] = "OFF";
  doc.UpdateWarningDisplay();
  EXPECT_TRUE(warnings.empty());
  option = true;
  doc.UpdateWarningDisplay();
  doc.UpdateWarningDisplay();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no timestamp information"), std::string::npos);
}

}  // namespace
}  // namespace pelmora
