// The camera child frame's commands on a fake camera: enable rules by camera state, busy flag
// and tick-master flag, Stop across cameras, playback without the camera when the computer
// plays, orientation, the parameter-change hooks, and a window closed during a save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QTimer>
#include <unistd.h>

#include <filesystem>

#include "common/ui/UiHooks.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/devdoc/tests/save_events_fakes.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using testing::FrameTestDoc;
using testing::FrameWorld;

// How long a test waits before it closes a modal dialog that nobody answers.
constexpr int kModalGuardMs = 3000;

const char* const kStates[] = {"READY", "VIEW", "ARM", "REC", "PLAY", "LOOP", "WAIT", "ERROR", "Detached"};

void SetState(FrameTestDoc& doc, const std::string& state) {
  doc.m_strState = state;
  doc.SetConnected(state != "Detached");
}

// For each command, whether it is enabled in READY, VIEW, ARM, REC, PLAY, LOOP, WAIT, ERROR and
// "Detached" (not connected), with the camera driving playback and the frame not busy.
TEST(ChildFrameCommands, EnableRulesFollowTheCameraState) {
  FrameWorld world;
  world.frame->m_bCamBusy = 0;
  struct Row {
    int id;
    const char* enabled;
  };
  const Row rows[] = {
      {1037, "100010000"},   // play button: READY or PLAY
      {32981, "100000000"},  // Playback menu: idle
      {32982, "100010000"},  // Loop Playback
      {1036, "111111110"},   // Stop: connected
      {1038, "100011000"},   // Step Forward
      {1966, "100011000"},   // Ctrl+Right
      {1965, "100011000"},   // Ctrl+Space
      {33178, "100011000"},  // Ctrl+Shift+Space
      {1042, "110000010"},   // VIEW / ARM: all READY, all VIEW or all ERROR
      {1968, "100000000"},   // Ctrl+T: all READY
      {1971, "010000000"},   // Ctrl+R: all VIEW
      {32883, "110000000"},  // Save Recording Setting: idle or VIEW
      {1393, "100000000"},   // fast run start: idle
      {1395, "100011100"},   // fast run end: READY, PLAY, LOOP or WAIT
      {32963, "110000000"},  // rotation: idle or VIEW
      {32974, "110000000"},  // flip
  };
  for (size_t s = 0; s < std::size(kStates); ++s) {
    SetState(world.doc, kStates[s]);
    for (const Row& row : rows) {
      EXPECT_EQ(world.Enabled(row.id), row.enabled[s] == '1') << "command " << row.id << " in " << kStates[s];
    }
  }
}

// A camera reports READY before its window has read the camera's settings; a save in that gap
// would write empty rates, sizes, shutters and triggers. Both saves wait for the settings; a
// camera that is away saves what its window keeps.
TEST(ChildFrameCommands, SavesOfTheRecordingSettingsWaitUntilTheSettingsAreRead) {
  FrameWorld world;
  struct Case {
    const char* state;
    bool read;
    bool settingFile, recFile;  // 32883, 32901
  };
  const Case cases[] = {
      {"READY", false, false, false}, {"READY", true, true, true},     {"VIEW", false, false, false},
      {"VIEW", true, true, true},     {"Detached", false, false, true}, {"ARM", true, false, true},
  };
  for (const Case& c : cases) {
    SetState(world.doc, c.state);
    world.doc.settingsRead = c.read;
    EXPECT_EQ(world.Enabled(32883), c.settingFile) << c.state << (c.read ? " read" : " not read");
    EXPECT_EQ(world.Enabled(32901), c.recFile) << c.state << (c.read ? " read" : " not read");
  }
}

TEST(ChildFrameCommands, BusyAndComputerPlaybackDisableThePlayCommands) {
  FrameWorld world;
  SetState(world.doc, "READY");
  // Busy from construction until a parameter change reloads the flag.
  EXPECT_EQ(world.frame->m_bCamBusy, 1);
  for (int id : {1037, 32981, 1038, 1965, 33178}) EXPECT_FALSE(world.Enabled(id)) << id << " while busy";
  EXPECT_TRUE(world.Enabled(32982)) << "loop playback does not wait for the memory";

  world.frame->m_bCamBusy = 0;
  for (int id : {1037, 32981, 1038, 1965, 33178}) EXPECT_TRUE(world.Enabled(id)) << id;
  // The keys follow SHORTCUTKEY.
  world.options.option.shortcutKey = 0;
  EXPECT_FALSE(world.Enabled(1965));
  EXPECT_FALSE(world.Enabled(33178));
  world.options.option.shortcutKey = 1;

  // The computer loops the recording: play and loop are refused, and so is the idle rule.
  world.doc.m_bTickMaster = 0;
  world.doc.playRequested = 1;
  EXPECT_FALSE(world.Enabled(1037));
  EXPECT_FALSE(world.Enabled(32982));
  EXPECT_FALSE(world.Enabled(32981));
  world.doc.playRequested = 0;
}

TEST(ChildFrameCommands, MixedStatesAndSegmentsDisableTheirCommands) {
  FrameWorld world;
  FrameTestDoc other;
  world.bar.docs.push_back(&other);
  SetState(world.doc, "READY");
  SetState(other, "VIEW");
  EXPECT_FALSE(world.Enabled(1042)) << "one camera READY, one VIEW";
  SetState(other, "READY");
  EXPECT_TRUE(world.Enabled(1042));
  // A disconnected camera does not count.
  SetState(other, "Detached");
  EXPECT_TRUE(world.Enabled(1042));

  world.frame->m_nSegmentCount = 1;
  EXPECT_FALSE(world.Enabled(32947)) << "Segment Scan with one segment";
  world.frame->m_nSegmentCount = 2;
  EXPECT_TRUE(world.Enabled(32947));
  world.bar.locked = true;
  EXPECT_FALSE(world.Enabled(32947));
}

TEST(ChildFrameCommands, StopReachesEveryCameraWhenOneIsActive) {
  FrameWorld world;
  FrameTestDoc other;
  world.bar.docs.push_back(&other);
  SetState(world.doc, "READY");
  SetState(other, "ARM");
  world.Run(1036);
  EXPECT_EQ(std::count(world.bar.events.begin(), world.bar.events.end(), "StopAll"), 1);
  EXPECT_FALSE(world.doc.Called("StopAndWait"));
  EXPECT_EQ(world.main.waitDepth, 0) << "Stop ends every wait cursor";

  // Every camera idle: only this camera stops.
  world.bar.events.clear();
  SetState(other, "READY");
  world.Run(1036);
  EXPECT_EQ(std::count(world.bar.events.begin(), world.bar.events.end(), "StopAll"), 0);
  EXPECT_TRUE(world.doc.Called("StopAndWait"));
}

TEST(ChildFrameCommands, StopAfterCameraPlaybackWindsTheDocumentUp) {
  struct Case {
    const char* state;
    int tickMaster;
    bool afterStop;  // the frame runs the document's after-stop step
    bool baseStop;   // the computer's own stop runs
  } cases[] = {
      {"PLAY", 1, true, false},
      {"LOOP", 1, true, false},
      {"PLAY", 0, false, true},
      {"READY", 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " tick master " + std::to_string(c.tickMaster));
    FrameWorld world;
    SetState(world.doc, c.state);
    world.doc.m_bTickMaster = c.tickMaster;
    world.Run(1036);
    const auto& calls = world.doc.calls;
    const auto stopped = std::find(calls.begin(), calls.end(), "StopAndWait");
    const auto woundUp = std::find(calls.begin(), calls.end(), "OnPlayStopped");
    ASSERT_NE(stopped, calls.end());
    EXPECT_EQ(woundUp != calls.end(), c.afterStop);
    if (c.afterStop) {
      EXPECT_GT(woundUp, stopped) << "after the camera has stopped";
    }
    EXPECT_EQ(world.frame->baseRuns == std::vector<int>{1036}, c.baseStop);
  }
}

TEST(ChildFrameCommands, ComputerPlaybackSendsNoCameraCommand) {
  FrameWorld world;
  world.frame->m_bCamBusy = 0;
  SetState(world.doc, "READY");
  world.doc.m_bTickMaster = 0;
  for (int id : {1037, 32982, 1038, 1035, 1965, 1393, 1395}) world.Run(id);
  for (const char* command : {"PlayAndWait", "LoopPlayAndWait", "StopAndWait", "SetPlayRateText"}) {
    EXPECT_FALSE(world.doc.Called(command)) << command;
  }
  EXPECT_EQ(world.frame->baseRuns, (std::vector<int>{1037, 32982, 1038, 1035, 1965, 1393, 1395}));

  // With the camera driving playback the same button plays the camera.
  world.doc.m_bTickMaster = 1;
  world.frame->baseRuns.clear();
  world.doc.Answer("SetPlayRateText", 1);
  world.doc.Answer("PlayAndWait", 1);
  world.Run(1037);
  EXPECT_TRUE(world.doc.Called("PlayAndWait"));
  EXPECT_TRUE(world.frame->baseRuns.empty());
  EXPECT_EQ(world.main.waitDepth, 1) << "a started playback keeps its wait cursor until Stop";
}

TEST(ChildFrameCommands, OneFlipExchangesNinetyAndTwoSeventy) {
  EXPECT_EQ(CDevCtrlChildFrame::DisplayedRotation(90, true, false), 270);
  EXPECT_EQ(CDevCtrlChildFrame::DisplayedRotation(270, false, true), 90);
  EXPECT_EQ(CDevCtrlChildFrame::DisplayedRotation(90, true, true), 90);
  EXPECT_EQ(CDevCtrlChildFrame::DisplayedRotation(180, true, false), 180);

  FrameWorld world;
  SetState(world.doc, "READY");
  world.Run(32964);  // "&90"
  world.Run(32974);  // TopBottom
  EXPECT_EQ(world.doc.m_nRotation, 270);
  EXPECT_TRUE(world.doc.Called("SetRecRotation 90 T"));
  EXPECT_TRUE(world.doc.Called("SetPlayRotation 90 T")) << "READY also turns the recorded image";
  EXPECT_EQ(world.Update(32964).GetCheck(), 1) << "the menu checks the stored angle";
  EXPECT_EQ(world.Update(32974).GetCheck(), 1);
  world.Run(32975);  // LeftRight: both flips on
  EXPECT_EQ(world.doc.m_nRotation, 90);
}

TEST(ChildFrameCommands, ParameterChangeRunsHooksAndReloadsTheBusyFlag) {
  FrameWorld world;
  int postRuns = 0;
  world.frame->Hooks().Insert(
      4001, [](CDevCtlDoc*) { return -1; }, [&](CDevCtlDoc*) { return ++postRuns; });
  world.frame->Hooks().Insert(
      4002, [](CDevCtlDoc*) { return 1; }, [&](CDevCtlDoc*) { return ++postRuns; });
  EXPECT_FALSE(world.frame->Hooks().Insert(4002, nullptr, nullptr)) << "an id keeps its first entry";

  world.frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterRefresh, world.doc.m_nNode, 4001);
  EXPECT_EQ(postRuns, 0) << "pre-hook -1 skips the post-hook";
  EXPECT_EQ(world.frame->m_bCamBusy, 1) << "a handled change keeps the busy flag";
  EXPECT_EQ(world.frame->m_bParamRefreshIdle, 1);

  world.frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, world.doc.m_nNode, 4002);
  EXPECT_EQ(postRuns, 1);
  EXPECT_EQ(world.frame->m_bCamBusy, 1);

  // An id without hooks reloads the flag from the document.
  world.doc.SetMemoryEmpty(false);
  world.frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, world.doc.m_nNode, 4242);
  EXPECT_EQ(world.frame->m_bCamBusy, 0);
  world.doc.SetMemoryEmpty(true);
  world.frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, world.doc.m_nNode, 4242);
  EXPECT_EQ(world.frame->m_bCamBusy, 1);
  EXPECT_EQ(std::count(world.bar.events.begin(), world.bar.events.end(), "UpdateDocLists"), 4);
}

TEST(ChildFrameCommands, StepsAndKeysWaitForRunningWork) {
  FrameWorld world;
  world.frame->m_bCamBusy = 0;
  SetState(world.doc, "READY");
  world.doc.GetBlockList().blocks.clear();
  world.Run(1038);
  EXPECT_TRUE(world.doc.Called("SetCurrentFramePosition 0:1")) << "READY steps the camera's position";
  EXPECT_EQ(world.frame->m_bJumpPending, 1);
  world.doc.calls.clear();
  world.Run(1038);
  EXPECT_FALSE(world.doc.Called("SetCurrentFramePosition 0:1")) << "a jump is still pending";
  world.frame->m_bJumpPending = 0;
  world.doc.savedRateText = "120";
  world.Run(1038);
  world.Run(1035);
  EXPECT_TRUE(world.doc.calls.empty()) << "a fast run keeps its saved rate";
  world.doc.savedRateText.clear();

  // Ctrl+I: VIEW from READY or ERROR only; the wait cursor stays while VIEW starts.
  SetState(world.doc, "VIEW");
  world.Run(33186);
  EXPECT_EQ(world.frame->viewStarts, 0);
  EXPECT_EQ(world.main.waitDepth, 0);
  for (const char* state : {"READY", "ERROR"}) {
    SetState(world.doc, state);
    world.Run(33186);
  }
  EXPECT_EQ(world.frame->viewStarts, 2);
  EXPECT_EQ(world.main.waitDepth, 2);
  world.main.waitDepth = 0;
  world.frame->viewAnswer = false;
  world.Run(33186);
  EXPECT_EQ(world.main.waitDepth, 0) << "a failed start ends its wait cursor";

  // Ctrl+R: ARM from VIEW; the state before the command decides about the wait cursor.
  struct ArmCase {
    const char* state;
    bool answer;
    int arms;
    int waitDepth;
  };
  const ArmCase armCases[] = {{"VIEW", true, 1, 1}, {"VIEW", false, 1, 0}, {"READY", true, 0, 0}};
  for (const ArmCase& c : armCases) {
    int arms = 0;
    world.frame->armHook = [&] {
      ++arms;
      if (c.answer) SetState(world.doc, "ARM");
      return c.answer;
    };
    world.main.waitDepth = 0;
    SetState(world.doc, c.state);
    world.Run(1971);
    EXPECT_EQ(arms, c.arms) << c.state << " " << c.answer;
    EXPECT_EQ(world.main.waitDepth, c.waitDepth) << c.state << " " << c.answer;
  }
  world.frame->armHook = nullptr;
}

// ARM asks the bar's comment question first; YES (edit the comments) stops the ARM.
TEST(ChildFrameCommands, ArmStopsWhenTheCommentQuestionIsAnsweredYes) {
  for (const bool edit : {false, true}) {
    FrameWorld world;
    SetState(world.doc, "VIEW");
    world.bar.editComments = edit;
    EXPECT_EQ(world.frame->StartArm(), !edit) << edit;
  }
}

// The fast run of a held step button: it runs until the button is released, also when the
// release arrives while the run still waits for the camera's play mode.
TEST(ChildFrameCommands, FastRunEndsWhenTheStepButtonIsReleased) {
  for (const bool releasedDuringSetUp : {false, true}) {
    FrameWorld world;
    SetState(world.doc, "READY");
    world.doc.rateCopy = "120";
    world.doc.Answer("PlayAndWait", 1);
    world.doc.onWaitPlayMode = [&] {
      if (releasedDuringSetUp) world.Run(1395);
      SetState(world.doc, "PLAY");
      return 1;
    };
    world.Run(1393);
    EXPECT_EQ(world.doc.Called("SetPlayMode RANGE"), releasedDuringSetUp) << releasedDuringSetUp;
    EXPECT_EQ(world.doc.savedRateText.empty(), releasedDuringSetUp) << releasedDuringSetUp;
    EXPECT_EQ(world.frame->m_bFfFrReady, releasedDuringSetUp ? 0 : 1) << releasedDuringSetUp;
    if (!releasedDuringSetUp) {
      world.Run(1395);
      EXPECT_TRUE(world.doc.Called("SetPlayMode RANGE"));
      EXPECT_TRUE(world.doc.savedRateText.empty());
    }
    EXPECT_EQ(world.main.waitDepth, 1) << "only the playback's wait cursor stays";
  }
}

TEST(ChildFrameCommands, BusyBracketKeepsTheMainFrameWhileTheDownloadListShows) {
  FrameWorld world;
  QWidget mainWindow;
  QWidget button;
  world.main.window = &mainWindow;
  world.frame->EnableCommandWindow(1, &button, true);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(world.main.waitDepth, 1);
  world.frame->EnableCommandWindow(0, &button, true);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(world.main.waitDepth, 0);

  mainWindow.setEnabled(false);
  world.main.downloadListHidden = false;
  world.frame->EnableCommandWindow(0, &mainWindow, false);
  EXPECT_FALSE(mainWindow.isEnabled()) << "the download list keeps the main frame disabled";
  world.main.downloadListHidden = true;
  world.frame->EnableCommandWindow(0, &mainWindow, false);
  EXPECT_TRUE(mainWindow.isEnabled());
}

TEST(ChildFrameCommands, MessagesArriveThroughTheFrameTarget) {
  FrameWorld world;
  QComboBox* white = world.AddCombo(world.cameraBar, 1358);
  world.doc.itemLists[17] = {"AUTO", "3200K"};
  world.doc.itemTexts[17] = "3200K";
  world.doc.SetMemoryEmpty(false);
  ASSERT_TRUE(world.frame->PostFrameMessage(CDevCtrlChildFrame::kMsgParameterRefresh, world.doc.m_nNode, 4242));
  ASSERT_TRUE(world.frame->PostFrameMessage(CDevCtrlChildFrame::kMsgRefreshQuickSelects, 0, 0));
  ASSERT_TRUE(world.frame->PostFrameMessage(CDevCtrlChildFrame::kMsgLiveImage, world.doc.m_nNode, -1));
  QApplication::processEvents();
  EXPECT_EQ(world.frame->m_bCamBusy, 0);
  EXPECT_EQ(white->currentText().toStdString(), "3200K");
  EXPECT_TRUE(white->isEnabled());
  EXPECT_EQ(std::count(world.bar.events.begin(), world.bar.events.end(), "RearmLiveTimer"), 1);
}

TEST(ChildFrameCommands, CompositeChoiceLoadsThePictureOrKeepsTheOldOne) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("child_frame_composite_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string picture = (dir / "overlay.bmp").string();
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));

  FrameWorld world;
  platform::window::MessageBoxScript boxes;
  EXPECT_TRUE(world.frame->ApplyCompositeChoice(picture, true));
  EXPECT_EQ(world.doc.GetCompositeFileName(), picture);
  EXPECT_TRUE(world.doc.IsCompositeFitHeight());
  EXPECT_TRUE(boxes.calls().empty());

  EXPECT_FALSE(world.frame->ApplyCompositeChoice((dir / "missing.bmp").string(), false));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "It failed in loading the SuperImpose Image file. ");
  EXPECT_EQ(world.doc.GetCompositeFileName(), picture) << "the loaded picture keeps its path";
  EXPECT_FALSE(world.doc.IsCompositeFitHeight()) << "the chosen fit is stored";
  fs::remove_all(dir);
}

TEST(ChildFrameCommands, CompositeFileDialogStartsInTheSnapshotFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("child_frame_snapshots_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  FrameWorld world;
  world.options.option.snapRootFolder = dir.string();
  std::string startFolder;
  int runs = 0;
  UiHooks hooks;
  hooks.runModal = [&](QDialog& dialog) {
    ++runs;
    startFolder = static_cast<QFileDialog&>(dialog).directory().absolutePath().toStdString();
    return static_cast<int>(QDialog::Rejected);
  };
  ScopedUiHooks scoped(hooks);
  // A dialog that bypasses the hook would wait for a user: close it so the test fails instead.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  guard.start(kModalGuardMs);
  const std::string before = world.doc.GetCompositeFileName();
  world.Run(33068);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(startFolder, fs::path(dir).lexically_normal().string());
  EXPECT_EQ(world.doc.GetCompositeFileName(), before) << "Cancel takes nothing";
  fs::remove_all(dir);
}

TEST(ChildFrameCommands, ExposureAndImageTriggerCommandsEditTheirValues) {
  FrameWorld world;
  struct Case {
    int id;
    int on;
    int level;  // -1: not checked
    int area;   // -1: not checked
  };
  const Case cases[] = {{32983, 0, -1, -1}, {32984, 1, 0, -1}, {32986, 1, 2, -1}, {32987, 0, -1, 0}, {32992, 0, -1, 5}};
  for (const Case& c : cases) {
    world.doc.aeSets.clear();
    const size_t lists = world.bar.events.size();
    world.Run(c.id);
    ASSERT_EQ(world.doc.aeSets.size(), 1u) << c.id;
    const CAESettingParam written(world.doc.aeSets[0]);
    EXPECT_EQ(written.on, c.on) << c.id;
    if (c.level >= 0) EXPECT_EQ(written.GetLevel(), c.level) << c.id;
    if (c.area >= 0) EXPECT_EQ(written.GetArea(), c.area) << c.id;
    EXPECT_GT(world.bar.events.size(), lists) << c.id << " runs the parameter change";
  }
  // The cycle dialog: OK writes its value, Cancel nothing.
  world.doc.aeSets.clear();
  world.dialogs.Answer(DevDialogResult{1, {}, 7});
  world.Run(32994);
  world.Run(32994);
  ASSERT_EQ(world.doc.aeSets.size(), 1u);
  EXPECT_EQ(CAESettingParam(world.doc.aeSets[0]).value, 7);
  EXPECT_EQ(world.dialogs.requests.back().dialog, DevDialog::AeCycle);

  world.Run(33130);
  world.Run(33132);
  ASSERT_EQ(world.doc.imageTriggerSets.size(), 2u);
  EXPECT_EQ(ImageTriggerParam(world.doc.imageTriggerSets[0]).mode, "OFF");
  EXPECT_EQ(ImageTriggerParam(world.doc.imageTriggerSets[1]).GetLevel(), 1);
}

TEST(ChildFrameCommands, LevelsWaitWhileTheirAreaIsDragged) {
  struct Case {
    int id;
    bool ae;        // an AE command, else an image-trigger command
    int dragState;  // of the command's area
    bool written;
  } cases[] = {
      {32984, true, 2, false},  {32985, true, 2, false},  {32986, true, 2, false},
      {32983, true, 2, true},   // OFF needs no area
      {32985, true, 1, true},   // a drag state other than "being dragged"
      {33131, false, 2, false}, {33133, false, 2, false},
      {33130, false, 2, true},  {33132, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    FrameWorld world;
    world.doc.qv = true;
    (c.ae ? world.doc.aeDragState : world.doc.imageTriggerDragState) = c.dragState;
    const size_t lists = world.bar.events.size();
    world.Run(c.id);
    EXPECT_EQ((c.ae ? world.doc.aeSets : world.doc.imageTriggerSets).size(), c.written ? 1u : 0u);
    EXPECT_EQ(world.bar.events.size() > lists, c.written) << "the parameter change follows a write only";
  }
}

TEST(ChildFrameCommands, TheControlBarReachesTheFrameThroughItsInterface) {
  FrameWorld world;
  world.frame->m_bCamBusy = 0;
  QComboBox* white = world.AddCombo(world.cameraBar, 1358);
  world.doc.itemLists[17] = {"AUTO", "3200K"};
  world.doc.itemTexts[17] = "3200K";
  ICameraChildFrame* link = world.frame.get();
  link->RefreshCamera(1);
  EXPECT_EQ(white->currentText().toStdString(), "3200K");
  white->clear();
  ASSERT_TRUE(link->PostFrameMessage(CDevCtrlChildFrame::kMsgRefreshQuickSelects, 0, 0));
  link->SetLiveBitmap(world.doc.m_nNode, 0, 0);
  QApplication::processEvents();
  EXPECT_EQ(white->count(), 2);
  EXPECT_EQ(std::count(world.bar.events.begin(), world.bar.events.end(), "RearmLiveTimer"), 1);
  link->SetNotReadyAfterRecording(true);
  EXPECT_TRUE(world.frame->NotReadyAfterRecording());
}

// The download list window hears of every progress dialog that goes away.
class DetachRecordingSaveBar : public testing::FakeSaveBar {
 public:
  std::vector<CPkvdDloadDlg*> detached;
  void DetachProgressWindow(CPkvdDloadDlg* dialog) override { detached.push_back(dialog); }
};

class ProgressListWindow : public IDownloadProgressOwner {
 public:
  std::vector<CPkvdDloadDlg*> added;
  bool IsWindowAlive() const override { return true; }
  void AddProgressWindow(CPkvdDloadDlg* dialog) override { added.push_back(dialog); }
};

TEST(ChildFrameCommands, AFrameClosedDuringASaveDetachesItsProgressDialog) {
  testing::CameraWindow<> w;
  DetachRecordingSaveBar bar;
  ProgressListWindow list;
  bar.listWindow = &list;
  CurrentDevFrameSaveHosts() = DevFrameSaveHosts{&bar, &w.app};
  w.frame->OnSaveStarted(1, "1000");
  testing::CameraWindow<>::Pump();
  CPkvdDloadDlg* dialog = w.frame->ProgressDlg();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(list.added, std::vector<CPkvdDloadDlg*>{dialog});

  delete w.frame;  // the window closes before SaveEnd arrives
  w.frame = nullptr;
  EXPECT_EQ(bar.detached, std::vector<CPkvdDloadDlg*>{dialog});
}

TEST(ChildFrameCommands, FrameMessagesKeepNodeAndSignedValue) {
  platform::window::WPARAM w = 0;
  platform::window::LPARAM l = 0;
  PackFrameMessage(FrameMessageArgs{7, -10}, w, l);
  const FrameMessageArgs back = UnpackFrameMessage(w, l);
  EXPECT_EQ(back.node, 7);
  EXPECT_EQ(back.value, -10);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// A camera document's waveform view follows the document: a seek steps it to the position, the
// camera's playback moves it to the time of the position the camera shows.
TEST(ChildFrameCommands, TheWaveformViewFollowsTheCameraDocument) {
  struct Wave : IDevDocWaveView {
    std::vector<std::string> moves;
    void MoveToPosition(const FramePos& pos, double seconds, bool step) override {
      moves.push_back((step ? "step " : "follow ") + std::to_string(pos.frame) + "@" +
                      std::to_string(static_cast<int>(seconds * 1000)));
    }
  } wave;
  FrameWorld w;
  w.doc.frameRate = 100;
  w.doc.blockList.blocks.resize(1);
  w.doc.blockList.blocks[0].recStart = 0;
  w.doc.blockList.blocks[0].recEnd = 99;
  w.doc.SetWaveView(&wave);
  CLuvexView view;
  w.doc.AddView(&view);
  w.doc.m_bTickMaster = 0;
  w.frame->ShowFrameAt(&w.doc, FramePos{0, 20});
  w.doc.m_bTickMaster = 1;
  w.doc.SetStateText("PLAY");
  CLuvexDoc& base = w.doc;
  base.CLuvexDoc::SetCurrentPos(FramePos{0, 50});
  w.frame->PlayTickUpdate(&w.doc, 0);
  EXPECT_EQ(wave.moves, (std::vector<std::string>{"step 20@200", "follow 50@500"}));
  w.doc.RemoveView(&view);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// A camera document that closes as a template closes it: its window loses its view.
class ClosingDoc : public FrameTestDoc {
 public:
  CMDIChildWnd* frame = nullptr;
  CView* view = nullptr;
  void OnCloseDocument() override {
    if (frame && view) frame->ForgetView(view);
  }
};

// A camera window closed by its close box closes its document and tells the user in the status
// bar; a JD or QV camera's window then asks the main frame for Syncing when the bar wants the
// cameras left synchronised again, a WK camera's never, and none when the bar does not.
TEST(ChildFrameCommands, AClosedCameraWindowTellsTheUserAndAsksForSyncingWhenTheBarWantsIt) {
  struct Case {
    int type;
    bool resync;
    bool posted;
  } cases[] = {{6, true, true}, {1, true, true}, {5, true, false}, {6, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.resync ? " resync" : ""));
    AppOptions options;
    CDocManager manager;
    manager.SetOptions(&options);
    manager.MakeCurrent();
    testing::RecordingFrameBar bar;
    testing::RecordingFrameMain main;
    CurrentDevFrameHosts() = DevFrameHosts{&bar, &main, DevFrameParamBars{}};
    bar.resyncAfterClose = c.resync;
    ClosingDoc doc;
    doc.m_nDocType = c.type;
    doc.m_tableEntry.name = "cam7";
    testing::FrameTestView view;
    doc.AddView(&view);
    auto frame = std::make_unique<testing::TestChildFrame>();
    frame->SetActiveView(&view);
    doc.frame = frame.get();
    doc.view = &view;
    frame->close();
    EXPECT_EQ(frame->GetDevDoc(), nullptr);
    const auto& events = main.events;
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("status:", 0) == 0 && e.find("cam7") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "post:32945"), c.posted ? 1 : 0);
    frame.reset();
    doc.RemoveView(&view);
    CurrentDevFrameHosts() = DevFrameHosts{};
  }
}

}  // namespace
}  // namespace pelmora
