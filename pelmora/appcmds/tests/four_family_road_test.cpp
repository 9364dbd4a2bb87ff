// Cameras of all four families at once in the program as main() builds it, driven as a user
// drives them: a JD camera, a QV DE-5 of two heads, a WK camera and a VOKA Eye camera opened
// together, live in every tiled window, recording from one window, downloaded together and one
// by one, and the automatic record loop; every file opened and compared with what its stand-in
// recorded.
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ui/CustomMsgDlg.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "pelmora/appcmds/tests/FourFamilyRoad.h"
#include "pelmora/appcmds/tests/RecordedFrames.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/autoseq/AutoSeqDlg.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/setdlg/WarningDisp.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::road {
namespace four_family_test {

constexpr int kDownloadItem = 32824;
constexpr int kDownloadIndividualRadio = 1437, kDownloadCollectiveRadio = 1438;

// The folder downloads go to unless the user chooses another: the data folder, as the program
// took it at its start.
fs::path DownloadFolder() { return CurrentSceneDefaults().downloadFolder; }

// The recorded files of a folder, by name.
std::set<fs::path> RecordedFiles(const fs::path& folder) {
  std::set<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".pkv") files.insert(e.path());
  return files;
}

class FourFamilies : public FourFamilyRoad {
 protected:
  FourFamilies() : FourFamilyRoad("FourFamilies", 0x63) {}

  // What the program told the user: the boxes and the warning log's text, joined.
  std::string ToldOfFailures() const {
    std::string told;
    for (const auto& box : boxes.calls()) told += "[box] " + box.text + "\n";
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* log = qobject_cast<CWarningDisp*>(w); log && !log->LogText().empty()) told += "[warning log] " + log->LogText() + "\n";
    return told;
  }
  static std::string ErrorLog() {
    std::ifstream in(ProgramRoot() / "prog" / "PelmoraError.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The user is told which camera went and why, within `limit`: a box or the warning log names
  // the camera, and so does the error log; no box speaks of success.
  void ExpectToldOfLoss(CDevCtlDoc* lost, size_t logFrom, std::chrono::seconds limit, const std::string& step) {
    const std::string name = lost->GetDisplayName();
    const bool told = WaitFor([&] { return ToldOfFailures().find(name) != std::string::npos; }, limit);
    EXPECT_TRUE(told) << step << ": nobody told that " << name << " went within " << limit.count() << " s; told:\n"
                      << ToldOfFailures() << "boxes:" << BoxTexts() << States();
    const std::string log = ErrorLog();
    const std::string added = log.size() > logFrom ? log.substr(logFrom) : std::string();
    EXPECT_NE(added.find(name), std::string::npos) << step << ": the error log does not name " << name << ":\n" << added;
    for (const auto& box : boxes.calls())
      for (const char* success : {"completed", "finished"})
        EXPECT_EQ(box.text.find(success), std::string::npos) << step << ": a box speaks of success: " << box.text;
  }
  // The program's window takes commands again: no modal window is up and the main window is
  // enabled.
  void ExpectUsable(const std::string& step) {
    EXPECT_TRUE(WaitFor([] { return Frame().isEnabled() && QApplication::activeModalWidget() == nullptr; }, kFamilyStepLimit))
        << step << ": the window stays locked" << States();
  }

  // The camera a recorded file is of, by the file's family, and a QV file's head by the picture
  // it begins with (each head of the DE-5 records its own); null, with a failure, for a file
  // that does not read.
  CDevCtlDoc* DocOfFile(const fs::path& file) {
    try {
      const auto family = jd_pkvd_fc::JdIPKVD(file.string(), true).GetFamily();
      return family == jd_pkvd_fc::JdIPKVD::Family::Jd   ? jdDoc
             : family == jd_pkvd_fc::JdIPKVD::Family::Qv ? QvHeadOf(file)
             : family == jd_pkvd_fc::JdIPKVD::Family::Wk ? wkDoc
                                                          : vokaDoc;
    } catch (const std::exception& e) {
      ADD_FAILURE() << file << " does not read: " << e.what();
      return nullptr;
    }
  }

  // The head of the DE-5 whose recording a QV file begins with; the first head (whose
  // comparison then fails) when it is neither's.
  CDevCtlDoc* QvHeadOf(const fs::path& file) {
    for (CDevCtlDoc* head : qvHeads)
      if (head && SameFirstFrame(file, ServedRecording(head, "head-" + head->GetHeadNumberLabel()))) return head;
    return qvHeads[0];
  }

  struct LoopRun {
    bool ended = false;
    std::set<fs::path> before;
    size_t vokaFrom = 0;
    int timingNotices = 0;  // exposure-timing reports shown as notices, each closed with its OK
  };
  // An exposure-timing report open as a notice (no answer awaited) is read and closed with its
  // OK, as a user does whenever he likes; 1 when one was.
  int CloseTimingNotice() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* notice = qobject_cast<CCustomMsgDlg*>(w);
      if (!notice || !notice->isVisible() || notice->isModal()) continue;
      if (notice->MessageEdit()->toPlainText().toStdString().find(
              "There are other cameras with different exposure timing.") == std::string::npos)
        continue;
      auto* ok = notice->findChild<QPushButton*>(QStringLiteral("id1"));
      if (!ok || !ok->isVisible() || !ok->isEnabled()) continue;
      EXPECT_TRUE(notice->parentWidget() && notice->parentWidget()->window() == &Frame())
          << "the notice does not stand over the main window";
      Screenshot(*notice, "four_families_loop_timing_notice.png");
      QTest::mouseClick(ok, Qt::LeftButton);
      return 1;
    }
    return 0;
  }
  // The automatic record loop set up as a user sets it up (Options > Auto Sequence: "Auto
  // recording/download set up" with the cameras connected, the repetitions, "All ranges
  // downloaded.", "After Pelmora starts ..." ticked), then run until it ends (`during` runs while
  // it does). This machine has no trigger signal: AUTOSEQ_AUTO_TRIG makes each cycle record at
  // once.
  LoopRun RunLoop(int cycles, const std::function<void()>& during) {
    constexpr int kAutoStartCheck = 1405, kCountEdit = 1406, kAllRangesCheck = 1428, kSetupButton = 1411;
    LoopRun run;
    restoreLoop_ = true;
    App().options.debug.autoSeqAutoTrig = 1;
    OpenAllCameras();
    if (::testing::Test::HasFatalFailure()) return run;
    bool set = false;
    WhenModal([&](QWidget* sheet) {
      QWidget* setup = sheet->findChild<QWidget*>(QStringLiteral("id%1").arg(kSetupButton));
      ASSERT_NE(setup, nullptr) << sheet->metaObject()->className();
      if (auto* tabs = sheet->findChild<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->widget(i)->isAncestorOf(setup))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
      auto* count = sheet->findChild<QLineEdit*>(QStringLiteral("id%1").arg(kCountEdit));
      ASSERT_NE(count, nullptr);
      count->selectAll();
      QTest::keyClicks(count, QString::number(cycles));
      auto* all = sheet->findChild<QCheckBox*>(QStringLiteral("id%1").arg(kAllRangesCheck));
      ASSERT_NE(all, nullptr);
      if (!all->isChecked()) QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, all->height() / 2));
      ASSERT_TRUE(ClickButton(sheet, kSetupButton)) << "the set-up stays greyed with the cameras connected";
      auto* start = sheet->findChild<QCheckBox*>(QStringLiteral("id%1").arg(kAutoStartCheck));
      ASSERT_NE(start, nullptr);
      if (!start->isChecked()) QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(6, start->height() / 2));
      EXPECT_TRUE(start->isChecked()) << "the start after Pelmora starts cannot be ticked" << BoxTexts();
      Screenshot(*sheet, "four_families_loop_setup.png");
      ASSERT_TRUE(ClickButton(sheet, 1));
      set = true;
    });
    QWidget* option = Frame().findChild<QWidget*>(QStringLiteral("id%1").arg(1217));
    if (!option || !option->isVisible()) {
      ADD_FAILURE() << "no Option button";
      return run;
    }
    QTest::mouseClick(option, Qt::LeftButton);
    if (!WaitFor([&] { return set && QApplication::activeModalWidget() == nullptr; })) return run;
    ExpectBoxes("loop set-up", {"Auto Record / Download Setting was set up."});
    EXPECT_EQ(App().options.zelo.autoSeq, 1);
    EXPECT_EQ(App().options.zelo.autoSeqCount, cycles);
    EXPECT_TRUE(fs::exists(App().options.autoSeqFile)) << App().options.autoSeqFile;

    // The loop runs after the program's next start, which connects the cameras of the set-up:
    // the windows closed, the switch the start reads, and Open Camera stand in for it here (the
    // test's program runs once).
    // A program starts with no camera: the start stands in only once the bar has closed every
    // generation. The bar's cameras count as connected until their controllers report the close,
    // and the main window may be enabled again before (the VOKA Eye's window does so as its camera
    // goes while the others still close): an Open Camera before that closes them again, which
    // switches the loop off as any disconnection does.
    Manager().OnCloseAll();
    CZeloBar* bar = Bar();
    if (!WaitFor([&] {
          return CameraDocs().empty() && Frame().isEnabled() && !bar->IsCameraConnected() && bar->CloseDoneMask() == 0;
        }, kFamilyStepLimit)) {
      ADD_FAILURE() << "the windows do not close, or the cameras stay connected (close steps done "
                    << int(bar->CloseDoneMask()) << ")" << States();
      return run;
    }
    ExpectBoxes("closing");
    bar->SetAutoSequence(true);
    run.before = RecordedFiles(DownloadFolder());
    run.vokaFrom = voka.Requests().size();
    QPointer<QTimer> poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll] {
      auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
      if (!select || !select->WasShown() || select->List()->rowCount() < 5) return;
      poll->stop();
      poll->deleteLater();
      EXPECT_TRUE(ClickButton(select, 1));
    });
    poll->start();
    EXPECT_TRUE(ClickMenuItemOnceEnabled(32823));
    bool shown = false, begun = false;
    Step("the automatic loop");
    // The loop begins with the connection, which reports the cameras' exposure timings: as a
    // notice, since nobody may have to answer for the loop to go on. A report that waits for an
    // answer is clicked (so that the road goes on) and counted.
    timingReportDue = true;
    TakeTimingReports();
    run.ended = WaitFor([&] {
      jdDoc = wkDoc = vokaDoc = qvHeads[0] = qvHeads[1] = nullptr;
      for (CDevCtlDoc* doc : CameraDocs()) {
        if (doc->IsJdCamera()) jdDoc = doc;
        else if (doc->IsVokaCamera()) vokaDoc = doc;
        else if (doc->IsWkCamera()) wkDoc = doc;
        else if (doc->IsQvCamera()) (qvHeads[0] ? qvHeads[1] : qvHeads[0]) = doc;
      }
      if (auto* window = dynamic_cast<CAutoSeqDlg*>(bar->AutoSeqDlg()); window && !shown && bar->LoopCount() >= 1) {
        Screenshot(*window, "four_families_loop_window.png");
        ScreenshotOfProgram("four_families_loop.png");
        shown = true;
      }
      run.timingNotices += CloseTimingNotice();
      during();
      Step("the automatic loop, cycle " + std::to_string(bar->LoopCount() + 1) + " step " + std::to_string(bar->LoopStep()));
      // The loop's window is up from its first cycle until the loop stops, which also sets its
      // count back to 0.
      if (bar->IsAutoSequence() && bar->AutoSeqDlg()) begun = true;
      return begun && !bar->IsAutoSequence();
    }, std::chrono::seconds(200));
    timingReportDue = false;
    EXPECT_EQ(TakeTimingReports(), 0) << "the loop waited for the user to answer the exposure-timing report";
    EXPECT_GE(run.timingNotices, 1) << "the loop began without the exposure-timing report";
    if (poll) poll->deleteLater();
    return run;
  }
  // The files the loop wrote, by the time stamp each cycle's names begin with.
  std::map<std::string, std::vector<fs::path>> CycleFiles(const LoopRun& run) const {
    std::map<std::string, std::vector<fs::path>> cycles;
    for (const fs::path& file : RecordedFiles(DownloadFolder())) {
      if (run.before.count(file)) continue;
      const std::string name = file.filename().string();
      cycles[name.substr(0, name.find('_'))].push_back(file);
    }
    return cycles;
  }
  void TearDown() override {
    if (restoreLoop_) {
      AppOptions& o = App().options;
      o.zelo.autoSeq = 0;
      o.zelo.autoSeqCount = 1;
      o.debug.autoSeqAutoTrig = 0;
      if (CZeloBar* bar = Bar()) bar->SetAutoSequence(false);
      fs::remove(App().options.autoSeqFile);
    }
    App().options.program.dlDispType = 0;
    FourFamilyRoad::TearDown();
  }
  bool restoreLoop_ = false;

  // A VOKA Eye camera gone while idle: its controller keeps no connection between exchanges, so
  // the program finds it gone at its next command, `command` (VIEW, or ARM: the camera goes after
  // VIEW), given from the JD camera's window. The user is told which camera and why within the
  // command's time-out, its row turns "Detached", and the others record without it.
  void LoseTheVokaEyeCameraAt(const std::string& command) {
    constexpr int kViewArmItem = 1042, kTriggerItem = 1044;
    ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
    Activate(jdDoc);
    const auto othersIn = [this](const char* state, bool withVoka = false) {
      for (CDevCtlDoc* doc : Docs())
        if ((withVoka || doc != vokaDoc) && doc->GetStateString() != state) return false;
      return Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
    };
    if (command == "VIEW") voka.Stop();
    const size_t logFrom = ErrorLog().size();
    Step("VIEW");
    timingReportDue = true;
    ASSERT_TRUE(ClickCommand(kViewArmItem, "VIEW of the open cameras")) << States();
    // The camera goes after VIEW: every camera has finished it, the VOKA Eye camera too.
    ASSERT_TRUE(WaitFor([&] { return othersIn("VIEW", command == "ARM"); }, kFamilyStepLimit)) << States() << BoxTexts();
    timingReportDue = false;
    ExpectTimingReports(1, "VIEW");
    if (command == "ARM") {
      ExpectBoxes("VIEW");
      voka.Stop();
      Step("ARM");
      ASSERT_TRUE(ClickCommand(kViewArmItem, "ARM once every camera is in VIEW")) << States();
      ASSERT_TRUE(WaitFor([&] { return othersIn("ARM"); }, kFamilyStepLimit)) << States() << BoxTexts();
    }
    ExpectToldOfLoss(vokaDoc, logFrom, std::chrono::seconds(45), command);
    EXPECT_NE(ToldOfFailures().find("did not carry out " + command), std::string::npos) << ToldOfFailures();
    EXPECT_TRUE(WaitFor([&] { return vokaDoc->GetStateString() == "Detached"; }, kFamilyStepLimit)) << States();
    boxes.clear();
    if (command == "VIEW") {
      Step("ARM without the VOKA Eye camera");
      ASSERT_TRUE(ClickCommand(kViewArmItem, "ARM once the cameras left are in VIEW")) << States();
      ASSERT_TRUE(WaitFor([&] { return othersIn("ARM"); }, kFamilyStepLimit)) << States() << BoxTexts();
      ExpectBoxes("ARM");
    }
    Step("the trigger without the VOKA Eye camera");
    ASSERT_TRUE(ClickCommand(kTriggerItem, "the trigger once the cameras left are in ARM")) << States();
    EXPECT_TRUE(WaitFor([&] {
      for (CDevCtlDoc* doc : Docs())
        if (doc != vokaDoc && (!doc->IsStateReady() || doc->IsMemoryEmpty())) return false;
      return Frame().isEnabled();
    }, kFamilyStepLimit)) << States() << BoxTexts();
    ExpectBoxes("recording");
  }

  // Camera > Download with "Collective ( List )" chosen: the dialog lists a scene of every
  // camera (both heads of the DE-5 apart); Download saves them all, and Close closes it once
  // the download ended. The files written, each of one camera. A camera `gone` before the
  // download writes none.
  std::set<fs::path> DownloadCollectively(const std::string& round, CDevCtlDoc* gone = nullptr) {
    Step("collective download " + round);
    const std::set<fs::path> before = RecordedFiles(DownloadFolder());
    const size_t vokaFrom = voka.Requests().size();
    bool started = false, closed = false;
    WhenModalOf<CContDownloadDlg>([&](CContDownloadDlg& dialog) {
      Screenshot(dialog, "four_families_collective_" + round + ".png");
      ASSERT_TRUE(WaitFor([&] { return dialog.IsIdle(); }, kFamilyStepLimit));
      ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kDownload)) << "Download is greyed";
      started = WaitFor([&] { return !dialog.IsIdle() || (Bar() && Bar()->IsPlanActive()); }, std::chrono::seconds(20));
      if (!started) {
        Screenshot(dialog, "four_families_collective_" + round + "_refused.png");
        ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kClose));
        closed = true;
        return;
      }
      // The dialog shows the download until every camera has ended; Close then closes it.
      const bool ended = WaitFor([&] {
        QWidget* close = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(CContDownloadDlg::kClose));
        return dialog.IsIdle() && Bar() && !Bar()->IsPlanActive() && close && close->isEnabled();
      }, std::chrono::seconds(180));
      Screenshot(dialog, "four_families_collective_" + round + "_ended.png");
      ASSERT_TRUE(ended) << "the collective download did not end" << States() << BoxTexts();
      ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kClose));
      closed = true;
    }, kFamilyStepLimit);
    ProgramInFront();
    EXPECT_TRUE(ClickMenuItemOnceEnabled(kDownloadItem));
    EXPECT_TRUE(WaitFor([&] { return closed && QApplication::activeModalWidget() == nullptr; }, std::chrono::seconds(240)))
        << (started ? "the dialog did not close" : "the dialog did not start") << States() << BoxTexts();
    ExpectBoxes("collective download " + round);
    if (!started) ADD_FAILURE() << "the collective download " << round << " did not start";
    std::set<fs::path> written;
    for (const fs::path& file : RecordedFiles(DownloadFolder()))
      if (!before.count(file)) written.insert(file);
    // Each camera's file holds what its stand-in gave; a camera's file is known by its family,
    // a head's of the DE-5 by its picture.
    std::map<CDevCtlDoc*, int> cameras;
    for (const fs::path& file : written)
      if (CDevCtlDoc* doc = DocOfFile(file)) {
        ++cameras[doc];
        ExpectDownloaded(doc, file, vokaFrom, "collective-" + round);
      }
    const std::map<CDevCtlDoc*, int> expected = {{jdDoc, 1}, {qvHeads[0], 1}, {qvHeads[1], 1}, {wkDoc, 1}, {vokaDoc, 1}};
    size_t files = 0;
    for (const auto& [doc, count] : expected) {
      const int want = doc == gone ? 0 : count;
      files += static_cast<size_t>(want);
      EXPECT_EQ(cameras[doc], want) << doc->GetDisplayName() << "'s files, round " << round;
    }
    EXPECT_EQ(written.size(), files) << "round " << round;
    return written;
  }

  // Which of the signs of a one-camera download's end is missing: the file, the camera READY,
  // the plan over, the main window enabled, no modal window (and which one is up); and which
  // camera's window is the active one.
  std::string WhatKeepsADownload(CDevCtlDoc* doc, const fs::path& file) const {
    std::error_code ec;
    std::ostringstream why;
    why << "file " << (fs::exists(file, ec) ? "written, " + std::to_string(fs::file_size(file, ec)) + " bytes" : "missing")
        << "; " << doc->GetDisplayName() << (doc->IsStateReady() ? " READY" : " not READY")
        << "; plan " << (!Bar() ? "without a bar" : Bar()->IsPlanActive() ? "still active" : "over")
        << "; main window " << (Frame().isEnabled() ? "enabled" : "disabled") << "; active camera ";
    auto* active = Bar() ? dynamic_cast<CDevCtlDoc*>(Bar()->GetActiveDocument()) : nullptr;
    why << (active ? active->GetDisplayName() : std::string("none")) << "; modal window ";
    if (QWidget* modal = QApplication::activeModalWidget())
      why << modal->metaObject()->className() << " \"" << modal->windowTitle().toStdString() << "\"";
    else
      why << "none";
    return why.str();
  }

  // The camera's window in front, Camera > Download: the save dialog offers the whole
  // recording; the file's name typed and Return saves it. The file holds what the stand-in gave.
  // False, with the failure, for a download that did not end.
  bool DownloadOne(CDevCtlDoc* doc, const std::string& name) {
    Step("download " + name);
    const fs::path file = folder / "one-by-one" / (name + ".pkv");
    fs::create_directories(file.parent_path());
    const size_t vokaFrom = voka.Requests().size();
    Activate(doc);
    bool answered = false;
    WhenModalOf<CPkvdFileSelect>([&](CPkvdFileSelect& dialog) {
      dialog.setDirectory(QString::fromStdString(file.parent_path().string()));
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      ASSERT_TRUE(WaitFor([&] {
        edit->setText(QString::fromStdString(name));
        return dialog.GetPathName() == file.string();
      }, std::chrono::seconds(10))) << dialog.GetPathName();
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_Return);
      answered = true;
    }, std::chrono::seconds(20));
    ProgramInFront();
    if (const auto clicked = ClickMenuItemOnceEnabled(kDownloadItem, "Camera > Download..."); !clicked) {
      ADD_FAILURE() << name << ": " << clicked.message();
      return false;
    }
    if (!WaitFor([&] { return answered; }, std::chrono::seconds(25))) {
      ADD_FAILURE() << name << ": no save dialog" << BoxTexts();
      return false;
    }
    // A save dialog that comes back after Return refused what it offered (a box says why).
    bool back = false;
    const bool ended = WaitFor([&] {
      if (auto* again = dynamic_cast<CPkvdFileSelect*>(QApplication::activeModalWidget())) {
        back = true;
        again->reject();
      }
      if (back) return QApplication::activeModalWidget() == nullptr;
      return fs::exists(file) && doc->IsStateReady() && Bar() && !Bar()->IsPlanActive() && Frame().isEnabled() &&
             QApplication::activeModalWidget() == nullptr;
    }, std::chrono::seconds(45));
    if (!ended) ScreenshotOfProgram("four_families_download_" + name + "_stuck.png");
    if (back || !ended) {
      ADD_FAILURE() << name << (back ? ": the save dialog came back after Return, refusing the range it offered"
                                     : ": the download did not end (" + WhatKeepsADownload(doc, file) + ")")
                    << States() << BoxTexts();
      boxes.clear();
      // Whatever the download left waiting is given up before the next camera's.
      WaitFor([] { return QApplication::activeModalWidget() == nullptr && Frame().isEnabled(); }, std::chrono::seconds(10));
      return false;
    }
    ExpectBoxes("download of " + name);
    ExpectDownloaded(doc, file, vokaFrom, name);
    return true;
  }
};

// Open Camera connects the five windows without a question; after Window > Tile every window
// shows its camera's live picture changing, and VIEW, ARM and the trigger given in the JD
// camera's window take every camera through its recording.
TEST_F(FourFamilies, ConnectTogetherShowLiveInEveryTiledWindowAndRecordFromOneWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ScreenshotOfProgram("four_families_connected.png");
  ASSERT_NO_FATAL_FAILURE(TileWindows());
  Activate(jdDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(true));
  ScreenshotOfProgram("four_families_recorded.png");
}

// One recording of every camera downloaded twice collectively: each download writes a file of
// every camera and head, each holding the frames its stand-in gave, and the second writes new
// files beside the first.
TEST_F(FourFamilies, TwoCollectiveDownloadsInARow) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(kDownloadCollectiveRadio));
  ASSERT_EQ(App().options.program.dlDispType, 1);
  const std::set<fs::path> first = DownloadCollectively("1");
  const std::set<fs::path> second = DownloadCollectively("2");
  for (const fs::path& file : first) EXPECT_FALSE(second.count(file)) << file << " written twice";
  ScreenshotOfProgram("four_families_collective.png");
}

// One recording of every camera downloaded twice, one camera after the other (the JD camera
// twice in one connection): every file holds the frames its stand-in gave.
TEST_F(FourFamilies, TwoOneByOneDownloadsOfEveryCamera) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(kDownloadIndividualRadio));
  ASSERT_EQ(App().options.program.dlDispType, 0);
  // Each camera twice in a row (a camera whose first download fails is not tried again).
  for (CDevCtlDoc* doc : {jdDoc, wkDoc, vokaDoc, qvHeads[0], qvHeads[1]})
    for (const char* round : {"a", "b"}) {
      std::string name = doc->GetDisplayName() + "-" + round;
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '_');
      if (!DownloadOne(doc, name)) break;
    }
  ScreenshotOfProgram("four_families_downloaded.png");
}

// The automatic record loop set up as a user sets it up, then run for its three cycles: every
// cycle leaves a file of every camera (both heads of the DE-5 apart) holding what its stand-in
// gave, and the loop ends with its completion message.
TEST_F(FourFamilies, TheAutomaticLoopLeavesEveryCamerasFileOfEveryCycle) {
  constexpr int kCycles = 3;
  const LoopRun run = RunLoop(kCycles, [] {});
  ASSERT_TRUE(run.ended) << "cycle " << Bar()->LoopCount() << " step " << Bar()->LoopStep() << States() << BoxTexts();
  ExpectBoxes("the loop", {"Auto Record/Download has been completed."});
  const auto cycles = CycleFiles(run);
  EXPECT_EQ(cycles.size(), static_cast<size_t>(kCycles));
  for (const auto& [stamp, files] : cycles) {
    SCOPED_TRACE("cycle " + stamp);
    EXPECT_EQ(files.size(), 5u) << "a file of every camera and head";
    for (const fs::path& file : files)
      if (CDevCtlDoc* doc = DocOfFile(file)) ExpectDownloaded(doc, file, run.vokaFrom, "loop-" + stamp);
  }
}

// A camera lost in the loop's first cycle: the user is told which camera went and why, the loop
// ends without its completion message, the window can be used, and the other cameras' files of
// the cycles that ran are whole.
TEST_F(FourFamilies, ACameraLostDuringTheLoopIsToldAndTheLoopEndsWithoutSuccess) {
  const size_t logFrom = ErrorLog().size();
  bool lost = false;
  const LoopRun run = RunLoop(3, [&] {
    // Once the first cycle is downloading, the QV camera goes.
    if (!lost && Bar()->LoopStep() >= 5 && Bar()->IsPlanActive()) {
      qv->Stop();
      lost = true;
    }
  });
  ASSERT_TRUE(lost) << "the loop never reached its download" << States() << BoxTexts();
  EXPECT_TRUE(run.ended) << "the loop goes on after the camera went: cycle " << Bar()->LoopCount() << " step "
                         << Bar()->LoopStep() << States();
  ExpectToldOfLoss(qvHeads[0], logFrom, std::chrono::seconds(60), "loop");
  if (auto* window = dynamic_cast<CAutoSeqDlg*>(Bar()->AutoSeqDlg()); window && Bar()->IsAutoSequence()) {
    // Cancel of the loop's window ends it.
    EXPECT_TRUE(ClickButton(window, CAutoSeqDlg::kCancelId));
    EXPECT_TRUE(WaitFor([&] { return !Bar()->IsAutoSequence(); }, kFamilyStepLimit)) << "Cancel does not end the loop";
  }
  ExpectUsable("loop");
  for (const auto& [stamp, files] : CycleFiles(run))
    for (const fs::path& file : files)
      if (CDevCtlDoc* doc = DocOfFile(file); doc && !doc->IsQvCamera()) ExpectDownloaded(doc, file, run.vokaFrom, "loop-lost-" + stamp);
  boxes.clear();
}

// A camera lost while connected (its stand-in gone, every connection closed): the user is told
// which camera went and why, and the error log holds it; the other cameras still record.
TEST_F(FourFamilies, ACameraLostWhileConnectedIsToldAndTheOthersGoOn) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  const size_t logFrom = ErrorLog().size();
  Step("the WK camera gone while connected");
  wk->Stop();
  ExpectToldOfLoss(wkDoc, logFrom, std::chrono::seconds(40), "connected");
  ExpectUsable("connected");
  EXPECT_FALSE(wkDoc->IsCameraConnected() && wkDoc->IsStateReady()) << "the lost camera still counts as READY";
  boxes.clear();
  // VIEW, ARM and the trigger from the JD camera's window take the others through a recording.
  size_t recording = 0;
  for (CDevCtlDoc* doc : Docs()) recording += doc != wkDoc && doc->IsCameraConnected() ? 1 : 0;
  EXPECT_EQ(recording, 4u) << "the other cameras are not all connected" << States();
  Activate(jdDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  for (CDevCtlDoc* doc : Docs())
    if (doc != wkDoc) EXPECT_FALSE(doc->IsMemoryEmpty()) << doc->GetDisplayName() << " recorded nothing";
}

// A camera lost while connected is told when it goes; the collective download of the others
// that follows is not its failure: that download asks nothing about it and ends without a box.
TEST_F(FourFamilies, ACameraLostBeforeACollectiveDownloadIsNoFailureOfThatDownload) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  const size_t logFrom = ErrorLog().size();
  Step("the WK camera gone while connected");
  wk->Stop();
  ExpectToldOfLoss(wkDoc, logFrom, std::chrono::seconds(40), "connected");
  boxes.clear();
  Activate(jdDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(kDownloadCollectiveRadio));
  DownloadCollectively("after-loss", wkDoc);
}

TEST_F(FourFamilies, AVokaEyeCameraGoneBeforeViewIsToldAndTheOthersRecord) { LoseTheVokaEyeCameraAt("VIEW"); }
TEST_F(FourFamilies, AVokaEyeCameraGoneBeforeArmIsToldAndTheOthersRecord) { LoseTheVokaEyeCameraAt("ARM"); }

// A camera lost half-way through its own download: the user is told, no file is passed off as
// whole, and the next camera's download is whole.
TEST_F(FourFamilies, ACameraLostWhileDownloadingOneByOneIsToldAndTheNextDownloadIsWhole) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  const auto recording = wk->tt.Recording();
  ASSERT_TRUE(recording);
  wk->data.chunkBytes = 4096;
  wk->data.holdAfter = static_cast<int64_t>(recording->size() / 2);
  const fs::path file = folder / "one-by-one" / "lost.pkv";
  fs::create_directories(file.parent_path());
  const size_t logFrom = ErrorLog().size();
  Activate(wkDoc);
  Step("download of the WK camera, which goes half-way");
  WhenModalOf<CPkvdFileSelect>([&](CPkvdFileSelect& dialog) {
    dialog.setDirectory(QString::fromStdString(file.parent_path().string()));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText("lost");
    QTest::keyClick(edit, Qt::Key_Return);
  }, kFamilyStepLimit);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kDownloadItem));
  ASSERT_TRUE(WaitFor([&] { return wk->data.heldReplies.load() > 0; }, kFamilyStepLimit)) << "the download did not start" << BoxTexts();
  wk->Stop();
  ExpectToldOfLoss(wkDoc, logFrom, std::chrono::seconds(40), "downloading");
  ExpectUsable("downloading");
  // The loss is told as soon as the camera's connection goes; its download ends a moment later,
  // when the program has given up its data. Only then is the next download the user's own.
  EXPECT_TRUE(WaitFor([&] { return Bar() && !Bar()->IsPlanActive(); }, kFamilyStepLimit))
      << "the lost camera's download never ended" << States() << BoxTexts();
  for (const auto& box : boxes.calls())
    for (const char* success : {"completed", "finished"})
      EXPECT_EQ(box.text.find(success), std::string::npos) << "a box speaks of success: " << box.text;
  std::error_code missing;
  EXPECT_TRUE(!fs::exists(file) || fs::file_size(file, missing) < recording->size()) << "a whole file from a camera that went";
  boxes.clear();
  // The next camera comes down whole.
  EXPECT_TRUE(DownloadOne(jdDoc, "after-loss"));
}

// A camera lost during a collective download: the user is told which camera went, the other
// cameras' files are whole, Cancel and Close of the dialog work, and nothing speaks of success.
TEST_F(FourFamilies, ACameraLostDuringACollectiveDownloadIsToldAndTheOthersAreWhole) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(kDownloadCollectiveRadio));
  // The VOKA Eye camera serves its frames slowly, and goes half-way.
  voka.faults().chunkBytes = 65536;
  voka.faults().chunkDelayMs = 20;
  // The camera goes once it has served a few of its frames, by a watcher of its own: the
  // program may be inside one wait for the whole of its save.
  voka.ClearRequests();
  std::atomic<bool> vokaGone{false};
  std::thread vokaKiller([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (std::chrono::steady_clock::now() < until) {
      const std::vector<vokacam::Request> requests = voka.Requests();
      if (std::count_if(requests.begin(), requests.end(),
                        [](const vokacam::Request& r) { return r.code == vokacam::Codes::kRawFrame; }) >= 10) {
        voka.Stop();
        vokaGone = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const size_t logFrom = ErrorLog().size();
  const std::set<fs::path> before = RecordedFiles(DownloadFolder());
  bool closed = false;
  Step("collective download, the VOKA Eye camera to go");
  WhenModalOf<CContDownloadDlg>([&](CContDownloadDlg& dialog) {
    ASSERT_TRUE(WaitFor([&] { return dialog.IsIdle(); }, kFamilyStepLimit));
    ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kDownload));
    if (!WaitFor([&] { return !dialog.IsIdle() || (Bar() && Bar()->IsPlanActive()); }, std::chrono::seconds(20))) {
      ADD_FAILURE() << "the collective download did not start:" << BoxTexts();
      ClickButton(&dialog, CContDownloadDlg::kClose);
      closed = true;
      return;
    }
    ASSERT_TRUE(WaitFor([&] { return vokaGone.load(); }, std::chrono::seconds(120)))
        << "the VOKA Eye download did not start" << BoxTexts();
    ExpectToldOfLoss(vokaDoc, logFrom, std::chrono::seconds(45), "collective");
    // Cancel ends what is left; Close then closes the dialog.
    QWidget* cancel = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(CContDownloadDlg::kCancel));
    if (cancel && cancel->isEnabled()) QTest::mouseClick(cancel, Qt::LeftButton);
    const bool closable = WaitFor([&] {
      QWidget* close = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(CContDownloadDlg::kClose));
      return dialog.IsIdle() && close && close->isEnabled();
    }, std::chrono::seconds(45));
    Screenshot(dialog, "four_families_collective_lost.png");
    ASSERT_TRUE(closable) << "the dialog cannot be closed after the camera went" << States();
    ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kClose));
    closed = true;
  }, kFamilyStepLimit);
  EXPECT_TRUE(ClickMenuItemOnceEnabled(kDownloadItem));
  const bool ended = WaitFor([&] { return closed && QApplication::activeModalWidget() == nullptr; }, std::chrono::seconds(300));
  vokaKiller.join();
  ASSERT_TRUE(ended) << States() << BoxTexts();
  ExpectUsable("collective");
  // The camera the download lost is let go: its row reads "Detached", as after a loss at VIEW.
  EXPECT_TRUE(WaitFor([&] { return vokaDoc->GetStateString() == "Detached"; }, kFamilyStepLimit)) << States();
  // Every other camera's file is whole.
  std::map<CDevCtlDoc*, int> cameras;
  for (const fs::path& file : RecordedFiles(DownloadFolder())) {
    if (before.count(file)) continue;
    CDevCtlDoc* doc = DocOfFile(file);
    if (doc == nullptr || doc == vokaDoc) continue;
    ++cameras[doc];
    ExpectDownloaded(doc, file, 0, "collective-lost");
  }
  EXPECT_EQ(cameras[jdDoc], 1);
  EXPECT_EQ(cameras[qvHeads[0]], 1);
  EXPECT_EQ(cameras[qvHeads[1]], 1);
  EXPECT_EQ(cameras[wkDoc], 1);
  boxes.clear();
}

}  // namespace four_family_test
}  // namespace pelmora::road
