// A change of time display (View > Frame Display > Relative Time, then Frame) with a camera
// window in front: a JD camera's window READY with its recording, the window brought to the front
// while relative time is on, camera windows armed, recording and playing, and a window whose
// camera has gone. The switch writes the edits of the playback bar in the new unit and leaves
// everything else there as the camera window set it for its camera's state; a bar the camera
// left empty stays empty and in frame numbers. The camera list bar stays usable with a file in
// front of a JD window. The cameras are the stand-ins on loopback.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QRegularExpression>

#include <sstream>
#include <string>

#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/shell/ControlBars.h"

namespace pelmora::road {
namespace {

// View > Frame Display: frame numbers and relative time.
constexpr int kFrameNumbersCommand = 32919;
constexpr int kRelativeTimeCommand = 32920;
constexpr int kTriggerCommand = 1044;
constexpr int kFileOpenCommand = 57601;
constexpr auto kStepLimit = std::chrono::seconds(30);
constexpr int kEdits[] = {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME};
// The mode bit of the QV camera's attention word: the server reads the camera's mode again.
constexpr uint64_t kModeAttention = 0x1;

CToolBarjd* Bar() { return dynamic_cast<CToolBarjd*>(Frame().ToolBar()); }

// A window's name as the Window menu lists it (its title without the orientation and zoom
// marks), or "none".
std::string WindowName(const QWidget* window) {
  if (!window) return "none";
  QString title = window->windowTitle();
  if (const qsizetype mark = title.indexOf(QStringLiteral("] - [")); mark >= 0) title.truncate(mark);
  return "\"" + title.toStdString() + "\"";
}

// The camera or file window in front, and what holds the program: for failure messages.
std::string InFront() {
  std::string front = WindowName(Frame().MdiArea()->activeSubWindow());
  if (!Frame().isEnabled()) front += ", the program's window greyed";
  if (QWidget* modal = QApplication::activeModalWidget()) front += ", in front of it " + WindowName(modal);
  QWidget* active = QApplication::activeWindow();
  if (active != &Frame()) front += ", the active window " + (active ? WindowName(active) : std::string("none"));
  return front;
}

// The document's window brought to the front, as a click on it brings it: the program's window
// becomes the active one and the window its active child. A camera window's activation may
// show a message window while it talks to the camera (the live output is switched), which takes
// the activation while it is up; the area gives up its active child when the program loses the
// activation and makes its current child active again when the program gets it back. The
// desktop hands the activation back to the program's window once the message window goes;
// offscreen no one does, so the wait hands it back once no window of the program has it.
void BringToFront(CLuvexDoc& doc) {
  QMdiSubWindow* window = doc.GetViewFrame();
  ASSERT_NE(window, nullptr) << doc.GetDisplayName() << " has no window";
  const std::string before = InFront();
  std::string activated;
  const QMetaObject::Connection seen = QObject::connect(
      Frame().MdiArea(), &QMdiArea::subWindowActivated, [&](QMdiSubWindow* child) { activated += " " + WindowName(child); });
  ProgramInFront();
  Frame().MdiArea()->setActiveSubWindow(window);
  const std::string atOnce = InFront();
  const bool front = WaitFor([&] {
    if (Frame().GetActiveDoc() == &doc) return true;
    if (!QApplication::activeWindow()) Frame().activateWindow();
    return false;
  }, kStepLimit);
  QObject::disconnect(seen);
  ASSERT_TRUE(front) << WindowName(window) << (window->isEnabled() ? "" : " (greyed)") << (window->isHidden() ? " (hidden)" : "")
                     << " stays behind: in front " << InFront() << "; just after the click " << atOnce << "; before it "
                     << before << "; activated meanwhile:" << (activated.empty() ? " none" : activated);
}

// What a window's activation sets on the playback bar besides the unit of the edits: the slider
// (on or off, its thumb, span, sub-range and position), the recording's blocks, and whether the
// edits, the block selectors and the play-rate selector can be used.
std::string BarControls(const CToolBarjd& bar) {
  const IFrameSlider& slider = *bar.Slider();
  int32_t low = 0, high = 0;
  slider.GetRange(low, high);
  std::ostringstream out;
  out << "slider " << (slider.GetSliderEnable() ? "on" : "off") << (slider.GetThumbVisible() ? " thumb" : " no thumb")
      << " span " << low << ".." << high << " sub " << slider.GetSubBegFrame() << ".." << slider.GetSubEndFrame()
      << " at " << slider.GetCurrentFrame() << " blocks " << bar.Blocks().GetCount();
  for (int id : kEdits) {
    auto* edit = qobject_cast<QLineEdit*>(bar.Control(id));
    out << " | " << id << (!edit ? " missing" : edit->isEnabled() ? " on" : " off")
        << (edit && edit->isReadOnly() ? " read-only" : " writable");
  }
  for (int id : {CToolBarjd::IDC_BLOCK_CURRENT, CToolBarjd::IDC_BLOCK_START, CToolBarjd::IDC_BLOCK_END,
                 CToolBarjd::IDC_RATE})
    out << " | " << id << (bar.IsControlEnabled(id) ? " on" : " off");
  return out.str();
}

// The frames the current, start and end edits show, read as the bar reads a typed value:
// "+00000029" in frame numbers, "+0000.029000" in seconds; a text of the other unit reads as
// "not <unit>".
std::string EditFrames(const CToolBarjd& bar, bool seconds) {
  static const QRegularExpression framesForm(QStringLiteral("^[+-]\\d{8}$"));
  static const QRegularExpression secondsForm(QStringLiteral("^[+-]\\d{4}\\.\\d{6}$"));
  std::string frames;
  for (int id : kEdits) {
    const std::string text = bar.GetControlText(id);
    if (!(seconds ? secondsForm : framesForm).match(QString::fromStdString(text)).hasMatch())
      frames += std::string(seconds ? " not seconds: " : " not frames: ") + text;
    else
      frames += " " + std::to_string(bar.ParseFrameText(text));
  }
  return frames;
}

// The unit labels over the three edits.
std::string UnitLabels(const CToolBarjd& bar) {
  std::string labels;
  for (int id = 1529; id <= 1531; ++id) {
    auto* label = bar.findChild<QLabel*>(QStringLiteral("id%1").arg(id));
    labels += " " + (label ? label->text().toStdString() : std::string("no label"));
  }
  return labels;
}

std::string LabelsOf(bool seconds) { return seconds ? " [sec] [sec] [sec]" : " [F] [F] [F]"; }

// Relative Time, then Frame, with `front`'s window in front: after each the bar's controls are
// as the window left them, and the edits show the same frames, in seconds after Relative Time
// where the bar holds the recording, else in frame numbers, under labels of that unit.
void SwitchKeepsTheBar(CDevCtlDoc& front) {
  SCOPED_TRACE(front.GetDisplayName() + " in " + front.m_strState);
  CToolBarjd* bar = Bar();
  ASSERT_TRUE(bar && bar->Slider());
  ASSERT_EQ(Frame().GetActiveDoc(), &front);
  const std::string controls = BarControls(*bar);
  const bool held = bar->Blocks().GetCount() > 0;
  const std::string frames = EditFrames(*bar, bar->DocNumber() > 0);
  for (int command : {kRelativeTimeCommand, kFrameNumbersCommand}) {
    SCOPED_TRACE(command == kRelativeTimeCommand ? "Relative Time" : "Frame");
    const bool seconds = command == kRelativeTimeCommand && held;
    ASSERT_TRUE(ClickCommand(command));
    EXPECT_TRUE(WaitFor([&] { return UnitLabels(*bar) == LabelsOf(seconds); }, kStepLimit)) << UnitLabels(*bar);
    EXPECT_EQ(bar->DocNumber(), seconds ? front.GetFrameRate() : 0);
    EXPECT_EQ(BarControls(*bar), controls);
    EXPECT_EQ(EditFrames(*bar, seconds), frames);
  }
}

// File > Open File...: a JD recorded file of 10 frames opens as a window of its own, in front.
CLuvexDoc* OpenRecordedFile() {
  const std::string path =
      testkit::WriteJdRecording((FreshFolder("TimeDisplayRoad") / "take.pkv").string(), {.blocks = {{0, 9}}});
  Manager().runOpenFileDialog = [path](std::vector<std::string>& chosen) {
    chosen = {path};
    return true;
  };
  CLuvexDoc* file = nullptr;
  EXPECT_TRUE(ClickCommand(kFileOpenCommand));
  EXPECT_TRUE(WaitFor([&] {
    file = Frame().GetActiveDoc();
    return file && file->GetFullPath() == path;
  }, kStepLimit));
  Manager().runOpenFileDialog = nullptr;
  return file && file->GetFullPath() == path ? file : nullptr;
}

// Frame numbers again for the next test (the choice is kept in the options).
void BackToFrameNumbers() {
  if (QAction* item = MenuItem(kFrameNumbersCommand); item && !item->isChecked()) ClickCommand(kFrameNumbersCommand);
}

// A registered JD camera opened, watched live, armed and triggered: its window in front is
// READY with the recording on the playback bar.
class JdTimeDisplayRoad : public JdCameraRoad {
 protected:
  void TearDown() override {
    BackToFrameNumbers();
    JdCameraRoad::TearDown();
  }

  CZeloDoc* OpenAndRecord() {
    Register("jd1", "T4", "1");
    CZeloDoc* doc = OpenCamera();
    if (!doc) return nullptr;
    View(*doc);
    ArmAndTrigger(*doc);
    return doc;
  }
};

TEST_F(JdTimeDisplayRoad, TheJdWindowInFrontTakesTheNewUnitAndKeepsItsBar) {
  CZeloDoc* doc = OpenAndRecord();
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  // Brought to the front again from a recorded file's window.
  ASSERT_NE(OpenRecordedFile(), nullptr);
  ASSERT_NO_FATAL_FAILURE(BringToFront(*doc));
  // READY: the bar holds the recording, the slider can be used, the edits can be typed into and
  // a play rate can be chosen.
  ASSERT_GT(Bar()->Blocks().GetCount(), 0) << BarControls(*Bar());
  EXPECT_EQ(BarControls(*Bar()).rfind("slider on", 0), 0u) << BarControls(*Bar());
  for (int id : kEdits) {
    auto* edit = qobject_cast<QLineEdit*>(Bar()->Control(id));
    EXPECT_TRUE(edit->isEnabled() && !edit->isReadOnly()) << BarControls(*Bar());
  }
  EXPECT_TRUE(Bar()->IsControlEnabled(CToolBarjd::IDC_RATE)) << BarControls(*Bar());
  ASSERT_NO_FATAL_FAILURE(SwitchKeepsTheBar(*doc));
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// A recorded file opens in front; relative time is chosen there, and the JD window brought to
// the front shows its own recording in seconds.
TEST_F(JdTimeDisplayRoad, TheJdWindowBroughtToTheFrontWhileRelativeTimeIsOnShowsSeconds) {
  CZeloDoc* doc = OpenAndRecord();
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const std::string framesShown = EditFrames(*Bar(), false);
  ASSERT_NE(OpenRecordedFile(), nullptr);
  ASSERT_TRUE(ClickCommand(kRelativeTimeCommand));
  ASSERT_TRUE(WaitFor([] { return UnitLabels(*Bar()) == LabelsOf(true); }, kStepLimit)) << UnitLabels(*Bar());
  ASSERT_NO_FATAL_FAILURE(BringToFront(*doc));
  EXPECT_TRUE(WaitFor([&] { return Bar()->DocNumber() == doc->GetFrameRate(); }, kStepLimit)) << Bar()->DocNumber();
  EXPECT_EQ(EditFrames(*Bar(), true), framesShown);
  EXPECT_EQ(UnitLabels(*Bar()), LabelsOf(true));
  ASSERT_NO_FATAL_FAILURE(SwitchKeepsTheBar(*doc));
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// The camera goes off the network while its window is in front; brought to the front again, the
// window empties the bar, and the switch leaves it empty and in frame numbers, without a hang.
TEST_F(JdTimeDisplayRoad, WithItsCameraGoneTheJdWindowKeepsTheBarEmpty) {
  CZeloDoc* doc = OpenAndRecord();
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  CLuvexDoc* file = OpenRecordedFile();
  ASSERT_NE(file, nullptr);
  ASSERT_NO_FATAL_FAILURE(BringToFront(*doc));
  camera.reset();
  ASSERT_TRUE(WaitFor([&] { return !doc->IsCameraConnected(); }, kCameraWait)) << doc->m_strState;
  // The window in front empties the bar at once: no span of a recording that has gone with it.
  EXPECT_TRUE(WaitFor([] {
    const std::string controls = BarControls(*Bar());
    return controls.rfind("slider off", 0) == 0 && controls.find(" span 0..0 sub 0..0 ") != std::string::npos;
  }, kStepLimit)) << BarControls(*Bar());
  EXPECT_EQ(Bar()->Blocks().GetCount(), 0);
  ASSERT_NO_FATAL_FAILURE(BringToFront(*file));
  ASSERT_NO_FATAL_FAILURE(BringToFront(*doc));
  EXPECT_EQ(BarControls(*Bar()).rfind("slider off", 0), 0u) << BarControls(*Bar());
  EXPECT_EQ(Bar()->Blocks().GetCount(), 0);
  ASSERT_NO_FATAL_FAILURE(SwitchKeepsTheBar(*doc));
  int32_t low = 0, high = 0;
  Bar()->Slider()->GetRange(low, high);
  EXPECT_EQ(high, low) << "a range on the empty bar";
  EXPECT_EQ(Manager().AllDocuments().size(), 2u);
}

// The camera list bar with a JD camera connected and a recorded file's window in front of its
// window: the user can still open, pick and close windows from it.
class JdWithOtherWindowsRoad : public JdTimeDisplayRoad {};

TEST_F(JdWithOtherWindowsRoad, TheCameraListStaysUsableWithAFileInFront) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  QWidget* list = Frame().CamCtrl();
  ASSERT_NE(list, nullptr);
  CLuvexDoc* file = OpenRecordedFile();
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(doc->IsCameraConnected());
  EXPECT_TRUE(list->isEnabled()) << "greyed with the file in front";
  // And again after the JD window has been in front once more.
  ASSERT_NO_FATAL_FAILURE(BringToFront(*doc));
  ASSERT_NO_FATAL_FAILURE(BringToFront(*file));
  EXPECT_TRUE(list->isEnabled()) << "greyed with the file in front again";
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// The stand-in's camera changes its mode by itself and raises the mode attention, in its word
// and for its head, as a camera does when it starts or ends a recording on its own trigger.
void ReportMode(v6cam::V6Camera& camera, const std::string& mode) {
  camera.tt.SetValue("L_MODE", {mode});
  camera.tt.RaiseAttention(kModeAttention);
  for (int head : camera.tt.attentionHeads) camera.tt.RaiseHeadAttention(head, kModeAttention);
}

// A QV, a WK and a VOKA Eye camera with recordings: the QV window in front through VIEW, ARM,
// a recording, playback and the recording the camera makes after a trigger of its own.
class CameraStatesTimeDisplayRoad : public ThreeCameraRoad {
 protected:
  CameraStatesTimeDisplayRoad() : ThreeCameraRoad("CameraStatesTimeDisplayRoad", 0x66) {}
  void TearDown() override {
    BackToFrameNumbers();
    ThreeCameraRoad::TearDown();
  }

  // The window of `front` brought to the front again from behind another camera's window, as
  // a user comes back to it: its activation sets the bar for the camera's state.
  void Reactivate(CDevCtlDoc& front) {
    ASSERT_NO_FATAL_FAILURE(BringToFront(&front == wkDoc ? *qvDoc : *wkDoc));
    ASSERT_NO_FATAL_FAILURE(BringToFront(front));
  }

  // Every camera in `mode` after the View/ARM command of the window in front.
  void ViewArmTo(const std::string& mode) {
    ASSERT_TRUE(ClickMenuItemOnceEnabled(CToolBarjd::IDC_VIEW_ARM, "View/ARM to " + mode, kStepLimit));
    ASSERT_TRUE(WaitFor([&] {
      for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc})
        if (doc->m_strState != mode) return false;
      // The command has ended once the program's window takes clicks again.
      return Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
    }, kStepLimit)) << States();
  }
};

TEST_F(CameraStatesTimeDisplayRoad, ArmedRecordingAndPlayingCameraWindowsKeepTheirBar) {
  qv->tt.Record(30);
  wk->tt.Record(20);
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_NO_FATAL_FAILURE(BringToFront(*qvDoc));
  ASSERT_NO_FATAL_FAILURE(ViewArmTo("VIEW"));
  ASSERT_NO_FATAL_FAILURE(ViewArmTo("ARM"));
  // Armed, in front: the slider is off and the edits are read-only.
  for (CDevCtlDoc* front : {qvDoc, wkDoc}) {
    ASSERT_NO_FATAL_FAILURE(Reactivate(*front));
    const std::string armed = BarControls(*Bar());
    EXPECT_EQ(armed.rfind("slider off", 0), 0u) << armed;
    EXPECT_NE(armed.find("1015 on read-only"), std::string::npos) << armed;
    ASSERT_NO_FATAL_FAILURE(SwitchKeepsTheBar(*front));
  }

  // The trigger records; Play plays the recording in the QV camera.
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kTriggerCommand, "the trigger once the cameras are in ARM", kStepLimit));
  ASSERT_TRUE(WaitFor([&] {
    for (CDevCtlDoc* doc : {qvDoc, wkDoc})
      if (!doc->IsStateReady() || doc->IsMemoryEmpty()) return false;
    return true;
  }, kStepLimit)) << States();
  ASSERT_NO_FATAL_FAILURE(BringToFront(*qvDoc));
  ASSERT_TRUE(WaitFor([] {
    QWidget* play = Bar()->Control(CToolBarjd::IDC_PLAY);
    if (!play || !play->isEnabled() || !play->isVisible()) return false;
    QTest::mouseClick(play, Qt::LeftButton);
    return true;
  }, kStepLimit)) << "Play stays greyed";
  // (A window that goes behind stops its playback: the bar is as the start of playback left it.)
  // The document takes the PLAY state as the camera reports it; the window sets the bar for it
  // on the mode message posted after, so the bar is read once it shows the play form.
  ASSERT_TRUE(WaitFor([&] { return qvDoc->IsStatePlay(); }, kStepLimit)) << States();
  EXPECT_TRUE(WaitFor([] {
    const std::string playing = BarControls(*Bar());
    return playing.rfind("slider off", 0) == 0 && playing.find("1015 on read-only") != std::string::npos;
  }, kStepLimit)) << BarControls(*Bar());
  ASSERT_NO_FATAL_FAILURE(SwitchKeepsTheBar(*qvDoc));
  ASSERT_TRUE(WaitFor([] {
    QWidget* stop = Bar()->Control(CToolBarjd::IDC_STOP);
    if (!stop || !stop->isEnabled()) return false;
    QTest::mouseClick(stop, Qt::LeftButton);
    return true;
  }, kStepLimit)) << "Stop stays greyed";
  ASSERT_TRUE(WaitFor([&] { return qvDoc->IsStateReady(); }, kStepLimit)) << States();

  // Armed again, the QV camera starts recording on a trigger of its own and reports REC.
  ASSERT_NO_FATAL_FAILURE(ViewArmTo("VIEW"));
  ASSERT_NO_FATAL_FAILURE(ViewArmTo("ARM"));
  ReportMode(*qv, "REC");
  ASSERT_TRUE(WaitFor([&] { return qvDoc->IsStateRec(); }, kStepLimit)) << States();
  ASSERT_NO_FATAL_FAILURE(Reactivate(*qvDoc));
  ASSERT_NO_FATAL_FAILURE(SwitchKeepsTheBar(*qvDoc));
  // The recording ends.
  qv->tt.Record(30);
  ReportMode(*qv, "READY");
  EXPECT_TRUE(WaitFor([&] { return qvDoc->IsStateReady(); }, kStepLimit)) << States();
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts();
}

}  // namespace
}  // namespace pelmora::road
