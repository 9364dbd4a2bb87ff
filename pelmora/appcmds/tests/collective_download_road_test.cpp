// The collective download of several cameras through the program as main() builds it: a DE-5
// camera of two heads, a WK and a VOKA Eye camera on loopback, recorded together from one window
// and saved with Camera > Download... while the options ask for the collective list. Every scene
// gets a file of its own (the two heads report the same camera number), a file name typed into the
// list is the one written, and every file is the recording its camera made. A camera that refuses
// the download or is killed half-way ends its own row with its reason while the others are saved,
// and the dialog, its buttons and the main window stay usable.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pelmora/app/src/TerminationSignals.h"
#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/MarkShown.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DownloadRangeDialogs.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "platform/window/MessageBox.h"
#include "telgar/TelgarSettings.h"
#include "testpeers/v5cam/QvRecording.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraMenuItem = 32823, kDownloadCommand = 32824;
constexpr uint16_t kDe5Cid = 6;
constexpr auto kCamerasConnectLimit = std::chrono::seconds(150);
constexpr auto kStepLimit = std::chrono::seconds(30);
// A download that fails ends well within the servers' own time-outs (a lost connection is seen
// at once; a camera that stops answering within its 20 s command time-out).
constexpr auto kFailureLimit = std::chrono::seconds(60);

std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file.string()).rdbuf();
  return text.str();
}

// The centre of a cell of the scene list, in its viewport.
QPoint CellCentre(CSceneListCtrl& list, int row, int column) {
  return list.visualItemRect(list.item(row, column)).center();
}

// How the user closes the idle Download dialog: its Close button, the Escape key, or the
// window's close button (the close request the window manager sends).
enum class CloseBy { kButton, kEscape, kWindow };

class CollectiveDownloadRoad : public ThreeCameraRoad {
 protected:
  CollectiveDownloadRoad() : ThreeCameraRoad("CollectiveDownloadRoad", 0x63) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ThreeCameraRoad::SetUp());
    // The QV camera is a DE-5 of two heads (a P1V1 and a B1S4 head) in place of the single one.
    qv->Stop();
    v6cam::Options options = QvStandInOptions(kDe5Cid);
    options.headKinds = {2, 0, 0, 0, 4};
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
    QPointer<QTimer> poll = AnswerCameraSelectionOnceItLists(4);
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenCameraMenuItem));
    ASSERT_TRUE(WaitFor([&] {
      heads.clear();
      for (CDevCtlDoc* doc : CameraDocs())
        if (doc->IsQvModel()) heads.push_back(doc);
      wkDoc = CameraDocOf({kTmplWK1});
      vokaDoc = CameraDocOf({kTmplV4});
      if (heads.size() != 2 || !wkDoc || !vokaDoc) return false;
      for (CDevCtlDoc* doc : CameraDocs())
        if (!doc->IsCameraConnected() || !doc->IsStateReady()) return false;
      return ConnectionComplete() && Frame().isEnabled();
    }, kCamerasConnectLimit)) << (ConnectionComplete() ? "" : "the connection not complete") << States() << BoxTexts();
    if (poll) poll->deleteLater();
    boxes.clear();
  }

  // VIEW, ARM and the trigger from the WK window: every camera records.
  void RecordAll() {
    ASSERT_NO_FATAL_FAILURE(RecordAllFrom(wkDoc));
    ASSERT_TRUE(RunQueuedWork());
    boxes.clear();
  }

  // What the dialog showed and how it ended.
  struct Outcome {
    std::vector<std::string> names, paths;  // of every scene, as first offered
    std::map<std::string, int> status;      // by camera display name (several heads: the last)
    std::map<const CDevCtlDoc*, std::string> pathOf;
    const void* dialog = nullptr;           // the dialog's window, while it was open
    bool idleAgain = false, closed = false;
  };

  // Ctrl+L; in the Download dialog `edit` runs first (it may type into the list), then Download
  // is clicked; once the dialog is idle again `during` has run and the dialog is closed.
  Outcome DownloadCollectively(const std::function<void(CContDownloadDlg&)>& edit,
                               const std::function<void(CContDownloadDlg&)>& during, std::chrono::seconds limit,
                               CloseBy closeBy = CloseBy::kButton) {
    auto outcome = std::make_shared<Outcome>();
    auto answered = std::make_shared<bool>(false);
    WhenModalOf<CContDownloadDlg>([=](CContDownloadDlg& dialog) {
      *answered = true;
      outcome->dialog = &dialog;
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
      // Closed as a user does.
      switch (closeBy) {
        case CloseBy::kButton: ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kClose)); break;
        case CloseBy::kEscape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        case CloseBy::kWindow: dialog.close(); break;
      }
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

  // The recorder a camera's or head's stand-in marks its frames with; none for the VOKA Eye
  // camera's, whose pictures carry no recorder's cells.
  std::optional<uint32_t> RecorderOf(const CDevCtlDoc* doc) const {
    if (doc == wkDoc) return wk->tt.Recorder(0);
    if (std::find(heads.begin(), heads.end(), doc) == heads.end()) return std::nullopt;
    return qv->tt.Recorder(std::atoi(const_cast<CDevCtlDoc*>(doc)->GetHeadNumberLabel().c_str()));
  }

  // Every camera but `except` ended Saved, and its file opens and holds its whole recording:
  // every frame, developed, shows the mark of the camera's frame it was recorded as, and the
  // camera or head that recorded it.
  void ExpectSavedWhole(const Outcome& outcome, const CDevCtlDoc* except) {
    for (const auto& [doc, path] : outcome.pathOf) {
      if (doc == except) continue;
      SCOPED_TRACE(doc->GetDisplayName());
      EXPECT_EQ(outcome.status.at(doc->GetDisplayName()), 2);
      ASSERT_TRUE(fs::exists(path)) << path;
      auto* opened = dynamic_cast<CPkvdDoc*>(Manager().OpenDocument(path));
      ASSERT_NE(opened, nullptr) << BoxTexts();
      ASSERT_GE(opened->GetBlockList().GetCount(), 1);
      const SBIITEM& saved = opened->GetBlockList().GetBlock(0);
      const SBIITEM& whole = const_cast<CDevCtlDoc*>(doc)->GetBlockList().GetBlock(0);
      EXPECT_EQ(saved.recEnd - saved.recStart, whole.recEnd - whole.recStart);
      ExpectEveryFrameMarked(*opened, 0, 0, RecorderOf(doc));
      opened->OnCloseDocument();
      QApplication::processEvents();
    }
  }

  static fs::path ErrorLog() { return ProgramRoot() / "prog" / "PelmoraError.log"; }

  // The user was told that `failing` failed, in a failure box in front of the dialog whose first
  // line the error log kept after its first `logBefore` bytes; no box spoke of success.
  void ExpectToldOfFailure(const Outcome& outcome, const CDevCtlDoc& failing, size_t logBefore) {
    bool named = false;
    const std::string log = ReadFile(ErrorLog());
    const std::string added = log.substr(std::min(logBefore, log.size()));
    for (const auto& box : boxes.calls()) {
      EXPECT_EQ(box.text.find("completed"), std::string::npos) << box.text;
      if (!platform::window::isFailureNotice(box.style)) continue;
      if (box.text.find(failing.GetDisplayName()) != std::string::npos) named = true;
      EXPECT_EQ(box.owner, outcome.dialog) << box.text;
      const std::string first = box.text.substr(0, box.text.find('\n'));
      EXPECT_NE(added.find(first), std::string::npos) << first << "\nlog:\n" << added;
    }
    EXPECT_TRUE(named) << BoxTexts();
    boxes.clear();
  }

  // Cancel in the running dialog: its interruption question, once it is shown within `limit`
  // (null when it is not).
  CContDownLoadStopDlg* AskInterruption(CContDownloadDlg& dialog, std::chrono::seconds limit) {
    if (!ClickButton(&dialog, CContDownloadDlg::kCancel)) return nullptr;
    CContDownLoadStopDlg* question = nullptr;
    const bool shown = WaitFor([&] {
      question = dialog.findChild<CContDownLoadStopDlg*>();
      return question && question->isVisible();
    }, limit);
    return shown ? question : nullptr;
  }

  // The question's "Interruption soon", clicked.
  static bool ClickInterruptSoon(CContDownLoadStopDlg& question) {
    auto* soon = question.findChild<QPushButton*>(QString::number(CContDownLoadStopDlg::kInterruptSoonId));
    if (soon == nullptr) return false;
    QTest::mouseClick(soon, Qt::LeftButton);
    return true;
  }

  // Runs `act` on a watcher of its own once the VOKA Eye stand-in has served a few frames of its
  // save (the program may be inside one wait for the whole of it); `acted` turns true then.
  std::thread WhenVokaHasServedFrames(std::function<void()> act, std::atomic<bool>& acted) {
    voka.ClearRequests();
    return std::thread([this, act = std::move(act), &acted] {
      const auto until = std::chrono::steady_clock::now() + kFailureLimit;
      while (std::chrono::steady_clock::now() < until) {
        const std::vector<vokacam::Request> requests = voka.Requests();
        if (std::count_if(requests.begin(), requests.end(),
                          [](const vokacam::Request& r) { return r.code == vokacam::Codes::kRawFrame; }) > 5) {
          act();
          acted = true;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }

  // Silences the VOKA Eye camera once it has served a few frames of the save (as
  // WhenVokaHasServedFrames); `heard` then holds the requests it had heard by then.
  std::thread SilenceVokaMidSave(std::atomic<bool>& silenced, std::atomic<size_t>& heard) {
    return WhenVokaHasServedFrames([this, &heard] {
      voka.faults().silent = true;
      heard = voka.Requests().size();
    }, silenced);
  }
  // Waits until the silenced camera has heard a request it leaves unanswered: the program is
  // inside that request's wait.
  bool ARequestGoesUnanswered(const std::atomic<bool>& silenced, const std::atomic<size_t>& heard) {
    return WaitFor([&] { return silenced.load() && voka.Requests().size() > heard.load(); }, kFailureLimit);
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
    std::error_code ec;
    EXPECT_EQ(fs::file_size(outcome.pathOf.at(wkDoc), ec), static_cast<uintmax_t>(wk->tt.RecordingBytes()));
    ExpectSavedWhole(outcome, nullptr);
    EXPECT_TRUE(Frame().isEnabled());
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
    boxes.clear();
  }
}

// Camera > Download... of each camera in turn (the Download dialog not asked for), a WK-1 or a
// WK camera among them: the save dialog offers the camera's whole new recording, accepted as it
// stands (the camera connected with an empty memory, so nothing from before the recording may be
// offered), the recording comes down whole, and its window opens in front of the camera windows.
class OneByOneDownload : public CollectiveDownloadRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(OneByOneDownload, OffersTheNewRecordingAndOpensTheFileInFront) {
  const std::string device = GetParam();
  if (device != WkStandInOptions(0).deviceType) {
    wk->Stop();
    v6cam::Options options = WkStandInOptions(7);
    options.deviceType = device;
    wk = std::make_unique<v6cam::V6Camera>(options);
    wk->live.width = 320;
    wk->live.height = 240;
    ASSERT_TRUE(wk->Start()) << wk->Error();
    PointServerAt("SOFTWARE\\vey\\ZELO_V6", wk->SearchPort());
  }
  ASSERT_NO_FATAL_FAILURE(OpenCameras());
  ASSERT_NO_FATAL_FAILURE(RecordAll());
  App().options.program.dlDispType = 0;
  int index = 0;
  for (CDevCtlDoc* doc : {wkDoc, heads.front(), heads.back(), vokaDoc}) {
    SCOPED_TRACE(doc->GetDisplayName());
    ActivateWindowOf(doc);
    ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == doc && Frame().isEnabled(); }, kStepLimit));
    ASSERT_GE(doc->GetBlockList().GetCount(), 1);
    const SBIITEM recorded = doc->GetBlockList().GetBlock(0);
    const fs::path file = downloads / ("one-by-one-" + std::to_string(++index) + ".pkv");
    std::string offered;
    WhenModalOf<CPkvdFileSelect>([&](CPkvdFileSelect& dialog) {
      const auto text = [&](int id) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
        return edit ? edit->text().toStdString() : std::string("no edit");
      };
      offered = text(CPkvdFileSelect::kStartFrameEdit) + ".." + text(CPkvdFileSelect::kEndFrameEdit);
      dialog.setDirectory(QString::fromStdString(downloads.string()));
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      ASSERT_TRUE(WaitFor([&] {
        name->setText(QString::fromStdString(file.stem().string()));
        return dialog.GetPathName() == file.string();
      }, std::chrono::seconds(10))) << dialog.GetPathName();
      name->setFocus();
      QTest::keyClick(name, Qt::Key_Return);
      // A refused range keeps the dialog open; it is closed so that the run goes on.
      if (WaitFor([&] { return !dialog.isVisible(); }, std::chrono::seconds(5))) return;
      ADD_FAILURE() << "the save dialog refused the range it offered: " << BoxTexts();
      dialog.reject();
    });
    ASSERT_TRUE(ClickInFront(kDownloadCommand));
    CLuvexDoc* opened = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (CLuvexDoc* d : Manager().AllDocuments())
        if (d->GetFullPath() == file.string()) opened = d;
      return opened && Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
    }, kStepLimit)) << offered << BoxTexts() << States();
    EXPECT_EQ(offered, std::to_string(recorded.recStart) + ".." + std::to_string(recorded.recEnd));
    // Everything the end of the download sets off has run: the file's window stays in front.
    ASSERT_TRUE(RunQueuedWork());
    EXPECT_EQ(Frame().GetActiveDoc(), opened) << (Frame().GetActiveDoc() ? Frame().GetActiveDoc()->GetTitle() : "none");
    ASSERT_GE(opened->GetBlockList().GetCount(), 1);
    const SBIITEM& saved = opened->GetBlockList().GetBlock(0);
    EXPECT_EQ(saved.recEnd - saved.recStart, recorded.recEnd - recorded.recStart);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts();
    boxes.clear();
    // The camera keeps what it opened in its download record, until the file's window closes.
    EXPECT_EQ(doc->m_tumbleVox.document, opened);
    opened->OnCloseDocument();
    QApplication::processEvents();
    EXPECT_EQ(doc->m_tumbleVox.document, nullptr) << "the closed file is still kept";
  }
}

INSTANTIATE_TEST_SUITE_P(WkModels, OneByOneDownload, ::testing::Values("wk1 ", "wk3 "),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 3);
                         });

// A camera that fails during the collective download: the WK camera refusing to open its
// recording or its stand-in killed half-way through, or the VOKA Eye stand-in killed while it
// serves its frames. Its row ends failed and the user is told which camera, in a box in front of
// the dialog that the error log keeps too, within the failure limit; the other cameras' files are
// whole, the dialog is idle again and closes with its Close button, the Escape key or the
// window's close button, and the main window is enabled; nothing says the download succeeded.
struct Fault {
  const char* name;
  bool voka;    // the VOKA Eye camera fails, else the WK camera
  bool killed;  // its stand-in is stopped half-way, else it refuses the download
  CloseBy closeBy;
};

class CollectiveDownloadFailure : public CollectiveDownloadRoad, public ::testing::WithParamInterface<Fault> {};

TEST_P(CollectiveDownloadFailure, EndsTheFailedCamerasRowAndLeavesTheDialogUsable) {
  const Fault fault = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenCameras());
  ASSERT_NO_FATAL_FAILURE(RecordAll());
  const size_t logBefore = ReadFile(ErrorLog()).size();
  CDevCtlDoc* failing = fault.voka ? vokaDoc : wkDoc;
  if (!fault.voka && !fault.killed) wk->data.refuseOpen = true;
  if (!fault.voka && fault.killed) wk->data.holdAfter = wk->tt.RecordingBytes() / 2;
  // The VOKA Eye camera comes last; it is killed once it has served a few of its frames.
  std::thread vokaKiller;
  std::atomic<bool> vokaKilled{false};
  if (fault.voka) vokaKiller = WhenVokaHasServedFrames([&] { voka.Stop(); }, vokaKilled);
  const Outcome outcome = DownloadCollectively(
      {},
      [&](CContDownloadDlg&) {
        if (fault.killed && !fault.voka) {
          ASSERT_TRUE(WaitFor([&] { return wk->data.heldReplies.load() > 0; }, kStepLimit)) << BoxTexts();
          wk->Stop();
        }
      },
      kFailureLimit, fault.closeBy);
  if (vokaKiller.joinable()) vokaKiller.join();
  EXPECT_EQ(vokaKilled.load(), fault.voka);
  wk->data.refuseOpen = false;
  ASSERT_TRUE(outcome.idleAgain);
  ASSERT_TRUE(outcome.closed);
  EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, kStepLimit));
  // The failed camera's row, and the others saved whole.
  EXPECT_NE(outcome.status.at(failing->GetDisplayName()), 2);
  ExpectSavedWhole(outcome, failing);
  ExpectToldOfFailure(outcome, *failing, logBefore);
}

INSTANTIATE_TEST_SUITE_P(Faults, CollectiveDownloadFailure,
                         ::testing::Values(Fault{"WkRefuses", false, false, CloseBy::kButton},
                                           Fault{"WkKilled", false, true, CloseBy::kEscape},
                                           Fault{"VokaKilled", true, true, CloseBy::kWindow}),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// The VOKA Eye camera stops answering half-way through its frames and stays silent for longer
// than the program waits for it (a request waits its attempts' response time-outs), the user
// waiting or asking for the interruption meanwhile: the Download dialog goes on answering at
// once, and within the program's bound for a silent camera the camera's row ends failed and the
// user is told which camera, while the camera is still silent; the other cameras' files are whole,
// the dialog is idle again and closes, and nothing says the download succeeded.
class SilentCamera : public CollectiveDownloadRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(SilentCamera, IsToldInTimeWhileTheDialogAnswersAndTheOthersAreWhole) {
  const bool interrupt = GetParam();
  constexpr auto kAnswerLimit = std::chrono::seconds(5);
  // The camera library's response time-out, shorter than its 10 s: the program's bound for a
  // silent camera is made of it.
  constexpr auto kResponseTimeout = std::chrono::seconds(4);
  const HeldSetting response(telgar::kSettingsKey, "ResponseTimeout",
                             static_cast<uint32_t>(std::chrono::milliseconds(kResponseTimeout).count()));
  ASSERT_TRUE(response.held());
  // The requests a save to a silent camera ends with, unanswered (the frame under way, the
  // save's stop and the camera's READY), each its three attempts of the response time-out, and
  // a little for the rest.
  constexpr auto kSilentLimit = 3 * 3 * kResponseTimeout + std::chrono::seconds(30);
  ASSERT_NO_FATAL_FAILURE(OpenCameras());
  ASSERT_NO_FATAL_FAILURE(RecordAll());
  const size_t logBefore = ReadFile(ErrorLog()).size();
  std::atomic<bool> silenced{false};
  std::atomic<size_t> heard{0};
  QElapsedTimer sinceSilent;
  std::thread silencer = SilenceVokaMidSave(silenced, heard);
  bool stillSilent = false;
  long long toldAfterMs = -1;
  const Outcome outcome = DownloadCollectively(
      {},
      [&](CContDownloadDlg& dialog) {
        ASSERT_TRUE(WaitFor([&] { return silenced.load(); }, kFailureLimit)) << BoxTexts();
        sinceSilent.start();
        // Inside the first request the camera leaves unanswered.
        ASSERT_TRUE(ARequestGoesUnanswered(silenced, heard)) << BoxTexts();
        if (interrupt) {
          QElapsedTimer since;
          since.start();
          CContDownLoadStopDlg* question = AskInterruption(dialog, kAnswerLimit);
          ASSERT_NE(question, nullptr) << Controls(dialog);
          ASSERT_TRUE(ClickInterruptSoon(*question));
          EXPECT_TRUE(WaitFor([&] { return !question->isVisible(); }, kAnswerLimit));
          EXPECT_EQ(question->choice, CContDownLoadStopDlg::kStopNow);
          EXPECT_LT(since.elapsed(), std::chrono::milliseconds(kAnswerLimit).count());
        }
        // The program gives the camera up by itself, the camera never answering again.
        EXPECT_TRUE(WaitFor([&] { return dialog.IsIdle(); }, kSilentLimit))
            << Controls(dialog) << Scenes(dialog.Plan());
        toldAfterMs = sinceSilent.elapsed();
        stillSilent = voka.faults().silent.load();
      },
      kSilentLimit);
  silencer.join();
  voka.faults().Clear();
  EXPECT_TRUE(stillSilent);
  EXPECT_GE(toldAfterMs, 0);
  EXPECT_LT(toldAfterMs, std::chrono::milliseconds(kSilentLimit).count()) << "ms of silence before the dialog was idle";
  ASSERT_TRUE(outcome.idleAgain);
  ASSERT_TRUE(outcome.closed);
  EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, kStepLimit));
  EXPECT_NE(outcome.status.at(vokaDoc->GetDisplayName()), 2);
  ExpectSavedWhole(outcome, vokaDoc);
  ExpectToldOfFailure(outcome, *vokaDoc, logBefore);
}

INSTANTIATE_TEST_SUITE_P(UserWaitsOrInterrupts, SilentCamera, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Interrupted" : "Waited");
                         });

// "Interruption soon" while the VOKA Eye camera saves a long recording (its stand-in answers
// slowly): the camera's save ends within the stop's bound, its row is not "Saved", the camera
// serves no frame after it, and the cameras saved before it are whole.
TEST_F(CollectiveDownloadRoad, InterruptionSoonEndsTheVokaEyeSaveUnderWay) {
  // A stop takes effect after at most one more frame; the dialog is idle again soon after.
  constexpr auto kStopLimit = std::chrono::seconds(10);
  constexpr auto kAnswerLimit = std::chrono::seconds(5);
  ASSERT_NO_FATAL_FAILURE(OpenCameras());
  ASSERT_NO_FATAL_FAILURE(RecordAll());
  const auto rawFrames = [&] {
    const std::vector<vokacam::Request> requests = voka.Requests();
    return std::count_if(requests.begin(), requests.end(),
                         [](const vokacam::Request& r) { return r.code == vokacam::Codes::kRawFrame; });
  };
  std::atomic<bool> slowed{false};
  std::thread slower = WhenVokaHasServedFrames([&] { voka.faults().delayMs = 50; }, slowed);
  long long stoppedAfterMs = -1;
  long long framesAtStop = -1;
  const Outcome outcome = DownloadCollectively(
      {},
      [&](CContDownloadDlg& dialog) {
        ASSERT_TRUE(WaitFor([&] { return slowed.load(); }, kFailureLimit)) << BoxTexts();
        CContDownLoadStopDlg* question = AskInterruption(dialog, kAnswerLimit);
        ASSERT_NE(question, nullptr) << Controls(dialog);
        QElapsedTimer since;
        since.start();
        ASSERT_TRUE(ClickInterruptSoon(*question));
        ASSERT_TRUE(WaitFor([&] { return dialog.IsIdle(); }, kStopLimit)) << Controls(dialog) << Scenes(dialog.Plan());
        stoppedAfterMs = since.elapsed();
        framesAtStop = rawFrames();
      },
      kFailureLimit);
  slower.join();
  voka.faults().Clear();
  ASSERT_TRUE(outcome.idleAgain);
  ASSERT_TRUE(outcome.closed);
  EXPECT_LT(stoppedAfterMs, std::chrono::milliseconds(kStopLimit).count());
  // Not a frame more once the dialog says the save has ended, and not the whole recording.
  QTest::qWait(500);
  EXPECT_EQ(rawFrames(), framesAtStop);
  ASSERT_GE(vokaDoc->GetBlockList().GetCount(), 1);
  const SBIITEM& recorded = vokaDoc->GetBlockList().GetBlock(0);
  EXPECT_LT(framesAtStop, recorded.recEnd - recorded.recStart + 1);
  EXPECT_NE(outcome.status.at(vokaDoc->GetDisplayName()), 2);
  EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, kStepLimit));
  ExpectSavedWhole(outcome, vokaDoc);
  for (const auto& box : boxes.calls()) EXPECT_EQ(box.text.find("completed"), std::string::npos) << box.text;
  boxes.clear();
}

// The end of the program on SIGTERM while the Download dialog is open and the VOKA Eye camera's
// download is stuck (its stand-in stops answering half-way and never answers again), as main()
// ends it: the signal ends the dialog and every other modal window and the event loops, and the
// normal exit that follows (the options written, the cameras let go) completes, all of it within
// the exit's limit counted from the signal.
// Kept last in the file: the program does not run on after it.
class TerminationRoad : public CollectiveDownloadRoad {
 protected:
  void TearDown() override {
    if (!ended_) {
      CollectiveDownloadRoad::TearDown();
      return;
    }
    // The program has gone; only what the road put beside it is left.
    fs::remove(ProgramRoot() / "prog" / "TORMAVEX.tbl");
    if (!gainFile.empty()) fs::remove(gainFile);
  }

  bool ended_ = false;
};

TEST_F(TerminationRoad, SigtermEndsTheProgramWithTheDownloadDialogOpenAndADownloadStuck) {
  // A termination request is acted on within a few turns of the event loop; from the signal to
  // the program's exit, the modal windows close and every camera is let go within its servers'
  // disconnect time-outs.
  constexpr auto kSignalLimit = std::chrono::seconds(10);
  constexpr auto kExitLimit = std::chrono::seconds(30);
  ASSERT_TRUE(detail::CatchTerminationSignals());
  detail::QuitOnTerminationSignals(App());
  ASSERT_NO_FATAL_FAILURE(OpenCameras());
  ASSERT_NO_FATAL_FAILURE(RecordAll());
  std::atomic<bool> silenced{false};
  std::atomic<size_t> heard{0};
  std::thread silencer = SilenceVokaMidSave(silenced, heard);
  bool signalled = false;
  QElapsedTimer sinceSignal;
  WhenModalOf<CContDownloadDlg>([&](CContDownloadDlg& dialog) {
    ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kDownload));
    ASSERT_TRUE(WaitFor([&] { return silenced.load(); }, kFailureLimit)) << BoxTexts();
    ASSERT_TRUE(ARequestGoesUnanswered(silenced, heard)) << BoxTexts();
    sinceSignal.start();
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    signalled = WaitFor([] { return detail::TerminationRequested(); }, kSignalLimit);
  });
  EXPECT_TRUE(ClickInFront(kDownloadCommand));
  // The dialog's save first runs until the camera goes silent; the exit's limit counts from the
  // signal, checked once the program has exited.
  const bool ended =
      WaitFor([&] { return signalled && QApplication::activeModalWidget() == nullptr; }, kFailureLimit + kExitLimit);
  silencer.join();
  ASSERT_TRUE(ended) << "the modal windows were still open " << sinceSignal.elapsed() << " ms after the signal"
                     << States() << BoxTexts();
  // main() leaves its event loop, asked to end with the others, and exits.
  const fs::path options = ProgramRoot() / "prog" / "Pelmora.ini";
  std::error_code none;
  fs::remove(options, none);
  ended_ = true;
  EXPECT_EQ(App().ExitInstance(), 0);
  EXPECT_LT(sinceSignal.elapsed(), std::chrono::milliseconds(kExitLimit).count()) << "ms from the signal to the exit";
  EXPECT_TRUE(fs::exists(options));
}

}  // namespace
}  // namespace pelmora::road
