// USB save of camera memory on fake QV and WK camera documents: the drive checks at the start
// (grouped in one message), the one- and several-camera dialogs, the steps of every camera
// through its blocks with the segments put back, requests queued during a step, and a stop.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDialog>
#include <QLabel>

#include "addin/common/AddinContract.h"
#include "common/FrameTime.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/USBSaveDlg.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "pelmora/docview/WaveLink.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace pw = platform::window;

constexpr WPARAM UsbW(int node, int segment) { return (static_cast<WPARAM>(segment) << 16) | static_cast<WPARAM>(node); }

// A camera with a drive: its savable frames against the frames required, the last error status
// of its controller, its current segment (moved by ChangeSegment).
class UsbDoc : public FakeBarDoc {
 public:
  UsbDoc(int type, uint16_t node, const std::string& cid, const std::string& name)
      : FakeBarDoc(type, node, type == kDocTypeQv ? "qv51" : "wk11") {
    m_tableEntry.cid = cid;
    m_tableEntry.name = name;
    savable = "500 500";
    required = 100;
    segmentAnswer = 1;
  }
  int ChangeSegment(int segment) override {
    const int moved = FakeBarDoc::ChangeSegment(segment);
    if (moved) current = segment, moves.push_back(segment);
    return moved;
  }
  // Each reading of the savable frames asks the camera (its drive's answer is then the stored
  // L_DLFREE: free bytes and frames that fit).
  std::string GetSavableFramesText() override {
    ++driveInquiries;
    stored = savable;
    return stored;
  }
  std::string GetDownloadFree(bool inquire) override {
    if (inquire) GetSavableFramesText();
    const size_t blank = stored.find(' ');
    return blank == std::string::npos ? "0" : stored.substr(blank + 1);
  }
  int GetLastCommandStatus() override { return lastStatus; }
  int GetCurrentSegment() override { return current; }
  int64_t CountRangeFrames() override { return 100; }
  std::string GetCidText() override { return m_tableEntry.cid; }
  int UpdateDriveInfo() override { return ++driveQueries; }
  int StopAndWait() override {
    if (onStop) onStop();
    return 1;
  }
  int SetDownloadRange(const FramePos& begin, const FramePos& end, bool byOption) override {
    cameraRanges.emplace_back(begin, end);
    return FakeBarDoc::SetDownloadRange(begin, end, byOption);
  }
  // The drive answers with the status (0: room enough).
  void Drive(int status) {
    lastStatus = status;
    savable = status == 0 ? "500 500" : "500 10";
  }

  int lastStatus = 0, current = 1, driveQueries = 0, driveInquiries = 0;
  std::string stored;  // the camera's last answer
  std::vector<int> moves;
  std::vector<std::pair<FramePos, FramePos>> cameraRanges;  // the ranges set on the camera
  std::function<void()> onStop;  // while the bar waits for the camera to stop
};

struct UsbFixture {
  UsbFixture() {
    f.bar->buildUsbScenes = [this](ContDownloadParam& plan, const std::vector<CDevCtlDoc*>& docs) {
      for (CDevCtlDoc* doc : docs)
        for (int segment : segmentsOf[doc]) {
          SceneParam scene;
          scene.document = doc;
          scene.segment = segment;
          plan.AddScene(scene);
        }
    };
    f.bar->observer = [this](UINT message, WPARAM wParam, LPARAM lParam) {
      // A request arriving during a step is queued and comes again afterwards: taken once.
      if ((message == kMsgV5UsbSaveStep || message == kMsgV6UsbSaveStep) && !f.bar->InUsbSaveUpdate())
        steps.push_back({message == kMsgV5UsbSaveStep ? "qv" : "wk", static_cast<int>(wParam & 0xFFFF),
                         static_cast<int>(wParam >> 16), static_cast<int>(lParam)});
    };
  }
  UsbDoc& Add(int type, uint16_t node, const std::string& cid, std::vector<int> segments) {
    f.docs.push_back(std::make_unique<UsbDoc>(type, node, cid, "cam" + cid));
    auto& doc = static_cast<UsbDoc&>(*f.docs.back());
    doc.SetConnected(true);
    f.frames.emplace_back(&doc, std::make_unique<FakeFrame>());
    f.bar->RegisterCameraDoc(&doc);
    segmentsOf[&doc] = std::move(segments);
    return doc;
  }
  struct Step {
    std::string camera;
    int node, segment, kind;
    bool operator==(const Step&) const = default;
  };
  // The kinds one camera went through, in order.
  std::vector<int> KindsOf(const std::string& camera) const {
    std::vector<int> kinds;
    for (const Step& s : steps)
      if (s.camera == camera) kinds.push_back(s.kind);
    return kinds;
  }

  BarFixture f;
  std::map<CDevCtlDoc*, std::vector<int>> segmentsOf;
  std::vector<Step> steps;
};

TEST(UsbSave, DriveProblemsAtTheStartAreGroupedInOneMessage) {
  const struct {
    const char* name;
    std::vector<int> statuses;  // one camera each
    std::vector<const char*> titles;
    pw::UINT icon;
    bool canSave;
  } cases[] = {
      {"mixed", {0, 114, 115, 7}, {"The preserving drive is being used. Camera:cam2 CID:2\n\n",
                                   "The preserved drive was not able to be detected. \n\nCamera:cam3 CID:3\n\n",
                                   "The preserved drive is capacity shortage for the set Recording Range.\n\n"
                                   "Camera:cam4 CID:4 \tFrames that can be downloaded:10  Save Frame:100\n\n"},
       pw::MB_ICONWARNING, true},
      {"in use and missing only", {114, 115}, {"The preserving drive is being used. ",
                                               "The preserved drive was not able to be detected. "},
       pw::MB_ICONERROR, false},
      {"all short of room", {7, 200}, {"The preserved drive is capacity shortage"}, pw::MB_ICONWARNING, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UsbFixture u;
    for (size_t i = 0; i < c.statuses.size(); ++i) {
      UsbDoc& doc = u.Add(i % 2 ? kDocTypeWk : kDocTypeQv, static_cast<uint16_t>(i + 1), std::to_string(i + 1), {1});
      doc.Drive(c.statuses[i]);
    }
    USBSaveDlg* shown = nullptr;
    bool canSave = false;
    u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
      shown = dynamic_cast<USBSaveDlg*>(&dialog);
      if (shown) canSave = shown->m_bCanSave;
      return 0;
    };
    pw::MessageBoxScript boxes;
    u.f.bar->StartUsbSave();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(canSave, c.canSave);
    ASSERT_EQ(boxes.calls().size(), 1u);
    const std::string text = boxes.calls()[0].text;
    for (const char* title : c.titles) EXPECT_NE(text.find(title), std::string::npos) << title << " in\n" << text;
    EXPECT_EQ(boxes.calls()[0].style & (pw::MB_ICONWARNING | pw::MB_ICONERROR), c.icon);
    EXPECT_EQ(u.f.bar->UsbSaveDlg(), nullptr);  // deleted after its run
  }
}

TEST(UsbSave, DriveCheckCodesAndTexts) {
  UsbFixture u;
  UsbDoc& doc = u.Add(kDocTypeQv, 1, "12", {1});
  std::string text = "untouched";
  EXPECT_EQ(u.f.bar->CheckUsbDrive(&doc, text), 0);
  EXPECT_EQ(text, "untouched");
  doc.Drive(114);
  EXPECT_EQ(u.f.bar->CheckUsbDrive(&doc, text), 114);
  EXPECT_EQ(text, "The preserving drive is being used. \n\nCamera:cam12\n\n\nCID:12");
  doc.Drive(115);
  EXPECT_EQ(u.f.bar->CheckUsbDrive(&doc, text), 115);
  EXPECT_EQ(text, "The preserved drive was not able to be detected. \n\nCamera:cam12\n\n\nCID:12");
  for (int status : {0, 3, 19, 200}) {  // no status, or any other: the drive is too small
    doc.Drive(status);
    doc.savable = "500 10";
    doc.current = 3;
    doc.driveInquiries = 0;
    EXPECT_EQ(u.f.bar->CheckUsbDrive(&doc, text), 116) << status;
    // The frames that can be downloaded are those of the check's own answer: the camera is asked
    // once.
    EXPECT_EQ(doc.driveInquiries, 1) << status;
    EXPECT_EQ(text, "The preserved drive is capacity shortage for the set Recording Range. \n\nCamera:\t\t\t\t\tcam12\n"
                    "CID:\t\t\t\t\t12\nSegment:\t\t\t\t\t3\nFrames that can be downloaded:\t\t10\nSave Frame:\t\t\t\t100\n");
  }
}

TEST(UsbSave, APlanOfOneSceneUsesTheOneCameraDialog) {
  UsbFixture u;
  UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {2});
  u.Add(kDocTypeWk, 1, "2", {});  // connected, nothing to save
  USBSaveSingleDlg* shown = nullptr;
  u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
    shown = dynamic_cast<USBSaveSingleDlg*>(&dialog);
    return 0;
  };
  u.f.bar->StartUsbSave();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(qv.driveQueries, 1);
  EXPECT_EQ(u.f.frame.messages, (std::vector<std::string>{"accessing the USB drive...\n\n\tName:cam1 \n\tCID:1", "<closed>"}));
  EXPECT_EQ(u.f.bar->UsbSaveSingleDlg(), nullptr);
}

TEST(UsbSave, EachCameraStartsWithItsFirstCheckedScene) {
  UsbFixture u;
  UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {});
  UsbDoc& wk = u.Add(kDocTypeWk, 2, "2", {});
  auto& plan = u.f.bar->DownloadParam();
  for (auto [doc, segment, checked] : {std::tuple<CDevCtlDoc*, int, int>{&qv, 1, 0}, {&qv, 2, 1}, {&qv, 3, 1}, {&wk, 4, 1}}) {
    SceneParam scene;
    scene.document = doc;
    scene.segment = segment;
    scene.checked = checked;
    scene.progress = 50;
    plan.AddScene(scene);
  }
  u.f.bar->StartUsbSaveSteps();
  PumpFor(20);
  EXPECT_EQ(u.steps, (std::vector<UsbFixture::Step>{{"qv", 1, 2, 2}, {"wk", 2, 4, 2}}));
  for (const SceneParam& scene : plan.scenes) {
    EXPECT_EQ(scene.usbSaveState, 2);
    EXPECT_EQ(scene.progress, 0);
  }
}

TEST(UsbSave, TheCameraTakesTheDocumentsRangeForOneSceneElseTheScenesRange) {
  const struct {
    int scenes, downloadRangeOption;
    bool documentRange;
  } rows[] = {{1, 0, true}, {1, 1, false}, {2, 0, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.scenes) + " scenes, option " + std::to_string(r.downloadRangeOption));
    UsbFixture u;
    u.f.options.pkvdDownloadRange = r.downloadRangeOption;
    UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {});
    qv.Answer("GetRecRateText", std::string("100"));
    qv.Answer("GetPlayRecRateText", std::string("100"));
    qv.SetDownloadStartTime(0.2, 0);
    qv.SetDownloadEndTime(0.3, 0);
    const FramePos docBegin = qv.GetDownloadStartPos(100), docEnd = qv.GetDownloadEndPos(100);
    SceneParam scene;
    scene.document = &qv;
    scene.recordRate = 100;
    scene.blocks = SBILIST(SBILIST::kSingle, "1/0 240115103000 000 000 0..199", 1);
    scene.saveRange = {0.5, 1.0};
    for (int i = 0; i < r.scenes; ++i) {
      scene.segment = i + 1;
      u.f.bar->DownloadParam().AddScene(scene);
    }
    ASSERT_EQ(u.f.bar->SetCameraSaveRange(1, 1, 1), 1);
    ASSERT_EQ(qv.cameraRanges.size(), 1u);
    const auto [begin, end] = qv.cameraRanges[0];
    if (r.documentRange) {
      EXPECT_EQ(begin, docBegin);
      EXPECT_EQ(end, docEnd);
      EXPECT_DOUBLE_EQ(qv.GetDownloadStartTime(), 0.5);  // the scene's range became the document's
    } else {
      EXPECT_EQ(begin.frame, SecondsToFrame(scene.blocks, 100, 0.5));
      EXPECT_EQ(end.frame, SecondsToFrame(scene.blocks, 100, 1.0));
    }
    qv.rangeAnswer = 0;  // a camera that refuses
    EXPECT_EQ(u.f.bar->SetCameraSaveRange(1, 1, 1), 0);
    EXPECT_EQ(u.f.bar->SetCameraSaveRange(1, 1, 6), 0);  // no USB save for this kind
    EXPECT_EQ(u.f.bar->SetCameraSaveRange(2, 1, 1), 0);  // no scene of the node
  }
}

// A camera's line in the several-camera dialog's end text.
std::string UsbCameraLine(CDevCtlDoc& doc) { return "Camera:" + doc.GetDisplayName() + " CID:" + doc.GetCidText() + "\n"; }

// Answers every save start with a finished save, until done or the limit.
void RunSavesUntil(UsbFixture& u, const std::function<bool()>& done) {
  size_t answered = 0;
  for (int round = 0; round < 200 && !done(); ++round) {
    PumpFor(5);
    for (; answered < u.steps.size(); ++answered) {
      const auto& s = u.steps[answered];
      if (s.kind == 5)
        u.f.bar->Window().post(s.camera == "qv" ? kMsgV5UsbSaveStep : kMsgV6UsbSaveStep, UsbW(s.node, s.segment), 6);
    }
  }
  PumpFor(10);
}

TEST(UsbSave, EveryCameraSavesItsBlocksAndGoesBackToItsSegment) {
  UsbFixture u;
  UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {1, 2});
  UsbDoc& wk = u.Add(kDocTypeWk, 1, "2", {3});
  wk.current = 1;
  std::string endText;
  u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
    u.f.bar->StartUsbSaveSteps();  // the dialog's Save
    RunSavesUntil(u, [&] { return qv.moves.size() == 2 && wk.moves.size() == 2; });
    endText = dynamic_cast<USBSaveDlg&>(dialog).StatusLine();
    return 0;
  };
  pw::MessageBoxScript boxes;
  u.f.bar->StartUsbSave();
  EXPECT_TRUE(boxes.calls().empty());
  // The dialog says the save ended, naming each camera once.
  EXPECT_EQ(endText, "USB Save has ended: the range is saved on the drive. \n" + UsbCameraLine(qv) + UsbCameraLine(wk));
  EXPECT_TRUE(u.f.log.empty()) << u.f.log.front();
  // Segment, range, drive check, start, progress, block saved; then the next block of the same
  // camera, or the end (8). The last block's report of a finished save ends the whole save: the
  // dialog has marked every row saved, and the segments are put back.
  EXPECT_EQ(u.KindsOf("qv"), (std::vector<int>{2, 4, 3, 5, 6, 7, 2, 4, 3, 5, 6}));
  EXPECT_EQ(u.KindsOf("wk"), (std::vector<int>{2, 4, 3, 5, 6, 7, 8}));
  const auto second = std::find_if(u.steps.begin(), u.steps.end(), [](const auto& s) { return s.camera == "qv" && s.segment == 2; });
  ASSERT_NE(second, u.steps.end());
  EXPECT_EQ(second->kind, 2);  // the QV camera's second block starts with its segment
  EXPECT_EQ(qv.moves, (std::vector<int>{2, 1}));  // moved for its block, then back
  EXPECT_EQ(wk.moves, (std::vector<int>{3, 1}));
  EXPECT_EQ(qv.rangeSets.size(), 2u);
  EXPECT_EQ(wk.rangeSets.size(), 1u);
  for (const SceneParam& scene : u.f.bar->DownloadParam().scenes)
    EXPECT_EQ(scene.usbSaveState, scene.document == &wk ? 8 : scene.segment == 1 ? 7 : 6) << scene.segment;
}

TEST(UsbSave, ACameraShortOfRoomWhenItsTurnComesIsInterruptedAndTheOthersGoOn) {
  UsbFixture u;
  u.Add(kDocTypeQv, 1, "1", {1});
  UsbDoc& wk = u.Add(kDocTypeWk, 2, "2", {1});
  wk.Drive(7);  // short of room: it may still try, and is stopped at its own check
  pw::MessageBoxScript boxes;
  std::string endText;
  u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
    u.f.bar->StartUsbSaveSteps();
    RunSavesUntil(u, [&] { return u.KindsOf("qv").size() >= 7; });
    endText = dynamic_cast<USBSaveDlg&>(dialog).StatusLine();
    return 0;
  };
  u.f.bar->StartUsbSave();
  // The end names the camera that was not saved, and says nothing of a save that ended well; the
  // error log has it too.
  EXPECT_EQ(endText, "USB Save was interrupted. \n" + UsbCameraLine(wk));
  ASSERT_EQ(u.f.log.size(), 1u);
  EXPECT_NE(u.f.log[0].find("USB Save was interrupted. " + UsbCameraLine(wk).substr(0, UsbCameraLine(wk).size() - 1)),
            std::string::npos)
      << u.f.log[0];
  EXPECT_EQ(u.KindsOf("wk"), (std::vector<int>{2, 4, 3}));
  EXPECT_EQ(u.KindsOf("qv"), (std::vector<int>{2, 4, 3, 5, 6, 7, 8}));
  const auto& scenes = u.f.bar->DownloadParam().scenes;
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1].document, &wk);
  EXPECT_EQ(scenes[1].usbSaveState, 10);
  // The start's message and the camera's own check at its turn.
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_NE(boxes.calls()[1].text.find("capacity shortage"), std::string::npos);
  EXPECT_NE(boxes.calls()[1].style & pw::MB_ICONERROR, 0u);
}

TEST(UsbSave, TheOneCameraDialogsSaveRunsItsCameraOverTheChosenRange) {
  UsbFixture u;
  UsbDoc& qv = u.Add(kDocTypeQv, 3, "1", {2});
  u.Add(kDocTypeWk, 4, "2", {});  // connected, nothing to save
  bool enabledWhileSaving = true;
  u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
    auto& single = dynamic_cast<USBSaveSingleDlg&>(dialog);
    single.m_frameRate = 100;
    single.m_startFrame = 10;  // what the user chose
    single.m_endFrame = 59;
    u.f.bar->StartUsbSaveSingle();  // the dialog's Save, through the bar's link
    QWidget* save = single.findChild<QWidget*>(QStringLiteral("id%1").arg(USBSaveSingleDlg::kSaveId));
    enabledWhileSaving = save == nullptr || save->isEnabled();
    RunSavesUntil(u, [&] { return !u.KindsOf("qv").empty() && u.KindsOf("qv").back() == 8; });
    return 0;
  };
  pw::MessageBoxScript boxes;
  u.f.bar->StartUsbSave();
  EXPECT_TRUE(boxes.calls().empty());
  // The camera goes to the scene's segment and through its steps to the end of the save.
  EXPECT_EQ(u.KindsOf("qv"), (std::vector<int>{2, 4, 3, 5, 6, 7, 8}));
  EXPECT_EQ(u.steps.front(), (UsbFixture::Step{"qv", 3, 2, 2}));
  EXPECT_TRUE(u.KindsOf("wk").empty());
  EXPECT_EQ(qv.moves.front(), 2);
  EXPECT_FALSE(enabledWhileSaving) << "the dialog's controls are disabled while the camera saves";
  const ContDownloadParam& plan = u.f.bar->DownloadParam();
  ASSERT_EQ(plan.GetSceneCount(), 1);
  const SceneParam& scene = plan.GetScene(0);
  EXPECT_EQ(scene.saveFrames.start, 10);
  EXPECT_EQ(scene.saveFrames.end, 59);
  EXPECT_NEAR(scene.saveRange.end - scene.saveRange.start, 0.49, 1e-9);
}

TEST(UsbSave, RequestsDuringAStepAreReplayedOnceAndAStopEndsAFinishedSaveAsStopped) {
  UsbFixture u;
  UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {2});
  int interrupts = 0;
  u.f.bar->interruptUsbSave = [&] {
    ++interrupts;
    u.f.bar->SetUsbSaveStopRequest(true);
  };
  size_t queuedDuringStep = 0;
  qv.onChangeSegment = [&] {
    qv.usbProgress = 40;  // still saving
    u.f.bar->RunUsbSaveStep(kMsgV5UsbSaveStep, &qv, UsbW(1, 2), 6);
    u.f.bar->RunUsbSaveStep(kMsgV5UsbSaveStep, &qv, UsbW(1, 2), 6);
    queuedDuringStep = u.f.bar->QueuedUsbSteps();
  };
  u.f.bar->runUsbSaveDialog = [&](QDialog&) {
    u.f.bar->Window().post(kMsgV5UsbSaveStep, UsbW(1, 2), 2);  // the one-camera Save
    PumpFor(100);
    u.f.bar->Window().post(kMsgUsbSaveStop);
    PumpFor(20);
    qv.usbProgress = 0;  // the camera finished just as it was stopped
    u.f.bar->Window().post(kMsgV5UsbSaveStep, UsbW(1, 2), 6);
    PumpFor(50);
    return 0;
  };
  u.f.bar->StartUsbSave();
  EXPECT_EQ(queuedDuringStep, 1u);
  EXPECT_EQ(u.f.bar->QueuedUsbSteps(), 0u);
  EXPECT_EQ(std::count(u.steps.begin(), u.steps.end(), UsbFixture::Step{"qv", 1, 2, 6}), 2);  // replayed once, then the last report
  EXPECT_EQ(interrupts, 1);
  EXPECT_EQ(std::count_if(u.steps.begin(), u.steps.end(), [](const auto& s) { return s.kind == 7; }), 0);
  EXPECT_EQ(u.f.bar->DownloadParam().GetScene(0).usbSaveState, 9);
  EXPECT_FALSE(u.f.bar->InUsbSaveUpdate());
}

std::string UsbLabel(QWidget& dialog, int id) {
  auto* label = dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(id));
  return label ? label->text().toStdString() : "no label";
}

// The dialogs show what the camera answers: its savable-frames answer is the drive's free bytes,
// then the frames that still fit; a progress report brings the file the camera writes (kept
// when a report has none) and, when it ends the save early, the interruption in the one-camera
// dialog's state line; the several-camera rows take the file and the frames that fit.
TEST(UsbSave, TheDialogsShowTheDrivesFreeSpaceAndTheFileTheCameraWrites) {
  {
    UsbFixture u;
    UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {1});
    qv.savable = "123456789 420";
    std::map<std::string, std::string> seen;
    u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
      auto& single = dynamic_cast<USBSaveSingleDlg&>(dialog);
      seen["bytes"] = single.m_freeBytesText;
      seen["frames"] = single.m_freeFramesText;
      single.m_totalFrames = 100;
      IUsbSaveWindows& windows = *u.f.bar->Hosts().usbSave;
      windows.SingleProgress(40, "qv_001.pkv");
      seen["file"] = UsbLabel(single, USBSaveSingleDlg::kFileId);
      seen["remaining"] = UsbLabel(single, USBSaveSingleDlg::kRemainFramesId);
      windows.SingleProgress(-1, std::string());
      seen["state"] = UsbLabel(single, USBSaveSingleDlg::kStateId);
      seen["file kept"] = UsbLabel(single, USBSaveSingleDlg::kFileId);
      return 0;
    };
    u.f.bar->StartUsbSave();
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"bytes", "123456789"},
                                                        {"frames", "420"},
                                                        {"file", "qv_001.pkv"},
                                                        {"remaining", "40 frames remaining"},
                                                        {"state", "USB Save was interrupted. "},
                                                        {"file kept", "qv_001.pkv"}}));
  }
  {
    UsbFixture u;
    u.Add(kDocTypeQv, 1, "1", {1}).savable = "123456789 420";
    u.Add(kDocTypeWk, 2, "2", {1}).savable = "---";
    std::vector<std::string> cells;
    pw::MessageBoxScript boxes;  // the WK camera's drive answers nothing: reported at the start
    u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
      auto& multi = dynamic_cast<USBSaveDlg&>(dialog);
      multi.OnInitDialog();  // what showing it does
      u.f.bar->Hosts().usbSave->RowValue(1, 1, kDocTypeQv, 50, "qv_001.pkv");
      multi.RefreshFreeSpace();
      for (int row : {1, 2})
        for (int column : {8, 10}) cells.push_back(multi.List()->GetItemText(row, column));
      return 0;
    };
    u.f.bar->StartUsbSave();
    EXPECT_EQ(cells, (std::vector<std::string>{"qv_001.pkv", "420", "---", "---"}));
  }
}

// A camera reports the save it ended because it was told to stop while the bar still waits for
// it to stop (the wait pumps messages): that is the stop asked for, with no remote-control box
// and no failure, and every camera's save ends stopped.
TEST(UsbSave, ASaveEndedWhileTheBarStopsTheCamerasCountsAsStopped) {
  UsbFixture u;
  UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {1});
  UsbDoc& wk = u.Add(kDocTypeWk, 2, "2", {1});
  for (const auto& entry : {std::pair{&qv, kMsgV5UsbSaveStep}, std::pair{&wk, kMsgV6UsbSaveStep}}) {
    UsbDoc* doc = entry.first;
    const auto message = entry.second;
    doc->usbProgress = 40;  // saving
    doc->onStop = [&u, doc, message] {
      doc->usbProgress = -1;
      u.f.bar->RunUsbSaveStep(message, doc, UsbW(doc->m_nNode, 1), 6);
    };
  }
  pw::MessageBoxScript boxes;
  u.f.bar->runUsbSaveDialog = [&](QDialog&) {
    u.f.bar->StartUsbSaveSteps();
    RunSavesUntil(u, [&] { return u.KindsOf("qv").size() >= 5 && u.KindsOf("wk").size() >= 5; });
    u.f.bar->Window().post(kMsgUsbSaveStop);
    PumpFor(50);
    return 0;
  };
  u.f.bar->StartUsbSave();
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
  EXPECT_FALSE(u.f.bar->UsbSaveFailed());
  for (const SceneParam& scene : u.f.bar->DownloadParam().scenes) EXPECT_EQ(scene.usbSaveState, 9);
}

// A camera that abandons its save (remaining -1 with no stop asked: its remote control) is told
// once with the remote-control message; the dialog ends the save failed, with only Cancel
// usable, and Cancel clears the failure and gives the controls back.
TEST(UsbSave, ASaveTheCameraAbandonsEndsFailedUntilCancel) {
  UsbFixture u;
  UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {1});
  qv.usbProgress = -1;
  pw::MessageBoxScript boxes;
  std::map<std::string, bool> seen;
  u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
    auto& single = dynamic_cast<USBSaveSingleDlg&>(dialog);
    const auto enabled = [&](int id) { return single.findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled(); };
    u.f.bar->Window().post(kMsgV5UsbSaveStep, UsbW(1, 1), 2);  // the one-camera Save
    RunSavesUntil(u, [&] { return !u.KindsOf("qv").empty() && u.KindsOf("qv").back() == 6; });
    seen["failed"] = u.f.bar->UsbSaveFailed();
    seen["save"] = enabled(USBSaveSingleDlg::kSaveId);
    seen["cancel"] = enabled(USBSaveSingleDlg::kInterruptId);
    single.OnInterrupt();
    seen["failed after cancel"] = u.f.bar->UsbSaveFailed();
    seen["save after cancel"] = enabled(USBSaveSingleDlg::kSaveId);
    return 0;
  };
  u.f.bar->StartUsbSave();
  EXPECT_EQ(seen, (std::map<std::string, bool>{{"failed", true}, {"save", false}, {"cancel", true},
                                              {"failed after cancel", false}, {"save after cancel", true}}));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("operation from remote control"), std::string::npos) << boxes.calls()[0].text;
  // The failed save reaches the error log, naming the camera.
  ASSERT_EQ(u.f.log.size(), 1u);
  EXPECT_NE(u.f.log[0].find("USB Save was interrupted. Camera:" + qv.GetDisplayName()), std::string::npos) << u.f.log[0];
}

// The same in the several-camera dialog, both cameras abandoning their saves (no saved block's
// step comes after the end to disable the dialog by the way): only Cancel is usable at the end,
// and Cancel gives the dialog back.
TEST(UsbSave, SavesSeveralCamerasAbandonEndFailedUntilCancel) {
  UsbFixture u;
  u.Add(kDocTypeQv, 1, "1", {1}).usbProgress = -1;
  u.Add(kDocTypeWk, 2, "2", {1}).usbProgress = -1;
  pw::MessageBoxScript boxes;
  std::map<std::string, bool> seen;
  u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
    auto& multi = dynamic_cast<USBSaveDlg&>(dialog);
    const auto enabled = [&](int id) { return multi.findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled(); };
    u.f.bar->StartUsbSaveSteps();  // the dialog's Save
    RunSavesUntil(u, [&] { return u.KindsOf("wk").size() >= 5 && u.KindsOf("qv").size() >= 5; });
    seen["save"] = enabled(USBSaveDlg::kSaveId);
    seen["cancel"] = enabled(USBSaveDlg::kInterruptId);
    multi.OnInterrupt();
    seen["failed after cancel"] = u.f.bar->UsbSaveFailed();
    seen["save after cancel"] = enabled(USBSaveDlg::kSaveId);
    return 0;
  };
  u.f.bar->StartUsbSave();
  EXPECT_EQ(seen, (std::map<std::string, bool>{
                      {"save", false}, {"cancel", true}, {"failed after cancel", false}, {"save after cancel", true}}));
  ASSERT_EQ(boxes.calls().size(), 2u);  // once for each camera
  for (const auto& box : boxes.calls()) EXPECT_NE(box.text.find("operation from remote control"), std::string::npos) << box.text;
}

// One camera abandons its save and another saves its block whole afterwards: the later good
// report does not forget the failure, so the dialog still ends with only Cancel usable, and
// Cancel clears the failure.
TEST(UsbSave, AFailureStaysWhenAnotherCameraSavesWellAfterIt) {
  UsbFixture u;
  u.Add(kDocTypeQv, 1, "1", {1}).usbProgress = -1;
  UsbDoc& wk = u.Add(kDocTypeWk, 2, "2", {1});
  wk.usbProgress = 40;  // still saving when the other camera fails
  pw::MessageBoxScript boxes;
  std::map<std::string, bool> seen;
  u.f.bar->runUsbSaveDialog = [&](QDialog& dialog) {
    auto& multi = dynamic_cast<USBSaveDlg&>(dialog);
    const auto enabled = [&](int id) { return multi.findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled(); };
    u.f.bar->StartUsbSaveSteps();
    RunSavesUntil(u, [&] { return u.KindsOf("qv").size() >= 5 && u.KindsOf("wk").size() >= 5; });
    seen["failed"] = u.f.bar->UsbSaveFailed();
    wk.usbProgress = 0;  // the second camera's block is now saved whole
    u.f.bar->Window().post(kMsgV6UsbSaveStep, UsbW(2, 1), 6);
    const auto ended = [&] { return std::ranges::count(u.KindsOf("wk"), 8) == 1; };
    RunSavesUntil(u, ended);
    seen["ended"] = ended();
    seen["failed after the good save"] = u.f.bar->UsbSaveFailed();
    seen["save"] = enabled(USBSaveDlg::kSaveId);
    multi.OnInterrupt();
    seen["failed after cancel"] = u.f.bar->UsbSaveFailed();
    return 0;
  };
  u.f.bar->StartUsbSave();
  EXPECT_EQ(seen, (std::map<std::string, bool>{{"failed", true},
                                              {"ended", true},
                                              {"failed after the good save", true},
                                              {"save", false},
                                              {"failed after cancel", false}}));
}

// An acquisition add-in with one device, and a waveform attached to the cameras: the waveform
// acquisition is in use.
int UsbAcqInit() { return 1; }
int UsbAcqCount() { return 1; }
const char* UsbAcqName(int) { return "DT-U"; }
int UsbAcqSettingsPath(const char*) { return 1; }
addin::AcqDevice UsbAcqOpen(const char*) { return reinterpret_cast<addin::AcqDevice>(1); }
int UsbAcqClose(addin::AcqDevice) { return 0; }
std::vector<addin::AIWord> UsbAcqTable() {
  std::vector<addin::AIWord> t(addin::kAcqEntryCount + 6, 0);
  t[0] = addin::kAcqEntryCount;
  auto put = [&](int i, auto fn) { t[static_cast<size_t>(i)] = reinterpret_cast<addin::AIWord>(fn); };
  put(addin::kAcqInitManager, &UsbAcqInit);
  put(addin::kAcqGetDeviceTypeCount, &UsbAcqCount);
  put(addin::kAcqGetDeviceTypeName, &UsbAcqName);
  put(addin::kAcqSetSettingsPath, &UsbAcqSettingsPath);
  put(addin::kAcqOpenDevice, &UsbAcqOpen);
  put(addin::kAcqCloseDevice, &UsbAcqClose);
  t[addin::kAcqEntryCount + 1] = addin::kAcqEntryCount;
  t[addin::kAcqEntryCount + 3] = addin::kKindAcquisition;
  return t;
}

TEST(UsbSave, TheWaveformIsOpenedWhenTheSaveHasEnded) {
  for (int waveSaved : {1, 0}) {
    SCOPED_TRACE(waveSaved ? "waveform saved at the start" : "waveform not saved");
    FakeWaveLink link;  // outlives the documents that show it
    UsbFixture u;
    std::vector<addin::AIWord> table = UsbAcqTable();
    u.f.bar->SetAddinTables({table.data()});
    ASSERT_EQ(u.f.bar->OpenAllAcqDevices(), 1);
    UsbDoc& qv = u.Add(kDocTypeQv, 1, "1", {1});
    UsbDoc& wk = u.Add(kDocTypeWk, 2, "2", {1});
    qv.waveLink = wk.waveLink = &link;
    std::vector<std::string> opened;
    u.f.bar->openWaveDocument = [&](const std::string& path) { opened.push_back(path); };
    pw::MessageBoxScript boxes;
    u.f.bar->runUsbSaveDialog = [&](QDialog&) {
      u.f.bar->DownloadParam().waveFilePath = "/data/run.vwf";  // the dialog's waveform group
      u.f.bar->StartUsbSaveSteps();
      u.f.bar->SetUsbWaveSaveResult(waveSaved);
      RunSavesUntil(u, [&] { return u.KindsOf("qv").size() >= 7 && u.KindsOf("wk").size() >= 7; });
      return 0;
    };
    u.f.bar->StartUsbSave();
    if (waveSaved) {
      EXPECT_EQ(opened, (std::vector<std::string>{"/data/run.vwf"}));
      EXPECT_TRUE(boxes.calls().empty());
    } else {
      EXPECT_TRUE(opened.empty());
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].text, "failed to save A/D data.");
    }
    qv.waveLink = wk.waveLink = nullptr;
    u.f.bar->CloseAcqDevices();
  }
}

}  // namespace
}  // namespace cambar_test
