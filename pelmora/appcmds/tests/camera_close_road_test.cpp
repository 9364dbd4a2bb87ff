// Cameras of all four families in the program as main() builds it, driven as a user drives
// them, at the edges of the road: a downloaded file's window in front closed by Ctrl+W and by
// File > Close (only that file goes), one camera's window closed by its close box and Ctrl+F4
// (only that window goes, the other cameras still record), Ctrl+W and File > Close in a camera's
// window with recordings unsaved (the question; Cancel keeps every camera, OK detaches them
// all and the status bar says so), Camera > Syncing, a camera
// lost, started again and opened with the others by File > Open Camera, a camera started after
// the first connection opened beside them, and a camera that repeats another's type and CID
// offered in the camera selection with a warning.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>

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
constexpr int kStrWindowClosed = 4460, kStrResynced = 4461, kStrSettingStamps = 99, kStrEveryCameraDetached = 4463;
constexpr int kStrUnsavedData = 59398, kStrSegmentHeader = 59399;
// Options, MISC: the alarm that protects recordings not yet saved.
constexpr int kProtectAlarmCheck = 1973;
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
  static QMdiSubWindow* WindowOf(CLuvexDoc* doc) {
    for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
      if (Manager().DocumentOf(window) == doc) return window;
    return nullptr;
  }
  // A click with the mouse on the close box of a document's window (its title bar's close
  // button, where the style draws it).
  static void ClickCloseBox(CLuvexDoc* doc) {
    QMdiSubWindow* window = WindowOf(doc);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->isMaximized()) << "the window has no title bar of its own";
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window->windowFlags();
    option.titleBarState = static_cast<int>(window->windowState());
    option.state |= QStyle::State_Active;
    option.titleBarState |= QStyle::State_Active;
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    option.rect = QRect(border, border, window->width() - 2 * border, height);
    const QRect box = window->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window);
    ASSERT_TRUE(box.isValid()) << "the window shows no close box";
    QTest::mouseMove(window, box.center());
    QTest::mouseClick(window, Qt::LeftButton, {}, box.center());
    QApplication::processEvents();
  }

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

// One camera's window closed at a time, as a user closes a window: the close box of the WK
// camera's, Ctrl+F4 in the second QV head's and in the VOKA Eye's. Each closes that window only,
// and the status bar says what became of its camera; the other cameras stay connected and
// READY, and record from the JD camera's window afterwards.
TEST_F(WindowsAmongCameras, ClosingOneCameraWindowLeavesTheOtherCamerasRecording) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_NO_FATAL_FAILURE(TileWindows());
  struct Closing {
    CDevCtlDoc** doc;
    const char* how;
  };
  size_t left = 5;
  for (const Closing& c : {Closing{&wkDoc, "the close box"}, Closing{&qvHeads[1], "Ctrl+F4"}, Closing{&vokaDoc, "Ctrl+F4"}}) {
    CDevCtlDoc* doc = *c.doc;
    const std::string name = doc->GetDisplayName();
    Step(std::string(c.how) + " of the window of " + name);
    Activate(doc);
    if (std::string(c.how) == "Ctrl+F4") TypeKey(Qt::Key_F4);
    else ASSERT_NO_FATAL_FAILURE(ClickCloseBox(doc));
    *c.doc = nullptr;
    --left;
    ExpectCamerasConnected(left, std::string(c.how) + " of " + name);
    const std::string told = FormatText(LoadString(kStrWindowClosed).c_str(), name.c_str());
    EXPECT_TRUE(WaitFor([&] { return StatusLine() == told; }, kFamilyStepLimit))
        << c.how << ": the status bar says [" << StatusLine() << "]";
    ExpectBoxes(std::string(c.how) + " of " + name);
  }
  ScreenshotOfProgram("camera_windows_one_closed.png");
  Activate(jdDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  for (CDevCtlDoc* doc : Docs()) EXPECT_FALSE(doc->IsMemoryEmpty()) << doc->GetDisplayName() << " recorded nothing";
}

// With recordings protected (Options, MISC, turned on by a click) and every camera holding a
// recording not yet saved, Ctrl+W in the WK camera's window asks whether to detach the cameras,
// naming each camera with its unsaved segment; Cancel keeps every camera connected in its
// window. File > Close in the JD camera's window asks again; OK detaches every camera and closes
// their windows, and the status bar says so. Each box is answered with a click in it.
class DetachingEveryCamera : public WindowsAmongCameras {
 protected:
  void TearDown() override {
    boxes.showBoxes(false);
    App().options.option.imgProtect = 0;
    App().imageProtect = App().humanErrorEnable ? 1 : 0;
    WindowsAmongCameras::TearDown();
  }

  // Runs `command` and answers the question it brings with the button `answer`; the question's
  // text, empty when none came.
  std::string AnswerQuestion(const std::function<void()>& command, QMessageBox::StandardButton answer,
                             const std::function<bool()>& done) {
    std::string asked;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || !asked.empty()) return;
      asked = box->text().toStdString();
      Screenshot(*box, answer == QMessageBox::Ok ? "camera_windows_detach_ok.png" : "camera_windows_detach_cancel.png");
      QAbstractButton* button = box->button(answer);
      EXPECT_NE(button, nullptr) << "the question has no such button: " << asked;
      if (button) QTest::mouseClick(button, Qt::LeftButton);
    });
    reader.start(50);
    command();
    EXPECT_TRUE(WaitFor([&] { return !asked.empty() && QApplication::activeModalWidget() == nullptr && done(); },
                        kFamilyStepLimit))
        << "asked [" << asked << "]" << States() << BoxTexts();
    reader.stop();
    return asked;
  }
};

TEST_F(DetachingEveryCamera, CtrlWAndFileCloseInACameraWindowAskThenDetachEveryCamera) {
  AllowWindow<QMessageBox>();
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  // Turned on once the cameras hold their recordings (before, each recording's end would remind
  // the user to download it).
  ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(kProtectAlarmCheck));
  ASSERT_EQ(App().imageProtect, 1) << "the protection alarm did not take";
  ExpectCamerasConnected(5, "the protection turned on");
  std::vector<std::string> unsaved;
  for (CDevCtlDoc* doc : Docs()) {
    ASSERT_FALSE(doc->GetUnsavedSegmentsText().empty()) << doc->GetDisplayName() << " holds nothing unsaved";
    unsaved.push_back(doc->GetDisplayName() + "," + doc->GetUnsavedSegmentsText());
  }
  boxes.showBoxes(true);

  Step("Ctrl+W in the WK camera's window, Cancel");
  Activate(wkDoc);
  ASSERT_TRUE(WaitFor([] { return Manager().IsCommandEnabled(kFileCloseItem); }, kFamilyStepLimit));
  std::string asked = AnswerQuestion([] { TypeKey(Qt::Key_W); }, QMessageBox::Cancel, [] { return true; });
  const std::string head = LoadString(kStrUnsavedData).substr(0, LoadString(kStrUnsavedData).find('\n'));
  EXPECT_NE(asked.find(head), std::string::npos) << asked;
  EXPECT_NE(asked.find(LoadString(kStrSegmentHeader)), std::string::npos) << asked;
  for (const std::string& line : unsaved) EXPECT_NE(asked.find(line), std::string::npos) << line << " not in: " << asked;
  ExpectCamerasConnected(5, "Cancel of the question");
  ExpectBoxes("Ctrl+W, Cancel", {head});
  EXPECT_NE(StatusLine(), LoadString(kStrEveryCameraDetached));

  Step("File > Close in the JD camera's window, OK");
  Activate(jdDoc);
  asked = AnswerQuestion([] { EXPECT_TRUE(ClickCommand(kFileCloseItem)); }, QMessageBox::Ok, [this] {
    return CameraDocs().empty() && !Bar()->IsCameraConnected() && Frame().isEnabled();
  });
  EXPECT_NE(asked.find(head), std::string::npos) << asked;
  jdDoc = wkDoc = vokaDoc = qvHeads[0] = qvHeads[1] = nullptr;
  EXPECT_TRUE(WaitFor([&] { return StatusLine() == LoadString(kStrEveryCameraDetached); }, kFamilyStepLimit))
      << "the status bar says [" << StatusLine() << "]";
  ExpectBoxes("File > Close, OK", {head});
  ScreenshotOfProgram("camera_windows_every_camera_detached.png");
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
  EXPECT_TRUE(AwaitConnectionTimingReport()) << "no exposure-timing report at the end of the connection";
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
  EXPECT_TRUE(AwaitConnectionTimingReport()) << "no exposure-timing report at the end of the connection";
  timingReportDue = false;
  TakeTimingReports();
  ExpectBoxes("opening again");
}

}  // namespace camera_close_test
}  // namespace pelmora::road
