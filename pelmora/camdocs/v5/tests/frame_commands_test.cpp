// The QV camera frame's commands: the lock items over every camera, the live image size, the
// luminance encoding with the custom LUT, the segment count, split display, the quick selects
// with the AE / image-trigger exclusion and the custom frame dialog, and recording-setting
// files of another camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "pelmora/camdocs/v5/tests/frame_fixture.h"
#include "pelmora/docview/LuvexView.h"

namespace camdocs_test {
namespace {

namespace pw = platform::window;
using V5FrameCommands = V5FrameFixture;

TEST_F(V5FrameCommands, LockItemsFollowEveryCameraLockText) {
  ScriptedV5Ctl otherCtl;
  SplitV5Doc other;
  ASSERT_TRUE(other.OnNewDocument());
  other.m_nNode = 1;
  other.BindController(nullptr, &otherCtl);
  bar.v5Docs = {&doc, &other};
  cam().values[1543] = "ZIVE";
  otherCtl.camera->values[1543] = "NONE";
  EXPECT_TRUE(Update(33002).IsEnabled());
  EXPECT_TRUE(Update(33003).IsEnabled());
  EXPECT_FALSE(Update(33004).IsEnabled());

  // Lock: each camera not yet at the text gets it; the states are recomputed.
  cam().values[1543] = "JPLK";
  Run(33002);
  EXPECT_TRUE(SetsOf(1543).empty());
  ASSERT_EQ(otherCtl.camera->sets.size(), 1u);
  EXPECT_EQ(otherCtl.camera->sets[0].second, "JPLK");
  EXPECT_TRUE(bar.Has("UpdateDocStates all"));
}

TEST_F(V5FrameCommands, LiveSizeItemsCheckedByReductions) {
  struct Row {
    const char* text;
    int checked;  // 0: none
  } rows[] = {
      {"0 0 640 480 16384 16384", 32888},
      {"0 0 640 480 32768 32768", 32889},
      {"0 0 640 480 65536 65536", 32890},
      {"0 0 640 480 16384 32768", 0},
  };
  for (const Row& row : rows) {
    cam().values[1079] = row.text;
    for (int id = 32888; id <= 32890; ++id) {
      const pelmora::CCmdUI ui = Update(id);
      EXPECT_TRUE(ui.IsEnabled());
      EXPECT_EQ(ui.GetCheck() != 0, id == row.checked) << row.text << " item " << id;
    }
  }
  // Choosing 1/2 sends both reductions; a refusal is reported with the text sent.
  cam().values[1079] = "0 0 640 480 16384 16384";
  Run(32889);
  ASSERT_EQ(SetsOf(1079).size(), 1u);
  EXPECT_EQ(SetsOf(1079)[0].second, "0 0 640 480 32768 32768");
  cam().refused.insert(1079);
  Run(32890);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "LiveSettins Failed.\n0 0 640 480 65536 65536");
}

TEST_F(V5FrameCommands, CustomLutNeedsARecordingInReadyAndIsRestoredOnCancel) {
  cam().values[3064] = "NORMAL";
  cam().values[3071] = "1 2 3";  // a custom curve on the play side
  cam().values[3055] = "12";
  EXPECT_TRUE(Update(33115).IsEnabled());
  cam().values[3501] = "1";  // the memory is empty
  EXPECT_FALSE(Update(33115).IsEnabled());
  EXPECT_FALSE(Update(33083).IsEnabled());
  cam().values[3501] = "0";

  // The camera shows the curve while the dialog is open; Cancel puts the old choice back.
  Run(33115);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].dialog, pelmora::DevDialog::CustomLut);
  EXPECT_EQ(dialogs.requests[0].option, 106);
  const auto sets = SetsOf(3064);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].second, "CUSTOM");
  EXPECT_EQ(sets[1].second, "NORMAL");

  // OK keeps it.
  cam().sets.clear();
  dialogs.Answer(pelmora::DevDialogResult{pw::IDOK});
  Run(33115);
  ASSERT_EQ(SetsOf(3064).size(), 1u);
  EXPECT_EQ(cam().values[3064], "CUSTOM");
}

TEST_F(V5FrameCommands, SegmentCountAsksAndResets) {
  cam().values[1563] = "8GBx1 4GBx2 2GBx4";
  cam().values[1069] = "1";
  boxes.answer(pw::IDCANCEL);
  Run(32929);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("Segment size change: 8GBx1 -> 4GBx2"), std::string::npos);
  EXPECT_EQ(boxes.calls()[0].caption, "Warning");
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(devMain.waitDepth, 0);

  boxes.answer(pw::IDOK);
  Run(32929);
  EXPECT_TRUE(bar.Has("RemoveSegmentRows"));
  ASSERT_FALSE(cam().sets.empty());
  EXPECT_EQ(cam().sets.front().second, "2");
  EXPECT_EQ(doc.m_strSaveStatus, "Unsaved");
  EXPECT_EQ(devMain.waitDepth, 0);
}

TEST_F(V5FrameCommands, SplitOfTheSecondFourWithFourChannelsSendsAnEmptyList) {
  doc.split = true;
  options.liveDisplay = false;  // no live frames to wait for
  cam().values[1100] = "1 1 P1V1 1 0,1 2 P1V1 2 0,1 3 P1V1 3 0,1 4 P1V1 4 0,";
  cam().values[1070] = "1 00000001";
  Run(33141);
  ASSERT_EQ(SetsOf(1070).size(), 1u);
  EXPECT_EQ(SetsOf(1070)[0].second, "4 00000000");

  cam().sets.clear();
  Run(33140);
  ASSERT_EQ(SetsOf(1070).size(), 1u);
  EXPECT_EQ(SetsOf(1070)[0].second, "4 00001111");
  EXPECT_TRUE(bar.Has("RefreshSplitComposer"));
}

TEST_F(V5FrameCommands, AeAgainstImageTriggerAsksWhichStays) {
  QComboBox* ae = AddCombo(cameraBar, 1567, {"OFF", "LOW", "NORMAL", "HIGH"});
  QComboBox* trigger = AddCombo(cameraBar, 1927, {"OFF", "LOW", "MID", "HIGH"});
  cam().values[2052] = "OFF FULL NORMAL";
  cam().values[2063] = "ON LOW";
  doc.m_aeSetting.Parse(cam().values[2052]);

  // Cancel: nothing is sent and the AE select shows the camera's setting again.
  boxes.answer(pw::IDCANCEL);
  ae->setCurrentText("HIGH");
  frame->OnQuickSelectChanged(1567);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("AE cannot be used while using Image Trigger."), std::string::npos);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_NE(ae->currentText(), QStringLiteral("HIGH"));

  // OK: image trigger off first, then AE (the select was refilled from the camera above).
  ae->clear();
  ae->addItems({"OFF", "LOW", "NORMAL", "HIGH"});
  boxes.answer(pw::IDOK);
  ae->setCurrentText("HIGH");

  frame->OnQuickSelectChanged(1567);
  ASSERT_FALSE(SetsOf(2063).empty());
  EXPECT_EQ(SetsOf(2063).front().second.rfind("OFF", 0), 0u);
  EXPECT_EQ(trigger->currentText(), QStringLiteral("OFF"));
  EXPECT_FALSE(SetsOf(2052).empty());
  EXPECT_EQ(devMain.waitDepth, 0);
}

// A factory that looks at the custom-rate button while the dialog runs.
class ButtonWatchingFactory : public pelmora::IDevDialogFactory {
 public:
  explicit ButtonWatchingFactory(QAbstractButton* button) : button_(button), previous_(pelmora::SetDevDialogFactory(this)) {}
  ~ButtonWatchingFactory() override { pelmora::SetDevDialogFactory(previous_); }
  pelmora::DevDialogResult Run(const pelmora::DevDialogRequest& request) override {
    dialogs.push_back(request.dialog);
    checkedWhileOpen = button_->isChecked();
    return {};
  }
  std::vector<pelmora::DevDialog> dialogs;
  bool checkedWhileOpen = false;

 private:
  QAbstractButton* button_;
  pelmora::IDevDialogFactory* previous_;
};

TEST_F(V5FrameCommands, CustomRateOpensTheCustomFrameDialogWithItsButtonChecked) {
  QComboBox* rate = AddCombo(cameraBar, 1353, {"1000", "2000", "CUSTOM"});
  QCheckBox* button = AddCheck(cameraBar, 1397);
  ButtonWatchingFactory factory(button);
  rate->setCurrentText("CUSTOM");
  frame->OnQuickSelectChanged(1353);
  ASSERT_EQ(factory.dialogs.size(), 1u);
  EXPECT_EQ(factory.dialogs[0], pelmora::DevDialog::CustomFrame);
  EXPECT_TRUE(factory.checkedWhileOpen);
  EXPECT_FALSE(button->isChecked());
  EXPECT_TRUE(SetsOf(2020).empty());  // "CUSTOM" itself is never sent as a rate
}

// Loading and saving share the application's last used folder; a file that cannot be read
// leaves it as it was.
TEST_F(V5FrameCommands, RecordSettingsShareTheLastUsedFolder) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "v5frame_recdir";
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / "a.rec";
  pelmora::CRecParam record;
  record.SetItem(0, "OTHER");
  ASSERT_TRUE(record.Save(path.string()));
  struct ChoosingMain : pelmora::testing::RecordingFrameMain {
    std::string file;
    std::string ChooseRecordSettingFile() override { return file; }
  } chooser;
  pelmora::CurrentDevFrameHosts().main = &chooser;
  doc.m_strState = "ARM";
  std::string& folder = options.option.workingFolders[2];
  folder = "/kept/";

  chooser.file = (dir / "missing.rec").string();
  Run(32900);
  EXPECT_EQ(folder, "/kept/");

  chooser.file = path.string();
  Run(32900);
  EXPECT_EQ(folder, dir.string() + "/");

  main.saveFile = (std::filesystem::temp_directory_path() / "v5frame_saved.rec").string();
  Run(32901);
  EXPECT_EQ(main.saveFolder, dir.string() + "/");
  EXPECT_EQ(folder, std::filesystem::temp_directory_path().string() + "/");
  EXPECT_EQ(chooser.waitDepth, 0);
  pelmora::CurrentDevFrameHosts().main = &devMain;
  std::filesystem::remove(main.saveFile);
  std::filesystem::remove_all(dir);
}

TEST_F(V5FrameCommands, RecordSettingsOfAnotherCameraAreReported) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "v5frame_other.rec";
  pelmora::CRecParam record;
  record.SetItem(0, "OTHER");
  record.SetItem(2, "9999");
  ASSERT_TRUE(record.Save(path.string()));
  struct ChoosingMain : pelmora::testing::RecordingFrameMain {
    std::string file;
    std::string ChooseRecordSettingFile() override { return file; }
  } chooser;
  chooser.file = path.string();
  pelmora::CurrentDevFrameHosts().main = &chooser;
  doc.m_tableEntry.name = "QV-A";
  doc.m_tableEntry.cid = "1234";

  Run(32900);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("another camera"), std::string::npos);
  EXPECT_NE(boxes.calls()[0].text.find("OTHER"), std::string::npos);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(chooser.waitDepth, 0);

  // In ARM the file is read and nothing is sent or said.
  boxes.clear();
  doc.m_strState = "ARM";
  Run(32900);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_TRUE(doc.recParamFiles.empty());

  // A file of this camera: the record read once is applied (no file name goes to the document)
  // and its settings reach the camera.
  doc.m_strState = "READY";
  doc.m_tableEntry.ipAddress = "192.168.0.10";
  cam().values[2014] = "old";
  cam().values[2021] = "5000";  // R_WB: a white balance the camera can take back
  ASSERT_TRUE(doc.StoreRecParam(path.string()));
  cam().values[2014] = "new";
  doc.RecParam() = pelmora::CRecParam{};
  Run(32900);
  EXPECT_TRUE(boxes.calls().empty()) << (boxes.calls().empty() ? "" : boxes.calls()[0].text);
  EXPECT_EQ(doc.recParamFiles, (std::vector<std::string>{""}));
  EXPECT_EQ(SetsOf(2014), (std::vector<std::pair<int, std::string>>{{2014, "old"}}));
  pelmora::CurrentDevFrameHosts().main = &devMain;
  std::filesystem::remove(path);
}

// A file that cannot be read sets nothing, and a box says why.
TEST_F(V5FrameCommands, ARecordSettingFileThatCannotBeReadIsReported) {
  struct ChoosingMain : pelmora::testing::RecordingFrameMain {
    std::string ChooseRecordSettingFile() override {
      return (std::filesystem::temp_directory_path() / "v5frame_gone.rec").string();
    }
  } chooser;
  pelmora::CurrentDevFrameHosts().main = &chooser;
  doc.m_strState = "READY";
  Run(32900);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("cannot be read: " + chooser.ChooseRecordSettingFile() + ": no such file"),
            std::string::npos);
  EXPECT_NE(boxes.calls()[0].text.find("Nothing was set to '" + doc.GetDisplayName() + "'"), std::string::npos);
  EXPECT_TRUE(cam().sets.empty());
  EXPECT_EQ(chooser.waitDepth, 0);
  pelmora::CurrentDevFrameHosts().main = &devMain;
}

TEST_F(V5FrameCommands, BlockSelectorsKeepOrClampTheKeptFrame) {
  pelmora::SBIITEM block;
  block.blockNo = 1;
  block.recStart = -50;
  block.recEnd = 100;
  doc.blockList.blocks.push_back(block);
  struct Row {
    int id;
    int32_t kept;
    const char* moved;
  } rows[] = {
      {1234, 20, "move 1234 2 20"},     // inside the block: kept
      {1234, 500, "move 1234 2 100"},   // after it: its end
      {1235, -80, "move 1235 2 -50"},   // before it: its start
      {1233, 0, "move 1233 2 0"},
  };
  for (const Row& row : rows) {
    main.events.clear();
    main.selectorTexts[row.id] = "2";
    main.keptFrames[row.id] = row.kept;
    Run(row.id);
    ASSERT_EQ(main.events.size(), 1u) << row.id;
    EXPECT_EQ(main.events[0], row.moved);
  }
}

// The custom-AOI measurement is the open AE area dialog of the document, not the camera's AE
// area setting: the view's tools are refused, and the AOI item checked, only while it is open.
TEST_F(V5FrameCommands, CustomAoiMeasurementIsTheOpenAreaDialog) {
  struct Row {
    int dialogOpen;
    const char* cameraAe;
    bool refused;
  } rows[] = {
      {0, "ON CUSTOM NORMAL", false},  // custom area set in the camera, dialog closed
      {1, "OFF FULL NORMAL", true},    // dialog open, camera not (yet) on the custom area
      {1, "ON CUSTOM NORMAL", true},
      {0, "OFF FULL NORMAL", false},
  };
  for (const Row& row : rows) {
    boxes.clear();
    cam().values[2052] = row.cameraAe;
    doc.m_bAeAreaDlgShown = row.dialogOpen;
    Run(1046);
    EXPECT_EQ(boxes.calls().size(), row.refused ? 1u : 0u) << row.cameraAe << " open " << row.dialogOpen;
    if (row.refused && !boxes.calls().empty()) {
      EXPECT_EQ(boxes.calls()[0].text, "A Zoom Tool Cannot be used during Measurement");
    }
    EXPECT_EQ(Update(1799).GetCheck() != 0, row.dialogOpen != 0) << row.cameraAe;
  }

  // A mode change of a camera that is no longer connected ends the measurement.
  doc.m_bAeAreaDlgShown = 1;
  cam().connected = false;
  frame->OnCameraModeChanged(1, 0);
  EXPECT_EQ(doc.m_bAeAreaDlgShown, 0);
}

// The area is drawn with the plain pointer: the view's tool and full screen go off before the
// area dialog opens, and while it is open full screen is refused like the other tools.
TEST_F(V5FrameCommands, CustomAoiSwitchesTheViewToolsOffBeforeItsDialogOpens) {
  using pelmora::CPosInView;
  struct ToolsAtShow : pelmora::IAeAreaDialog {
    pelmora::CLuvexView* view = nullptr;
    std::vector<std::pair<int, int>>* seen = nullptr;
    void Show() override { seen->emplace_back(view->toolMode, view->displayMode); }
    void Hide() override {}
    void Reload() override {}
    void SetValue(int) override {}
    bool HasWindow() const override { return true; }
    void DestroyWindow() override {}
  };
  pelmora::CLuvexView luvex;
  doc.AddView(&luvex);
  std::vector<std::pair<int, int>> seen;
  pelmora::CurrentZeloV5DocHosts().createAeAreaDialog = [&](pelmora::CZeloV5Doc&) {
    auto dialog = std::make_unique<ToolsAtShow>();
    dialog->view = &luvex;
    dialog->seen = &seen;
    return std::unique_ptr<pelmora::IAeAreaDialog>(std::move(dialog));
  };
  QCheckBox* button = AddCheck(cameraBar, 1799);
  struct Row {
    int tool, display;
  } rows[] = {
      {CPosInView::kToolZoom, CPosInView::kDisplayNormal},
      {CPosInView::kToolHand, CPosInView::kDisplayNormal},
      {CPosInView::kToolHandDragging, CPosInView::kDisplayNormal},
      {CPosInView::kToolPointer, CPosInView::kDisplayFit},
  };
  for (const Row& row : rows) {
    seen.clear();
    doc.DestroyAEAreaDialog();
    luvex.toolMode = row.tool;
    luvex.displayMode = row.display;
    button->setChecked(true);
    Run(1799);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{CPosInView::kToolPointer, CPosInView::kDisplayNormal}}))
        << "tool " << row.tool << " display " << row.display;
  }
  EXPECT_TRUE(boxes.calls().empty());
  Run(32973);
  EXPECT_EQ(boxes.calls().size(), 1u);
  if (!boxes.calls().empty())
    EXPECT_EQ(boxes.calls()[0].text, "A Full Screen Tool Cannot be used during Measurement");
  EXPECT_EQ(luvex.displayMode, CPosInView::kDisplayNormal);

  doc.DestroyAEAreaDialog();
  pelmora::CurrentZeloV5DocHosts() = pelmora::ZeloV5DocHosts{};
  doc.RemoveView(&luvex);
}

// "Hide Segment of all cameras" looks at every camera of the bar, not only the QV ones: it is
// usable while some camera's documents have more rows in the camera list than documents.
TEST_F(V5FrameCommands, HideSegmentOfAllCamerasCountsEveryCameraDocument) {
  SplitV5Doc wk;  // a camera of the bar that is not among its QV cameras
  bar.v5Docs = {&doc};
  devBar.docs = {&doc, &wk};
  struct Row {
    int qvSegmentRows, wkSegmentRows;
    bool enabled;
  } rows[] = {
      {0, 0, false},  // only the documents' own rows
      {0, 2, true},   // only the other camera shows its segments
      {1, 0, true},   // one segment row is enough
      {2, 1, true},
  };
  for (const Row& row : rows) {
    bar.rowsOf = {{&doc, row.qvSegmentRows}, {&wk, row.wkSegmentRows}};
    EXPECT_EQ(Update(32956).IsEnabled(), row.enabled) << row.qvSegmentRows << " " << row.wkSegmentRows;
  }
  devBar.docs = {&doc};
  bar.rowsOf = {{&doc, 1}};
  EXPECT_TRUE(Update(32956).IsEnabled()) << "one camera with one segment row";
  devBar.docs.clear();
  EXPECT_FALSE(Update(32956).IsEnabled());
}

TEST_F(V5FrameCommands, HideSegmentNeedsASegmentRowBelowTheDocumentsOwn) {
  for (const auto& [segmentRows, enabled] : {std::pair{0, false}, {1, true}, {3, true}}) {
    bar.segmentRows = segmentRows;
    EXPECT_EQ(Update(32948).IsEnabled(), enabled) << segmentRows;
  }
}

TEST_F(V5FrameCommands, FrameCounterItemsFollowTheRangeZoomLockAndTheDisplayMode) {
  doc.m_nDocType = 1;
  struct Row {
    const char* state;
    int displayMode;
    bool enabled;
    int frameChecked, relativeChecked;
  } rows[] = {
      {"READY", 0, true, 1, 0},
      {"READY", 1, true, 0, 1},
      {"READY", 2, true, 0, 0},  // the block display is neither
      {"PLAY", 0, false, 1, 0},  // playback in the camera holds the range-zoom lock
      {"LOOP", 1, false, 0, 1},
  };
  for (const Row& row : rows) {
    doc.m_strState = row.state;
    doc.frameDisplayMode = row.displayMode;
    const pelmora::CCmdUI frameItem = Update(32919);
    const pelmora::CCmdUI relativeItem = Update(32920);
    EXPECT_EQ(frameItem.IsEnabled(), row.enabled) << row.state;
    EXPECT_EQ(relativeItem.IsEnabled(), row.enabled) << row.state;
    EXPECT_EQ(frameItem.GetCheck(), row.frameChecked) << row.state << " mode " << row.displayMode;
    EXPECT_EQ(relativeItem.GetCheck(), row.relativeChecked) << row.state << " mode " << row.displayMode;
  }
}

TEST_F(V5FrameCommands, ParameterHooksRefreshWhatTheChangeConcerns) {
  // The segment's download frame: the bar is asked to refresh its lists.
  frame->OnV5Message(pelmora::CZeloV5ChildFrame::kMsgParameterChanged, 1, 1538);
  EXPECT_TRUE(bar.Has("PostRefreshRequest"));
  // The auto-exposure setting is read again.
  cam().values[2052] = "ON CENTER HIGH";
  frame->OnV5Message(pelmora::CZeloV5ChildFrame::kMsgParameterChanged, 1, 2052);
  EXPECT_EQ(doc.m_aeSetting.on, 1);
  EXPECT_EQ(doc.m_aeSetting.GetLevel(), 2);
  // A new chip selection lays the split display out again.
  doc.split = true;
  cam().values[1070] = "4 00001111";
  frame->OnV5Message(pelmora::CZeloV5ChildFrame::kMsgParameterChanged, 1, 1070);
  EXPECT_TRUE(bar.Has("RefreshSplitComposer"));
}

// L_LOCK: the bar's icon for the new lock is kept and the list row refreshed, only when the icon
// changed. P_CURFN: the camera's current frame is shown while the live display is off, whatever
// the event-mark display; with the live display on the live images carry the position.
TEST_F(V5FrameCommands, LockIconAndCurrentFrameHooks) {
  auto rowRefreshes = [this] { return std::count(bar.events.begin(), bar.events.end(), "UpdateDocumentState"); };
  doc.m_nStatusCode = 0;
  bar.stateCode = 17;
  cam().values[1543] = "PC";
  frame->OnV5Message(pelmora::CZeloV5ChildFrame::kMsgParameterChanged, 1, 1543);
  EXPECT_EQ(doc.m_nStatusCode, 17);
  EXPECT_EQ(rowRefreshes(), 1);
  frame->OnV5Message(pelmora::CZeloV5ChildFrame::kMsgParameterChanged, 1, 1543);
  EXPECT_EQ(rowRefreshes(), 1) << "same icon: the row stays as it is";

  struct Case {
    bool liveDisplay;
    int eventMarks;
    bool moved;
  };
  for (const Case c : {Case{false, 0, true}, Case{false, 1, true}, Case{true, 0, false}, Case{true, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.liveDisplay) + " " + std::to_string(c.eventMarks));
    options.liveDisplay = c.liveDisplay;
    options.program.dspEvtMk = c.eventMarks;
    doc.SetCurrentPosQuiet(FramePos{0, 1});
    cam().values[3001] = "2,42";
    frame->OnV5Message(pelmora::CZeloV5ChildFrame::kMsgParameterChanged, 1, 3001);
    const FramePos pos = doc.GetCurrentPos();
    EXPECT_EQ(pos.frame, c.moved ? 42 : 1);
    EXPECT_EQ(pos.block, c.moved ? 2 : 0);
  }
}

}  // namespace
}  // namespace camdocs_test
