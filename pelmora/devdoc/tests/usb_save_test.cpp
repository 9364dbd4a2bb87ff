// The two USB save dialogs with fake camera documents and a recording control bar: rows found by
// node, segment and controller kind, row progress and the overall progress, the checks before a
// save, the collective range kept in the options, Cancel after a failure, and the single
// camera's range, caption and remaining time.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/convdlg/FCRangeDlg.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DownloadRangeDialogs.h"
#include "pelmora/devdoc/USBSaveCommon.h"
#include "pelmora/devdoc/USBSaveDlg.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace pw = platform::window;

void UsbScreenshot(QWidget& widget, const std::string& name) {
  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!folder) return;
  std::filesystem::create_directories(folder);
  widget.grab().save(QString::fromStdString((std::filesystem::path(folder) / name).string()));
}

class UsbDoc : public testing::FakeCamDoc {
 public:
  UsbDoc(int node, int kind, const std::string& name) : nick(name) {
    m_nNode = static_cast<uint16_t>(node);
    m_nDocType = kind;
    m_tableEntry.cid = name + "-cid";
  }
  int64_t CountRangeFrames() override { return rangeFrames; }
  int GetSegmentCount() override { return segments; }
  int GetCurrentSegment() override { return current; }
  int32_t GetPlayFrameBytes() override { return frameBytes; }
  int64_t CountFramesBetween(const FramePos&, const FramePos&) override { return between; }
  std::string GetNicknameAndIdText() override { return nick; }
  std::string GetNicknameText() override { return nick; }
  std::string GetCidText() override { return m_tableEntry.cid; }

  std::string nick;
  int64_t rangeFrames = 0;
  int segments = 1;
  int current = 1;
  int32_t frameBytes = 0;
  int64_t between = 0;
};

class RecordingUsbBar : public IUsbSaveBar {
 public:
  UsbSaveOptions options;
  bool wave = false;
  bool failed = false;
  std::vector<std::string> calls;

  UsbSaveOptions Options() override { return options; }
  bool IsWaveAcquisitionInUse() override { return wave; }
  std::string MakeWaveFileName(const std::string&, const std::string& dateTime) override { return "wave" + dateTime; }
  void StoreWaveFolder(const std::string& folder) override { calls.push_back("waveFolder:" + folder); }
  void StoreDownloadRange(const std::string& begin, const std::string& end, bool openBegin, bool openEnd) override {
    calls.push_back("range:" + begin + "," + end + "," + std::to_string(openBegin) + std::to_string(openEnd));
  }
  bool IsSaveFailed() override { return failed; }
  void ClearSaveFailed() override {
    failed = false;
    calls.push_back("clear");
  }
  void RequestInterrupt() override { calls.push_back("interrupt"); }
  void StartSaves(ContDownloadParam& plan) override { calls.push_back("start:" + std::to_string(plan.CountCheckedScenes())); }
  void StartSingleSave(CDevCtlDoc& doc) override { calls.push_back("startSingle:" + doc.GetNicknameText()); }
  void CloseConversionWindow() override { calls.push_back("closeConversion"); }
  std::string GetDriveFreeText(CDevCtlDoc& doc) override { return "free " + doc.GetNicknameText(); }
};

// One block of 1000 frames at 1000 pps (0 to 0.999 s). Every scene is of one download unit (as
// the heads of one camera are); `cameraNumber` is the camera number of its recording.
constexpr int kUsbDownloadUnit = 1;
SceneParam UsbScene(CDevCtlDoc* doc, int segment, int cameraNumber, const std::string& name) {
  SceneParam scene;
  scene.document = doc;
  scene.segment = segment;
  scene.cameraNumber = cameraNumber;
  scene.cameraId = kUsbDownloadUnit;
  scene.sceneName = name;
  scene.recordRate = 1000;
  SBIITEM block;
  block.blockNo = 1;
  block.recStart = 0;
  block.recEnd = 999;
  scene.blocks.blocks.push_back(block);
  scene.blocks.declaredCount = 1;
  scene.recordedRange = {0.0, 0.999};
  scene.recordedFrames = {0, 999};
  scene.saveRange = scene.recordedRange;
  scene.saveFrames = scene.recordedFrames;
  return scene;
}

struct UsbPlanFixture {
  UsbDoc a{1, 1, "QV-A"};
  UsbDoc b{2, 5, "WK-B"};
  ContDownloadParam plan{"/media", 1};
  RecordingUsbBar bar;
  std::unique_ptr<USBSaveDlg> dialog;

  explicit UsbPlanFixture(bool timeDisplay = false) {
    a.rangeFrames = 200;
    plan.scenes = {UsbScene(&a, 1, 7, "QV-A_1"), UsbScene(&a, 2, 7, "QV-A_2"), UsbScene(&b, 1, 9, "WK-B_1")};
    bar.options.timeDisplay = timeDisplay;
  }
  USBSaveDlg& Open() {
    dialog = std::make_unique<USBSaveDlg>(&plan, &bar, true);
    dialog->OnInitDialog();
    return *dialog;
  }
  std::string Cell(int row, int column) const { return dialog->List()->GetItemText(row, column); }
  bool Enabled(int id) const { return IsControlEnabled(dialog.get(), id); }
};

TEST(UsbSave, RowTextsAndRemainingTime) {
  const struct {
    int64_t total, remaining;
    int code;
    const char* text;
    int percent;  // -1: unchanged
    bool saved;
  } cases[] = {
      {200, 50, 0, "75 %", 75, false},
      {200, -1, 0, "Interrupt", -1, false},
      {200, -2, 0, "Interrupt", -1, false},
      {200, -3, 0, "Interrupt", -1, false},  // any other error of the camera: not saved either
      {200, -10, 116, "The lack of free space", -1, false},
      {200, -10, 114, "", -1, false},
      {200, 0, 0, "Saved", 100, true},
      {0, 10, 0, "0 %", 0, false},  // no total yet: no division
      {0, 0, 0, "Saved", 100, true},
  };
  for (const auto& c : cases) {
    int percent = -1;
    bool saved = false;
    EXPECT_EQ(UsbRowProgressText(c.total, c.remaining, c.code, percent, saved), c.text) << c.total << "/" << c.remaining;
    EXPECT_EQ(percent, c.percent) << c.total << "/" << c.remaining;
    EXPECT_EQ(saved, c.saved) << c.total << "/" << c.remaining;
  }
  EXPECT_EQ(UsbRemainingTimeText(999), "");
  EXPECT_EQ(UsbRemainingTimeText(1000), "0min 1sec remaining");
  EXPECT_EQ(UsbRemainingTimeText(125999), "2min 5sec remaining");
}

TEST(UsbSave, RowsByNodeSegmentAndKindAndTheOverallProgress) {
  UsbPlanFixture f;
  USBSaveDlg& dialog = f.Open();
  EXPECT_EQ(dialog.windowTitle(), "USB Saving");
  EXPECT_EQ(dialog.FindRow(1, 1, 1), 1);
  EXPECT_EQ(dialog.FindRow(1, 2, 1), 2);
  EXPECT_EQ(dialog.FindRow(2, 1, 5), 3);
  EXPECT_EQ(dialog.FindRow(2, 1, 1), -1);  // another controller kind
  EXPECT_EQ(dialog.FindRow(1, 3, 1), -1);
  EXPECT_EQ(f.plan.GetScene(0).totalFrames, 200);
  EXPECT_EQ(dialog.Progress()->maximum(), 300);  // 100 per checked row

  const struct {
    int node, segment, kind;
    int64_t remaining;
    int code;
    const char* text;
  } reports[] = {
      {1, 1, 1, 50, 0, "75 %"},  {2, 1, 5, 10, 0, "0 %"},          {1, 2, 1, -1, 0, "Interrupt"},
      {2, 1, 5, -10, 116, "The lack of free space"}, {1, 1, 1, 0, 0, "Saved"}, {7, 1, 1, 0, 0, nullptr},
  };
  for (const auto& r : reports) {
    dialog.ShowRowProgress(r.node, r.segment, r.kind, r.remaining, r.code);
    if (r.text) {
      EXPECT_EQ(f.Cell(dialog.FindRow(r.node, r.segment, r.kind), 9), r.text);
    }
  }
  EXPECT_FALSE(f.Enabled(USBSaveDlg::kSaveId));
  EXPECT_FALSE(f.Enabled(USBSaveDlg::kCloseId));
  EXPECT_TRUE(f.Enabled(USBSaveDlg::kInterruptId));
  EXPECT_FALSE(dialog.List()->GetCheck(1));  // saved: unchecked
  EXPECT_EQ(f.plan.GetScene(0).checked, 0);
  EXPECT_EQ(dialog.Progress()->value(), 100);
  dialog.ShowRowProgress(1, 2, 1, 0, 0);
  dialog.ShowRowProgress(2, 1, 5, 0, 0);
  EXPECT_EQ(dialog.Progress()->value(), dialog.Progress()->maximum());

  dialog.SetRowFileName(2, 1, 5, "WK-B_0001.pkv");
  EXPECT_EQ(f.Cell(3, 8), "WK-B_0001.pkv");
  dialog.RefreshFreeSpace(f.b);
  EXPECT_EQ(f.Cell(3, 10), "free WK-B");
  EXPECT_NE(f.Cell(1, 10), "free QV-A");
  dialog.RefreshFreeSpace();
  EXPECT_EQ(f.Cell(1, 10), "free QV-A");
  dialog.SetRowCheck(1, 1, 1, true);
  EXPECT_TRUE(dialog.List()->GetCheck(1));
  dialog.EndSave();
  EXPECT_TRUE(f.Enabled(USBSaveDlg::kSaveId));
  EXPECT_FALSE(f.Enabled(USBSaveDlg::kInterruptId));
}

TEST(UsbSave, SaveChecksBeforeTheBarStarts) {
  UsbPlanFixture f;
  USBSaveDlg& dialog = f.Open();
  pw::MessageBoxScript boxes;
  // Nothing checked.
  dialog.OnCheckRow(0, false);
  EXPECT_FALSE(dialog.OnSave());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("Check box of CAMERA or Segment"), std::string::npos);
  // A scene set up differently from the collective line: Cancel goes back.
  dialog.OnCheckRow(0, true);
  f.plan.GetScene(1).startMark = kUsbMarkShorter;
  boxes.clear();
  boxes.answer(pw::IDCANCEL);
  EXPECT_FALSE(dialog.OnSave());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("different set up"), std::string::npos);
  // A scene whose save range misses its recording is named with its blocks.
  f.plan.GetScene(2).SetSaveStart(5.0, 0);
  f.plan.GetScene(2).SetSaveEnd(6.0, 0);
  f.plan.GetScene(2).fileName = "WK-B_1.pkv";
  boxes.clear();
  EXPECT_FALSE(dialog.OnSave());
  ASSERT_EQ(boxes.calls().size(), 2u);  // the question (OK), then the refusal
  EXPECT_NE(boxes.calls()[1].text.find("WK-B_1（WK-B_1.pkv）： 0 TO 999\n"), std::string::npos);
  for (const std::string& call : f.bar.calls) EXPECT_EQ(call.rfind("start", 0), std::string::npos);
  // A waveform folder that does not exist stops the save; an existing one is taken.
  f.plan.GetScene(2).SetSaveStart(0.0, 0);
  f.plan.GetScene(2).SetSaveEnd(0.5, 0);
  f.bar.wave = true;
  f.bar.options.waveFolder = "/no/such/folder";
  USBSaveDlg& again = f.Open();
  boxes.clear();
  EXPECT_FALSE(again.OnSave());
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_NE(boxes.calls()[0].text.find("[/no/such/folder]"), std::string::npos);
  testing::TempFolder folder;
  SetControlText(&again, kUsbWaveFolderId, folder.path());
  EXPECT_TRUE(again.OnSave());
  EXPECT_EQ(f.plan.waveFilePath, folder.path() + "wave---");
  EXPECT_EQ(f.bar.calls.back(), "start:3");
  EXPECT_FALSE(f.Enabled(USBSaveDlg::kSaveId));
  EXPECT_TRUE(f.Enabled(USBSaveDlg::kInterruptId));
}

TEST(UsbSave, CollectiveRangeAppliesToEveryRowAndBecomesTheOptionsRange) {
  UiHooks seconds;
  seconds.timesInSeconds = [] { return true; };
  seconds.runModal = [](QDialog& d) {
    auto* range = dynamic_cast<CFCRangeDlg*>(&d);
    if (!range) return int{QDialog::Rejected};  // the range-differs warning
    EXPECT_EQ(range->captionText, "Save Range");
    range->resultBegin = kUnsetBeginTime;
    range->resultEnd = 0.5;
    return int{QDialog::Accepted};
  };
  ScopedUiHooks hooks(seconds);
  pw::MessageBoxScript boxes;  // the question about rows set up differently: OK
  UsbPlanFixture f(true);
  f.bar.options.downloadRangeOption = true;
  USBSaveDlg& dialog = f.Open();
  dialog.OnEditRange(0);
  EXPECT_TRUE(dialog.m_bRangeEdited);
  EXPECT_TRUE(dialog.m_bTopChosen);
  EXPECT_FALSE(dialog.m_bBottomChosen);
  EXPECT_DOUBLE_EQ(dialog.m_dBottom, 0.5);
  for (const SceneParam& scene : f.plan.scenes) EXPECT_DOUBLE_EQ(scene.saveRange.end, 0.5);
  EXPECT_EQ(f.Cell(0, 6), "---");
  EXPECT_NE(f.Cell(2, 7), "---");
  // A row reaching before its recording is listed in the range-differs warning; its Cancel
  // stops the save.
  EXPECT_EQ(f.Cell(2, 6), "---");  // the open start stays open in every row
  f.plan.GetScene(2).SetSaveStart(0.0, 0);
  f.plan.GetScene(2).recordedRange.start = 0.2;
  EXPECT_FALSE(dialog.OnSave());
  f.plan.GetScene(2).recordedRange.start = 0.0;
  EXPECT_TRUE(dialog.OnSave());
  EXPECT_NE(std::find(f.bar.calls.begin(), f.bar.calls.end(), "range:,0.500000,10"), f.bar.calls.end());
}

TEST(UsbSave, TooltipsColoursAndCancel) {
  UsbPlanFixture f;
  USBSaveDlg& dialog = f.Open();
  f.plan.GetScene(0).startMark = kUsbMarkShorter;
  f.plan.GetScene(0).endMark = kUsbMarkDisjoint;
  // The CAMERA column and its tip: the camera number of the scene's recording.
  EXPECT_EQ(f.Cell(1, 2), "7");
  EXPECT_EQ(f.Cell(3, 2), "9");
  EXPECT_EQ(dialog.GetCellTip(1, 2), "7");
  EXPECT_EQ(dialog.GetCellTip(2, 3), "2");
  EXPECT_NE(dialog.GetCellTip(1, 6).find("\nThe recording range is shorter"), std::string::npos);
  EXPECT_NE(dialog.GetCellTip(1, 7).find("\nThe download range of a Collective line and the recording range"),
            std::string::npos);
  EXPECT_EQ(dialog.GetCellTip(2, 6).find('\n'), std::string::npos);
  EXPECT_EQ(dialog.GetCellTip(0, 0), "");
  EXPECT_EQ(dialog.GetCellTip(1, 8), "");
  EXPECT_EQ(dialog.MarkColour(1, 6), USBSaveDlg::kShorterColour);
  EXPECT_EQ(dialog.MarkColour(1, 7), USBSaveDlg::kDisjointColour);
  EXPECT_EQ(dialog.MarkColour(2, 6), GetSysColor(SysColor::WindowText));

  // Cancel after a failure: cleared while no camera reports progress, else passed to the bar.
  dialog.EnableControls(false);
  f.bar.failed = true;
  f.plan.GetScene(1).usbSaveState = kUsbStepProgress;
  dialog.OnInterrupt();
  EXPECT_EQ(f.bar.calls.back(), "interrupt");
  f.plan.GetScene(1).usbSaveState = 9;
  dialog.OnInterrupt();
  EXPECT_EQ(f.bar.calls.back(), "clear");
  EXPECT_TRUE(f.Enabled(USBSaveDlg::kSaveId));
  // Escape is Close only while Close is offered.
  dialog.EnableControls(false);
  dialog.reject();
  EXPECT_NE(f.bar.calls.back(), "closeConversion");
  dialog.EnableControls(true);
  dialog.reject();
  EXPECT_EQ(f.bar.calls.back(), "closeConversion");

  dialog.resize(900, 360);
  dialog.show();
  UsbScreenshot(dialog, "usb_save_cameras.png");
}

TEST(UsbSave, FolderOfARowOrOfEveryRow) {
  testing::TempFolder one, two;
  std::string next;
  UiHooks browse;
  browse.runModal = [&](QDialog& d) {
    dynamic_cast<QFileDialog&>(d).setDirectory(QString::fromStdString(next));
    return int{QDialog::Accepted};
  };
  ScopedUiHooks hooks(browse);
  UsbPlanFixture f;
  for (SceneParam& scene : f.plan.scenes) scene.fileName = scene.sceneName + ".pkv";
  USBSaveDlg& dialog = f.Open();
  next = one.path();
  dialog.OnChooseFolder(0);
  const std::string first = std::filesystem::path(one.path()).parent_path().string();
  EXPECT_EQ(f.plan.downloadFolder, first);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(f.Cell(row, 8), first + "/" + f.plan.GetScene(row - 1).fileName);
  next = two.path();
  dialog.OnChooseFolder(2);
  const std::string second = std::filesystem::path(two.path()).parent_path().string();
  EXPECT_EQ(f.plan.GetScene(1).targetFolder, second);
  EXPECT_EQ(f.plan.GetScene(0).targetFolder, first);
  EXPECT_EQ(f.Cell(2, 8), second + "/QV-A_2.pkv");
  EXPECT_EQ(f.plan.downloadFolder, first);
}

TEST(UsbSave, StartTakesTheFirstCheckedSceneOfEachCamera) {
  UsbPlanFixture f;
  f.plan.scenes.push_back(UsbScene(&f.b, 2, 9, "WK-B_2"));
  f.plan.GetScene(0).checked = 0;
  f.plan.GetScene(1).progress = 40;
  f.plan.GetScene(1).totalFrames = 200;
  EXPECT_EQ(PrepareUsbSaveStart(f.plan), (std::vector<int>{1, 2}));
  for (const SceneParam& scene : f.plan.scenes) {
    EXPECT_EQ(scene.usbSaveState, kUsbStepStarted);
    EXPECT_EQ(scene.progress, 0);
    EXPECT_EQ(scene.totalFrames, 0);
  }
}

// ---- one camera ----

struct UsbSingleFixture {
  UsbDoc doc{3, 1, "DA-8-1"};
  RecordingUsbBar bar;
  uint32_t now = 1000;
  std::unique_ptr<USBSaveSingleDlg> dialog;

  // Two blocks: numbers 1 (frames 0 to 99) and 2 (0 to 49), at 100 pps.
  USBSaveSingleDlg& Open(bool driveOk = true) {
    dialog = std::make_unique<USBSaveSingleDlg>(&doc, driveOk, &bar);
    dialog->tickCount = [this] { return now; };
    dialog->m_blocks.kind = SBILIST::kMultiTrigger;
    for (int i = 0; i < 2; ++i) {
      SBIITEM block;
      block.blockNo = static_cast<int16_t>(i + 1);
      block.recStart = 0;
      block.recEnd = i == 0 ? 99 : 49;
      dialog->m_blocks.blocks.push_back(block);
    }
    dialog->m_blocks.declaredCount = 2;
    dialog->m_blockCount = 2;
    dialog->m_frameRate = 100;
    dialog->m_startBlock = 0;
    dialog->m_startFrame = 10;
    dialog->m_endBlock = 1;
    dialog->m_endFrame = 30;
    dialog->m_topPos = {0, 0};
    dialog->m_bottomPos = {1, 49};
    dialog->SetFreeBytesText("52502200");
    dialog->SetFreeFramesText("4000");
    dialog->OnInitDialog();
    return *dialog;
  }
  std::string Text(int id) const { return ControlText(dialog.get(), id); }
  bool Shown(int id) const { return !ControlWidget(dialog.get(), id)->isHidden(); }
  void SetRange(const char* start, const char* end) {
    SetControlText(dialog.get(), USBSaveSingleDlg::kStartFrameId, start);
    SetControlText(dialog.get(), USBSaveSingleDlg::kEndFrameId, end);
  }
};

TEST(UsbSaveSingle, CaptionFiguresAndRemainingTime) {
  UsbSingleFixture f;
  f.doc.rangeFrames = 1000;
  f.doc.frameBytes = 1000;
  f.doc.between = 101;
  f.doc.m_tableEntry.devType = "qv5";  // 1240000 bytes of recorded-file header
  USBSaveSingleDlg& dialog = f.Open();
  EXPECT_EQ(dialog.windowTitle(), "USB Save   DA-8-1");
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kAvailableId), "52.5");
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kFitFramesId), "4000");
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kRangeSizeId), "1.3");
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kStartFrameId), "10");
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kBottomBlockId), "2");
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kBottomFrameId), "49");
  EXPECT_FALSE(f.Shown(USBSaveSingleDlg::kRemainTimeId));
  EXPECT_FALSE(IsControlEnabled(&dialog, USBSaveSingleDlg::kInterruptId));
  f.doc.between = -1;
  dialog.UpdateRangeSize();
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kRangeSizeId), "---");

  // 1000 frames from tick 1000: none done, half done after 5 s, the last frame.
  const struct {
    uint32_t now;
    int64_t remaining;
    const char *percent, *frames, *time;
  } steps[] = {
      {1500, 1000, "0%", "1000 frames remaining", ""},
      {6000, 500, "50%", "500 frames remaining", "0min 5sec remaining"},
      {10990, 1, "99%", "1 frames remaining", ""},
      {11000, 0, "100%", "0 frames remaining", ""},
  };
  for (const auto& s : steps) {
    f.now = s.now;
    dialog.ShowProgress(s.remaining);
    EXPECT_EQ(f.Text(USBSaveSingleDlg::kPercentId), s.percent) << s.remaining;
    EXPECT_EQ(f.Text(USBSaveSingleDlg::kRemainFramesId), s.frames) << s.remaining;
    EXPECT_EQ(f.Text(USBSaveSingleDlg::kRemainTimeId), s.time) << s.remaining;
  }
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kStateId), "It is preserving in USB. ");
  EXPECT_TRUE(f.Shown(USBSaveSingleDlg::kRemainTimeId));
  EXPECT_FALSE(IsControlEnabled(&dialog, USBSaveSingleDlg::kSaveId));
  EXPECT_TRUE(IsControlEnabled(&dialog, USBSaveSingleDlg::kInterruptId));
  dialog.SetSaveFileName("DA-8-1_0001.pkv");
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kFileId), "DA-8-1_0001.pkv");
  dialog.EndSave();
  EXPECT_TRUE(IsControlEnabled(&dialog, USBSaveSingleDlg::kStartBlockId));
  EXPECT_FALSE(f.Shown(USBSaveSingleDlg::kRemainTimeId));
  dialog.resize(520, 360);
  dialog.show();
  UsbScreenshot(dialog, "usb_save_camera.png");

  // The memory segment in the caption only with several segments; a drive that cannot be used.
  f.doc.segments = 2;
  f.doc.current = 2;
  USBSaveSingleDlg& segmented = f.Open(false);
  EXPECT_EQ(segmented.windowTitle(), "USB Save   DA-8-1(MEM No.2)");
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kStateId), "The preserved drive was not able to be detected. \n\n");
  EXPECT_FALSE(IsControlEnabled(&segmented, USBSaveSingleDlg::kSaveId));
}

TEST(UsbSaveSingle, SecondsAndSpinsReadIntoFrames) {
  UsbSingleFixture f;
  {
    UiHooks seconds;
    seconds.timesInSeconds = [] { return true; };
    ScopedUiHooks hooks(seconds);
    f.bar.options.timeDisplay = true;
    USBSaveSingleDlg& dialog = f.Open();
    EXPECT_EQ(f.Text(USBSaveSingleDlg::kStartUnitId), "sec");
    EXPECT_TRUE(ControlWidget(&dialog, USBSaveSingleDlg::kStartSpinId)->isHidden());
    EXPECT_EQ(f.Text(USBSaveSingleDlg::kStartFrameId), UiFormatSeconds(0.1));
    // A time on a frame boundary is that frame, not the one before.
    f.SetRange("0.07", "0.3");
    dialog.ReadRange();
    EXPECT_EQ(dialog.m_startFrame, 7);
    EXPECT_EQ(dialog.m_endFrame, 30);
  }
  f.bar.options.timeDisplay = false;
  USBSaveSingleDlg& dialog = f.Open();
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kStartUnitId), "Frame");
  // The arrows stay inside the recorded frames of the selected block (block 1: 0 to 99).
  f.SetRange("97", "30");
  dialog.OnSpinDelta(USBSaveSingleDlg::kStartSpinId, -5);
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kStartFrameId), "99");
  dialog.OnSpinDelta(USBSaveSingleDlg::kEndSpinId, 40);  // block 2: 0 to 49
  EXPECT_EQ(f.Text(USBSaveSingleDlg::kEndFrameId), "0");
  EXPECT_EQ(dialog.m_startFrame, 99);
}

TEST(UsbSaveSingle, SaveChecksTheRangeAndHandsItToTheDocument) {
  UsbSingleFixture f;
  f.doc.rangeFrames = 111;
  USBSaveSingleDlg& dialog = f.Open();
  pw::MessageBoxScript boxes;
  // An empty field, then blocks out of order.
  f.SetRange("", "30");
  EXPECT_FALSE(dialog.OnSave());
  f.SetRange("10", "30");
  Control<QComboBox>(&dialog, USBSaveSingleDlg::kStartBlockId)->setCurrentIndex(1);
  Control<QComboBox>(&dialog, USBSaveSingleDlg::kEndBlockId)->setCurrentIndex(0);
  EXPECT_FALSE(dialog.OnSave());
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "\"Save Range\" Please input.");
  EXPECT_EQ(boxes.calls()[1].text, "The preservation beginning block and the preservation end block are illegal");
  // A start beyond its block is shown block by block; Cancel keeps the dialog as it was.
  Control<QComboBox>(&dialog, USBSaveSingleDlg::kStartBlockId)->setCurrentIndex(0);
  Control<QComboBox>(&dialog, USBSaveSingleDlg::kEndBlockId)->setCurrentIndex(1);
  f.SetRange("120", "30");
  std::vector<std::vector<std::string>> shown;
  int answer = QDialog::Rejected;
  UiHooks answering;
  answering.runModal = [&](QDialog& d) {
    auto* warning = dynamic_cast<CContDownLoadWarningDlg*>(&d);
    if (warning) {
      warning->OnInitDialog();
      for (int row = 0; row < warning->List()->topLevelItemCount(); ++row) {
        std::vector<std::string> cells;
        for (int c = 0; c < 8; ++c) cells.push_back(warning->List()->topLevelItem(row)->text(c).toStdString());
        shown.push_back(cells);
      }
    }
    return answer;
  };
  ScopedUiHooks hooks(answering);
  EXPECT_FALSE(dialog.OnSave());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0][3], "1");
  EXPECT_EQ(shown[1][6], "0");
  EXPECT_EQ(shown[1][7], "30");
  EXPECT_TRUE(f.bar.calls.empty());
  // OK narrows the range to the frames the blocks hold and the save starts.
  answer = QDialog::Accepted;
  f.now = 7000;
  EXPECT_TRUE(dialog.OnSave());
  EXPECT_EQ(dialog.m_startBlock, 1);
  EXPECT_EQ(dialog.m_startFrame, 0);
  EXPECT_EQ(dialog.m_endFrame, 30);
  EXPECT_EQ(f.doc.m_downloadStartMark.block, 2);
  EXPECT_DOUBLE_EQ(f.doc.m_downloadStartMark.time, 0.0);
  EXPECT_EQ(f.doc.m_downloadEndMark.block, 2);
  EXPECT_NEAR(f.doc.m_downloadEndMark.time, 0.3, 1e-9);
  EXPECT_EQ(dialog.m_totalFrames, 111);
  EXPECT_EQ(dialog.m_startTick, 7000u);
  EXPECT_EQ(f.bar.calls, (std::vector<std::string>{"startSingle:DA-8-1"}));
  EXPECT_FALSE(IsControlEnabled(&dialog, USBSaveSingleDlg::kSaveId));
  // Cancel after a failure clears it and offers the inputs again.
  f.bar.failed = true;
  dialog.OnInterrupt();
  EXPECT_EQ(f.bar.calls.back(), "clear");
  EXPECT_TRUE(IsControlEnabled(&dialog, USBSaveSingleDlg::kSaveId));
  dialog.OnInterrupt();
  EXPECT_EQ(f.bar.calls.back(), "interrupt");
}

}  // namespace
}  // namespace pelmora
