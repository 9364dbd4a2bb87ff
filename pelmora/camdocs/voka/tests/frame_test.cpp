// The VOKA Eye child frame offscreen on a document with a scripted controller: the commands it
// keeps greyed, loop playback as the normal playback, the Black Balance and SensorGain controls
// by camera state, a download byte count past 32 bits, the custom shutter's refusal and its
// restore on Cancel, and a screenshot of the frame showing a live image (voka-frame.png).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/V4View.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "pelmora/camdocs/voka/tests/ScriptedVokaCtl.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"

namespace pelmora {
namespace {

using voka_test::ScriptedVokaCtl;

class RecordingV4Frame : public CV4ChildFrame {
 public:
  void OnPlayback() override { ++playbacks; }
  int playbacks = 0;
};

// A JD-series document as the collective custom shutter meets it.
class JdShutterDoc : public testing::FrameTestDoc {
 public:
  JdShutterDoc() { m_nDocType = 6; m_nNode = 7; }
  std::string GetRecShutterText() override { return "1/2000"; }
  std::string GetRecCustomShutterText() override { return "3us"; }
  int SetCustomShutterText(const std::string& text) override {
    calls.push_back("SetCustomShutterText " + text);
    return 1;
  }
  int SetShutterText(const std::string& text) override {
    calls.push_back("SetShutterText " + text);
    return 1;
  }
};

class PostRecorder : public ICameraChildFrame {
 public:
  std::vector<std::pair<platform::window::WPARAM, platform::window::LPARAM>> posts;
  bool PostFrameMessage(platform::window::UINT, platform::window::WPARAM w, platform::window::LPARAM l) override {
    posts.emplace_back(w, l);
    return true;
  }
  int AddWarning(int, int, const std::string&) override { return 0; }
  void SetContDownloadDlg(void*) override {}
  void SaveStarted(int, const std::string&) override {}
  void Saving(int, const std::string&) override {}
  void SaveEnd(int) override {}
  void FcStart(int, const std::string&) override {}
  void FcIng(int, const std::string&) override {}
  void SetLiveBitmap(int, intptr_t, uint32_t) override {}
  void VokaSaveProgress(int64_t, int64_t) override {}
  void VokaSaveEnd() override {}
  void StopDownload() override {}
  void ShowQueryBusy(bool) override {}
  int AskAutoConvertSettings(int, bool, const std::map<std::string, int64_t>&,
                             const std::map<std::string, int64_t>&) override {
    return 0;
  }
  int InitCameraFrame() override { return 0; }
  void RefreshCamera(int) override {}
  void Activate() override {}
  void Redraw() override {}
  void SetNotReadyAfterRecording(bool) override {}
  void NoteRecordingEmpty() override {}
  void PostLiveRedraw() override {}
};

struct V4FrameWorld : ::testing::Test {
  V4FrameWorld() {
    manager.SetOptions(&options);
    manager.MakeCurrent();
    CurrentDevFrameHosts() = DevFrameHosts{&bar, &main, DevFrameParamBars{&panel, &toolBar, nullptr}};
    for (auto [parent, checkId, comboId] : {std::tuple{&panel, 1374, 1356}, std::tuple{&toolBar, 1375, 1365}}) {
      auto* box = new QCheckBox(parent);
      box->setObjectName(QStringLiteral("id%1").arg(checkId));
      auto* combo = new QComboBox(parent);
      combo->setObjectName(QStringLiteral("id%1").arg(comboId));
    }
    docHosts = CurrentV4DocHosts();
    frameHosts = CurrentV4FrameHosts();
    CurrentV4DocHosts() = {};
    CurrentV4FrameHosts() = {};
    ctl.values = {{3501, "0"}, {3998, "0 99"}, {3001, "0 0"}, {2026, "CUSTOM"}, {2033, "12500 1000000000 0"}};
    doc.m_nNode = 1;
    doc.SetController(&ctl);
    doc.SetStateText("READY");
    view = new CV4View();
    doc.AddView(view);
    frame = std::make_unique<RecordingV4Frame>();
    frame->SetActiveView(view);
    frame->setWidget(view->GetWidget());
    frame->RegisterParamHandlers();
    CurrentV4FrameHosts().enableBlackBalance = [this](bool on) { blackBalance = on; };
    CurrentV4FrameHosts().enableSensorGain = [this](bool on) { sensorGain = on; };
  }
  ~V4FrameWorld() override {
    doc.RemoveView(view);
    frame.reset();
    CurrentDevFrameHosts() = DevFrameHosts{};
    CurrentV4DocHosts() = docHosts;
    CurrentV4FrameHosts() = frameHosts;
  }
  bool Enabled(int id) {
    CCmdUI ui(id);
    frame->OnCmdMsg(id, &ui);
    return ui.IsEnabled();
  }

  AppOptions options;
  CDocManager manager;
  testing::RecordingFrameBar bar;
  testing::RecordingFrameMain main;
  V4DocHosts docHosts;
  V4FrameHosts frameHosts;
  QWidget panel, toolBar;
  ScriptedVokaCtl ctl;
  CV4Doc doc;
  CV4View* view = nullptr;  // the frame's (its widget)
  std::unique_ptr<RecordingV4Frame> frame;
  bool blackBalance = false, sensorGain = false;
};

TEST_F(V4FrameWorld, CommandsOfOtherCamerasStayGreyedAndLoopPlaybackPlays) {
  for (const int id : CV4ChildFrame::kAlwaysDisabled) EXPECT_FALSE(Enabled(id)) << id;
  frame->OnCmdMsg(CV4ChildFrame::kCmdLoopPlayback, nullptr);
  EXPECT_EQ(frame->playbacks, 1);
}

TEST_F(V4FrameWorld, BlackBalanceAndSensorGainFollowTheCameraState) {
  struct Row {
    const char* state;
    bool blackBalance, sensorGain;
  };
  for (const Row& r : {Row{"READY", true, false}, Row{"VIEW", true, true}, Row{"ARM", false, false}}) {
    doc.SetStateText(r.state);
    EXPECT_EQ(Enabled(CV4ChildFrame::kCmdBlackBalance), r.blackBalance) << r.state;
    EXPECT_EQ(Enabled(CV4ChildFrame::kCmdSensorGain), r.sensorGain) << r.state;
    blackBalance = sensorGain = !r.blackBalance;
    frame->OnFrameActivate(true);
    EXPECT_EQ(blackBalance, r.blackBalance) << r.state;
    EXPECT_EQ(sensorGain, r.sensorGain) << r.state;
  }
  // Activating a connected camera holds the main window and its wait cursor while the camera
  // is read, with the message of the live output in between.
  QWidget mainWindow;
  main.window = &mainWindow;
  main.events.clear();
  main.waitDepth = 0;
  frame->OnFrameActivate(true);
  EXPECT_EQ(main.waitDepth, 0);
  EXPECT_TRUE(mainWindow.isEnabled());
  ASSERT_EQ(main.events.size(), 2u);
  EXPECT_EQ(main.events[0].rfind("show:A Live/VideoOut is changed to", 0), 0u) << main.events[0];
  EXPECT_EQ(main.events[1], "close");
  main.window = nullptr;

  // A selection in the camera list bar's combo sets the recording sensor gain, in VIEW only.
  QComboBox combo;
  combo.addItems({"0db", "6db", "12db"});
  CurrentV4FrameHosts().sensorGainCombo = [&] { return &combo; };
  ctl.values[6201] = "0";
  doc.SetStateText("VIEW");
  frame->OnFrameActivate(true);
  emit combo.activated(2);
  EXPECT_EQ(ctl.values[6201], "2");
  frame->OnFrameActivate(false);
  emit combo.activated(1);
  EXPECT_EQ(ctl.values[6201], "2");

  // The bar's lock greys both.
  CurrentV4FrameHosts().controlsLocked = [] { return true; };
  doc.SetStateText("VIEW");
  EXPECT_FALSE(Enabled(CV4ChildFrame::kCmdBlackBalance));
  EXPECT_FALSE(Enabled(CV4ChildFrame::kCmdSensorGain));
}

TEST_F(V4FrameWorld, DownloadByteCountGoesPastThirtyTwoBits) {
  // The bar hands on the event's word as the first argument: 0 at every report of node 0. Only
  // the first report after the document started a save is that save's start.
  doc.m_nNode = 0;
  ASSERT_EQ(doc.SaveFrameRange("/data/cam/a.pkv", {0, 0}, {0, 9}), 1);
  frame->VokaSaveProgress(0, 6000000000LL);
  EXPECT_EQ(frame->m_strSaveSize, "6000000000");
  EXPECT_EQ(frame->DownloadedBytes(), 0u);
  frame->VokaSaveProgress(0, 4294967295LL);
  frame->VokaSaveProgress(0, 2);
  EXPECT_EQ(frame->DownloadedBytes(), 4294967297ull);
  EXPECT_EQ(frame->m_strSaveProgress, "4294967297");
  // A new save counts from 0 again; an abort asked for stops the camera at the next report.
  ASSERT_EQ(doc.SaveFrameRange("/data/cam/b.pkv", {0, 0}, {0, 9}), 1);
  frame->VokaSaveProgress(0, 10);
  EXPECT_EQ(frame->m_strSaveSize, "10");
  doc.SetStateText("SAVE");
  ctl.stopCode = kCodeReady;
  doc.RequestSaveAbort();
  ctl.commands.clear();
  frame->VokaSaveProgress(0, 5);
  EXPECT_EQ(frame->DownloadedBytes(), 5u);
  EXPECT_EQ(ctl.commands, std::vector<std::string>{"Stop"});
  doc.SetStateText("READY");
  // A save the camera refused reports no start: the next report stays a progress step.
  ctl.refuseCommands = true;
  EXPECT_EQ(doc.SaveFrameRange("/data/cam/c.pkv", {0, 0}, {0, 9}), 0);
  ctl.refuseCommands = false;
  frame->VokaSaveProgress(0, 1);
  EXPECT_EQ(frame->DownloadedBytes(), 6u);
}

TEST_F(V4FrameWorld, AnAbortAskedForStopsTheSaveAndOnlyAnUnconfirmedStopIsAFailure) {
  // The camera answers the Stop of its save once the save has ended, with the code of the save's
  // stop: the abort is done. A silent camera answers nothing within the command time-out: the
  // failure is told and the abort stays asked for.
  constexpr int kCommandTimeoutMs = 300;
  doc.SetCommandTimeout(kCommandTimeoutMs);
  ctl.stopCode = kCodeReady;
  struct Case {
    bool answered;
    bool failed;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    doc.SetStateText("READY");
    ASSERT_EQ(doc.SaveFrameRange("/data/cam/a.pkv", {0, 0}, {0, 9}), 1);
    frame->VokaSaveProgress(0, 10);
    doc.SetStateText("SAVE");
    doc.RequestSaveAbort();
    ctl.stopAnswered = c.answered;
    ctl.commands.clear();
    ctl.waitErrors.clear();
    const auto since = std::chrono::steady_clock::now();
    frame->VokaSaveProgress(0, 5);
    const auto took = std::chrono::steady_clock::now() - since;
    EXPECT_EQ(ctl.commands, std::vector<std::string>{"Stop"}) << c.answered;
    EXPECT_EQ(ctl.waitErrors.size(), c.failed ? 1u : 0u) << c.answered;
    EXPECT_EQ(doc.IsSaveAbortRequested(), c.failed) << c.answered;
    if (!c.failed) {
      EXPECT_LT(took, std::chrono::milliseconds(kCommandTimeoutMs)) << c.answered;
    }
    EXPECT_EQ(frame->DownloadedBytes(), 5u);
  }
  ctl.stopAnswered = true;
}

TEST_F(V4FrameWorld, ViewArmTriggerAndDownloadStepByCameraState) {
  std::vector<std::string> asked;
  V4FrameHosts& hosts = CurrentV4FrameHosts();
  int armAnswer = 2;  // the bar's ARM of all cameras failed
  hosts.armAll = [&] { asked.push_back("ArmAll"); return armAnswer; };
  hosts.recAll = [&] { asked.push_back("RecAll"); return 1; };
  hosts.reportDownloadStep = [&](CV4Doc&) { asked.push_back("ReportDownloadStep"); };
  bool downloading = false;
  hosts.isDownloading = [&] { return downloading; };

  // A request that went out keeps its wait cursor for the camera's next mode; one that did not,
  // or a state without a request, ends it at once.
  doc.SetStateText("READY");
  ctl.refuseCommands = true;
  frame->OnViewArm();
  EXPECT_EQ(main.waitDepth, 0);
  ctl.refuseCommands = false;
  ctl.commands.clear();
  frame->OnViewArm();  // READY: live on and the camera's VIEW
  EXPECT_EQ(ctl.commands, (std::vector<std::string>{"LiveStart", "View"}));
  EXPECT_EQ(main.waitDepth, 1);
  doc.SetStateText("VIEW");
  frame->OnViewArm();
  EXPECT_EQ(main.waitDepth, 1);
  armAnswer = 1;
  frame->OnViewArm();
  EXPECT_EQ(main.waitDepth, 2);
  doc.SetStateText("ARM");
  frame->OnTrigger();
  EXPECT_EQ(main.waitDepth, 3);
  doc.SetStateText("WAIT");
  frame->OnViewArm();  // nothing in other states
  frame->OnTrigger();
  EXPECT_EQ(main.waitDepth, 3);
  EXPECT_EQ(asked, (std::vector<std::string>{"ArmAll", "ArmAll", "RecAll"}));

  // Before the rate of a fast run returns, the camera is stopped.
  ctl.commands.clear();
  EXPECT_EQ(frame->WaitSameCameraReady(), 0);
  EXPECT_EQ(ctl.commands, std::vector<std::string>{"Stop"});

  // The download step: during the bar's download the save is ended and reported, else stopped.
  ctl.commands.clear();
  frame->OnApp6Msg(1, 0);
  EXPECT_EQ(ctl.commands, std::vector<std::string>{"Stop"});
  EXPECT_EQ(frame->m_bSaveEndDone, 0);
  downloading = true;
  frame->OnApp6Msg(1, 0);
  EXPECT_TRUE(doc.IsSaveAbortRequested());
  EXPECT_EQ(frame->m_bSaveEndDone, 1);
  EXPECT_EQ(asked.back(), "ReportDownloadStep");
}

TEST_F(V4FrameWorld, ModeChangeNotesTheStepAndOnlyTheActiveCameraDrivesTheList) {
  std::vector<int> selected;
  int noted = 0;
  V4FrameHosts& hosts = CurrentV4FrameHosts();
  hosts.selectSensorGain = [&](int index) { selected.push_back(index); };
  hosts.noteDocState = [&](CV4Doc& d) { noted += &d == &doc; };
  ctl.values[6201] = "2";
  doc.SetStateText("VIEW");
  sensorGain = blackBalance = false;
  frame->OnCameraModeChanged(1, 0);
  EXPECT_EQ(doc.m_nModeSteps & 0xFC, 128);  // VIEW is no step from the start
  EXPECT_TRUE(selected.empty());           // another camera's frame is active
  EXPECT_FALSE(sensorGain || blackBalance);
  EXPECT_EQ(noted, 1);

  doc.SetActiveInFrame(true);
  doc.SetStateText("READY");
  frame->OnCameraModeChanged(1, 0);
  EXPECT_EQ(doc.m_nModeSteps & 0xFC, 64);
  doc.SetStateText("VIEW");
  frame->OnCameraModeChanged(1, 0);
  EXPECT_EQ(doc.m_nModeSteps & 0xFC, 32);
  EXPECT_EQ(selected, std::vector<int>{2});
  EXPECT_TRUE(sensorGain && blackBalance);
  EXPECT_EQ(noted, 3);
  doc.SetActiveInFrame(false);
}

TEST_F(V4FrameWorld, SensorGainChangesInViewRefreshTheBBSensorGainWindow) {
  std::vector<int> selected;
  int refreshed = 0;
  V4FrameHosts& hosts = CurrentV4FrameHosts();
  hosts.selectSensorGain = [&](int index) { selected.push_back(index); };
  hosts.refreshSensorGainWindow = [&] { ++refreshed; };
  auto paramChanged = [&](int id) {
    platform::window::WPARAM w = 0;
    platform::window::LPARAM l = 0;
    PackFrameMessage(FrameMessageArgs{1, id}, w, l);
    frame->OnParameterChangedMsg(w, l);
  };
  ctl.values[6201] = "0";

  // Outside VIEW neither a choice nor a gain change reaches the camera or the window.
  doc.SetStateText("READY");
  frame->OnSensorGainSelect(2);
  paramChanged(6201);
  EXPECT_EQ(ctl.values[6201], "0");
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(refreshed, 0);

  doc.SetStateText("VIEW");
  frame->OnSensorGainSelect(1);
  EXPECT_EQ(ctl.values[6201], "1");
  EXPECT_EQ(refreshed, 1);
  frame->OnSensorGainSelect(-1);  // no item chosen
  EXPECT_EQ(refreshed, 1);

  ctl.values[6201] = "2";
  paramChanged(6201);
  EXPECT_EQ(selected, std::vector<int>{2});
  EXPECT_EQ(refreshed, 2);

  // The active camera's mode change selects its gain in the window too.
  doc.SetActiveInFrame(true);
  frame->OnCameraModeChanged(1, 0);
  EXPECT_EQ(selected, (std::vector<int>{2, 2}));
  EXPECT_EQ(refreshed, 3);
  doc.SetActiveInFrame(false);
}

TEST_F(V4FrameWorld, CustomShutterCancelRestoresEveryCamera) {
  JdShutterDoc jd;
  PostRecorder jdFrame, vokaFrame;
  std::vector<std::string> messages;
  int dialogs = 0;
  V4FrameHosts& hosts = CurrentV4FrameHosts();
  hosts.connectedCameras = [&] { return std::vector<CDevCtlDoc*>{&doc, &jd}; };
  hosts.frameOf = [&](CDevCtlDoc& d) -> ICameraChildFrame* { return &d == &jd ? &jdFrame : &vokaFrame; };
  hosts.message = [&](const std::string& text) { messages.push_back(text); };

  auto* check = toolBar.findChild<QCheckBox*>("id1375");
  auto* combo = toolBar.findChild<QComboBox*>("id1365");
  EXPECT_FALSE(frame->OnCustomShutter(true));  // not checked: nothing runs
  EXPECT_EQ(dialogs, 0);
  check->setChecked(true);
  hosts.runCustomShutter = [&](std::vector<CDevCtlDoc*>& docs) {
    ++dialogs;
    EXPECT_EQ(docs.size(), 2u);
    EXPECT_FALSE(combo->isEnabled());
    ctl.sets.clear();
    return false;  // Cancel
  };
  EXPECT_FALSE(frame->OnCustomShutter(true));
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(check->isChecked());
  EXPECT_TRUE(combo->isEnabled());
  // The custom value first, then the shutter: the VOKA Eye's own texts, and the JD camera's.
  EXPECT_EQ(ctl.sets, (std::vector<std::pair<int, std::string>>{{2033, "12500"}, {2026, "CUSTOM"}}));
  EXPECT_EQ(jd.calls, (std::vector<std::string>{"IsCameraConnected", "SetCustomShutterText 3us",
                                               "SetShutterText 1/2000"}));
  ASSERT_EQ(jdFrame.posts.size(), 1u);
  EXPECT_EQ(jdFrame.posts[0].second, 2019);
  ASSERT_EQ(vokaFrame.posts.size(), 1u);
  EXPECT_EQ(vokaFrame.posts[0].second, 2026);
  EXPECT_TRUE(messages.empty());

  // Without a custom-shutter text holding a number before "us" (a camera that is not
  // connected reads none) the command is refused before the dialog.
  ctl.connected = false;
  panel.findChild<QCheckBox*>("id1374")->setChecked(true);
  EXPECT_FALSE(frame->OnCustomShutter(false));
  EXPECT_FALSE(panel.findChild<QCheckBox*>("id1374")->isChecked());
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("cannot use a custom-shutter."), std::string::npos);
}

// A head of a multi-head QV camera at the STANDARD timing.
class QvHeadDoc : public testing::FrameTestDoc {
 public:
  QvHeadDoc(uint16_t node, int headKind) {
    m_nNode = node;
    m_tableEntry.devType = "qv5 ";
    m_tableEntry.cid = "A";
    m_tableEntry.headKind = headKind;
  }
  std::string GetRecExposureModeText() override { return "STANDARD"; }
};

// The collective custom shutter goes to the dialog through the bar's thinning: the two heads of
// one camera at STANDARD take it once, through the first head.
TEST_F(V4FrameWorld, CollectiveCustomShutterSetsOneHeadPerCamera) {
  QvHeadDoc head2(8, 2), head4(9, 4);
  std::vector<CDevCtlDoc*> shown;
  V4FrameHosts& hosts = CurrentV4FrameHosts();
  hosts.connectedCameras = [&] { return std::vector<CDevCtlDoc*>{&doc, &head2, &head4}; };
  hosts.checkSameSettings = &CZeloBar::CheckSameSettings;
  hosts.runCustomShutter = [&](std::vector<CDevCtlDoc*>& docs) {
    shown = docs;
    return true;
  };
  toolBar.findChild<QCheckBox*>("id1375")->setChecked(true);
  EXPECT_TRUE(frame->OnCustomShutter(true));
  EXPECT_EQ(shown, (std::vector<CDevCtlDoc*>{&doc, &head2}));
}

TEST_F(V4FrameWorld, LiveRateSwitchSendsFifteenOrOffToAllCameras) {
  frame->ApplyLowLightSwitch(true, 0, true, nullptr);
  frame->ApplyLowLightSwitch(false, 0, true, nullptr);
  std::vector<std::string> applied;
  for (const std::string& e : bar.events)
    if (e.rfind("ApplyToAll", 0) == 0) applied.push_back(e);
  EXPECT_EQ(applied, (std::vector<std::string>{"ApplyToAll 101 15pps", "ApplyToAll 101 OFF"}));
}

// A new play range of the camera: its one block takes the range, the range marks follow, and the
// playback bar's slider gets the range text of the window in front.
TEST_F(V4FrameWorld, NewPlayRangeReachesTheBlockListTheMarksAndTheSlider) {
  ctl.values[3046] = "1/0 261218031502 0 0";
  ctl.values[3012] = "0 10 20";
  doc.RefreshBlockInfo();
  doc.SetActiveInFrame(true);
  auto report = [&] { frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, doc.m_nNode, 3012); };
  ctl.values[3012] = "0 30 40";
  main.events.clear();
  report();
  ASSERT_EQ(doc.blockList.GetCount(), 1);
  EXPECT_EQ(doc.blockList.GetBlock(0).dlStart, 30);
  EXPECT_EQ(doc.blockList.GetBlock(0).dlEnd, 40);
  EXPECT_EQ(doc.GetRangeStart(), (FramePos{0, 30}));
  EXPECT_EQ(doc.GetRangeEnd(), (FramePos{0, 40}));
  EXPECT_EQ(main.events, (std::vector<std::string>{"rangeText:1/0 261218031502 0 0 30...40"}));

}

TEST_F(V4FrameWorld, AttachReadsTheCameraAndReleaseDetaches) {
  ctl.values[3012] = "0 10 20";
  ctl.values[3046] = "1/0 261218031502 0 0";
  ASSERT_EQ(frame->InitCameraFrame(), 1);
  EXPECT_TRUE(frame->IsAttached());
  EXPECT_FALSE(frame->NoRecording());
  // The play range is sent back as the camera has it, and the live image switched on.
  const auto sets = ctl.sets;
  EXPECT_NE(std::find(sets.begin(), sets.end(), std::pair<int, std::string>{3012, "0 10 20"}), sets.end());
  EXPECT_NE(std::find(ctl.commands.begin(), ctl.commands.end(), "LiveStart"), ctl.commands.end());
  // Release: "Detached" with its colours, and one wait cursor ended.
  CurrentV4DocHosts().endWaitCursor = [this] { main.EndWaitCursor(); };
  for (int i = 0; i < CV4Doc::kStateColourCount; ++i) doc.listColors[i] = 9;
  main.waitDepth = 2;
  ASSERT_EQ(frame->DetachCamera(), 1);
  EXPECT_FALSE(frame->IsAttached());
  EXPECT_EQ(doc.m_strState, "Detached");
  EXPECT_EQ(main.waitDepth, 1);
  EXPECT_EQ(doc.StateColours(), std::vector<uint32_t>(doc.listColors + 5, doc.listColors + 10));
}

// Attach clears the slider, gives the document the kind the bar derives and, without live
// images, a picture of the camera's frame size; release clears the slider of the window in
// front, ends a command still waiting for the camera, takes the bar's kind again and gives the
// main window back.
TEST_F(V4FrameWorld, AttachAndReleaseStepsClearTheSliderTakeTheKindAndEndTheWait) {
  int slidersCleared = 0;
  CurrentV4FrameHosts().clearSlider = [&] { ++slidersCleared; };
  CurrentV4FrameHosts().docKind = [](CV4Doc& d) { return d.m_strState == "Detached" ? 7 : 3; };
  CurrentV4DocHosts().liveDisplay = [] { return false; };
  ctl.values[2503] = "360x412";
  ASSERT_EQ(frame->InitCameraFrame(), 1);
  EXPECT_EQ(slidersCleared, 1);
  ASSERT_NE(doc.GetFrameBitmap(), nullptr) << "no picture without live images";
  EXPECT_EQ(doc.GetFrameBitmap()->width(), 360);
  EXPECT_EQ(doc.GetFrameBitmap()->height(), 412);
  CurrentV4DocHosts().liveDisplay = [] { return true; };
  ASSERT_EQ(frame->InitCameraFrame(), 1);
  EXPECT_EQ(doc.GetDocKind(), 3);

  QWidget mainWindow;
  mainWindow.setEnabled(false);
  main.window = &mainWindow;
  doc.SetActiveInFrame(true);
  // A set still waiting when the camera goes: the release ends its wait (the camera's answer
  // after it is not taken).
  ctl.duringSet = [&](int, const std::string&) { frame->DetachCamera(); };
  EXPECT_FALSE(ctl.SetAndWait(1, 6201, "1"));
  EXPECT_EQ(ctl.PendingCode(), 0);
  EXPECT_EQ(slidersCleared, 3);
  EXPECT_EQ(doc.GetDocKind(), 7);
  EXPECT_TRUE(mainWindow.isEnabled());

  // The camera's disconnection while the bar closes every camera releases it as well, but the
  // main window stays as the bar holds it until the other cameras have closed too.
  ASSERT_EQ(frame->InitCameraFrame(), 1);
  mainWindow.setEnabled(false);
  frame->OnCameraGone(1);
  EXPECT_FALSE(frame->IsAttached());
  EXPECT_EQ(doc.m_strState, "Detached");
  EXPECT_EQ(doc.GetDocKind(), 7);
  EXPECT_FALSE(mainWindow.isEnabled());
  main.window = nullptr;
}

TEST_F(V4FrameWorld, ScreenshotWithALiveImage) {
  std::vector<uint8_t>& block = doc.LiveBlock();
  block.assign(kVokaLiveBlockBytes, 0);
  block[24] = 360 & 0xFF;
  block[25] = 360 >> 8;
  block[26] = 412 & 0xFF;
  block[27] = 412 >> 8;
  for (size_t y = 0; y < 412; ++y)
    for (size_t x = 0; x < 360; ++x) {
      uint8_t* p = block.data() + 96 + (y * 360 + x) * 3;
      p[0] = static_cast<uint8_t>(x * 255 / 359);
      p[1] = static_cast<uint8_t>(y * 255 / 411);
      p[2] = static_cast<uint8_t>(255 - x * 255 / 359);
    }
  ASSERT_EQ(doc.ShowLiveImage(), 1);
  doc.UpdateAllViews(nullptr);
  frame->resize(400, 460);
  frame->show();
  const QImage shot = frame->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(out) + "/voka-frame.png")));
  }
}

}  // namespace
}  // namespace pelmora
