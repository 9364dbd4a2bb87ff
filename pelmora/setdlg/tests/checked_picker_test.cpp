// The frame straddling, camera time, camera sync and pixel bit depth pickers on DA-8 test
// documents: the frame-size questions before a value is applied, the restore order of Cancel,
// and the Detail settings' bit-depth question.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRadioButton>

#include <functional>
#include <memory>

#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CamSyncDlg.h"
#include "pelmora/setdlg/CheckedPickerFactory.h"
#include "pelmora/setdlg/FramaStraddlingDlg.h"
#include "pelmora/setdlg/PixelBitDepthDlg.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/setdlg/QvParameterSetFactory.h"
#include "pelmora/setdlg/tests/CheckedPickerTestDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

using testing::CheckedPickerTestDoc;
using testing::CheckedPickerTestGrid;
using Sets = std::vector<std::string>;

const std::vector<std::string> kTimes = {"Internal Sync Time", "QV-HUB Time", "IRIG/K-HUB Time",
                                         "Trigger Reset"};
const std::vector<std::string> kSyncs = {"Internal Sync", "EST Sync", "A-EST Sync(High accuracy)"};
// A frame-size table under which a 1000x500 frame cannot use trigger reset (1024x512 can).
const char* const kTrigResetTable = "1 2000 2000 1000x500 0 500 1000 0,2 2000 2000 1024x512 0 512 1024 0";

class CheckedPickers : public ::testing::Test {
 public:
  void SetUp() override {
    SetCamParamTextSource([](int id) { return LoadString(id, kLangEnglish); });
    SetFszQuestion([this](QWidget*, const std::string&, const std::string& message,
                          const std::string&, const std::string&) {
      questions.push_back(message);
      return answer;
    });
  }
  void TearDown() override {
    SetFszQuestion(nullptr);
    SetCamParamTextSource(nullptr);
    CurrentCheckedPickerHosts() = CheckedPickerHosts{};
  }

  static void Lists(CheckedPickerTestDoc& doc) {
    doc.lists[130] = {"ON", "OFF"};
    doc.lists[88] = kTimes;
    doc.lists[86] = kSyncs;
    doc.lists[59] = {"8bit", "10bit", "12bit"};
  }

  // Builds and shows the picker (the snapshot is taken as it appears).
  template <typename Dlg>
  std::unique_ptr<Dlg> Open(int column, std::vector<CDevCtlDoc*> docs) {
    auto dialog = std::make_unique<Dlg>(column, docs, docs.size() > 1 ? 1 : 0, &grid.link);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }

  CheckedPickerTestGrid grid;
  std::vector<std::string> questions;
  int answer = 1;  // 1 Yes / OK, 2 No / Cancel
};

TEST_F(CheckedPickers, CancelRestoresInOrder) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CCheckedPickerDlg>(CheckedPickers&, CDevCtlDoc*)> open;
    std::map<std::string, std::string> opening;  // before the picker shows
    std::map<std::string, std::string> changed;  // what the clicks and checks left
    Sets restored;
    int refreshes;
  };
  auto straddling = [](CheckedPickers& t, CDevCtlDoc* d) -> std::unique_ptr<CCheckedPickerDlg> {
    return t.Open<CFramaStraddlingDlg>(130, {d});
  };
  auto time = [](CheckedPickers& t, CDevCtlDoc* d) -> std::unique_ptr<CCheckedPickerDlg> {
    return t.Open<CCamSyncTimeDlg>(88, {d});
  };
  auto sync = [](CheckedPickers& t, CDevCtlDoc* d) -> std::unique_ptr<CCheckedPickerDlg> {
    return t.Open<CCamSyncSignalDlg>(86, {d});
  };
  auto depth = [](CheckedPickers& t, CDevCtlDoc* d) -> std::unique_ptr<CCheckedPickerDlg> {
    return t.Open<CPixelBitDepthDlg>(59, {d});
  };
  const std::map<std::string, std::string> moved = {
      {"rate", "1000"}, {"size", "640x480"}, {"trecrate", "4 20"}, {"trigger", "9"}};
  auto with = [&](std::map<std::string, std::string> extra) {
    extra.insert(moved.begin(), moved.end());
    return extra;
  };
  const Case cases[] = {
      {"straddling off: straddling before the frame", straddling, {}, with({{"wframe", "ON"}}),
       {"SetWFrame OFF", "SetRecFrameRateAndSize 2000 512x512", "SetTrecRate 2 10", "SetTriggerValue 5"}, 1},
      {"straddling on: the frame before straddling", straddling, {{"wframe", "ON"}}, with({{"wframe", "OFF"}}),
       {"SetRecFrameRateAndSize 2000 512x512", "SetWFrame ON", "SetTrecRate 2 10", "SetTriggerValue 5"}, 1},
      {"camera time without trigger reset: the time only", time, {{"trigsync", "---"}},
       with({{"time", "QV-HUB Time"}}), {"SetTimeSourceCaption Internal Sync Time"}, 1},
      {"camera time with trigger reset", time, {}, with({{"time", "Trigger Reset"}, {"trigsync", "ON"}}),
       {"SetTimeSourceCaption Internal Sync Time", "SetRecFrameRateAndSize 2000 512x512",
        "SetTrecRate 2 10", "SetTriggerValue 5"}, 1},
      // Internal sync makes this camera's trigger reset effective: a frame it takes comes first.
      {"sync signal making trigger reset effective", sync, {{"trigsync", "ON"}},
       with({{"sync", "EST Sync"}, {"estmode", "EST1"}}),
       {"SetRecFrameRateAndSize 1000 640x480", "SetEstSync LINE", "SetEstSyncCaption Internal Sync",
        "SetRecFrameRateAndSize 2000 512x512", "SetTrecRate 2 10", "SetTriggerValue 5"}, 1},
      {"sync signal", sync, {{"sync", "EST Sync"}, {"estmode", "EST1"}},
       with({{"sync", "A-EST Sync(High accuracy)"}}),
       {"SetEstSync LINE", "SetEstSyncCaption EST Sync", "SetRecFrameRateAndSize 2000 512x512",
        "SetTrecRate 2 10", "SetTriggerValue 5"}, 1},
      {"bit depth, never redrawn", depth, {}, with({{"depth", "8bit"}}),
       {"SetDepth 10bit", "SetRecFrameRateAndSize 2000 512x512", "SetTrecRate 2 10", "SetTriggerValue 5"}, 0},
      // Only the variable rate moved: the camera counts as unchanged.
      {"nothing changed", straddling, {}, {{"trecrate", "4 20"}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedPickerTestDoc doc("Left");
    Lists(doc);
    for (const auto& [k, v] : c.opening) doc.values[k] = v;
    grid.refreshes = 0;
    auto dialog = c.open(*this, &doc);
    ASSERT_EQ(dialog->Snapshot().size(), 1u);
    for (const auto& [k, v] : c.changed) doc.values[k] = v;
    dialog->OnCancel();
    EXPECT_EQ(doc.sets, c.restored);
    EXPECT_EQ(grid.refreshes, c.refreshes);
  }
  EXPECT_TRUE(questions.empty());
}

TEST_F(CheckedPickers, StraddlingOnAsksFirst) {
  CheckedPickerTestDoc doc("Left");
  Lists(doc);
  auto dialog = Open<CFramaStraddlingDlg>(130, {&doc});
  ASSERT_EQ(dialog->CurrentIndex(), 1);  // "OFF"

  // No: nothing is written and "OFF" keeps its check mark.
  answer = 2;
  dialog->ClickValue(0);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Left : Rate: 2000, Size: 640x480"), std::string::npos);
  EXPECT_TRUE(doc.sets.empty());
  EXPECT_EQ(dialog->GetCheckedIndex(), 1);
  EXPECT_TRUE(grid.updated.empty());

  // Yes: the proposed frame, then frame straddling.
  answer = 1;
  dialog->ClickValue(0);
  EXPECT_EQ(doc.sets, (Sets{"SetRecFrameRateAndSize 2000 640x480", "SetWFrame ON"}));
  EXPECT_EQ(dialog->GetCheckedIndex(), 0);

  // "OFF" is applied without a question.
  dialog->ClickValue(1);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(doc.values["wframe"], "OFF");
}

TEST_F(CheckedPickers, TriggerResetQuestions) {
  // A camera whose 1000x500 frame cannot use trigger reset.
  auto pivCamera = [](CheckedPickerTestDoc& doc) {
    Lists(doc);
    doc.SetFrame("2000", "1000x500");
    doc.values["table"] = kTrigResetTable;
  };
  {
    SCOPED_TRACE("camera time: trigger reset");
    CheckedPickerTestDoc doc("Left");
    pivCamera(doc);
    auto dialog = Open<CCamSyncTimeDlg>(88, {&doc});
    answer = 1;
    dialog->ClickValue(3);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("The Trigger Reset function cannot be selected", 0), 0u);
    EXPECT_EQ(doc.sets, (Sets{"SetRecFrameRateAndSize 2000 1024x512", "SetTimeSourceCaption Trigger Reset"}));
  }
  {
    SCOPED_TRACE("camera sync: internal sync with trigger reset on, refused");
    questions.clear();
    CheckedPickerTestDoc doc("Left");
    pivCamera(doc);
    doc.values["trigsync"] = "ON";
    doc.values["sync"] = "EST Sync";
    doc.values["estmode"] = "EST1";
    auto dialog = Open<CCamSyncSignalDlg>(86, {&doc});
    answer = 2;
    dialog->ClickValue(0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("If Internal Sync is selected, the Trigger Reset function becomes effective.", 0), 0u);
    EXPECT_TRUE(doc.sets.empty());
    EXPECT_EQ(dialog->GetCheckedIndex(), 1);
    // The value in force is applied again without a question; A-EST takes the CLK source.
    dialog->ClickValue(1);
    dialog->ClickValue(2);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(doc.sets, (Sets{"SetEstSync LINE", "SetEstSyncCaption EST Sync", "SetEstSync CLK",
                              "SetEstSyncCaption A-EST Sync(High accuracy)"}));
  }
  {
    SCOPED_TRACE("pixel bit depth");
    questions.clear();
    CheckedPickerTestDoc doc("Left");
    pivCamera(doc);
    doc.values["trigsync"] = "ON";
    auto dialog = Open<CPixelBitDepthDlg>(59, {&doc});
    answer = 1;
    dialog->ClickValue(0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(doc.sets, (Sets{"SetRecFrameRateAndSize 2000 1024x512", "SetDepth 8bit"}));
  }
}

TEST_F(CheckedPickers, CameraTimeAsksOverTheBarsCameras) {
  // The picker's camera has no frame straddling; the bar's DA-8 has it on a frame that does
  // not allow it. Both lists name it: it is listed once.
  CheckedPickerTestDoc picked("Picked"), barCamera("Bar");
  Lists(picked);
  picked.values["wframe"] = "---";
  barCamera.values["wframe"] = "ON";
  CurrentCheckedPickerHosts().qv8Docs = [&] { return std::vector<CDevCtlDoc*>{&barCamera}; };
  CurrentCheckedPickerHosts().frameDocs = [&] { return std::vector<CDevCtlDoc*>{&picked, &barCamera}; };
  picked.values["time"] = "Trigger Reset";
  auto dialog = Open<CCamSyncTimeDlg>(88, {&picked});
  answer = 2;
  dialog->ClickValue(1);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].rfind("If QV-HUB Time is selected", 0), 0u) << questions[0];
  const std::string line = "Bar : Rate: 2000, Size: 640x480";
  const size_t first = questions[0].find(line);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(questions[0].find(line, first + 1), std::string::npos);
  EXPECT_TRUE(picked.sets.empty());
  EXPECT_EQ(dialog->GetCheckedIndex(), 3);
}

TEST_F(CheckedPickers, CameraSyncAsksOverTheBarsCamerasWithTheChosenSync) {
  // EST on makes the bar camera's frame straddling effective on a frame that does not allow it;
  // the picker's own camera has no frame straddling.
  CheckedPickerTestDoc picked("Picked"), barCamera("Bar");
  Lists(picked);
  picked.values["wframe"] = "---";
  barCamera.values["wframe"] = "ON";
  CurrentCheckedPickerHosts().qv8Docs = [&] { return std::vector<CDevCtlDoc*>{&barCamera}; };
  CurrentCheckedPickerHosts().frameDocs = [&] { return std::vector<CDevCtlDoc*>{&picked}; };
  auto dialog = Open<CCamSyncSignalDlg>(86, {&picked});
  ASSERT_EQ(dialog->CurrentIndex(), 0);  // "Internal Sync"
  answer = 2;
  const std::pair<int, const char*> choices[] = {{1, "If EST Sync is selected"}, {2, "If A-EST Sync is selected"}};
  for (const auto& [index, opening] : choices) {
    SCOPED_TRACE(index);
    questions.clear();
    dialog->ClickValue(index);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind(opening, 0), 0u) << questions[0];
    EXPECT_NE(questions[0].find("Bar : Rate: 2000, Size: 640x480"), std::string::npos) << questions[0];
    EXPECT_TRUE(picked.sets.empty());
    EXPECT_TRUE(barCamera.sets.empty());
    EXPECT_EQ(dialog->GetCheckedIndex(), 0);
  }
}

TEST_F(CheckedPickers, CameraTimeListDropsIrigSyncTimeBesideHubTime) {
  CheckedPickerTestDoc doc("Left");
  doc.lists[88] = {"Internal Sync Time", "IRIG Sync Time", "IRIG/K-HUB Time", "Trigger Reset"};
  doc.values["time"] = "Trigger Reset";
  CCamSyncTimeDlg hub(88, {&doc}, 0, &grid.link);
  EXPECT_EQ(hub.Values(), (std::vector<std::string>{"Internal Sync Time", "IRIG/K-HUB Time", "Trigger Reset"}));
  EXPECT_EQ(hub.GetCurrentText(), "Trigger Reset");

  doc.values["time"] = "IRIG Sync Time";
  CCamSyncTimeDlg removed(88, {&doc}, 0, &grid.link);
  EXPECT_EQ(removed.CurrentIndex(), -1);

  doc.lists[88] = {"Internal Sync Time", "IRIG Sync Time"};
  CCamSyncTimeDlg plain(88, {&doc}, 0, &grid.link);
  EXPECT_EQ(plain.Values(), (std::vector<std::string>{"Internal Sync Time", "IRIG Sync Time"}));
  EXPECT_EQ(plain.GetCurrentText(), "IRIG Sync Time");
}

TEST_F(CheckedPickers, DetailSettingsBitDepthQuestion) {
  RegisterQvDetailDialogs();
  auto& hook = CurrentQvParameterSetHosts().confirmPivBitDepth;
  ASSERT_TRUE(hook);

  CheckedPickerTestDoc doc("Left");
  doc.SetFrame("2000", "1000x500");
  doc.values["table"] = kTrigResetTable;
  doc.values["trigsync"] = "ON";
  answer = 2;
  EXPECT_FALSE(hook(&doc, "8bit", nullptr));
  EXPECT_TRUE(doc.sets.empty());
  answer = 1;
  EXPECT_TRUE(hook(&doc, "8bit", nullptr));
  EXPECT_EQ(doc.sets, (Sets{"SetRecFrameRateAndSize 2000 1024x512"}));
  EXPECT_EQ(questions.size(), 2u);

  // Without trigger reset the depth goes through unasked.
  CheckedPickerTestDoc other("Right");
  other.values["trigsync"] = "---";
  EXPECT_TRUE(hook(&other, "8bit", nullptr));
  EXPECT_EQ(questions.size(), 2u);
  CurrentQvParameterSetHosts() = QvParameterSetHosts{};
}

TEST_F(CheckedPickers, GridCellsOpenThePickers) {
  const DevDialogRunner before = FindDevDialogRunner(DevDialog::GridCell);
  std::vector<std::string> passedOn;
  RegisterDevDialog(DevDialog::GridCell, [&](const DevDialogRequest& r) {
    passedOn.push_back(r.text);
    return DevDialogResult{};
  });
  RegisterCheckedPickerDialogs();
  CheckedPickerTestDoc doc("Left");
  doc.lists[130] = {"ON"};  // one value: the picker answers Cancel without a window
  DevDialogRequest request;
  request.dialog = DevDialog::GridCell;
  request.docs = {&doc};
  request.cellId = 130;
  for (const char* name : {"CFramaStraddlingDlg", "CCamSyncTimeDlg", "CCamSyncSignalDlg", "CPixelBitDepthDlg",
                           "CAECSelDlg", "CImgTrgSelDlg", "CExpRadioBtnDlg", "CCommentDlg"}) {
    request.text = name;
    EXPECT_EQ(RunDevDialog(request).code, 2) << name;
  }
  EXPECT_EQ(passedOn, (std::vector<std::string>{"CCommentDlg"}));
  RegisterDevDialog(DevDialog::GridCell, before);
}

}  // namespace
}  // namespace pelmora
