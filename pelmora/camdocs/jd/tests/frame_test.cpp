// The JD camera child frame offscreen: the packing of the camera messages, the command table's
// rules by cases, key handling, the camera events (frame and segment-frame changes, parameter
// changes, mode changes), attach and release, the operator's requests and activation.

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFramePanelsHosts.h"
#include "pelmora/camdocs/jd/ZeloDocDownloadHosts.h"
#include "pelmora/camdocs/jd/ZeloDocLiveHosts.h"
#include "pelmora/camdocs/jd/ZeloDocuments.h"
#include "pelmora/camdocs/jd/ZeloView.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/camdocs/jd/tests/frame_fixture.h"
#include "pelmora/docview/DocTemplate.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"

namespace jd_test {
namespace {

namespace pw = platform::window;
using pelmora::CZeloChildFrame;
using pelmora::FramePos;
namespace jdid = pelmora::jdid;

constexpr pw::UINT kKeyDown = 0x0100;

TEST(ZeloFrameMessages, PackingKeepsTheNodeAndASignedSegment) {
  struct Case {
    pw::UINT message;
    pelmora::ZeloFrameEvent event;
    pw::WPARAM wParam;
  };
  const Case cases[] = {
      {CZeloChildFrame::kMsgFrameChanged, {3, 0, 120}, 3},
      {CZeloChildFrame::kMsgParameterChanged, {12, 0, 3037}, 12},
      {CZeloChildFrame::kMsgCameraModeChanged, {1, 0, 5}, 1},
      {CZeloChildFrame::kMsgSegmentFrameChanged, {2, 7, -15}, (pw::WPARAM{2} << 16) | 7},
      {CZeloChildFrame::kMsgSegmentFrameChanged, {65535, -1, 4}, (pw::WPARAM{65535} << 16) | 0xFFFF},
  };
  for (const Case& c : cases) {
    pw::WPARAM wParam = 0;
    pw::LPARAM lParam = 0;
    pelmora::zeloframe::PackEvent(c.message, c.event, wParam, lParam);
    EXPECT_EQ(wParam, c.wParam) << c.message;
    const pelmora::ZeloFrameEvent back = pelmora::zeloframe::UnpackEvent(c.message, wParam, lParam);
    EXPECT_EQ(back.node, c.event.node);
    EXPECT_EQ(back.segment, c.event.segment);
    EXPECT_EQ(back.value, c.event.value);
  }
}

// --- command rules ---

TEST_F(FrameFixture, CommandRulesByCases) {
  pelmora::testing::FrameTestDoc other;  // a second connected camera
  devBar.docs.push_back(&other);
  struct Case {
    const char* what;
    std::function<void()> setUp;
    int id;
    bool enabled;
  };
  auto state = [this, &other](int mode, const char* otherState) {
    camera->numbers[jdid::kMode] = mode;
    doc.SetCameraMode(mode);
    other.m_strState = otherState;
  };
  const std::vector<Case> cases = {
      {"reverse play in READY", [&] { state(3, "READY"); }, 1112, true},
      {"reverse play in PLAY forwards", [&] { state(4, "PLAY"); }, 1112, false},
      {"reverse play in PLAY backwards",
       [&] {
         state(4, "PLAY");
         camera->numbers[jdid::kPlayRate] = static_cast<int64_t>((0xFFFFu << 16) | 1u);
       },
       1112, true},
      {"reverse play without a recording", [&] { state(3, "READY"); frame->m_bCamBusy = 1; }, 1112, false},
      {"reverse play of a camera not connected", [&] { state(3, "READY"); Disconnect(); }, 1112, false},
      {"trigger with every camera READY", [&] { state(3, "READY"); }, 1044, true},
      {"trigger in mixed READY and ARM", [&] { state(3, "ARM"); }, 1044, false},
      {"trigger in ARM", [&] { state(6, "ARM"); camera->numbers[jdid::kRecTriggerSelect] = 0; }, 1044, true},
      {"trigger in ARM with BURST", [&] { state(6, "ARM"); camera->numbers[jdid::kRecTriggerSelect] = 4; }, 1044, false},
      {"trigger while the document plays back", [&] { state(3, "READY"); doc.playing.store(1); }, 1044, false},
      {"x512", [&] { state(3, "READY"); }, 32936, false},
      {"x1024", [&] { state(3, "READY"); }, 32937, false},
      {"relative time with EST off", [&] { state(3, "READY"); doc.m_nEstCode = 0; }, 32920, true},
      {"relative time with EST on", [&] { state(3, "READY"); doc.m_nEstCode = 2; }, 32920, false},
      {"relative time while the camera plays", [&] { state(4, "PLAY"); doc.m_nEstCode = 0; }, 32920, false},
      {"save recording setting in VIEW", [&] { state(5, "VIEW"); }, 32883, true},
      {"save recording setting in ARM", [&] { state(6, "ARM"); }, 32883, false},
      {"segment scan with one segment", [&] { state(3, "READY"); frame->m_nSegmentCount = 1; }, 32947, false},
      {"segment scan with four", [&] { state(3, "READY"); frame->m_nSegmentCount = 4; }, 32947, true},
      {"segment scan in automatic segment change",
       [&] { state(3, "READY"); frame->m_nSegmentCount = 4; main.autoSegmentMode = 2; }, 32947, false},
      {"hide segment with two rows", [&] { state(3, "READY"); bar.segmentRows = 2; }, 32948, true},
      {"hide segment of all cameras, rows for each only", [&] { bar.segmentRows = 2; }, 32956, false},
      {"hide segment of all cameras, more rows", [&] { bar.segmentRows = 3; }, 32956, true},
      {"I.I. property while locked", [&] { main.locked = true; }, 32962, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a connected camera in READY with a recording.
    ctl->OnNodeState(1, 0);
    camera->numbers[jdid::kPlayRate] = (30 << 16) | 1;
    frame->m_bCamBusy = 0;
    doc.playing.store(0);
    main.autoSegmentMode = 0;
    main.locked = false;
    bar.segmentRows = 0;
    c.setUp();
    EXPECT_EQ(Enabled(c.id), c.enabled) << c.what;
  }
}

TEST_F(FrameFixture, SegmentItemsAreCheckedForTheCountOfAModelWithSegments) {
  frame->m_nSegmentCount = 4;
  doc.m_nOptionFlags = 1;
  EXPECT_EQ(Checked(32930), 1);
  EXPECT_EQ(Checked(32929), 0);
  doc.m_nOptionFlags = 0;
  EXPECT_EQ(Checked(32930), 0) << "no mark on a model without segments";
}

TEST_F(FrameFixture, LiveResolutionPopupTakesItsFirstItemsRuleAndGreysWhileMeasuring) {
  ctl->OnNodeState(1, 0);
  auto popupEnabled = [this] {
    pelmora::CCmdUI ui(32888, true);
    frame->OnCmdMsg(32888, &ui);
    return ui.IsEnableChanged() && ui.IsEnabled();
  };
  EXPECT_TRUE(popupEnabled());
  const FramePos start{0, 0};
  ASSERT_TRUE(doc.StartMeasurement(&start));
  EXPECT_FALSE(popupEnabled()) << "greyed while a measurement runs";
  EXPECT_TRUE(Enabled(32888)) << "the items keep their own rule";
  EXPECT_EQ(doc.EndMeasurement(false), 1);
  EXPECT_TRUE(popupEnabled());
}

// --- keys ---

TEST_F(FrameFixture, EscapeReachesTheEditAndEnterGoesToTheExposureApplyFirst) {
  QLineEdit edit;
  edit.setText("12");
  EXPECT_FALSE(frame->PreTranslateMessage(kKeyDown, 0x1B, &edit));
  EXPECT_EQ(edit.text().toStdString(), "12");
  EXPECT_FALSE(frame->Called("ApplyExposureOnEnter"));

  frame->exposureEnter = true;
  EXPECT_TRUE(frame->PreTranslateMessage(kKeyDown, 0x0D, &edit));
  EXPECT_TRUE(frame->Called("ApplyExposureOnEnter"));
  frame->exposureEnter = false;
  EXPECT_FALSE(frame->PreTranslateMessage(kKeyDown, 0x0D, &edit)) << "no bar edit has the focus";
}

// --- events ---

TEST_F(FrameFixture, ABlockRecordingTakesItsPositionFromTheSegmentFrameEvent) {
  doc.m_nRecordingKind = 2;
  Deliver(CZeloChildFrame::kMsgFrameChanged, 1, 40);
  EXPECT_FALSE(main.HasPrefix("SliderPos"));
  EXPECT_EQ(PosText(doc.CLuvexDoc::GetCurrentPos()), "0:0");

  Deliver(CZeloChildFrame::kMsgSegmentFrameChanged, 1, 40, 2);
  EXPECT_TRUE(main.Has("SliderPos 2:40"));
  EXPECT_EQ(PosText(doc.CLuvexDoc::GetCurrentPos()), "2:40");

  doc.m_nRecordingKind = 1;
  Deliver(CZeloChildFrame::kMsgFrameChanged, 1, 7);
  EXPECT_TRUE(main.Has("SliderPos 0:7"));
}

TEST_F(FrameFixture, AFrameThatIsNotActiveTakesNoPosition) {
  doc.SetActiveInFrame(false);
  for (int kind : {1, 2}) {
    doc.m_nRecordingKind = kind;
    Deliver(CZeloChildFrame::kMsgFrameChanged, 1, 40);
    Deliver(CZeloChildFrame::kMsgSegmentFrameChanged, 1, 41, 1);
  }
  EXPECT_FALSE(main.HasPrefix("SliderPos"));
  EXPECT_EQ(PosText(doc.CLuvexDoc::GetCurrentPos()), "0:0");
  EXPECT_TRUE(bar.Has("UpdateDocLists")) << "the list entry follows every camera";
}

TEST_F(FrameFixture, ParameterChangesAndTheirGuards) {
  // A play range the document is writing itself: nothing at all happens.
  doc.m_bPlayRangeBusy = 1;
  Deliver(CZeloChildFrame::kMsgParameterChanged, 1, 3037);
  EXPECT_TRUE(bar.events.empty());
  EXPECT_TRUE(main.events.empty());
  doc.m_bPlayRangeBusy = 0;
  Deliver(CZeloChildFrame::kMsgParameterChanged, 1, 3037);
  EXPECT_TRUE(bar.Has("UpdateDocLists"));
  EXPECT_TRUE(main.HasPrefix("SliderSubRange"));

  // The current segment changes: a switch is pending, except in the Detail dialog's segment
  // mode, during a refresh request or in automatic segment change.
  frame->m_bDetailSegmentMode = true;
  Deliver(CZeloChildFrame::kMsgParameterChanged, 1, jdid::kCurrentSegment);
  EXPECT_FALSE(frame->SegmentSwitchPending());
  frame->m_bDetailSegmentMode = false;
  main.autoSegmentMode = 1;
  Deliver(CZeloChildFrame::kMsgParameterChanged, 1, jdid::kCurrentSegment);
  EXPECT_FALSE(frame->SegmentSwitchPending());
  main.autoSegmentMode = 0;
  frame->OnZeloMessage(CZeloChildFrame::kMsgParameterRefresh, 1, jdid::kCurrentSegment);
  EXPECT_FALSE(frame->SegmentSwitchPending());
  Deliver(CZeloChildFrame::kMsgParameterChanged, 1, jdid::kCurrentSegment);
  EXPECT_TRUE(frame->SegmentSwitchPending());

  // Any other id takes the recording state from the camera; a camera not attached is ignored.
  camera->numbers[jdid::kMemoryEmpty] = 1;
  Deliver(CZeloChildFrame::kMsgParameterChanged, 1, 2010);
  EXPECT_EQ(frame->m_bCamBusy, 1);
  doc.m_bCameraAttached = 0;
  camera->numbers[jdid::kMemoryEmpty] = 0;
  bar.events.clear();
  Deliver(CZeloChildFrame::kMsgParameterChanged, 1, 2010);
  EXPECT_EQ(frame->m_bCamBusy, 1);
  EXPECT_TRUE(bar.events.empty());
}

TEST_F(FrameFixture, TheActiveCameraRefreshesWhatShowsTheChangedParameter) {
  camera->numbers[jdid::kCurrentBlock] = 3;
  camera->numbers[jdid::kPlayFrame] = 2;
  doc.SetFrameDisplayMode(1);
  struct Case {
    const char* what;
    int id;
    bool rangeBusy;
    std::vector<std::string> frameCalls;  // the panel controls refreshed
    std::vector<std::string> mainEvents;  // what the main frame was asked
  };
  const std::vector<Case> cases = {
      {"trigger mode", jdid::kRecTriggerSelect, false, {"Refresh 1355", "Refresh 2130"}, {}},
      {"recording frame rate in relative time", 2027, false, {"Refresh 1353"}, {"RefreshTimeBase"}},
      {"I.I. gain PLAY value", 3053, false, {"Refresh 1507"}, {}},
      {"current block", jdid::kCurrentBlock, false, {}, {"CurrentPosition 3:0"}},
      {"play frame", jdid::kPlayFrame, false, {}, {"CurrentPosition 2:0"}},
      {"play frame while the play range is written", jdid::kPlayFrame, true, {}, {}},
  };
  for (const Case& c : cases) {
    frame->calls.clear();
    main.events.clear();
    camera->sets.clear();
    doc.m_bPlayRangeBusy = c.rangeBusy ? 1 : 0;
    Deliver(CZeloChildFrame::kMsgParameterChanged, 1, c.id);
    std::vector<std::string> refreshed;
    for (const std::string& call : frame->calls)
      if (call.rfind("Refresh ", 0) == 0) refreshed.push_back(call);
    EXPECT_EQ(refreshed, c.frameCalls) << c.what;
    for (const std::string& event : c.mainEvents) EXPECT_TRUE(main.Has(event)) << c.what << ": " << event;
    if (c.mainEvents.empty()) {
      EXPECT_FALSE(main.HasPrefix("CurrentPosition")) << c.what;
      EXPECT_TRUE(camera->sets.empty()) << c.what << ": the camera's position is left alone";
    }
  }
  doc.m_bPlayRangeBusy = 0;

  // The memory's state reported after READY (a recording's inquiry) fills the selects again;
  // a report that leaves it as it was refreshes nothing more.
  for (const auto& [empty, refreshed] : {std::pair{1, true}, std::pair{1, false}, std::pair{0, true}}) {
    camera->numbers[jdid::kMemoryEmpty] = empty;
    frame->calls.clear();
    Deliver(CZeloChildFrame::kMsgParameterChanged, 1, jdid::kMemoryEmpty);
    EXPECT_EQ(frame->m_bCamBusy, empty);
    EXPECT_EQ(frame->Called("UpdateAllQuickSelects"), refreshed) << empty;
  }

  // A camera whose frame is not the active one refreshes no control.
  doc.SetActiveInFrame(false);
  frame->calls.clear();
  Deliver(CZeloChildFrame::kMsgParameterChanged, 1, 2027);
  EXPECT_FALSE(frame->Called("Refresh 1353"));
}

TEST_F(FrameFixture, EachReadyEndsOneWaitLevelAndArmMarksTheMemoryUnsaved) {
  devMain.waitDepth = 2;
  Mode(3);
  Mode(3);
  EXPECT_EQ(devMain.waitDepth, 0) << "two READY reports end two levels";

  devMain.waitDepth = 1;
  doc.m_nDocType = 5;
  doc.m_strSaveStatus = "Saved";
  Mode(6);
  EXPECT_EQ(devMain.waitDepth, 0);
  EXPECT_EQ(doc.m_nDocType, 1);
  EXPECT_EQ(doc.m_strSaveStatus, "Unsaved");
  EXPECT_TRUE(bar.Has("NoteArm"));
  EXPECT_EQ(frame->m_bArmPending, 1);
  frame->m_bCamBusy = 1;
  Mode(3);
  EXPECT_EQ(frame->m_bArmPending, 0) << "READY takes the pending ARM";
  EXPECT_EQ(doc.m_bPrevMemoryEmpty, 1);

  // The shared bars follow the active camera in READY.
  EXPECT_TRUE(main.Has("EnableSlider 1"));
  EXPECT_TRUE(main.Has("EditsReadOnly 0"));
  EXPECT_TRUE(main.Has("Icon 1042 206"));
  main.events.clear();
  Mode(5);
  EXPECT_TRUE(main.Has("EnableSlider 0"));
  EXPECT_TRUE(main.Has("EditsReadOnly 1"));
  EXPECT_TRUE(main.Has("Icon 1042 217"));
}

TEST_F(FrameFixture, ModeChangesOfACameraNotAttachedOnlyRefreshItsRows) {
  doc.m_bCameraAttached = 0;
  devMain.waitDepth = 1;
  Mode(3);
  EXPECT_EQ(devMain.waitDepth, 1);
  EXPECT_EQ(bar.events, (std::vector<std::string>{"UpdateDocLists", "UpdateDocumentState"}));
  EXPECT_TRUE(main.events.empty());
}

TEST_F(FrameFixture, DrpErrorIsNotRaisedWhileAMultiCameraDownloadRuns) {
  frame->m_errorTexts.push_back("DRP error 12");
  bar.downloading = true;
  Mode(3);
  EXPECT_FALSE(frame->DrpErrorShown());
  EXPECT_TRUE(boxes.calls().empty());
  bar.downloading = false;
  Mode(3);
  EXPECT_TRUE(frame->DrpErrorShown());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls().front().caption, "DrpError");
  EXPECT_NE(boxes.calls().front().text.find("DRP error 12"), std::string::npos);
}

TEST_F(FrameFixture, StateColoursComeFromTheTableOrTheDocumentsDefaults) {
  app.colours["VIEW"] = {1, 2, 3, 4, 5};
  Mode(5);
  EXPECT_EQ(doc.listColors[0], 1u);
  EXPECT_EQ(doc.listColors[4], 5u);
  Mode(3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(doc.listColors[i], doc.listColors[i + 5]) << i;
}

TEST_F(FrameFixture, TheColourCaptionFollowsTheFilterOfWhatIsShown) {
  camera->texts[jdid::kRecColourFilter] = "BW";
  camera->texts[jdid::kPlayColourFilter] = "RGB";
  doc.RefreshColourFilters();
  Mode(5);
  EXPECT_EQ(frame->ColourCaption(), "B/W");
  Mode(4);
  EXPECT_EQ(frame->ColourCaption(), "Color");
}

TEST_F(FrameFixture, TheDownloadStepGoesToTheBarOnlyDuringAMultiCameraDownload) {
  Mode(3);
  Deliver(CZeloChildFrame::kMsgDownloadStepDone, 1, 0);
  EXPECT_FALSE(bar.Has("ReportDownloadStep 6")) << "only in SAVE or DMENU";
  camera->numbers[jdid::kMode] = 8;
  doc.SetCameraMode(8);
  bar.downloading = true;
  Deliver(CZeloChildFrame::kMsgDownloadStepDone, 1, 0);
  EXPECT_TRUE(bar.Has("ReportDownloadStep 6"));
  EXPECT_TRUE(bar.Has("ContinueDownloadLoop"));
  EXPECT_EQ(frame->m_bDownloadFinished, 1);
}

// --- attach and release ---

TEST_F(FrameFixture, AttachSetsTheCameraUpAndMarksItUnsaved) {
  doc.m_bCameraAttached = 0;
  doc.m_nDocType = 5;
  camera->numbers[jdid::kNotify] = 0;
  camera->numbers[jdid::kLowLight] = 100;
  camera->numbers[pelmora::CZeloDoc::kParamLiveStream] = 0;
  camera->numbers[jdid::kSegmentCount] = 4;
  frame->OnCameraAttached(&doc);
  const std::vector<std::string>& sets = camera->sets;
  auto sent = [&](const std::string& set) { return std::find(sets.begin(), sets.end(), set) != sets.end(); };
  EXPECT_TRUE(sent("1029=1")) << "notifications on";
  EXPECT_TRUE(sent("1063=0")) << "low light OFF";
  EXPECT_TRUE(sent("1069=133")) << "live polling rate";
  EXPECT_TRUE(sent("1021=1")) << "live stream on";
  EXPECT_EQ(doc.m_nDocType, 1);
  EXPECT_EQ(doc.m_strSaveStatus, "Unsaved");
  EXPECT_EQ(doc.m_bCameraAttached, 1);
  EXPECT_EQ(frame->m_nSegmentCount, 4);
  EXPECT_EQ(frame->LastDocument(), &doc);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(FrameFixture, AFailedPollingRateWithTheLiveSettingOffSkipsTheUnsavedMark) {
  doc.m_bCameraAttached = 0;
  doc.m_nDocType = 5;
  doc.m_strSaveStatus = "Saved";
  app.liveOn = false;
  camera->refused.insert(pelmora::CZeloDoc::kParamLivePolling);
  frame->OnCameraAttached(&doc);
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls().front().text, "SetLivePolingRate Failed.(133)\n");
  EXPECT_EQ(doc.m_nDocType, 5);
  EXPECT_EQ(doc.m_strSaveStatus, "Saved");
  EXPECT_EQ(doc.m_bCameraAttached, 1) << "the attach itself goes on";
}

TEST_F(FrameFixture, DetachAndReleaseTakeTheCameraDown) {
  frame->OnCameraDetached();
  EXPECT_EQ(doc.m_strState, "Detached");
  EXPECT_EQ(doc.m_nDocType, 5);
  EXPECT_EQ(doc.m_bCameraAttached, 0);

  devMain.waitDepth = 1;
  frame->OnCameraReleased();
  EXPECT_EQ(frame->m_bCamBusy, 1);
  EXPECT_TRUE(main.Has("SliderRange 0:0 0:0"));
  EXPECT_EQ(devMain.waitDepth, 0);
  EXPECT_EQ(doc.m_strState, "Detached");
}

TEST_F(FrameFixture, AReleaseBehindAnotherWindowLeavesTheSliderToThatWindow) {
  doc.SetActiveInFrame(false);
  frame->OnCameraReleased();
  EXPECT_FALSE(main.HasPrefix("SliderRange")) << "the slider of the window in front";
  EXPECT_EQ(doc.m_strState, "Detached");
}

TEST_F(FrameFixture, ALiveSwitchGivesThePositionBackExceptToUnitModels) {
  const struct {
    const char* type;
    bool resent;
  } cases[] = {{"jdp5", false}, {"jdq5", false}, {"jdu5", false}, {"jdr5", true}, {"jdt4", true}};
  for (const auto& c : cases) {
    camera->texts[jdid::kDeviceType] = c.type;
    camera->sets.clear();
    devMain.events.clear();
    EXPECT_EQ(frame->SwitchLiveOutput(true, false), 1);
    const bool resent = std::find(camera->sets.begin(), camera->sets.end(), "3004=0") != camera->sets.end();
    EXPECT_EQ(resent, c.resent) << c.type;
    ASSERT_FALSE(devMain.events.empty());
    EXPECT_EQ(devMain.events.front().rfind("show:A Live/VideoOut is changed to", 0), 0u) << c.type;
    EXPECT_EQ(devMain.events.back(), "close");
  }
  EXPECT_TRUE(bar.Has("SetVideoOut 1")) << "VIDEOSEL on, VIDEO_OUT off";
  EXPECT_EQ(devMain.waitDepth, 0);
  doc.m_bCameraAttached = 0;
  EXPECT_EQ(frame->SwitchLiveOutput(true, false), 0) << "a camera not attached";
}

// --- requests ---

TEST_F(FrameFixture, ViewArmOutsideReadyAndViewEndsItsWaitAtOnce) {
  for (int mode : {4, 6, 7, 18}) {
    doc.SetCameraMode(mode);
    frame->OnViewArm();
    EXPECT_EQ(devMain.waitDepth, 0) << mode;
  }
  EXPECT_FALSE(bar.Has("ViewAll"));
  EXPECT_FALSE(bar.Has("ArmAll"));
  EXPECT_TRUE(main.Has("EnableButton 1042 0"));
  EXPECT_FALSE(main.Has("EnableButton 1042 1")) << "the update rule enables it again";

  doc.SetCameraMode(3);
  frame->OnViewArm();
  EXPECT_TRUE(bar.Has("ViewAll"));
  EXPECT_EQ(devMain.waitDepth, 1) << "the camera's VIEW ends the level";
  bar.canView = false;
  frame->OnViewArm();
  EXPECT_EQ(devMain.waitDepth, 1) << "a refused VIEW ends its level at once";
}

TEST_F(FrameFixture, AJdCameraWithoutItsHeadStopsView) {
  doc.SetCameraMode(3);
  bar.jdHeadsConnected = false;
  frame->OnViewArm();
  EXPECT_TRUE(bar.Has("WarnJdViewStopped"));
  EXPECT_FALSE(bar.Has("ViewAll"));
  EXPECT_EQ(devMain.waitDepth, 0);
}

TEST_F(FrameFixture, AFailedArmIsToldAndTheLiveStreamStillGoesOn) {
  doc.SetCameraMode(5);
  camera->numbers[pelmora::CZeloDoc::kParamLiveStream] = 0;
  bar.armAnswer = 2;
  frame->OnViewArm();
  EXPECT_TRUE(bar.Has("ArmAll"));
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls().back().text, "Failed Rec Command");
  EXPECT_EQ(devMain.waitDepth, 0);
  EXPECT_EQ(camera->numbers[pelmora::CZeloDoc::kParamLiveStream], 1);
}

TEST_F(FrameFixture, TriggerInArmRecordsAndLeavesTheWaitToTheCamera) {
  doc.SetCameraMode(6);
  frame->OnTrigger();
  EXPECT_TRUE(bar.Has("RecAll"));
  EXPECT_EQ(devMain.waitDepth, 1);
  EXPECT_TRUE(main.Has("EnableButton 1044 1"));

  devMain.waitDepth = 0;
  doc.SetCameraMode(3);
  frame->OnTrigger();
  EXPECT_EQ(devMain.waitDepth, 0);
  EXPECT_EQ(frame->m_bJumpPending, 1) << "the trigger frame is being shown";
}

// --- activation ---

TEST_F(FrameFixture, ActivatingAFrameWhoseCameraIsNotConnectedShowsTheIdleButtons) {
  Disconnect();
  frame->OnFrameActivate(true, nullptr);
  EXPECT_TRUE(main.Has("Icon 1037 199"));
  EXPECT_TRUE(main.Has("Icon 1112 209"));
  EXPECT_FALSE(main.HasPrefix("SliderRange")) << "no mode handling";
  EXPECT_TRUE(frame->Called("EnableIIControls 0"));
}

TEST_F(FrameFixture, ActivationRunsTheModeHandlingAndLeavesTheIIBarToTheNextJdFrame) {
  frame->OnFrameActivate(true, nullptr);
  EXPECT_TRUE(main.HasPrefix("SliderRange"));
  EXPECT_TRUE(main.Has("RefreshCameraWindow"));
  EXPECT_TRUE(bar.Has("UpdateDocStates"));

  TestZeloFrame next;
  frame->calls.clear();
  frame->OnFrameActivate(false, &next);
  EXPECT_FALSE(frame->Called("EnableIIControls 0"));
  EXPECT_FALSE(frame->Called("SetIIModeIcon 0"));
  QWidget other;
  frame->OnFrameActivate(false, &other);
  EXPECT_TRUE(frame->Called("EnableIIControls 0"));
  EXPECT_TRUE(frame->Called("SetIIModeIcon 0"));
}

// The frame with the program's main frame and its playback bar behind it.
class FrameOnTheMainFrame : public FrameFixture {
 protected:
  FrameOnTheMainFrame() : mainFrame(options) {
    pelmora::controlBarFactories().playback = [](pelmora::CMainFrame& main) {
      return std::make_unique<pelmora::CToolBarjd>(main.Options());
    };
    mainFrame.Create();
    manager.AttachMainFrame(&mainFrame);
    pelmora::InstallZeloFrameHosts();
    pelmora::ZeloFrameHosts& hosts = pelmora::CurrentZeloFrameHosts();
    hosts.bar = &bar;
    hosts.app = &app;
  }
  ~FrameOnTheMainFrame() override {
    pelmora::CurrentZeloLiveHosts() = live;
    pelmora::CurrentZeloPanelHosts() = panels;
    pelmora::CurrentZeloDownloadHosts() = downloads;
    pelmora::controlBarFactories() = factories;
  }
  pelmora::CToolBarjd& Bar() { return *dynamic_cast<pelmora::CToolBarjd*>(mainFrame.ToolBar()); }

  pelmora::ZeloLiveHosts live = pelmora::CurrentZeloLiveHosts();
  pelmora::ZeloPanelHosts panels = pelmora::CurrentZeloPanelHosts();
  pelmora::ZeloDownloadHosts downloads = pelmora::CurrentZeloDownloadHosts();
  pelmora::ControlBarFactories factories = pelmora::controlBarFactories();
  pelmora::CMainFrame mainFrame;
};

TEST_F(FrameOnTheMainFrame, ActivationInReadyGivesTheBarTheTimeBaseOfTheDisplayMode) {
  const struct {
    int mode;
    int docNumber;
    int label;
  } rows[] = {{1, doc.GetFrameRate(), 854}, {0, 0, 855}};
  ASSERT_GT(doc.GetFrameRate(), 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    doc.SetFrameDisplayMode(row.mode);
    frame->OnFrameActivate(true, nullptr);
    EXPECT_EQ(Bar().DocNumber(), row.docNumber);
    const std::string current = Bar().GetControlText(pelmora::CToolBarjd::IDC_CURRENT_FRAME);
    EXPECT_EQ(current.find('.') != std::string::npos, row.mode == 1) << current;
    EXPECT_EQ(Bar().findChild<QLabel*>(QStringLiteral("id1529"))->text().toStdString(), pelmora::LoadString(row.label));
  }
}

// The camera tells its segments after READY, on a connection with a recording in memory and
// after a recording: the bar of the window in front then takes the recording.
TEST_F(FrameOnTheMainFrame, ARecordingTheCameraReportsAfterReadyFillsTheBarInFront) {
  doc.m_nListTextMode = 1;
  camera->texts[jdid::kSegmentInfo] = "";
  frame->OnFrameActivate(true, nullptr);
  ASSERT_EQ(Bar().Blocks().GetCount(), 0);
  const struct {
    int id;
    const char* segments;
    int blocks;
  } rows[] = {{jdid::kMemoryEmpty, "2/0 240115103000 000 000 0..99/1 240115103005 000 000 0..49", 2},
              {jdid::kPlayFrameRange, "1/0 240115103000 000 000 0..19", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    camera->texts[jdid::kSegmentInfo] = row.segments;
    Deliver(CZeloChildFrame::kMsgParameterChanged, 1, row.id);
    EXPECT_EQ(Bar().Blocks().GetCount(), row.blocks);
    EXPECT_EQ(Bar().Blocks().ToText(), doc.GetBlockList().ToText());
  }
}

// --- close and the Detail settings dialog ---

TEST_F(FrameFixture, ClosingWhileTheControlHasConnectionsMarksNoRecording) {
  frame->m_bCamBusy = 0;
  frame->OnCloseFrame();
  EXPECT_EQ(frame->m_bCamBusy, 1) << "the scripted control reports one connection";
}

class ThrowingDialogs : public pelmora::IDevDialogFactory {
 public:
  pelmora::DevDialogResult Run(const pelmora::DevDialogRequest& request) override {
    dialogs.push_back(request.dialog);
    throw std::runtime_error("the dialog could not be made");
  }
  std::vector<pelmora::DevDialog> dialogs;
};

TEST_F(FrameFixture, AFailingDetailDialogIsToldAndTheFrameGoesOn) {
  ThrowingDialogs dialogs;
  pelmora::IDevDialogFactory* before = pelmora::SetDevDialogFactory(&dialogs);
  frame->m_detailSink = [](pw::UINT, pw::WPARAM, pw::LPARAM) {};
  EXPECT_EQ(frame->OnDetailSettings(), 0);
  pelmora::SetDevDialogFactory(before);
  EXPECT_EQ(dialogs.dialogs, (std::vector<pelmora::DevDialog>{pelmora::DevDialog::DetailSettings}));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls().front().text, "the dialog could not be made");
  EXPECT_FALSE(frame->m_detailSink) << "no events go to a dialog that is gone";
}

// --- the document template ---

TEST(ZeloTemplate, TheZeloTemplateMakesDocumentFrameAndView) {
  pelmora::AppOptions options;
  options.option.connectJdType = 2;
  options.option.frameRatePriority = 0;
  options.debug.enableIISensor = 1;
  options.zelo.lowLightJd = "250pps";
  pelmora::CDocManager manager;
  manager.SetOptions(&options);
  manager.MakeCurrent();
  manager.RegisterStandardTemplates();
  ASSERT_TRUE(pelmora::RegisterZeloDocuments(manager));
  pelmora::CDocTemplate* zelo = manager.GetTemplate(pelmora::kTmplZelo);
  ASSERT_NE(zelo, nullptr);
  std::string name;
  ASSERT_TRUE(zelo->GetDocString(name, pelmora::CDocTemplate::docName));
  EXPECT_EQ(name, "ZELO");
  auto* doc = dynamic_cast<pelmora::CZeloDoc*>(zelo->OpenDocumentFile("", false));
  ASSERT_NE(doc, nullptr);
  auto* frame = dynamic_cast<CZeloChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetZeloDoc(), doc);
  EXPECT_NE(dynamic_cast<pelmora::CZeloView*>(frame->GetActiveView()), nullptr);
  // The document reads the program's options, and what it changes goes back into them.
  pelmora::ZeloDocOptions& read = pelmora::CurrentZeloDocOptions();
  EXPECT_EQ(read.connectJdType, 2);
  EXPECT_EQ(read.frameRatePriority, 0);
  EXPECT_EQ(read.enableIISensor, 1);
  EXPECT_EQ(read.lowLightJd, "250pps");
  read.lowLightJd = "500pps";
  read.pkvdDownloadRange = 1;
  ASSERT_TRUE(read.store);
  read.store(read);
  EXPECT_EQ(options.zelo.lowLightJd, "500pps");
  EXPECT_EQ(options.option.pkvdDownloadRange, 1);
  zelo->CloseDocument(doc);
  pelmora::CurrentZeloDocOptions() = pelmora::ZeloDocOptions{};
  pelmora::CurrentZeloFrameHosts() = pelmora::ZeloFrameHosts{};
}

}  // namespace
}  // namespace jd_test
