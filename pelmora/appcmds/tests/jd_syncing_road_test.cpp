// Camera > Syncing with a JD camera that cannot take its master/slave roles, driven as a user
// drives the program: the camera is cabled as the master of a sync hub and refuses every change
// of its hub role, so the connection and every Syncing ask "A setup of a Master/Slave Failed.".
// Whatever the user answers, the program's window is usable again afterwards.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora::road {
namespace {

constexpr int kOpenCameraCommand = 32823, kSyncingCommand = 32945;
constexpr auto kGivenBackLimit = std::chrono::seconds(60);

struct SyncingAnswer {
  const char* name;
  QMessageBox::StandardButton button;
  const char* status;  // what the status bar then says (null: nothing new)
};

class JdSyncingRoad : public JdCameraRoad, public ::testing::WithParamInterface<SyncingAnswer> {
 protected:
  JdSyncingRoad() { options.hubWiring = "M.0002/F.C"; }

  void SetUp() override {
    JdCameraRoad::SetUp();
    if (camera) camera->faults.ttHandling.Set("G_KHUB_MASTER", v3cam::TtHandling::kRefuse);
  }
  void TearDown() override {
    reader.stop();
    boxes.showBoxes(false);
    JdCameraRoad::TearDown();
  }

  // From now on every box is shown, and each master/slave question is answered with the next
  // button of `answers` once it stands in front (a box runs a loop of its own inside the
  // program's handler: it is answered from a timer, as a user's click comes whatever runs).
  void AnswerQuestions() {
    boxes.showBoxes(true);
    QObject::connect(&reader, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || QApplication::activeWindow() != box) return;
      if (box->text().toStdString().rfind("A setup of a Master/Slave Failed.", 0) != 0 || answers.empty()) {
        if (other != box) others.push_back(box->text().toStdString());
        other = box;
        return;
      }
      QAbstractButton* button = box->button(answers.front());
      if (button == nullptr) return;
      answers.pop_front();
      ++asked;
      QTest::mouseClick(button, Qt::LeftButton);
    });
    reader.start(100);
  }
  std::string Others() const {
    std::string all;
    for (const std::string& text : others) all += "[" + text + "] ";
    return all;
  }

  QTimer reader;
  QPointer<QMessageBox> other;
  std::deque<QMessageBox::StandardButton> answers;
  std::vector<std::string> others;
  int asked = 0;
};

// The connection asks first and Yes connects the camera as it is. Camera > Syncing then asks
// again: Yes (go on as it is) and No (stop) both end the synchronisation, the camera stays
// connected and the program's window, greyed while the cameras synchronise, takes clicks again.
// After Yes the status bar says the master/slave setup failed; after No it says nothing.
TEST_P(JdSyncingRoad, AMasterSlaveFailureAnsweredEitherWayGivesTheWindowBack) {
  ASSERT_TRUE(camera);
  Register("jd1", "T4", "1");
  answers = {QMessageBox::Yes, GetParam().button};
  AnswerQuestions();
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kOpenCameraCommand));
  CZeloDoc* doc = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return asked == 1 && (doc = JdDoc()) && doc->IsCameraConnected() && doc->m_bCameraAttached != 0 &&
           doc->IsStateReady() && Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
  }, kConnectionWait))
      << "asked " << asked << " times; " << Others() << BoxTexts(boxes);
  EXPECT_FALSE(camera->ReceivedTexts("G_KHUB_MASTER").empty()) << "the hub role was never set";

  Frame().statusBar()->clearMessage();
  ASSERT_TRUE(ClickCommand(kSyncingCommand, "the connected JD camera"));
  const bool givenBack = WaitFor([&] {
    return asked == 2 && Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
  }, kGivenBackLimit);
  // Going on as it is ends Syncing normally, but the status bar does not call it a success (the
  // status line is set from the program's queue: what was queued by the end is taken first).
  QCoreApplication::processEvents();
  const auto status = [] { return Frame().statusBar()->currentMessage().toStdString(); };
  if (GetParam().status)
    EXPECT_TRUE(WaitFor([&] { return status() == GetParam().status; }, kGivenBackLimit)) << status();
  else
    EXPECT_EQ(status(), "");
  ScreenshotOfProgram(std::string("jd_syncing_") + GetParam().name + ".png");
  EXPECT_TRUE(givenBack) << "asked " << asked << " times, the program's window "
                         << (Frame().isEnabled() ? "enabled" : "greyed") << "; " << Others() << BoxTexts(boxes);
  EXPECT_TRUE(others.empty()) << Others();
  EXPECT_TRUE(doc->IsCameraConnected());
  // The window takes clicks: Syncing can be asked again (and asks again).
  answers = {QMessageBox::Yes};
  ASSERT_TRUE(ClickCommand(kSyncingCommand, "the program's window given back"));
  EXPECT_TRUE(WaitFor([&] {
    return asked == 3 && Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
  }, kGivenBackLimit))
      << Others() << BoxTexts(boxes);
}

INSTANTIATE_TEST_SUITE_P(Answers, JdSyncingRoad,
                         ::testing::Values(SyncingAnswer{"Yes", QMessageBox::Yes,
                                                           "The cameras stay connected as they are; the master/slave "
                                                           "setup failed."},
                                           SyncingAnswer{"No", QMessageBox::No, nullptr}),
                         [](const ::testing::TestParamInfo<SyncingAnswer>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora::road
