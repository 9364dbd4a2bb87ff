// The collective download of several cameras through the program as main() builds it: a DE-5
// camera of two heads, a WK and a VOKA Eye camera on loopback, recorded together from one window
// and saved with Camera > Download... while the options ask for the collective list. Every scene
// gets a file of its own (the two heads report the same camera number), a file name typed into the
// list is the one written, and every file is the recording its camera made. A camera that refuses
// the download or is killed half-way ends its own row with its reason while the others are saved,
// and the dialog, its buttons and the main window stay usable.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v5cam/QvRecording.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraMenuItem = 32823, kViewArmCommand = 1042, kTriggerCommand = 1044, kDownloadCommand = 32824;
constexpr uint16_t kDe5Cid = 6;
constexpr auto kCamerasConnectLimit = std::chrono::seconds(150);
constexpr auto kStepLimit = std::chrono::seconds(30);
// A download that fails ends well within the servers' own time-outs (a lost connection is seen
// at once; a camera that stops answering within its 20 s command time-out).
constexpr auto kFailureLimit = std::chrono::seconds(60);

bool ClickInFront(int id) {
  if (QApplication::activeWindow() != &Frame()) {
    Frame().activateWindow();
    (void)QTest::qWaitForWindowActive(&Frame());
  }
  return ClickMenuItem(id);
}

std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file.string()).rdbuf();
  return text.str();
}

// The centre of a cell of the scene list, in its viewport.
QPoint CellCentre(CSceneListCtrl& list, int row, int column) {
  return list.visualItemRect(list.item(row, column)).center();
}

class CollectiveDownloadRoad : public ThreeCameraRoad {
 protected:
  CollectiveDownloadRoad() : ThreeCameraRoad("CollectiveDownloadRoad", 0x63) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ThreeCameraRoad::SetUp());
    // The QV camera is a DE-5 of two heads (a P1V1 and a B1S4 head) in place of the single one.
    qv->Stop();
    v6cam::Options options = QvStandInOptions(kDe5Cid);
    options.headKinds = {2, 4};
    qv = std::make_unique<v6cam::V6Camera>(options);
    qv->live.width = 320;
    qv->live.height = 240;
    ASSERT_TRUE(qv->Start()) << qv->Error();
    PointServerAt("SOFTWARE\\vey\\ZELO_V5", qv->SearchPort());
    std::ofstream(ProgramRoot() / "prog" / "TORMAVEX.tbl")
        << "de5,127.0.0.1,qv5," << kDe5Cid << "\nvoka1," << voka.Address() << ",voka,1\n";
    App().options.program.dlDispType = 1;
    downloads = FreshFolder("collective-downloads");
    keptFolder_ = CurrentSceneDefaults().downloadFolder;
    CurrentSceneDefaults().downloadFolder = downloads.string();
  }

  void TearDown() override {
    App().options.program.dlDispType = 0;
    CurrentSceneDefaults().downloadFolder = keptFolder_;
    ThreeCameraRoad::TearDown();
  }

  // File > Open Camera: the selection lists both heads, the WK and the VOKA Eye camera; OK opens
  // the four windows, each connected and READY.
  void OpenCameras() {
    QPointer<QTimer> poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll] {
      auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
      if (!select || !select->WasShown() || select->List()->rowCount() < 4) return;
      poll->stop();
      poll->deleteLater();
      EXPECT_TRUE(ClickButton(select, 1));
    });
    poll->start();
    ASSERT_TRUE(ClickMenuItem(kOpenCameraMenuItem));
    ASSERT_TRUE(WaitFor([&] {
      heads.clear();
      for (CDevCtlDoc* doc : CameraDocs())
        if (doc->IsQvModel()) heads.push_back(doc);
      wkDoc = CameraDocOf({kTmplWK1});
      vokaDoc = CameraDocOf({kTmplV4});
      if (heads.size() != 2 || !wkDoc || !vokaDoc) return false;
      for (CDevCtlDoc* doc : CameraDocs())
        if (!doc->IsCameraConnected() || !doc->IsStateReady()) return false;
      return Frame().isEnabled();
    }, kCamerasConnectLimit)) << States() << BoxTexts();
    if (poll) poll->deleteLater();
    boxes.clear();
  }

  // VIEW, ARM and the trigger from the WK window: every camera records.
  void RecordAll() {
    auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
    ASSERT_NE(bar, nullptr);
    for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
      if (Manager().DocumentOf(window) == wkDoc) Frame().MdiArea()->setActiveSubWindow(window);
    ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == wkDoc && Frame().isEnabled(); }, kStepLimit));
    ASSERT_TRUE(ClickInFront(kViewArmCommand));
    ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("VIEW", -1) && Frame().isEnabled(); }, kStepLimit)) << States();
    ASSERT_TRUE(ClickInFront(kViewArmCommand));
    ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("ARM", -1); }, kStepLimit)) << States();
    ASSERT_TRUE(ClickInFront(kTriggerCommand));
    ASSERT_TRUE(WaitFor([&] {
      for (CDevCtlDoc* doc : CameraDocs())
        if (!doc->IsStateReady() || doc->IsMemoryEmpty()) return false;
      return Frame().isEnabled();
    }, kStepLimit)) << States();
    QTest::qWait(300);
    boxes.clear();
  }

  // What the dialog showed and how it ended.
  struct Outcome {
    std::vector<std::string> names, paths;  // of every scene, as first offered
    std::map<std::string, int> status;      // by camera display name (several heads: the last)
    std::map<const CDevCtlDoc*, std::string> pathOf;
    bool idleAgain = false, closed = false;
  };

  // Ctrl+L; in the Download dialog `edit` runs first (it may type into the list), then Download
  // is clicked; once the dialog is idle again `during` has run and Close is clicked.
  Outcome DownloadCollectively(const std::function<void(CContDownloadDlg&)>& edit,
                               const std::function<void(CContDownloadDlg&)>& during, std::chrono::seconds limit) {
    auto outcome = std::make_shared<Outcome>();
    auto answered = std::make_shared<bool>(false);
    WhenModalOf<CContDownloadDlg>([=](CContDownloadDlg& dialog) {
      *answered = true;
      ContDownloadParam& plan = dialog.Plan();
      for (const SceneParam& scene : plan.scenes) {
        outcome->names.push_back(scene.fileName);
        outcome->paths.push_back(scene.filePath);
      }
      if (edit) edit(dialog);
      ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kDownload)) << BoxTexts();
      ASSERT_TRUE(WaitFor([&] { return !dialog.IsIdle(); }, kStepLimit)) << BoxTexts();
      if (during) during(dialog);
      outcome->idleAgain = WaitFor([&] {
        auto* download = dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(CContDownloadDlg::kDownload));
        auto* close = dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(CContDownloadDlg::kClose));
        return dialog.IsIdle() && dialog.isEnabled() && download && download->isEnabled() && close &&
               close->isEnabled() && QApplication::activeModalWidget() == &dialog;
      }, limit);
      for (const SceneParam& scene : plan.scenes) {
        if (!scene.document) continue;
        outcome->status[scene.document->GetDisplayName()] = scene.status;
        outcome->pathOf[scene.document] = scene.filePath;
      }
      if (!outcome->idleAgain) {
        ADD_FAILURE() << "the dialog stays busy: " << Controls(dialog) << States() << BoxTexts() << Scenes(plan);
        // Ended by force, or the run would wait in it for ever.
        dialog.done(QDialog::Rejected);
        return;
      }
      // Closed as a user does, with its Close button.
      ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kClose));
      outcome->closed = WaitFor([&] { return !dialog.isVisible(); }, kStepLimit);
    }, kStepLimit);
    EXPECT_TRUE(ClickInFront(kDownloadCommand));
    EXPECT_TRUE(WaitFor([&] { return *answered && QApplication::activeModalWidget() == nullptr; },
                        limit + kStepLimit * 2))
        << States() << BoxTexts();
    return *outcome;
  }

  static std::string Controls(CContDownloadDlg& dialog) {
    std::string all = std::string(dialog.IsIdle() ? "idle" : "busy") + (dialog.isEnabled() ? " enabled" : " greyed");
    for (int id : {CContDownloadDlg::kDownload, CContDownloadDlg::kClose, CContDownloadDlg::kCancel}) {
      auto* button = dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
      all += " [" + std::to_string(id) + (button && button->isEnabled() ? " on]" : " off]");
    }
    QWidget* modal = QApplication::activeModalWidget();
    all += std::string(" modal ") + (modal ? modal->metaObject()->className() : "none") + " " +
           (modal ? modal->windowTitle().toStdString() : "");
    return all;
  }

  // Every scene's state, name and file as the dialog's plan holds them.
  std::string Scenes(const ContDownloadParam& plan) const {
    std::string all;
    for (const SceneParam& scene : plan.scenes) {
      std::error_code ec;
      all += "\n  " + (scene.document ? scene.document->GetDisplayName() : std::string("?")) + " status " +
             std::to_string(scene.status) + " checked " + std::to_string(scene.checked) + " " + scene.filePath +
             " size " + std::to_string(fs::exists(scene.filePath, ec) ? fs::file_size(scene.filePath, ec) : 0);
    }
    return all;
  }

  std::vector<CDevCtlDoc*> heads;
  fs::path downloads;

 private:
  std::string keptFolder_;
};

// Two collective downloads in a row: each head, the WK and the VOKA Eye camera get a file of
// their own, a name typed into the WK row's File name cell is the one written, and every file
// holds its camera's recording.
TEST_F(CollectiveDownloadRoad, EveryCameraAndHeadIsSavedIntoAFileOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(OpenCameras());
  ASSERT_NO_FATAL_FAILURE(RecordAll());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("download " + std::to_string(round + 1));
    const std::string typed = "wk-typed-" + std::to_string(round + 1);
    const Outcome outcome = DownloadCollectively(
        [&](CContDownloadDlg& dialog) {
          // The WK row's File name cell, double-clicked and typed into.
          CSceneListCtrl& list = *dialog.List();
          int row = -1;
          for (int i = 0; i < dialog.Plan().GetSceneCount(); ++i)
            if (dialog.Plan().GetScene(i).document == wkDoc) row = i + 1;
          ASSERT_GT(row, 0);
          QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellCentre(list, row, 10));
          QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CellCentre(list, row, 10));
          ASSERT_TRUE(WaitFor([&] { return list.IsEditing(); }, std::chrono::seconds(5))) << "the cell takes no edit";
          QLineEdit* editor = list.Editor();
          ASSERT_NE(editor, nullptr);
          editor->selectAll();
          QTest::keyClicks(editor, QString::fromStdString(typed));
          QTest::keyClick(editor, Qt::Key_Return);
          ASSERT_TRUE(WaitFor([&] { return !list.IsEditing(); }, std::chrono::seconds(5)));
          EXPECT_EQ(list.GetItemText(row, 10), typed + ".pkv");
        },
        {}, kFailureLimit);
    ASSERT_TRUE(outcome.closed);
    // Four scenes, four different files.
    ASSERT_EQ(outcome.paths.size(), 4u);
    EXPECT_EQ(std::set<std::string>(outcome.paths.begin(), outcome.paths.end()).size(), 4u)
        << ::testing::PrintToString(outcome.names);
    for (const auto& [name, status] : outcome.status) EXPECT_EQ(status, 2) << name;
    ASSERT_EQ(outcome.pathOf.size(), 4u);
    EXPECT_EQ(fs::path(outcome.pathOf.at(wkDoc)).filename().string(), typed + ".pkv");
    for (const auto& [doc, path] : outcome.pathOf) {
      SCOPED_TRACE(doc->GetDisplayName() + " " + path);
      ASSERT_TRUE(fs::exists(path));
      if (doc == wkDoc) EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(wk->tt.RecordingBytes()));
      auto* opened = dynamic_cast<CLuvexDoc*>(Manager().OpenDocument(path));
      ASSERT_NE(opened, nullptr) << BoxTexts();
      ASSERT_GE(opened->GetBlockList().GetCount(), 1);
      const SBIITEM& saved = opened->GetBlockList().GetBlock(0);
      const SBIITEM& recorded = const_cast<CDevCtlDoc*>(doc)->GetBlockList().GetBlock(0);
      EXPECT_EQ(saved.recEnd - saved.recStart, recorded.recEnd - recorded.recStart);
      opened->OnCloseDocument();
      QApplication::processEvents();
    }
    EXPECT_TRUE(Frame().isEnabled());
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
    boxes.clear();
  }
}

// A camera that fails during the collective download: the WK camera refusing to open its
// recording, or its stand-in killed half-way through. Its row ends failed and the user is told
// which camera (the box reaches the error log too), the other cameras' files are whole, the
// dialog is idle again with Download and Close usable, Close closes it, and the main window is
// enabled; nothing says the download succeeded.
class CollectiveDownloadFailure : public CollectiveDownloadRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(CollectiveDownloadFailure, EndsTheFailedCamerasRowAndLeavesTheDialogUsable) {
  const std::string fault = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenCameras());
  ASSERT_NO_FATAL_FAILURE(RecordAll());
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  const size_t logBefore = ReadFile(log).size();
  if (fault == "refused") wk->data.refuseOpen = true;
  if (fault == "killed") wk->data.holdAfter = wk->tt.RecordingBytes() / 2;
  CDevCtlDoc* failing = wkDoc;
  const Outcome outcome = DownloadCollectively(
      {},
      [&](CContDownloadDlg&) {
        if (fault != "killed") return;
        ASSERT_TRUE(WaitFor([&] { return wk->data.heldReplies.load() > 0; }, kStepLimit)) << BoxTexts();
        wk->Stop();
      },
      kFailureLimit);
  wk->data.refuseOpen = false;
  ASSERT_TRUE(outcome.idleAgain);
  ASSERT_TRUE(outcome.closed);
  EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, kStepLimit));
  // The failed camera's row, and the others saved whole.
  EXPECT_NE(outcome.status.at(failing->GetDisplayName()), 2);
  for (const auto& [doc, path] : outcome.pathOf) {
    if (doc == failing) continue;
    SCOPED_TRACE(doc->GetDisplayName());
    EXPECT_EQ(outcome.status.at(doc->GetDisplayName()), 2);
    ASSERT_TRUE(fs::exists(path)) << path;
    auto* opened = dynamic_cast<CLuvexDoc*>(Manager().OpenDocument(path));
    ASSERT_NE(opened, nullptr) << BoxTexts();
    opened->OnCloseDocument();
    QApplication::processEvents();
  }
  // Told which camera, in a failure box that the error log keeps too; no success.
  bool named = false;
  const std::string added = ReadFile(log).substr(logBefore);
  for (const auto& box : boxes.calls()) {
    EXPECT_EQ(box.text.find("completed"), std::string::npos) << box.text;
    if (!platform::window::isFailureNotice(box.style)) continue;
    if (box.text.find(failing->GetDisplayName()) != std::string::npos) named = true;
    const std::string first = box.text.substr(0, box.text.find('\n'));
    EXPECT_NE(added.find(first), std::string::npos) << first << "\nlog:\n" << added;
  }
  EXPECT_TRUE(named) << BoxTexts();
  boxes.clear();
}

INSTANTIATE_TEST_SUITE_P(Faults, CollectiveDownloadFailure, ::testing::Values("refused", "killed"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace pelmora::road
