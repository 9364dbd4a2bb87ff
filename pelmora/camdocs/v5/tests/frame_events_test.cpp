// The QV camera frame following its camera: connection and disconnection with the state
// colours, detach, the set-up after connection, the error box, the warning filter and VIEW /
// ARM and Trigger by camera state.
#include <gtest/gtest.h>

#include <functional>

#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/tests/frame_fixture.h"
#include "pelmora/docview/DocManager.h"

namespace camdocs_test {
namespace {

namespace pw = platform::window;
using pelmora::CZeloV5ChildFrame;
using pelmora::ZeloV5StateColors;

using V5FrameEvents = V5FrameFixture;

TEST_F(V5FrameEvents, ConnectedRereadsTheModeAndMarksUnsaved) {
  cam().values[1502] = "VIEW";
  doc.m_strState = "READY";
  frame->OnConnected(1, 0);
  EXPECT_EQ(doc.m_strState, "VIEW");
  EXPECT_EQ(doc.m_strSaveStatus, "Unsaved");
  EXPECT_TRUE(bar.Has("UpdateDocStates"));

  // Without a connection only the trace line is written.
  bar.events.clear();
  doc.m_strSaveStatus.clear();
  cam().connected = false;
  frame->OnConnected(1, 0);
  EXPECT_TRUE(doc.m_strSaveStatus.empty());
  EXPECT_TRUE(bar.events.empty());
}

TEST_F(V5FrameEvents, DisconnectedAndDetachLeaveDetachedWithTableOrDefaultColours) {
  const ZeloV5StateColors table{1, 2, 3, 4, 5};
  for (int i = 0; i < 5; ++i) doc.listColors[5 + i] = 100 + i;  // the document's defaults

  app.colors["Detached"] = table;
  frame->OnDisconnected(1, 0);
  EXPECT_EQ(doc.m_strState, "Detached");
  EXPECT_EQ(doc.listColors[0], 1u);
  EXPECT_EQ(doc.listColors[4], 5u);
  EXPECT_EQ(doc.m_nStatusCode, bar.stateCode);
  EXPECT_FALSE(doc.IsSetUpComplete());

  // Again, already detached, and now without a table entry: the defaults.
  app.colors.clear();
  frame->OnDisconnected(1, 0);
  EXPECT_EQ(doc.m_strState, "Detached");
  EXPECT_EQ(doc.listColors[0], 100u);
  EXPECT_EQ(doc.listColors[4], 104u);

  doc.m_strState = "READY";
  doc.listColors[0] = 0;
  frame->m_bCamBusy = 0;
  EXPECT_EQ(frame->DetachCamera(), 1);
  EXPECT_EQ(doc.m_strState, "Detached");
  EXPECT_EQ(doc.listColors[0], 100u);
  EXPECT_EQ(frame->m_bCamBusy, 1);
  EXPECT_TRUE(bar.Has("UpdateDocStates all"));
}

TEST_F(V5FrameEvents, SetUpWithLiveDisplayOffPostsALiveImageOfMinusOne) {
  options.liveDisplay = false;
  doc.SetSetUpComplete(false);
  frame->m_errorTexts.push_back("old");
  EXPECT_EQ(frame->InitCameraFrame(), 1);
  EXPECT_TRUE(doc.IsSetUpComplete());
  EXPECT_TRUE(frame->m_errorTexts.empty());
  EXPECT_EQ(frame->m_bCamBusy, 0);  // a recording is in memory
  EXPECT_EQ(devMain.events.front().rfind("show:Setting parameters to '", 0), 0u);
  EXPECT_EQ(devMain.events.back(), "close");
  Pump();
  ASSERT_EQ(frame->Count(CZeloV5ChildFrame::kMsgLiveImage), 1);
  for (const auto& [message, wParam, lParam] : frame->received) {
    if (message != CZeloV5ChildFrame::kMsgLiveImage) continue;
    EXPECT_EQ(wParam, 0u);
    EXPECT_EQ(lParam, -1);
  }
}

// The camera is READY before the window's set-up has read its settings: the saves of the
// recording settings wait for the set-up.
TEST_F(V5FrameEvents, TheRecordingSettingSavesWaitForTheWindowsSetUp) {
  doc.SetSetUpComplete(false);
  ASSERT_TRUE(doc.IsCameraConnected());
  ASSERT_TRUE(doc.IsStateReady());
  EXPECT_FALSE(Update(32883).IsEnabled());
  EXPECT_FALSE(Update(32901).IsEnabled());
  ASSERT_EQ(frame->InitCameraFrame(), 1);
  EXPECT_TRUE(Update(32883).IsEnabled());
  EXPECT_TRUE(Update(32901).IsEnabled());
}

TEST_F(V5FrameEvents, ErrorsQueuedBeforeReadyAppearInOneBox) {
  // Errors of a recording gather while the camera is in ARM.
  cam().values[1502] = "ARM";
  frame->m_errorTexts = {"E1 first", "E2 second"};
  frame->OnCameraModeChanged(1, 0);
  EXPECT_TRUE(boxes.calls().empty());

  cam().values[1502] = "READY";
  frame->OnCameraModeChanged(1, 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "DrpError\nE1 first\nE2 second\n");
  EXPECT_EQ(boxes.calls()[0].caption, "DrpError");
  EXPECT_NE(boxes.calls()[0].style & pw::MB_ICONERROR, 0u);
  EXPECT_TRUE(frame->m_errorTexts.empty());

  // Reported once.
  frame->OnCameraModeChanged(1, 0);
  EXPECT_EQ(boxes.calls().size(), 1u);
}

// The playback bar is the window in front's: its camera's mode sets the slider (on in READY
// only), the frame edits (writable in READY and VIEW) and the block selectors; a camera behind
// it leaves them as they are.
TEST_F(V5FrameEvents, AModeChangeSwitchesThePlaybackBarOnlyForTheWindowInFront) {
  using Switched = std::vector<std::string>;
  const struct {
    const char* mode;
    bool inFront;
    Switched last;  // the last switch of each control
  } rows[] = {
      {"READY", true, {"slider on", "edits writable", "selectors on"}},
      {"VIEW", true, {"slider off", "edits writable", "selectors on"}},
      {"ARM", true, {"slider off", "edits read-only", "selectors off"}},
      {"READY", false, {}},
      {"VIEW", false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.mode) + (row.inFront ? " in front" : " behind"));
    doc.SetActiveInFrame(row.inFront);
    cam().values[1502] = row.mode;
    main.playBar.clear();
    frame->OnCameraModeChanged(1, 0);
    Switched last;
    for (const char* control : {"slider", "edits", "selectors"}) {
      const auto it = std::find_if(main.playBar.rbegin(), main.playBar.rend(),
                                   [&](const std::string& s) { return s.rfind(control, 0) == 0; });
      if (it != main.playBar.rend()) last.push_back(*it);
    }
    EXPECT_EQ(last, row.last) << ::testing::PrintToString(main.playBar);
  }
}

// The document tells its frame of the mode change by a sent message, and the frame answers PLAY
// with the document's refresh again: the refresh inside its own message does nothing, and the
// outer one sends the camera's position once.
TEST_F(V5FrameEvents, PlayRefreshesThePositionOnceThroughTheFramesModeChange) {
  pelmora::ZeloV5DocHosts& hosts = pelmora::CurrentZeloV5DocHosts();
  const pelmora::ZeloV5DocHosts kept = hosts;
  hosts.sendFrameMessage = [this](pelmora::CZeloV5Doc&, pw::UINT message, pw::WPARAM wParam, pw::LPARAM lParam) {
    frame->OnV5Message(message, wParam, lParam);
  };
  cam().values[1502] = "PLAY";
  // Twice: the second mode change refreshes as the first did.
  for (int round = 0; round < 2; ++round) {
    cam().values[3001] = "0,7";
    frame->received.clear();
    ctl.camera->sets.clear();
    frame->OnCameraModeChanged(1, 0);
    EXPECT_EQ(doc.m_strState, "PLAY") << round;
    EXPECT_EQ(frame->Count(pelmora::CZeloV5Doc::kMsgFrameModeChange), 1) << round;
    EXPECT_EQ(SetsOf(3001), (std::vector<std::pair<int, std::string>>{{3001, "0 7"}})) << round;
  }
  hosts = kept;
}

TEST_F(V5FrameEvents, AWarningIsPostedOnceAndFilteredByOptionBitsAndTheCamera) {
  frame->OnCameraWarning("11,Temperature,HIGH");
  frame->OnCameraWarning("11,Temperature,HIGH");
  EXPECT_EQ(frame->m_pendingList.size(), 1u);
  frame->ClearWarningQueue();
  Pump();
  EXPECT_EQ(frame->Count(CZeloV5ChildFrame::kMsgCameraWarning), 1);

  doc.m_tableEntry.name = "QV-A";
  const std::string name = doc.GetDisplayName();
  cam().values[1087] = "31";
  struct Row {
    int optionBits;
    bool cameraShows;
    const char* text;
    std::string line;
  } rows[] = {
      {0x1F, true, "11,Temperature,HIGH", "[" + name + "]Temperature,HIGH\n"},
      {0x1F & ~0x4, true, "11,Temperature,HIGH", ""},  // bit 2: warnings 10 to 13
      {0x00, true, "3,Fan,STOP", "[" + name + "]Fan,STOP\n"},  // no option bit: the camera decides
      {0x1F, false, "3,Fan,STOP", ""},
      {0x1F, true, "3,Fan", ""},
      {0x1F, true, "3,Fan,STOP,extra", ""},
  };
  for (const Row& row : rows) {
    options.option.warningDisp = row.optionBits;
    bar.warningShown = row.cameraShows;
    bar.events.clear();
    EXPECT_EQ(frame->FormatWarningLine(row.text), row.line) << row.text << " bits " << row.optionBits;
  }
  // The camera's flags reach the bar's filter.
  options.option.warningDisp = 0x1F;
  frame->FormatWarningLine("3,Fan,STOP");
  EXPECT_TRUE(bar.Has("filter 3 31"));
}

TEST_F(V5FrameEvents, ViewArmRunsByStateAndEndsItsWaitWhenNothingStarts) {
  // PLAY: nothing is sent and the wait cursor ends at once.
  doc.m_strState = "PLAY";
  frame->OnViewArm();
  EXPECT_EQ(devMain.waitDepth, 0);
  EXPECT_TRUE(cam().commands.empty());
  EXPECT_FALSE(bar.Has("ViewAll"));

  // READY: VIEW of every camera; the wait stays for the camera's mode change.
  doc.m_strState = "READY";
  frame->OnViewArm();
  EXPECT_TRUE(bar.Has("ViewAll"));
  EXPECT_EQ(devMain.waitDepth, 1);
  EXPECT_EQ(frame->m_bDetailLocked, 1);
  devMain.waitDepth = 0;

  // VIEW: ARM; a failed Rec command is reported and unlocks the details.
  doc.m_strState = "VIEW";
  bar.armResult = 2;
  frame->OnViewArm();
  EXPECT_TRUE(bar.Has("ArmAll"));
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls().back().text, "Failed Rec Command");
  EXPECT_EQ(frame->m_bDetailLocked, 0);
  EXPECT_EQ(devMain.waitDepth, 0);
}

// The bar's checks around VIEW and ARM: a JD camera without its head stops VIEW before it goes
// out; with the arm check on, a camera that cannot download by itself is told and ARM goes on;
// an automatic segment change is told and the other segments are hidden first.
TEST_F(V5FrameEvents, ViewAndArmRunTheBarsChecksFirst) {
  doc.m_strState = "READY";
  bar.jdHeadsConnected = false;
  frame->OnViewArm();
  EXPECT_TRUE(bar.Has("WarnJdViewStopped"));
  EXPECT_FALSE(bar.Has("ViewAll"));
  EXPECT_EQ(devMain.waitDepth, 0);

  // ARM: the boxes, the segments hidden, then ARM, in one line of what the user and the bars saw.
  std::vector<std::string> order;
  size_t boxesSeen = boxes.calls().size();
  const auto note = [&](const std::string& step) {
    const auto calls = boxes.calls();
    for (; boxesSeen < calls.size(); ++boxesSeen) order.push_back("box: " + calls[boxesSeen].text);
    if (!step.empty()) order.push_back(step);
  };
  struct OrderedV5Bar : RecordingV5Bar {
    std::function<void()> onArm;
    int ArmAll() override {
      onArm();
      return RecordingV5Bar::ArmAll();
    }
  } armBar;
  struct OrderedFrameBar : pelmora::testing::RecordingFrameBar {
    std::function<void()> onHideAll;
    void HideSegmentOfAll() override { onHideAll(); }
  } hideBar;
  armBar.v5Docs = {&doc};
  armBar.armWarning = "cannot download by itself";
  armBar.autoSegmentChange = true;
  armBar.onArm = [&] { note("ArmAll"); };
  hideBar.docs = {&doc};
  hideBar.onHideAll = [&] { note("Hide Segment of all cameras"); };
  pelmora::CurrentZeloV5FrameHosts().bar = &armBar;
  pelmora::CurrentDevFrameHosts().bar = &hideBar;

  doc.m_strState = "VIEW";
  main.armConfirmation = true;
  frame->OnViewArm();
  note("");
  EXPECT_EQ(order, (std::vector<std::string>{
                       "box: cannot download by itself",
                       "box: While set for an Automatic segment change, items list hide the segment.",
                       "Hide Segment of all cameras", "ArmAll"}));
  pelmora::CurrentZeloV5FrameHosts().bar = &bar;
  pelmora::CurrentDevFrameHosts().bar = &devBar;
}

TEST_F(V5FrameEvents, TriggerRecordsInArmAndMovesToTheTriggerInReady) {
  doc.m_strState = "ARM";
  frame->OnTrigger();
  EXPECT_TRUE(bar.Has("RecAll"));
  EXPECT_EQ(devMain.waitDepth, 1);  // the camera's mode change ends it
  devMain.waitDepth = 0;

  doc.m_strState = "READY";
  frame->OnTrigger();
  EXPECT_EQ(devMain.waitDepth, 0);
}

TEST_F(V5FrameEvents, PcLockedMarkIsShownOnce) {
  main.pcLocked = true;
  frame->OnV5Message(CZeloV5ChildFrame::kMsgPcLocked, 0, 0);
  frame->OnV5Message(CZeloV5ChildFrame::kMsgPcLocked, 0, 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "PC is locked. ");
}

TEST_F(V5FrameEvents, PlayBarBuildsTheSegmentMenuAndDeactivationResetsThePlayIcons) {
  cam().values[1563] = "8GBx1 4GBx2 2GBx4";
  cam().values[1069] = "2";
  frame->m_nSegmentCount = 2;
  frame->UpdatePlayBar(false);
  EXPECT_EQ(main.segmentMenu, (std::vector<std::string>{"8GBx1", "4GBx2", "2GBx4"}));
  EXPECT_EQ(Update(32929).GetCheck(), 1);
  EXPECT_EQ(Update(32928).GetCheck(), 0);

  main.events.clear();
  frame->OnFrameActivate(false, nullptr);
  EXPECT_NE(std::find(main.events.begin(), main.events.end(), "icon 1037 199"), main.events.end());
  EXPECT_NE(std::find(main.events.begin(), main.events.end(), "icon 1112 209"), main.events.end());
}

// With windows side by side each shows its camera live: a window sent behind another keeps the
// live image of a camera that shows its sensor; one showing the camera's memory gives it up.
TEST_F(V5FrameEvents, AWindowSentBehindKeepsTheLiveImageOfACameraShowingItsSensor) {
  for (const auto& [state, keeps] : {std::pair{"VIEW", true}, {"ARM", true}, {"REC", true}, {"READY", false}}) {
    SCOPED_TRACE(state);
    doc.m_strState = state;
    cam().live = true;
    doc.SetActiveInFrame(false);
    frame->UpdatePlaybackBar(false);
    EXPECT_EQ(cam().live, keeps);
  }
}

TEST(V5FrameTemplates, IndexOneJoinsOnceItsViewIsSet) {
  EXPECT_FALSE(pelmora::ZeloV5TemplateKind(0));
  EXPECT_FALSE(pelmora::ZeloV5TemplateKind(5));
  pelmora::DocKind& kind = pelmora::ZeloV5TemplateKind(pelmora::kTmplZeloV5);
  ASSERT_TRUE(kind.createDocument && kind.createFrame);
  const auto keptView = kind.createView;

  pelmora::CDocManager manager;
  manager.RegisterStandardTemplates();
  kind.createView = nullptr;
  EXPECT_FALSE(pelmora::RegisterZeloV5Documents(manager));
  kind.createView = [] { return new pelmora::testing::FrameTestView(); };
  EXPECT_TRUE(pelmora::RegisterZeloV5Documents(manager));
  kind.createView = keptView;
  pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
}

}  // namespace
}  // namespace camdocs_test
