// Cameras of all four families in the program as main() builds it, driven as a user drives
// them, at the edges of the road: a downloaded file's window in front closed by Ctrl+W and by
// File > Close (only that file goes), one camera's window closed by File > Close, Ctrl+W and
// Ctrl+F4 (only that window goes, the other cameras still record), Camera > Syncing, a camera
// lost, started again and opened with the others by File > Open Camera, a camera started after
// the first connection opened beside them, and a camera that repeats another's type and CID
// offered in the camera selection with a warning.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/ui/MsgDlg.h"
#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/FourFamilyRoad.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/shell/StateDispDlg.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora::road {
namespace camera_close_test {

constexpr int kFileCloseItem = 57602, kDownloadItem = 32824, kOpenCameraItem = 32823, kSyncingItem = 32945;
// An item of a recorded file's File menu that a camera window's menu lacks.
constexpr int kFileConvertItem = 32953;
constexpr int kDownloadCollectiveRadio = 1438;
constexpr int kStrWindowClosed = 4460, kStrResynced = 4461, kStrSettingStamps = 99;
constexpr int kStrCidOverlaps = 888;
constexpr uint16_t kQvCid = 5;

class WindowsAmongCameras : public FourFamilyRoad {
 protected:
  WindowsAmongCameras() : FourFamilyRoad("WindowsAmongCameras", 0x64) {}

  // The open documents that are no camera's (the downloaded files), by their paths.
  static std::set<std::string> OpenFiles() {
    std::set<std::string> files;
    for (CLuvexDoc* doc : Manager().AllDocuments())
      if (dynamic_cast<CDevCtlDoc*>(doc) == nullptr) files.insert(doc->GetFullPath());
    return files;
  }
  static CLuvexDoc* OpenDocument(const std::string& path) {
    for (CLuvexDoc* doc : Manager().AllDocuments())
      if (doc->GetFullPath() == path) return doc;
    return nullptr;
  }
  // The window the user sees in front: the top of the area's stacking order.
  static QMdiSubWindow* WindowInFront() {
    const QList<QMdiSubWindow*> stack = Frame().MdiArea()->subWindowList(QMdiArea::StackingOrder);
    return stack.isEmpty() ? nullptr : stack.back();
  }
  static void BringForward(CLuvexDoc* doc) {
    for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
      if (Manager().DocumentOf(window) == doc) Frame().MdiArea()->setActiveSubWindow(window);
    EXPECT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == doc; }, kFamilyStepLimit));
  }
  // `count` camera windows are open, each connected and READY, and the main window takes commands.
  void ExpectCamerasConnected(size_t count, const std::string& step) {
    const bool connected = WaitFor([&] {
      const std::vector<CDevCtlDoc*> docs = CameraDocs();
      if (docs.size() != count) return false;
      for (CDevCtlDoc* doc : docs)
        if (!doc->IsCameraConnected() || !doc->IsStateReady()) return false;
      return Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
    }, kFamilyStepLimit);
    EXPECT_TRUE(connected) << step << ": not " << count << " cameras connected and READY" << States() << BoxTexts();
  }
  static std::string StatusLine() { return Frame().statusBar()->currentMessage().toStdString(); }

  // Camera > Download with "Collective ( List )": Download saves every camera's file, each of
  // which opens in a window; Close closes the dialog. The files the download opened.
  std::set<std::string> DownloadEveryCamera() {
    Step("collective download");
    const std::set<std::string> before = OpenFiles();
    bool closed = false;
    WhenModalOf<CContDownloadDlg>([&](CContDownloadDlg& dialog) {
      ASSERT_TRUE(WaitFor([&] { return dialog.IsIdle(); }, kFamilyStepLimit));
      ASSERT_TRUE(ClickButtonOnceEnabled(&dialog, CContDownloadDlg::kDownload, "the Download dialog ready"));
      ASSERT_TRUE(WaitFor([&] { return !dialog.IsIdle() || Bar()->IsPlanActive(); }, std::chrono::seconds(20)));
      ASSERT_TRUE(WaitFor([&] {
        QWidget* close = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(CContDownloadDlg::kClose));
        return dialog.IsIdle() && !Bar()->IsPlanActive() && close && close->isEnabled();
      }, std::chrono::seconds(180))) << "the download did not end" << States() << BoxTexts();
      ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kClose));
      closed = true;
    }, kFamilyStepLimit);
    EXPECT_TRUE(ClickCommand(kDownloadItem, "every camera READY with its recording"));
    EXPECT_TRUE(WaitFor([&] { return closed && QApplication::activeModalWidget() == nullptr && Frame().isEnabled(); },
                        std::chrono::seconds(240))) << States() << BoxTexts();
    ExpectBoxes("collective download");
    std::set<std::string> opened;
    for (const std::string& file : OpenFiles())
      if (!before.count(file)) opened.insert(file);
    return opened;
  }

  // File > Open Camera while cameras are connected: they close, the search runs, and the
  // camera selection is answered OK once it lists `rows` rows (the rows it listed are kept);
  // `answer` runs on it first.
  void OpenCamerasAgain(int rows, const std::function<void(CCameraSelect&)>& answer = {}) {
    Step("File > Open Camera again");
    selectionRows_.clear();
    QPointer<QTimer> poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [this, poll, rows, answer] {
      auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
      if (!select || !select->WasShown() || select->List()->rowCount() < rows) return;
      poll->stop();
      poll->deleteLater();
      for (int r = 0; r < select->List()->rowCount(); ++r)
        selectionRows_.push_back(select->List()->GetItemText(r, 0) + " " + select->List()->GetItemText(r, 2));
      Screenshot(*select, "camera_windows_selection_again.png");
      // Nothing of the search stands half hidden behind the selection.
      CMsgDlg* message = Frame().MessageWindow();
      EXPECT_TRUE(message == nullptr || !message->isVisible()) << "the search's message window stays behind the selection";
      if (answer) answer(*select);
      EXPECT_TRUE(ClickButton(select, 1));
    });
    poll->start();
    timingReportDue = true;
    ASSERT_TRUE(ClickCommand(kOpenCameraItem));
    const bool listed = WaitFor([&] { return poll.isNull(); }, kFamilyConnectLimit);
    if (poll) poll->deleteLater();
    ASSERT_TRUE(listed) << "the camera selection never listed " << rows << " rows" << States() << BoxTexts();
  }

  // The documents of a connection made anew, by family; the QV heads of the camera at `address`.
  void TakeDocuments(const std::string& qvAddress) {
    jdDoc = wkDoc = vokaDoc = qvHeads[0] = qvHeads[1] = nullptr;
    for (CDevCtlDoc* doc : CameraDocs()) {
      if (doc->IsJdCamera()) jdDoc = doc;
      else if (doc->IsVokaCamera()) vokaDoc = doc;
      else if (doc->IsWkCamera()) wkDoc = doc;
      else if (doc->IsQvCamera() && doc->m_tableEntry.ipAddress == qvAddress) (qvHeads[0] ? qvHeads[1] : qvHeads[0]) = doc;
    }
  }

  // A QV camera started now on an address of its own, answering the QV search; its heads by
  // slot kind (empty: one ordinary head).
  std::unique_ptr<v6cam::V6Camera> StartQvCamera(uint16_t cid, std::vector<uint8_t> heads = {}) {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50; ++attempt) {
      v6cam::Options options = QvStandInOptions(cid);
      options.address = 0x7F000000u | (uint32_t{0x3D} << 16) | (random() % 0xFFFE + 1);
      options.searchPort = qv->SearchPort();
      options.headKinds = heads;
      auto camera = std::make_unique<v6cam::V6Camera>(options);
      camera->live.mode = 1;
      if (camera->Start()) return camera;
    }
    ADD_FAILURE() << "no address for a second QV camera";
    return nullptr;
  }
  static std::string AddressOf(const v6cam::V6Camera& camera) {
    const uint32_t a = camera.Settings().address;
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." + std::to_string((a >> 8) & 0xFF) +
           "." + std::to_string(a & 0xFF);
  }

  std::vector<std::string> selectionRows_;
};

// A collective download opens every camera's file while the main window is disabled; once it
// ends the last file's window is in front and is the window that commands reach (its menu is
// up). Ctrl+W closes that file, and File > Close another file brought forward; every camera
// stays connected, READY and in its window, and nothing asks.
TEST_F(WindowsAmongCameras, CtrlWAndFileCloseWithADownloadedFileInFrontCloseOnlyThatFile) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  // View > Recording Status reads the cameras READY again with their recordings.
  ASSERT_NE(Frame().StateDisplay(), nullptr);
  EXPECT_TRUE(WaitFor([] { return Frame().StateDisplay()->Text() == "VALID"; }, kFamilyStepLimit))
      << "the Recording Status reads " << Frame().StateDisplay()->Text();
  ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(kDownloadCollectiveRadio));
  const std::set<std::string> files = DownloadEveryCamera();
  ASSERT_EQ(files.size(), 5u) << "the download opened " << files.size() << " files";
  ScreenshotOfProgram("camera_windows_files_in_front.png");
  for (const std::string how : {"Ctrl+W", "File > Close"}) {
    Step(how + " with a downloaded file in front");
    if (how == "File > Close") {
      // Another of the files, brought forward as a click on it does.
      std::set<std::string> left = OpenFiles();
      ASSERT_FALSE(left.empty());
      BringForward(OpenDocument(*left.begin()));
    }
    CLuvexDoc* front = Frame().GetActiveDoc();
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(files.count(front->GetFullPath())) << how << ": the window in front is " << front->GetTitle();
    EXPECT_EQ(Manager().DocumentOf(WindowInFront()), front) << how << ": the active window is not the one in front";
    EXPECT_NE(MenuItem(kFileConvertItem), nullptr) << how << ": the menus are not the file's";
    const std::string path = front->GetFullPath();
    if (how == "Ctrl+W") TypeKey(Qt::Key_W);
    else ASSERT_TRUE(ClickCommand(kFileCloseItem));
    EXPECT_TRUE(WaitFor([&] { return OpenDocument(path) == nullptr; }, kFamilyStepLimit)) << how << " left " << path << " open";
    ExpectCamerasConnected(5, how);
    EXPECT_EQ(OpenFiles().size(), files.size() - (how == "Ctrl+W" ? 1 : 2)) << how << " closed other files too";
    ExpectBoxes(how);
  }
}

// One camera's window closed at a time, as a user closes a window: File > Close in the WK
// camera's, Ctrl+W in the second QV head's and Ctrl+F4 in the VOKA Eye's. Each closes that
// window only, and the status bar says what became of its camera; the other cameras stay
// connected and READY, and record from the JD camera's window afterwards.
TEST_F(WindowsAmongCameras, ClosingOneCameraWindowLeavesTheOtherCamerasRecording) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_NO_FATAL_FAILURE(TileWindows());
  struct Closing {
    CDevCtlDoc** doc;
    const char* how;
  };
  size_t left = 5;
  for (const Closing& c : {Closing{&wkDoc, "File > Close"}, Closing{&qvHeads[1], "Ctrl+W"}, Closing{&vokaDoc, "Ctrl+F4"}}) {
    CDevCtlDoc* doc = *c.doc;
    const std::string name = doc->GetDisplayName();
    Step(std::string(c.how) + " in the window of " + name);
    Activate(doc);
    if (std::string(c.how) == "File > Close") ASSERT_TRUE(ClickCommand(kFileCloseItem));
    else TypeKey(std::string(c.how) == "Ctrl+W" ? Qt::Key_W : Qt::Key_F4);
    *c.doc = nullptr;
    --left;
    ExpectCamerasConnected(left, std::string(c.how) + " in " + name);
    const std::string told = FormatText(LoadString(kStrWindowClosed).c_str(), name.c_str());
    EXPECT_TRUE(WaitFor([&] { return StatusLine() == told; }, kFamilyStepLimit))
        << c.how << ": the status bar says [" << StatusLine() << "]";
    ExpectBoxes(std::string(c.how) + " in " + name);
  }
  ScreenshotOfProgram("camera_windows_one_closed.png");
  Activate(jdDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  for (CDevCtlDoc* doc : Docs()) EXPECT_FALSE(doc->IsMemoryEmpty()) << doc->GetDisplayName() << " recorded nothing";
}

// Camera > Syncing (with a JD camera among the connected cameras, all READY) runs the
// synchronising steps again on the connected cameras: the message window shows them, the JD
// camera gets its clock set, and the status bar says the cameras were synchronised again.
TEST_F(WindowsAmongCameras, CameraSyncingSynchronisesTheConnectedCamerasAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  Activate(jdDoc);
  std::set<std::string> shown;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (CMsgDlg* message = Frame().MessageWindow(); message && message->isVisible()) shown.insert(message->Text());
  });
  watch.start(5);
  const size_t commandsBefore = jd->ReceivedCommands().size();
  Step("Camera > Syncing");
  ASSERT_TRUE(ClickCommand(kSyncingItem, "every camera READY, a JD camera among them"));
  EXPECT_TRUE(WaitFor([&] { return StatusLine() == LoadString(kStrResynced) && Frame().isEnabled(); }, kFamilyStepLimit))
      << "the status bar says [" << StatusLine() << "]";
  watch.stop();
  EXPECT_TRUE(shown.count(LoadString(kStrSettingStamps))) << "the time stamps' step was not shown";
  const std::vector<std::string> commands = jd->ReceivedCommands();
  EXPECT_TRUE(std::any_of(commands.begin() + static_cast<std::ptrdiff_t>(std::min(commandsBefore, commands.size())),
                          commands.end(), [](const std::string& c) { return c.find("G_DTIME") != std::string::npos; }))
      << "the JD camera's clock was not set";
  ExpectBoxes("Syncing");
  ExpectCamerasConnected(5, "after Syncing");
}

// The WK camera goes while connected and is told; started again on its address, and with a
// second QV camera started after the first connection, File > Open Camera lists them beside the
// others: the connected cameras close, and OK opens every camera again, each connected and
// READY, the restarted and the added one among them; all of them then record.
TEST_F(WindowsAmongCameras, OpenCameraBringsBackARestartedCameraAndAddsACameraStartedLater) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  const std::string qvAddress = qvHeads[0]->m_tableEntry.ipAddress;
  Step("the WK camera gone while connected");
  v6cam::Options wkOptions = wk->Settings();
  wkOptions.searchPort = wk->SearchPort();
  wk->Stop();
  EXPECT_TRUE(WaitFor([&] { return wkDoc->GetStateString() == "Detached"; }, std::chrono::seconds(40))) << States();
  boxes.clear();
  Step("the WK camera started again, a second QV camera started");
  wk = std::make_unique<v6cam::V6Camera>(wkOptions);
  wk->live.mode = 1;
  ASSERT_TRUE(wk->Start()) << wk->Error();
  std::unique_ptr<v6cam::V6Camera> added = StartQvCamera(kQvCid + 4);
  ASSERT_NE(added, nullptr);
  const std::string addedAddress = AddressOf(*added);
  ASSERT_NO_FATAL_FAILURE(OpenCamerasAgain(6));
  ExpectCamerasConnected(6, "every camera opened again");
  timingReportDue = false;
  TakeTimingReports();
  const std::string rows = std::accumulate(selectionRows_.begin(), selectionRows_.end(), std::string(),
                                           [](std::string all, const std::string& r) { return all + " [" + r + "]"; });
  EXPECT_NE(rows.find(addedAddress), std::string::npos) << rows;
  TakeDocuments(qvAddress);
  CDevCtlDoc* addedDoc = nullptr;
  for (CDevCtlDoc* doc : CameraDocs())
    if (doc->m_tableEntry.ipAddress == addedAddress) addedDoc = doc;
  ASSERT_NE(addedDoc, nullptr) << States();
  ASSERT_NE(wkDoc, nullptr) << States();
  ExpectBoxes("opening again");
  Activate(jdDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  EXPECT_FALSE(addedDoc->IsMemoryEmpty()) << "the added camera recorded nothing";
  EXPECT_FALSE(wkDoc->IsMemoryEmpty()) << "the restarted camera recorded nothing";
  ScreenshotOfProgram("camera_windows_opened_again.png");
}

// A QV DE-5 started after the first connection that repeats the first one's type, CID and heads
// at an address of its own: File > Open Camera lists both (the one that answered the search
// first hid the other), and OK warns that their CIDs overlap, naming both with their addresses.
// Cancel of the warning leaves the selection as it was; with the added camera's rows unticked,
// OK opens the others.
TEST_F(WindowsAmongCameras, ACameraRepeatingAnothersTypeAndCidIsOfferedAndWarnedOf) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  const std::string qvAddress = qvHeads[0]->m_tableEntry.ipAddress;
  std::unique_ptr<v6cam::V6Camera> twin = StartQvCamera(kQvCid, {2, 0, 0, 0, 4});
  ASSERT_NE(twin, nullptr);
  const std::string twinAddress = AddressOf(*twin);
  std::string warning;
  ASSERT_NO_FATAL_FAILURE(OpenCamerasAgain(7, [&](CCameraSelect& select) {
    std::vector<int> twinRows;
    for (int r = 0; r < select.List()->rowCount(); ++r)
      if (select.List()->GetItemText(r, 2) == twinAddress) twinRows.push_back(r);
    ASSERT_EQ(twinRows.size(), 2u) << "the heads of the camera at " << twinAddress << " are not listed";
    // OK with every row ticked: the warning, answered Cancel, keeps the selection open.
    boxes.answer(platform::window::IDCANCEL);
    ASSERT_TRUE(ClickButton(&select, 1));
    ASSERT_TRUE(select.isVisible()) << "the selection closed after Cancel of its warning";
    ASSERT_FALSE(boxes.calls().empty()) << "no warning";
    warning = boxes.calls().back().text;
    boxes.clear();
    for (int row : twinRows) {
      QTest::mouseClick(select.List()->viewport(), Qt::LeftButton, {}, select.List()->CheckBoxRect(row).center());
      EXPECT_FALSE(select.List()->GetCheck(row));
    }
  }));
  const std::string qvName = "qv5 000" + std::to_string(kQvCid);
  const std::string first = qvName + " (" + qvAddress + ")", second = qvName + " (" + twinAddress + ")";
  const std::string format = LoadString(kStrCidOverlaps);
  EXPECT_TRUE(warning.find(FormatText(format.c_str(), first.c_str(), second.c_str())) != std::string::npos ||
              warning.find(FormatText(format.c_str(), second.c_str(), first.c_str())) != std::string::npos)
      << warning;
  ExpectCamerasConnected(5, "the cameras but the added one opened again");
  timingReportDue = false;
  TakeTimingReports();
  ExpectBoxes("opening again");
}

}  // namespace camera_close_test
}  // namespace pelmora::road
