// USB Save of a QV camera of two heads (a DE-5 with a P1V1 and a B1S4 head) onto the drive of its
// stand-in, through the program as main() builds it: Camera > USB Save... saves every head into
// a file of its own (or, with a drive that holds one recording only, the first head alone, and
// the dialog's end says so), and a head's context menu in the camera list saves that head alone.
// The camera reports a save's progress to the windows of both heads; only the head being saved
// may take it.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "pelmora/appcmds/tests/MarkShown.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/appcmds/tests/UsbSaveSteps.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/USBSaveDlg.h"
#include "pelmora/devdoc/USBSaveSingleDlg.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora::road {
namespace usb_heads {

constexpr int kUsbSaveCommand = 33052;
constexpr int kRecordedFrames = 30;
constexpr int kNameColumn = 0, kTypeColumn = 1, kCameraColumn = 2, kSegmentColumn = 3, kFileColumn = 8, kStateColumn = 9;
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
  UsbSaveHeadsRoad() : ThreeCameraRoad("UsbSaveHeadsRoad", 0x69, {2, 0, 0, 0, 4}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ThreeCameraRoad::SetUp());
    qvDrive = folder / "qv-drive";
    fs::create_directories(qvDrive);
    qv->tt.Record(kRecordedFrames);
    ASSERT_EQ(qv->tt.attentionHeads.size(), 2u);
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

  // The stand-in's number of a head's window (its first port).
  static int HeadNumber(CDevCtlDoc& head) { return std::atoi(head.GetHeadPortText().c_str()); }

  // A file on the drive is the recording of head `head`: byte for byte what that head recorded,
  // and opened in the program every frame shows its number and that head's recorder cells.
  void ExpectHeadsRecording(const std::string& file, int head) {
    SCOPED_TRACE(file + " of head " + std::to_string(head));
    const fs::path path = qvDrive / file;
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(Bytes(path) == *qv->tt.Download(head)) << "not the recording of head " << head;
    auto* opened = dynamic_cast<CPkvdDoc*>(Manager().OpenDocument(path.string()));
    ASSERT_NE(opened, nullptr) << BoxTexts();
    ExpectEveryFrameMarked(*opened, 0, 0, qv->tt.Recorder(head));
    opened->OnCloseDocument();
    QApplication::processEvents();
  }

  // The names of the files on the drive.
  std::set<std::string> FilesOnDrive() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(qvDrive)) names.insert(entry.path().filename().string());
    return names;
  }

  // Camera > USB Save... with the several-camera dialog answered by `inDialog` once it opens;
  // returns once the dialog has closed.
  void SaveEveryHead(const std::function<void(USBSaveDlg&)>& inDialog) {
    bool closed = false;
    WhenModalOf<USBSaveDlg>([&](USBSaveDlg& dialog) {
      inDialog(dialog);
      EXPECT_TRUE(ClickButton(&dialog, USBSaveDlg::kCloseId));
      closed = true;
    });
    Frame().activateWindow();
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kUsbSaveCommand, "USB Save... with the heads open", kLimit));
    ASSERT_TRUE(WaitFor([&] { return (closed || HasFatalFailure()) && QApplication::activeModalWidget() == nullptr; },
                        kLimit * 3));
    ASSERT_TRUE(closed);
  }

  // The save started with Save; returns once both rows have ended and Close is offered again.
  void SaveBothRows(USBSaveDlg& dialog, const char* second) {
    CSceneListCtrl* list = dialog.List();
    ASSERT_TRUE(ClickButton(&dialog, USBSaveDlg::kSaveId));
    ASSERT_TRUE(WaitFor([&] {
      return list->GetItemText(1, kStateColumn) == "Saved" && list->GetItemText(2, kStateColumn) == second &&
             dialog.IsCloseEnabled() && !qv->tt.UsbSaving();
    }, kLimit)) << "[" << list->GetItemText(1, kStateColumn) << "] [" << list->GetItemText(2, kStateColumn) << "] ["
                << dialog.StatusLine() << "]" << BoxTexts();
  }

  // A head's line in the end text of the several-camera dialog.
  static std::string CameraLine(CDevCtlDoc& head) {
    return "Camera:" + head.GetDisplayName() + " CID:" + head.GetCidText() + "\n";
  }

  std::string ErrorLog() const {
    const std::vector<uint8_t> bytes = Bytes(ProgramRoot() / "prog" / "PelmoraError.log");
    return {bytes.begin(), bytes.end()};
  }

  fs::path qvDrive;
};

// Camera > USB Save... saves the first head and then the second: two files on the drive, each
// the recording of the head whose row names it (frames and recorder), once both are saved. Each
// row shows its head and the camera number of its recording; the dialog's end names the heads
// saved.
TEST_F(UsbSaveHeadsRoad, CameraMenuSavesEveryHeadIntoAFileOfItsOwn) {
  std::vector<std::string> rowFiles;
  std::string endText;
  const std::string logBefore = ErrorLog();
  ASSERT_NO_FATAL_FAILURE(SaveEveryHead([&](USBSaveDlg& dialog) {
    CSceneListCtrl* list = dialog.List();
    ASSERT_EQ(list->rowCount(), 3) << "the collective row and one row per head";
    // The main window's own dialog: the window system keeps it in front while it saves.
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), Frame().windowHandle());
    // Each head's row: the head's title (the camera's registered name and the head), the head's
    // own document text, the camera number of that head's recording (each head is the camera of
    // its own number, heads 1 and 5), the segment.
    EXPECT_NE(list->GetItemText(1, kNameColumn), list->GetItemText(2, kNameColumn));
    for (int row : {1, 2}) {
      CDevCtlDoc& head = *qvHeadDocs[static_cast<size_t>(row - 1)];
      EXPECT_EQ(list->GetItemText(row, kNameColumn), head.GetDisplayName()) << row;
      EXPECT_EQ(head.GetDisplayName().rfind("qv1 CAMERA ", 0), 0u) << head.GetDisplayName();
      EXPECT_EQ(list->GetItemText(row, kTypeColumn), head.GetDocumentNameText()) << row;
      EXPECT_EQ(list->GetItemText(row, kCameraColumn), std::to_string(HeadNumber(head))) << row;
      EXPECT_EQ(list->GetItemText(row, kSegmentColumn), "1") << row;
    }
    ASSERT_NO_FATAL_FAILURE(SaveBothRows(dialog, "Saved"));
    for (int row : {1, 2}) rowFiles.push_back(list->GetItemText(row, kFileColumn));
    endText = dialog.StatusLine();
    Screenshot(dialog, "usb_save_heads_saved.png");
  }));
  EXPECT_EQ(qv->tt.UsbSavesFinished(), 2) << "a head was marked saved that the camera never saved";
  EXPECT_EQ(FilesOnDrive(), (std::set<std::string>{"qv5_001.pkv", "qv5_002.pkv"}));
  EXPECT_EQ(std::set<std::string>(rowFiles.begin(), rowFiles.end()),
            (std::set<std::string>{"qv5_001.pkv", "qv5_002.pkv"}));
  ASSERT_EQ(rowFiles.size(), 2u);
  for (size_t row = 0; row < 2; ++row) ExpectHeadsRecording(rowFiles[row], HeadNumber(*qvHeadDocs[row]));
  EXPECT_EQ(endText, "USB Save has ended: the range is saved on the drive. \n" + CameraLine(*qvHeadDocs[0]) +
                         CameraLine(*qvHeadDocs[1]));
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts();
  EXPECT_EQ(ErrorLog(), logBefore);
  EXPECT_TRUE(Frame().isEnabled());
}

// A drive with room for one recording only: the first head is saved, the second head's own
// check finds the drive short and its row says so; the end names the head not saved and never
// says the save ended well, and the error log has it.
TEST_F(UsbSaveHeadsRoad, AHeadTheDriveHasNoRoomLeftForEndsTheSaveAsInterrupted) {
  qv->tt.SetUsbDrive({qvDrive.string(), qv->tt.RecordingBytes() * 3 / 2, v6cam::UsbDriveState::Ready, kFastFrames,
                      kFastStepMs});
  std::string endText;
  const std::string logBefore = ErrorLog();
  ASSERT_NO_FATAL_FAILURE(SaveEveryHead([&](USBSaveDlg& dialog) {
    ASSERT_NO_FATAL_FAILURE(SaveBothRows(dialog, "The lack of free space"));
    endText = dialog.StatusLine();
    Screenshot(dialog, "usb_save_heads_second_short.png");
  }));
  EXPECT_EQ(qv->tt.UsbSavesFinished(), 1);
  EXPECT_EQ(FilesOnDrive(), std::set<std::string>{"qv5_001.pkv"});
  ExpectHeadsRecording("qv5_001.pkv", HeadNumber(*qvHeadDocs[0]));
  EXPECT_EQ(endText, "USB Save was interrupted. \n" + CameraLine(*qvHeadDocs[1]));
  // The drive check's own box, and nothing else.
  ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts();
  EXPECT_NE(boxes.calls()[0].text.find("capacity shortage"), std::string::npos) << BoxTexts();
  const std::string log = ErrorLog();
  ASSERT_GT(log.size(), logBefore.size());
  const std::string added = log.substr(logBefore.size());
  std::string line = CameraLine(*qvHeadDocs[1]);
  line.pop_back();
  EXPECT_NE(added.find("USB Save was interrupted. " + line), std::string::npos) << added;
  EXPECT_TRUE(Frame().isEnabled());
}

// The second head's context menu saves that head alone: the dialog offers the whole recording
// (the camera has no download range set), and Save writes one file, that head's recording.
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
  EXPECT_EQ(FilesOnDrive(), std::set<std::string>{"qv5_001.pkv"});
  ExpectHeadsRecording("qv5_001.pkv", HeadNumber(*head));
  EXPECT_TRUE(boxes.calls().empty()) << "no box comes in the way of a save that goes well: " << BoxTexts();
  EXPECT_TRUE(Frame().isEnabled());
}

}  // namespace usb_heads
}  // namespace pelmora::road
