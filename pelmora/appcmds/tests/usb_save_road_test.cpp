// USB Save of QV and WK camera memory onto the drives plugged into the cameras (folders of the
// stand-ins), through the program as main() builds it: Camera > USB Save... for every camera in
// the several-camera dialog, and a camera's context menu in the camera list for that camera alone
// in the one-camera dialog; the progress, the end texts, Cancel interrupting a save, and a drive
// the camera does not detect.
#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/appcmds/tests/UsbSaveSteps.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/USBSaveDlg.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora::road {
namespace {

constexpr int kUsbSaveCommand = 33052;
constexpr int kRecordedFrames = 30;
// The several-camera dialog's list: the collective row, then the QV and the WK camera.
constexpr int kQvRow = 1, kWkRow = 2;
constexpr int kFileColumn = 8, kStateColumn = 9;
constexpr auto kConnectedLimit = std::chrono::seconds(30);
constexpr auto kSaveLimit = std::chrono::seconds(60);
// The saves' pace: they end soon unless held.
constexpr int kFastFrames = 5, kFastStepMs = 20;
// The frame a save is held at until the test lets it go or interrupts it.
constexpr long kHeldFrame = 10;

std::vector<uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LabelText(QWidget& dialog, int id) {
  auto* label = dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(id));
  return label ? label->text().toStdString() : "no label " + std::to_string(id);
}

// What a stopped save leaves on the camera's drive: the file it was writing, under its name, cut
// short: the start of the recording, not the whole of it.
::testing::AssertionResult CutShortOnTheDrive(const fs::path& file, const std::vector<uint8_t>& recording) {
  if (!fs::exists(file)) return ::testing::AssertionFailure() << file.filename().string() << " is not on the drive";
  const std::vector<uint8_t> cut = Bytes(file);
  if (cut.empty() || cut.size() >= recording.size())
    return ::testing::AssertionFailure() << file.filename().string() << " holds " << cut.size() << " of the recording's "
                                         << recording.size() << " bytes";
  if (!std::equal(cut.begin(), cut.end(), recording.begin()))
    return ::testing::AssertionFailure() << file.filename().string() << " is no start of the recording";
  return ::testing::AssertionSuccess();
}

size_t FilesOn(const fs::path& drive) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(drive), fs::directory_iterator()));
}

bool ButtonEnabled(QWidget& dialog, int id) {
  auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
  return button && button->isEnabled();
}

// Watches a dialog's Save and Close: each time one of them is offered while a camera still saves
// onto its drive, it notes which and the dialog's state then. A save that runs offers neither: a
// Save there would start another save over it, a Close would close the dialog under it.
class OfferedWhileSaving : public QObject {
 public:
  OfferedWhileSaving(QWidget& dialog, std::initializer_list<int> ids, std::function<bool()> saving,
                     std::function<std::string()> state)
      : saving_(std::move(saving)), state_(std::move(state)) {
    for (int id : ids)
      if (auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id))) {
        button->installEventFilter(this);
        buttons_.push_back(button);
      }
  }
  ~OfferedWhileSaving() override {
    for (QAbstractButton* button : buttons_) button->removeEventFilter(this);
  }
  // "<button text> [<state>]" for every time it happened; empty when it never did.
  std::string Seen() const { return seen_; }
  size_t Watched() const { return buttons_.size(); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (event->type() == QEvent::EnabledChange && button && button->isEnabled() && saving_())
      seen_ += " " + button->text().toStdString() + " [" + state_() + "]";
    return false;
  }

 private:
  std::function<bool()> saving_;
  std::function<std::string()> state_;
  std::vector<QAbstractButton*> buttons_;
  std::string seen_;
};

class UsbSaveRoad : public ThreeCameraRoad {
 protected:
  UsbSaveRoad() : ThreeCameraRoad("UsbSaveRoad", 0x64) {}

  // Both cameras hold a recording and have a drive; every camera is opened.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ThreeCameraRoad::SetUp());
    qvDrive = folder / "qv-drive";
    wkDrive = folder / "wk-drive";
    for (auto [camera, drive] : {std::pair{qv.get(), qvDrive}, std::pair{wk.get(), wkDrive}}) {
      fs::create_directories(drive);
      camera->tt.Record(kRecordedFrames);
      camera->tt.SetUsbDrive({drive.string(), v6cam::UsbDrive{}.capacityBytes, v6cam::UsbDriveState::Ready,
                              kFastFrames, kFastStepMs});
    }
    ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
    ASSERT_TRUE(WaitFor([&] { return !qvDoc->IsMemoryEmpty() && !wkDoc->IsMemoryEmpty(); }, kConnectedLimit))
        << States();
    ASSERT_TRUE(boxes.calls().empty()) << BoxTexts();
  }

  // Camera > USB Save... from the WK camera's window, with the mouse.
  void UsbSaveFromMenu() {
    for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
      if (Manager().DocumentOf(window) == wkDoc) Frame().MdiArea()->setActiveSubWindow(window);
    Frame().activateWindow();
    (void)QTest::qWaitForWindowActive(&Frame());
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kUsbSaveCommand, "USB Save... with the cameras open", kConnectedLimit)) << States();
  }

  std::string NoBoxes(const char* step) {
    const std::string texts = BoxTexts();
    boxes.clear();
    return texts.empty() ? std::string() : std::string(step) + ":" + texts;
  }

  fs::path qvDrive, wkDrive;
};

// Camera > USB Save... with a QV and a WK camera connected: the several-camera dialog lists both
// (the VOKA Eye saves to no drive); Save starts both saves, which offer neither Save nor Close
// again until they have ended (not even between a camera's start and its first progress), Cancel
// interrupts them ("Interrupt"),
// and each camera leaves what it had written on its drive, cut short under the file's name; a
// second Save saves both to the end ("Saved", the whole progress) into a file of the next name,
// which holds the camera's recording byte for byte, beside the cut one.
TEST_F(UsbSaveRoad, CameraMenuSavesEveryCameraOntoItsDriveAndCancelInterruptsTheSaves) {
  // Both saves wait at a frame, so Cancel comes while they surely run.
  qv->tt.HoldUsbSave(kHeldFrame);
  wk->tt.HoldUsbSave(kHeldFrame);
  bool closed = false;
  WhenModalOf<USBSaveDlg>([&](USBSaveDlg& dialog) {
    CSceneListCtrl* list = dialog.List();
    const auto state = [list](int row) { return list->GetItemText(row, kStateColumn); };
    ASSERT_EQ(list->rowCount(), 3) << "the collective row and one row per camera";
    const OfferedWhileSaving offered(dialog, {USBSaveDlg::kSaveId, USBSaveDlg::kCloseId},
                                     [&] { return qv->tt.UsbSaving() || wk->tt.UsbSaving(); },
                                     [&] { return state(kQvRow) + " / " + state(kWkRow); });
    ASSERT_EQ(offered.Watched(), 2u);
    EXPECT_TRUE(ButtonEnabled(dialog, USBSaveDlg::kSaveId));
    EXPECT_FALSE(ButtonEnabled(dialog, USBSaveDlg::kInterruptId));
    ASSERT_TRUE(ClickButton(&dialog, USBSaveDlg::kSaveId));
    ASSERT_TRUE(WaitFor([&] {
      return qv->tt.UsbSaveHeld() && wk->tt.UsbSaveHeld() && state(kQvRow).find('%') != std::string::npos &&
             state(kWkRow).find('%') != std::string::npos;
    }, kSaveLimit)) << "[" << state(kQvRow) << "] [" << state(kWkRow) << "]" << BoxTexts();
    EXPECT_FALSE(ButtonEnabled(dialog, USBSaveDlg::kSaveId));
    EXPECT_FALSE(dialog.IsCloseEnabled());
    EXPECT_EQ(list->GetItemText(kQvRow, kFileColumn), "qv5_001.pkv");
    EXPECT_EQ(list->GetItemText(kWkRow, kFileColumn), "wk1_001.pkv");
    Screenshot(dialog, "usb_save_cameras_saving.png");
    ASSERT_TRUE(ClickButton(&dialog, USBSaveDlg::kInterruptId));
    ASSERT_TRUE(WaitFor([&] {
      return state(kQvRow) == "Interrupt" && state(kWkRow) == "Interrupt" && dialog.IsCloseEnabled();
    }, kSaveLimit)) << "[" << state(kQvRow) << "] [" << state(kWkRow) << "]" << BoxTexts();
    EXPECT_FALSE(qv->tt.UsbSaving());
    EXPECT_FALSE(wk->tt.UsbSaving());
    EXPECT_TRUE(CutShortOnTheDrive(qvDrive / "qv5_001.pkv", *qv->tt.Recording()));
    EXPECT_TRUE(CutShortOnTheDrive(wkDrive / "wk1_001.pkv", *wk->tt.Recording()));
    EXPECT_EQ(FilesOn(qvDrive), 1u);
    EXPECT_EQ(FilesOn(wkDrive), 1u);

    qv->tt.HoldUsbSave(-1);
    wk->tt.HoldUsbSave(-1);
    ASSERT_TRUE(ClickButton(&dialog, USBSaveDlg::kSaveId));
    ASSERT_TRUE(WaitFor([&] {
      return state(kQvRow) == "Saved" && state(kWkRow) == "Saved" && dialog.IsCloseEnabled();
    }, kSaveLimit)) << "[" << state(kQvRow) << "] [" << state(kWkRow) << "]" << BoxTexts();
    EXPECT_EQ(dialog.Progress()->value(), dialog.Progress()->maximum());
    EXPECT_EQ(dialog.Progress()->maximum(), 200);
    EXPECT_EQ(list->GetItemText(kQvRow, kFileColumn), "qv5_002.pkv");
    EXPECT_EQ(list->GetItemText(kWkRow, kFileColumn), "wk1_002.pkv");
    EXPECT_EQ(offered.Seen(), "") << "offered while a camera saved";
    Screenshot(dialog, "usb_save_cameras_saved.png");
    EXPECT_TRUE(ClickButton(&dialog, USBSaveDlg::kCloseId));
    closed = true;
  });
  ASSERT_NO_FATAL_FAILURE(UsbSaveFromMenu());
  ASSERT_TRUE(WaitFor([&] { return (closed || HasFatalFailure()) && QApplication::activeModalWidget() == nullptr; }, kSaveLimit * 3));
  ASSERT_TRUE(closed) << "the dialog's answer stopped on a failure";
  EXPECT_EQ(NoBoxes("USB save"), "");
  for (auto [camera, drive, name] : {std::tuple{qv.get(), qvDrive, "qv5"}, std::tuple{wk.get(), wkDrive, "wk1"}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(camera->tt.UsbSavesFinished(), 1);
    EXPECT_TRUE(Bytes(drive / (std::string(name) + "_002.pkv")) == *camera->tt.Recording());
    EXPECT_TRUE(CutShortOnTheDrive(drive / (std::string(name) + "_001.pkv"), *camera->tt.Recording()));
    EXPECT_EQ(FilesOn(drive), 2u);
  }
  EXPECT_TRUE(Frame().isEnabled());
}

// A camera's context menu in the camera list saves that camera alone in the one-camera dialog.
// A drive the camera does not detect gives its message and a dialog that cannot save; with the
// drive there, the dialog shows the file and the frames remaining while the camera saves, with
// Save and Close greyed from the click until the save has ended, Cancel
// interrupts it ("USB Save was interrupted. ") and the camera leaves what it had written on the
// drive, cut short under the file's name, and a second Save runs to the end into the next name.
TEST_F(UsbSaveRoad, ContextMenuSavesOneCameraInTheOneCameraDialog) {
  v6cam::UsbDrive drive = wk->tt.GetUsbDrive();
  drive.state = v6cam::UsbDriveState::NotDetected;
  wk->tt.SetUsbDrive(drive);
  bool closed = false;
  WhenModalOf<USBSaveSingleDlg>([&](USBSaveSingleDlg& dialog) {
    EXPECT_FALSE(ButtonEnabled(dialog, USBSaveSingleDlg::kSaveId));
    EXPECT_EQ(LabelText(dialog, USBSaveSingleDlg::kStateId), "The preserved drive was not able to be detected. \n\n");
    EXPECT_TRUE(ClickButton(&dialog, USBSaveSingleDlg::kCloseId));
    closed = true;
  });
  ASSERT_NO_FATAL_FAILURE(UsbSaveFromContextMenu(*wkDoc));
  ASSERT_TRUE(WaitFor([&] { return (closed || HasFatalFailure()) && QApplication::activeModalWidget() == nullptr; }, kSaveLimit));
  ASSERT_TRUE(closed) << "the dialog's answer stopped on a failure";
  const auto calls = boxes.calls();
  ASSERT_EQ(calls.size(), 1u) << BoxTexts();
  EXPECT_EQ(calls.front().text, "The preserved drive was not able to be detected. \n\nCamera:" + wkDoc->GetDisplayName() +
                                    "\n\n\nCID:7");
  boxes.clear();
  EXPECT_TRUE(fs::is_empty(wkDrive));

  drive.state = v6cam::UsbDriveState::Ready;
  wk->tt.SetUsbDrive(drive);
  // The save waits at a frame, so Cancel comes while it surely runs.
  wk->tt.HoldUsbSave(kHeldFrame);
  closed = false;
  WhenModalOf<USBSaveSingleDlg>([&](USBSaveSingleDlg& dialog) {
    const auto stateLine = [&] { return LabelText(dialog, USBSaveSingleDlg::kStateId); };
    const OfferedWhileSaving offered(dialog, {USBSaveSingleDlg::kSaveId, USBSaveSingleDlg::kCloseId},
                                     [&] { return wk->tt.UsbSaving(); }, stateLine);
    ASSERT_EQ(offered.Watched(), 2u);
    EXPECT_EQ(dialog.windowTitle().toStdString().rfind("USB Save", 0), 0u) << dialog.windowTitle().toStdString();
    // The whole recording: its first and last frame typed into the range edits.
    for (auto [id, frame] : {std::pair{USBSaveSingleDlg::kStartFrameId, 0}, std::pair{USBSaveSingleDlg::kEndFrameId, kRecordedFrames - 1}}) {
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
      ASSERT_NE(edit, nullptr) << id;
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QString::number(frame));
    }
    ASSERT_TRUE(ClickButton(&dialog, USBSaveSingleDlg::kSaveId));
    ASSERT_TRUE(WaitFor([&] {
      return wk->tt.UsbSaveHeld() &&
             LabelText(dialog, USBSaveSingleDlg::kRemainFramesId).find("frames remaining") != std::string::npos;
    }, kSaveLimit)) << stateLine() << BoxTexts();
    EXPECT_EQ(stateLine(), "It is preserving in USB. ");
    EXPECT_EQ(LabelText(dialog, USBSaveSingleDlg::kFileId), "wk1_001.pkv");
    EXPECT_FALSE(ButtonEnabled(dialog, USBSaveSingleDlg::kSaveId));
    Screenshot(dialog, "usb_save_one_camera_saving.png");
    ASSERT_TRUE(ClickButton(&dialog, USBSaveSingleDlg::kInterruptId));
    ASSERT_TRUE(WaitFor([&] {
      return !wk->tt.UsbSaving() && ButtonEnabled(dialog, USBSaveSingleDlg::kSaveId);
    }, kSaveLimit)) << stateLine() << BoxTexts();
    EXPECT_EQ(stateLine(), "USB Save was interrupted. ");
    EXPECT_TRUE(CutShortOnTheDrive(wkDrive / "wk1_001.pkv", *wk->tt.Recording()));
    EXPECT_EQ(FilesOn(wkDrive), 1u);

    wk->tt.HoldUsbSave(-1);
    ASSERT_TRUE(ClickButton(&dialog, USBSaveSingleDlg::kSaveId));
    ASSERT_TRUE(WaitFor([&] {
      return wk->tt.UsbSavesFinished() == 1 && ButtonEnabled(dialog, USBSaveSingleDlg::kSaveId);
    }, kSaveLimit)) << stateLine() << BoxTexts();
    EXPECT_EQ(stateLine(), "USB Save has ended: the range is saved on the drive. ");
    EXPECT_EQ(LabelText(dialog, USBSaveSingleDlg::kFileId), "wk1_002.pkv");
    EXPECT_EQ(offered.Seen(), "") << "offered while the camera saved";
    Screenshot(dialog, "usb_save_one_camera_saved.png");
    EXPECT_TRUE(ClickButton(&dialog, USBSaveSingleDlg::kCloseId));
    closed = true;
  });
  ASSERT_NO_FATAL_FAILURE(UsbSaveFromContextMenu(*wkDoc));
  ASSERT_TRUE(WaitFor([&] { return (closed || HasFatalFailure()) && QApplication::activeModalWidget() == nullptr; }, kSaveLimit * 3));
  ASSERT_TRUE(closed) << "the dialog's answer stopped on a failure";
  EXPECT_EQ(NoBoxes("USB save of one camera"), "");
  EXPECT_TRUE(Bytes(wkDrive / "wk1_002.pkv") == *wk->tt.Recording());
  EXPECT_TRUE(CutShortOnTheDrive(wkDrive / "wk1_001.pkv", *wk->tt.Recording()));
  EXPECT_EQ(FilesOn(wkDrive), 2u);
  // The QV camera took no part.
  EXPECT_TRUE(fs::is_empty(qvDrive));
  EXPECT_TRUE(Frame().isEnabled());
}

}  // namespace
}  // namespace pelmora::road
