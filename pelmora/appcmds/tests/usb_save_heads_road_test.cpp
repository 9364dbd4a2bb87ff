// USB Save of a QV camera of two heads (a DE-5 with a P1V1 and a B1S4 head) onto the drive of its
// stand-in, through the program as main() builds it: Camera > USB Save... saves every head into
// a file of its own, and a head's context menu in the camera list saves that head alone. The
// camera reports a save's progress to the windows of both heads; only the head being saved may
// take it.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/appcmds/tests/UsbSaveSteps.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/USBSaveDlg.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora::road {
namespace usb_heads {

constexpr int kUsbSaveCommand = 33052;
constexpr int kRecordedFrames = 30;
constexpr int kFileColumn = 8, kStateColumn = 9;
constexpr auto kLimit = std::chrono::seconds(60);
constexpr int kFastFrames = 5, kFastStepMs = 20;

std::vector<uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ButtonEnabled(QWidget& dialog, int id) {
  auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
  return button && button->isEnabled();
}

class UsbSaveHeadsRoad : public ThreeCameraRoad {
 protected:
  UsbSaveHeadsRoad() : ThreeCameraRoad("UsbSaveHeadsRoad", 0x69, {2, 4}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ThreeCameraRoad::SetUp());
    qvDrive = folder / "qv-drive";
    fs::create_directories(qvDrive);
    qv->tt.Record(kRecordedFrames);
    qv->tt.SetUsbDrive({qvDrive.string(), v6cam::UsbDrive{}.capacityBytes, v6cam::UsbDriveState::Ready, kFastFrames,
                        kFastStepMs});
    ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
    ASSERT_EQ(qvHeadDocs.size(), 2u);
    ASSERT_TRUE(WaitFor([&] {
      for (auto* head : qvHeadDocs)
        if (head->IsMemoryEmpty()) return false;
      return true;
    }, kLimit)) << States();
    boxes.clear();
  }

  // The files on the drive, each compared with the stand-in's recording.
  std::set<std::string> WholeFilesOnDrive() {
    std::set<std::string> whole;
    for (const auto& entry : fs::directory_iterator(qvDrive)) {
      EXPECT_TRUE(Bytes(entry.path()) == *qv->tt.Recording()) << entry.path().filename() << " is not the recording";
      whole.insert(entry.path().filename().string());
    }
    return whole;
  }

  fs::path qvDrive;
};

// Camera > USB Save... saves the first head and then the second: two files on the drive, each
// the camera's recording, and each head's row names its own file once both are saved.
TEST_F(UsbSaveHeadsRoad, CameraMenuSavesEveryHeadIntoAFileOfItsOwn) {
  bool closed = false;
  std::vector<std::string> rowFiles;
  WhenModalOf<USBSaveDlg>([&](USBSaveDlg& dialog) {
    CSceneListCtrl* list = dialog.List();
    ASSERT_EQ(list->rowCount(), 3) << "the collective row and one row per head";
    // The main window's own dialog: the window system keeps it in front while it saves.
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), Frame().windowHandle());
    ASSERT_TRUE(ClickButton(&dialog, USBSaveDlg::kSaveId));
    ASSERT_TRUE(WaitFor([&] {
      return list->GetItemText(1, kStateColumn) == "Saved" && list->GetItemText(2, kStateColumn) == "Saved" &&
             dialog.IsCloseEnabled() && !qv->tt.UsbSaving();
    }, kLimit)) << "[" << list->GetItemText(1, kStateColumn) << "] [" << list->GetItemText(2, kStateColumn) << "]"
                << BoxTexts();
    for (int row : {1, 2}) rowFiles.push_back(list->GetItemText(row, kFileColumn));
    Screenshot(dialog, "usb_save_heads_saved.png");
    EXPECT_TRUE(ClickButton(&dialog, USBSaveDlg::kCloseId));
    closed = true;
  });
  Frame().activateWindow();
  ASSERT_TRUE(WaitFor([] { return MenuItem(kUsbSaveCommand) && MenuItem(kUsbSaveCommand)->isEnabled(); }, kLimit));
  ASSERT_TRUE(ClickMenuItem(kUsbSaveCommand));
  ASSERT_TRUE(WaitFor([&] { return (closed || HasFatalFailure()) && QApplication::activeModalWidget() == nullptr; },
                      kLimit * 3));
  ASSERT_TRUE(closed);
  EXPECT_EQ(qv->tt.UsbSavesFinished(), 2) << "a head was marked saved that the camera never saved";
  EXPECT_EQ(WholeFilesOnDrive(), (std::set<std::string>{"qv5_001.pkv", "qv5_002.pkv"}));
  EXPECT_EQ(std::set<std::string>(rowFiles.begin(), rowFiles.end()),
            (std::set<std::string>{"qv5_001.pkv", "qv5_002.pkv"}));
  EXPECT_TRUE(Frame().isEnabled());
}

// The second head's context menu saves that head alone: the dialog offers the whole recording
// (the camera has no download range set), and Save writes one file, the camera's recording.
TEST_F(UsbSaveHeadsRoad, ContextMenuSavesTheSecondHeadAlone) {
  CDevCtlDoc* head = qvHeadDocs.back();
  bool closed = false;
  WhenModalOf<USBSaveSingleDlg>([&](USBSaveSingleDlg& dialog) {
    // The range offered is the whole recording.
    for (auto [id, frame] : {std::pair{USBSaveSingleDlg::kStartFrameId, 0},
                             std::pair{USBSaveSingleDlg::kEndFrameId, kRecordedFrames - 1}}) {
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
      ASSERT_NE(edit, nullptr) << id;
      ASSERT_EQ(edit->text().toStdString(), std::to_string(frame)) << id;
    }
    ASSERT_TRUE(ClickButton(&dialog, USBSaveSingleDlg::kSaveId));
    ASSERT_TRUE(WaitFor([&] { return qv->tt.UsbSavesFinished() == 1 && ButtonEnabled(dialog, USBSaveSingleDlg::kSaveId); },
                        kLimit)) << BoxTexts();
    auto* file = dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(USBSaveSingleDlg::kFileId));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text().toStdString(), "qv5_001.pkv");
    EXPECT_TRUE(ClickButton(&dialog, USBSaveSingleDlg::kCloseId));
    closed = true;
  });
  ASSERT_NO_FATAL_FAILURE(UsbSaveFromContextMenu(*head));
  ASSERT_TRUE(WaitFor([&] { return (closed || HasFatalFailure()) && QApplication::activeModalWidget() == nullptr; },
                      kLimit * 3));
  ASSERT_TRUE(closed);
  EXPECT_EQ(WholeFilesOnDrive(), std::set<std::string>{"qv5_001.pkv"});
  EXPECT_TRUE(Frame().isEnabled());
}

}  // namespace usb_heads
}  // namespace pelmora::road
