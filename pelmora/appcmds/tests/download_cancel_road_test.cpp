// The Cancel of a collective download, driven as a user drives it, with cameras of all four
// families connected at once (a JD camera, a QV DE-5 of two heads, a WK and a VOKA Eye camera):
// Cancel asks "Is download interrupted?" in front of the Download dialog; "Interruption" lets the
// rows that are saving run to their end, "Interruption soon" ends them at once, and in both cases
// no row that had not begun starts; the question's own Cancel, Escape and close button let the
// download go on. A camera that freezes during the download is told within its time-out while
// the question is up or after it, and the dialog is never left locked.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/FourFamilyRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DownloadRangeDialogs.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora::road {
namespace download_cancel_test {

constexpr int kDownloadItem = 32824;
constexpr int kDownloadCollectiveRadio = 1438;
constexpr int kQuestionTemplate = 403, kQuestionText = 65100, kQuestionCancel = 2;
constexpr auto kAnswerLimit = std::chrono::seconds(5);
// A save stopped at once ends within a few of its camera's replies.
constexpr auto kStopLimit = std::chrono::seconds(15);
constexpr auto kDownloadLimit = std::chrono::seconds(120);

std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file.string()).rdbuf();
  return text.str();
}

fs::path ErrorLog() { return ProgramRoot() / "prog" / "PelmoraError.log"; }

QPushButton* ButtonOf(QWidget* window, int id) {
  return window ? window->findChild<QPushButton*>(QString::number(id)) : nullptr;
}

class DownloadCancelRoad : public FourFamilyRoad {
 protected:
  DownloadCancelRoad() : FourFamilyRoad("DownloadCancelRoad", 0x65) {}

  void TearDown() override {
    boxes.showBoxes(false);
    App().options.program.dlDispType = 0;
    FourFamilyRoad::TearDown();
  }

  // Every camera records, from the WK camera's window, and the collective list is chosen.
  void RecordAndChooseTheList() {
    ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
    Activate(wkDoc);
    ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
    ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(kDownloadCollectiveRadio));
    ASSERT_EQ(App().options.program.dlDispType, 1);
  }

  // The rows as the dialog holds them, by camera.
  struct Rows {
    std::map<const CDevCtlDoc*, int> status;
    std::map<const CDevCtlDoc*, std::string> path;
    std::map<const CDevCtlDoc*, std::string> shown;  // the row's state as its list cell reads
  };
  static constexpr int kStateColumn = 12;
  static Rows RowsOf(CContDownloadDlg& dialog) {
    Rows rows;
    for (int i = 0; i < dialog.Plan().GetSceneCount(); ++i) {
      const SceneParam& scene = dialog.Plan().GetScene(i);
      if (!scene.document) continue;
      rows.status[scene.document] = scene.status;
      rows.path[scene.document] = scene.filePath;
      rows.shown[scene.document] = dialog.List()->GetItemText(i + 1, kStateColumn);
    }
    return rows;
  }
  std::string Scenes(CContDownloadDlg& dialog) const {
    std::string all;
    for (const SceneParam& scene : dialog.Plan().scenes) {
      std::error_code ec;
      all += "\n  " + (scene.document ? scene.document->GetDisplayName() : std::string("?")) + " status " +
             std::to_string(scene.status) + " checked " + std::to_string(scene.checked) + " " + scene.filePath +
             " size " + std::to_string(fs::exists(scene.filePath, ec) ? fs::file_size(scene.filePath, ec) : 0);
    }
    return all;
  }
  static std::string Controls(CContDownloadDlg& dialog) {
    std::string all = std::string(dialog.IsIdle() ? "idle" : "busy") + (dialog.isEnabled() ? " enabled" : " greyed");
    for (int id : {CContDownloadDlg::kDownload, CContDownloadDlg::kClose, CContDownloadDlg::kCancel}) {
      QWidget* button = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(id));
      all += " [" + std::to_string(id) + (button && button->isEnabled() ? " on]" : " off]");
    }
    QWidget* modal = QApplication::activeModalWidget();
    all += std::string(" modal ") + (modal ? modal->metaObject()->className() : "none");
    return all;
  }

  // The dialog can be used again: idle, Download and Close enabled, nothing in front of it.
  static bool Usable(CContDownloadDlg& dialog) {
    QWidget* download = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(CContDownloadDlg::kDownload));
    QWidget* close = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(CContDownloadDlg::kClose));
    CContDownLoadStopDlg* question = dialog.findChild<CContDownLoadStopDlg*>();
    return dialog.IsIdle() && dialog.isEnabled() && download && download->isEnabled() && close &&
           close->isEnabled() && dialog.IsSystemCloseEnabled() && !(question && question->isVisible()) &&
           QApplication::activeModalWidget() == &dialog;
  }

  // Cancel clicked: the question stands in front of the dialog, over its middle, with the texts
  // of the string table; null (with the failure) when it does not.
  CContDownLoadStopDlg* AskInterruption(CContDownloadDlg& dialog) {
    EXPECT_TRUE(ClickButton(&dialog, CContDownloadDlg::kCancel)) << "Cancel is greyed: " << Controls(dialog);
    CContDownLoadStopDlg* question = nullptr;
    const bool shown = WaitFor([&] {
      question = dialog.findChild<CContDownLoadStopDlg*>();
      return question && question->isVisible() && QApplication::activeWindow() == question;
    }, kAnswerLimit);
    if (!shown) {
      ADD_FAILURE() << "the question is not in front: active window "
                    << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
                    << " " << Controls(dialog);
      return question && question->isVisible() ? question : nullptr;
    }
    EXPECT_TRUE(question->windowHandle() && question->windowHandle()->transientParent() == dialog.windowHandle())
        << "the question does not stand over the Download dialog";
    EXPECT_TRUE(dialog.frameGeometry().contains(question->frameGeometry().center()))
        << "the question stands beside the dialog";
    EXPECT_EQ(question->windowTitle().toStdString(), DialogText(kQuestionTemplate, 0, "Download interruption"));
    bool asked = false;
    for (QLabel* label : question->findChildren<QLabel*>())
      asked = asked || label->text().toStdString() ==
                           DialogText(kQuestionTemplate, kQuestionText, "Is download interrupted?");
    EXPECT_TRUE(asked);
    Screenshot(*question, "download_cancel_question.png");
    return question;
  }

  // The head of the DE-5's last download.
  int QvHeadSaving() const { return qv->data.lastOpenHead.load(); }
  size_t VokaFrames(size_t from) const {
    const std::vector<vokacam::Request> requests = voka.Requests();
    size_t frames = 0;
    for (size_t i = from; i < requests.size(); ++i)
      frames += requests[i].dir == 'R' && requests[i].code == vokacam::Codes::kRawFrame ? 1 : 0;
    return frames;
  }

  // The DE-5, the WK and the VOKA Eye camera serve their recordings over slow links, for some
  // fifteen seconds each: with the JD camera's row ended, three rows are saving (the DE-5's
  // first head, the WK camera and the VOKA Eye camera, which took the JD camera's turn) while
  // the DE-5's second head has not begun. Runs `act` on the Download dialog then, and waits
  // until the dialog is idle again; the rows' states and paths as they ended.
  Rows WhileThreeRowsSave(const std::function<void(CContDownloadDlg&)>& act, size_t& vokaFrom,
                          std::chrono::seconds limit = kDownloadLimit) {
    for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) {
      camera->data.chunkBytes = 2048;
      camera->data.pieceDelayMs = 600;
    }
    voka.faults().delayMs = 100;
    vokaFrom = voka.Requests().size();
    Rows rows;
    bool closed = false;
    Step("collective download, three rows saving");
    WhenModalOf<CContDownloadDlg>([&](CContDownloadDlg& dialog) {
      ASSERT_TRUE(WaitFor([&] { return dialog.IsIdle(); }, kFamilyStepLimit));
      // Each head of the DE-5 shows its own camera number, its head's.
      for (int i = 0; i < dialog.Plan().GetSceneCount(); ++i)
        for (CDevCtlDoc* head : qvHeads)
          if (dialog.Plan().GetScene(i).document == head) {
            EXPECT_EQ(dialog.List()->GetItemText(i + 1, 2), head->GetHeadNumberLabel()) << head->GetDisplayName();
          }
      ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kDownload)) << "Download is greyed";
      // Escape while the download runs closes nothing.
      QTest::keyClick(&dialog, Qt::Key_Escape);
      ASSERT_TRUE(WaitFor([&] {
        const Rows now = RowsOf(dialog);
        const auto saving = [&](CDevCtlDoc* doc) { return now.status.at(doc) == kSceneSaving; };
        return (saving(qvHeads[0]) || saving(qvHeads[1])) && saving(wkDoc) && saving(vokaDoc) &&
               now.status.at(jdDoc) == kSceneSaved && VokaFrames(vokaFrom) >= 3;
      }, kFamilyStepLimit)) << "the rows do not save" << Controls(dialog) << Scenes(dialog) << BoxTexts();
      EXPECT_TRUE(dialog.isVisible()) << "Escape closed the running download's dialog";
      act(dialog);
      const bool usable = WaitFor([&] { return Usable(dialog); }, limit);
      rows = RowsOf(dialog);
      Screenshot(dialog, "download_cancel_" + Label() + "_ended.png");
      if (!usable) {
        ADD_FAILURE() << "the dialog stays locked: " << Controls(dialog) << Scenes(dialog) << BoxTexts() << States();
        dialog.done(QDialog::Rejected);
        closed = true;
        return;
      }
      // Escape, then Close: the idle dialog closes.
      QTest::keyClick(&dialog, Qt::Key_Escape);
      closed = WaitFor([&] { return !dialog.isVisible(); }, kAnswerLimit);
      EXPECT_TRUE(closed) << "Escape does not close the idle dialog";
      if (!closed) closed = ClickButton(&dialog, CContDownloadDlg::kClose);
    }, kFamilyStepLimit);
    EXPECT_TRUE(ClickCommand(kDownloadItem, "Camera > Download... once every camera has recorded"));
    EXPECT_TRUE(WaitFor([&] { return closed && QApplication::activeModalWidget() == nullptr; },
                        limit + kFamilyStepLimit * 2))
        << States() << BoxTexts();
    for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) {
      camera->data.chunkBytes = 65536;
      camera->data.pieceDelayMs = 0;
    }
    voka.faults().Clear();
    return rows;
  }

  virtual std::string Label() const { return "road"; }
};

// What the user answers the question with.
enum class Answer { kInterruption, kInterruptionSoon, kItsCancel, kEscape, kCloseButton };
struct AnswerCase {
  const char* name;
  Answer answer;
};

class CancelAnswer : public DownloadCancelRoad, public ::testing::WithParamInterface<AnswerCase> {
 protected:
  std::string Label() const override { return GetParam().name; }
};

// Every camera alive, three rows saving and the DE-5's second head not begun: Cancel and the
// answer. "Interruption": the saving rows run to their end, their files whole, and the second
// head never begins. "Interruption soon": the saving rows end at once, none of them "Saved", and
// the second head never begins. The question's Cancel, Escape or close button: the download goes
// on and every row is saved. Either way the JD camera's row, ended before, is whole, nothing says
// the download completed, and the dialog is usable again.
TEST_P(CancelAnswer, StopsWhatTheAnswerSaysAndLeavesTheDialogUsable) {
  const Answer answer = GetParam().answer;
  ASSERT_NO_FATAL_FAILURE(RecordAndChooseTheList());
  int headSaving = -1;
  size_t vokaFrom = 0;
  long long stoppedAfterMs = -1;
  const Rows rows = WhileThreeRowsSave([&](CContDownloadDlg& dialog) {
    CContDownLoadStopDlg* question = AskInterruption(dialog);
    ASSERT_NE(question, nullptr);
    QWidget* cancel = dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(CContDownloadDlg::kCancel));
    EXPECT_FALSE(cancel && cancel->isEnabled()) << "Cancel stays enabled under its question";
    headSaving = QvHeadSaving();
    QElapsedTimer since;
    since.start();
    switch (answer) {
      case Answer::kInterruption:
        QTest::mouseClick(ButtonOf(question, CContDownLoadStopDlg::kInterruptId), Qt::LeftButton);
        break;
      case Answer::kInterruptionSoon:
        QTest::mouseClick(ButtonOf(question, CContDownLoadStopDlg::kInterruptSoonId), Qt::LeftButton);
        break;
      case Answer::kItsCancel: QTest::mouseClick(ButtonOf(question, kQuestionCancel), Qt::LeftButton); break;
      case Answer::kEscape: QTest::keyClick(question, Qt::Key_Escape); break;
      case Answer::kCloseButton: question->close(); break;
    }
    ASSERT_TRUE(WaitFor([&] { return !question->isVisible(); }, kAnswerLimit)) << "the question stays up";
    if (answer == Answer::kInterruptionSoon) {
      // The saves under way end at once.
      EXPECT_TRUE(WaitFor([&] { return dialog.IsIdle(); }, kStopLimit)) << Controls(dialog) << Scenes(dialog);
      stoppedAfterMs = since.elapsed();
    } else if (answer != Answer::kInterruption) {
      // Going on: Cancel can be asked again.
      EXPECT_TRUE(WaitFor([&] { return cancel && cancel->isEnabled(); }, kAnswerLimit)) << Controls(dialog);
      EXPECT_FALSE(dialog.IsIdle());
    }
  }, vokaFrom);
  ASSERT_FALSE(HasFatalFailure());
  CDevCtlDoc* firstHead = nullptr;
  CDevCtlDoc* secondHead = nullptr;
  for (CDevCtlDoc* head : qvHeads)
    (std::atoi(head->GetHeadNumberLabel().c_str()) == headSaving ? firstHead : secondHead) = head;
  ASSERT_TRUE(firstHead && secondHead) << "the DE-5 saved head " << headSaving;
  // The JD camera's row had ended before: whole.
  EXPECT_EQ(rows.status.at(jdDoc), kSceneSaved);
  ExpectDownloaded(jdDoc, rows.path.at(jdDoc), vokaFrom, Label() + "-jd");
  const bool stopped = answer == Answer::kInterruption || answer == Answer::kInterruptionSoon;
  if (stopped) {
    // The second head never began.
    EXPECT_EQ(QvHeadSaving(), headSaving) << "a row that had not begun started";
    EXPECT_EQ(rows.status.at(secondHead), kSceneUnsaved);
    EXPECT_FALSE(fs::exists(rows.path.at(secondHead))) << rows.path.at(secondHead);
  } else {
    EXPECT_EQ(rows.status.at(secondHead), kSceneSaved);
    ExpectDownloaded(secondHead, rows.path.at(secondHead), vokaFrom, Label() + "-head2");
  }
  if (answer == Answer::kInterruptionSoon) {
    EXPECT_LT(stoppedAfterMs, std::chrono::milliseconds(kStopLimit).count());
    // The rows that were saving read "Save Cancel".
    for (CDevCtlDoc* doc : {firstHead, wkDoc, vokaDoc}) {
      SCOPED_TRACE(doc->GetDisplayName());
      EXPECT_EQ(rows.status.at(doc), kSceneCancelled);
      EXPECT_EQ(rows.shown.at(doc), "Save Cancel");
    }
    // What a stopped save kept is the part that came down, never the whole recording.
    for (CDevCtlDoc* doc : {firstHead, wkDoc}) {
      std::error_code none;
      const auto whole = (doc == wkDoc ? wk : qv)->tt.Download(std::atoi(doc->GetHeadNumberLabel().c_str()));
      if (fs::exists(rows.path.at(doc)) && whole) {
        EXPECT_LT(fs::file_size(rows.path.at(doc), none), whole->size()) << doc->GetDisplayName();
      }
    }
    const SBIITEM& recorded = vokaDoc->GetBlockList().GetBlock(0);
    EXPECT_LT(VokaFrames(vokaFrom), static_cast<size_t>(recorded.recEnd - recorded.recStart + 1));
    // Saves the user stopped are no failures to report.
    for (const auto& box : boxes.calls()) EXPECT_EQ(box.text.find("failed"), std::string::npos) << box.text;
  } else {
    // The rows that were saving ran to their end: whole.
    for (CDevCtlDoc* doc : {firstHead, wkDoc, vokaDoc}) {
      EXPECT_EQ(rows.status.at(doc), kSceneSaved) << doc->GetDisplayName();
      ExpectDownloaded(doc, rows.path.at(doc), vokaFrom, Label() + "-" + doc->GetDisplayName());
    }
  }
  for (const auto& box : boxes.calls()) EXPECT_EQ(box.text.find("completed"), std::string::npos) << box.text;
  if (!stopped) ExpectBoxes("going on after the question");
  boxes.clear();
  EXPECT_TRUE(WaitFor([] { return Frame().isEnabled() && QApplication::activeModalWidget() == nullptr; },
                      kFamilyStepLimit))
      << States();
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelAnswer,
                         ::testing::Values(AnswerCase{"Interruption", Answer::kInterruption},
                                           AnswerCase{"InterruptionSoon", Answer::kInterruptionSoon},
                                           AnswerCase{"ItsCancel", Answer::kItsCancel},
                                           AnswerCase{"Escape", Answer::kEscape},
                                           AnswerCase{"CloseButton", Answer::kCloseButton}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The WK camera freezes while it saves (its stand-in answers nothing more on any connection, as
// a stopped process) and Cancel is clicked. Answered at once with "Interruption soon", the other
// saves end then and the frozen camera's when its server gives it up; left open, the question
// closes when the download ends with the frozen camera's time-out. Either way the user is told
// of the frozen camera within the time after which its server takes it for dead, in the box in
// front of the Download dialog that the error log keeps too, and the dialog is usable after it:
// Download and Close enabled, Escape and the close button close it.
class FrozenCamera : public DownloadCancelRoad, public ::testing::WithParamInterface<bool> {
 protected:
  std::string Label() const override { return GetParam() ? "frozen_answered" : "frozen_question_open"; }
};

TEST_P(FrozenCamera, IsToldInItsTimeAndNeitherTheQuestionNorTheBoxLocksTheDialog) {
  const bool answered = GetParam();
  // The server gives a silent camera up after its dead-peer time (its command time-out, 20 s,
  // twice); a little is added for a loaded machine.
  constexpr auto kToldLimit = std::chrono::seconds(70);
  AllowWindow<QMessageBox>();
  ASSERT_NO_FATAL_FAILURE(RecordAndChooseTheList());
  const size_t logBefore = ReadFile(ErrorLog()).size();
  // The other cameras save for a while, and are through before the frozen camera is given up.
  for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) {
    camera->data.chunkBytes = 2048;
    camera->data.pieceDelayMs = 250;
  }
  voka.faults().delayMs = 100;
  boxes.showBoxes(true);
  std::vector<std::string> told;
  long long toldAfterMs = -1;
  bool closed = false;
  Step("collective download, the WK camera to freeze");
  WhenModalOf<CContDownloadDlg>([&](CContDownloadDlg& dialog) {
    ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kDownload)) << "Download is greyed";
    ASSERT_TRUE(WaitFor([&] {
      const Rows now = RowsOf(dialog);
      return now.status.at(wkDoc) == kSceneSaving && now.status.at(vokaDoc) == kSceneSaving;
    }, kFamilyStepLimit)) << Controls(dialog) << Scenes(dialog) << BoxTexts();
    wk->faults.silent = true;
    QElapsedTimer sinceFrozen;
    sinceFrozen.start();
    QPointer<CContDownLoadStopDlg> question = AskInterruption(dialog);
    ASSERT_TRUE(question);
    if (answered) {
      QTest::mouseClick(ButtonOf(question, CContDownLoadStopDlg::kInterruptSoonId), Qt::LeftButton);
      EXPECT_TRUE(WaitFor([&] { return !question || !question->isVisible(); }, kAnswerLimit));
    }
    // Each box is read and answered with its OK once it stands in front (within a moment of
    // showing).
    QPointer<QMessageBox> seen;
    QElapsedTimer seenFor;
    const auto answerBox = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return false;
      if (seen != box) {
        seen = box;
        seenFor.start();
      }
      if (QApplication::activeWindow() != box && seenFor.elapsed() < 2000) return false;
      if (told.empty()) toldAfterMs = sinceFrozen.elapsed();
      told.push_back(box->text().toStdString());
      QWidget* active = QApplication::activeWindow();
      EXPECT_EQ(active, box) << "the box is not in front of "
                             << (active ? active->metaObject()->className() + (" " + active->windowTitle().toStdString())
                                        : std::string("nothing"))
                             << ": " << told.back();
      EXPECT_TRUE(question.isNull() || !question->isVisible()) << "the question stays open beside the box";
      Screenshot(*box, "download_cancel_" + Label() + "_box" + std::to_string(told.size()) + ".png");
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      return true;
    };
    // A box runs a loop of its own (from inside the program's handlers): it is answered from a
    // timer, as a user's click comes whatever runs.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] { answerBox(); });
    reader.start(100);
    const bool usable = WaitFor([&] { return !told.empty() && Usable(dialog); }, kToldLimit + kAnswerLimit);
    reader.stop();
    wk->faults.silent = false;
    Screenshot(dialog, "download_cancel_" + Label() + "_ended.png");
    if (!usable) {
      ADD_FAILURE() << "nothing told, or the dialog stays locked: " << Controls(dialog) << Scenes(dialog)
                    << BoxTexts() << States();
      dialog.done(QDialog::Rejected);
      closed = true;
      return;
    }
    const Rows rows = RowsOf(dialog);
    EXPECT_NE(rows.status.at(wkDoc), kSceneSaved);
    if (!answered) {
      for (CDevCtlDoc* doc : {qvHeads[0], qvHeads[1], vokaDoc})
        EXPECT_EQ(rows.status.at(doc), kSceneSaved) << doc->GetDisplayName();
    }
    EXPECT_TRUE(question.isNull() || !question->isVisible()) << "the question stays open after its download";
    // The close button, or Escape, closes the idle dialog.
    if (answered) dialog.close();
    else QTest::keyClick(&dialog, Qt::Key_Escape);
    closed = WaitFor([&] { return !dialog.isVisible(); }, kAnswerLimit);
    EXPECT_TRUE(closed) << "the idle dialog does not close";
    if (!closed) closed = ClickButton(&dialog, CContDownloadDlg::kClose);
  }, kFamilyStepLimit);
  EXPECT_TRUE(ClickCommand(kDownloadItem, "Camera > Download... once every camera has recorded"));
  EXPECT_TRUE(WaitFor([&] { return closed && QApplication::activeModalWidget() == nullptr; }, kToldLimit + kDownloadLimit))
      << States() << BoxTexts();
  wk->faults.silent = false;
  for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) {
    camera->data.chunkBytes = 65536;
    camera->data.pieceDelayMs = 0;
  }
  voka.faults().Clear();
  boxes.showBoxes(false);
  // Told within the server's time for a dead camera, naming the camera, and kept by the log.
  ASSERT_FALSE(told.empty());
  EXPECT_LT(toldAfterMs, std::chrono::milliseconds(kToldLimit).count());
  EXPECT_NE(told.front().find(wkDoc->GetDisplayName()), std::string::npos) << told.front();
  const std::string log = ReadFile(ErrorLog()).substr(logBefore);
  EXPECT_NE(log.find(wkDoc->GetDisplayName()), std::string::npos) << log;
  for (const std::string& text : told) EXPECT_EQ(text.find("completed"), std::string::npos) << text;
  boxes.clear();
}

INSTANTIATE_TEST_SUITE_P(Question, FrozenCamera, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "AnsweredAtOnce" : "LeftOpen");
});

}  // namespace download_cancel_test
}  // namespace pelmora::road
