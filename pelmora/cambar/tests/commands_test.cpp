// Group commands over every camera, the command-end and reply handlers, and the cycles that
// wait for every camera: recording end, JD synchronisation and the lens-control mode.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <cstring>

#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/settings/AppOptions.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace dispid = pelmora::zeloax3_dispid;

std::string V3Call(int id, const std::string& args) { return std::to_string(id) + "(" + args + ")"; }

TEST(ZeloBarGroupCommands, RecAllByHubAndRecordNodes) {
  struct Case {
    std::vector<int16_t> hub, rec;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{{4}, {1, 2}, {V3Call(dispid::KHubTrig2, "4"), V3Call(dispid::Rec2, "1"), V3Call(dispid::Rec2, "2")}},
                        Case{{}, {1, 2}, {V3Call(dispid::Rec2, "0")}},
                        Case{{}, {}, {}}}) {
    BarFixture f;
    f.bar->HubTriggerNodes() = c.hub;
    f.bar->JdRecNodes() = c.rec;
    f.v3->ClearCalls();
    EXPECT_EQ(f.bar->RecAll(), c.calls.empty() ? 0 : 1);
    EXPECT_EQ(f.v3->Calls(), c.calls);
    EXPECT_TRUE(f.v5->commands.empty());
    EXPECT_TRUE(f.v6->commands.empty());
    EXPECT_EQ(f.frame.waitDepth, 0);
  }
  // Only WK cameras: nothing to the control, one Rec-and-wait to the V6 controller.
  BarFixture f;
  f.Add(kDocTypeWk, 1);
  f.v6->connected = {1};
  f.v3->ClearCalls();
  f.bar->RecAll();
  EXPECT_TRUE(f.v3->Calls().empty());
  EXPECT_EQ(f.v6->commands, (std::vector<std::string>{"Rec(0)"}));
  EXPECT_TRUE(f.v5->commands.empty());
}

TEST(ZeloBarGroupCommands, ArmJdAnswersAReadyCameraWithView) {
  BarFixture f;
  EXPECT_EQ(f.bar->ArmJd(), 1);  // no JD camera
  EXPECT_EQ(f.bar->ArmV5(), 1);
  EXPECT_EQ(f.bar->ArmV6(), 1);
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  jd.m_strState = "READY";
  f.v3->ClearCalls();
  EXPECT_EQ(f.bar->ArmJd(), 1);  // the View result
  EXPECT_EQ(f.v3->Calls(), (std::vector<std::string>{V3Call(dispid::View2, "0")}));
  EXPECT_TRUE(f.bar->JdViewBeforeArm());
  jd.m_strState = "VIEW";
  f.v3->ClearCalls();
  EXPECT_EQ(f.bar->ArmJd(), 0);  // still waiting for the View: nothing sent
  EXPECT_TRUE(f.v3->Calls().empty());
  f.bar->ClearJdViewBeforeArm();
  EXPECT_EQ(f.bar->ArmJd(), 1);
  EXPECT_EQ(f.v3->Calls(), (std::vector<std::string>{V3Call(dispid::Arm2, "0")}));
}

TEST(ZeloBarGroupCommands, StopAllAndReadinessOverEmptyGenerations) {
  BarFixture f;
  EXPECT_EQ(f.bar->StopAll(), 0);  // nothing issued
  EXPECT_TRUE(f.v3->Calls().empty());
  EXPECT_EQ(f.bar->NoQvInInit(), 1);
  EXPECT_EQ(f.bar->NoWkInInit(), 1);
  FakeBarDoc& voka = f.Add(kDocTypeVoka, 1, "voka");
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  f.v5->connected = {1};
  f.bar->StopAll();
  EXPECT_EQ(voka.stopCalls, 1);
  EXPECT_EQ(f.v5->commands, (std::vector<std::string>{"Stop(0)"}));
  EXPECT_TRUE(f.v3->Calls().empty());
  EXPECT_EQ(f.bar->RecAll(), 1);  // the VOKA Eye document's Rec
  EXPECT_EQ(voka.recCalls, 1);
  (void)qv;
}

TEST(ZeloBarGroupCommands, JdLiveDisplaySwitchesWhereTheModeAllows) {
  BarFixture f;
  f.v3->completeSets = true;
  f.options.liveOffDelayMs = 60;
  struct Node {
    int live, mode;
    bool active;
  };
  // 1 viewing, 2 recording (no change), 3 already off, 4 excluded, 5 not active.
  const Node nodes[] = {{1, 5, true}, {1, 7, true}, {0, 3, true}, {1, 4, true}, {1, 18, false}};
  for (int n = 1; n <= 5; ++n) {
    f.Add(kDocTypeJd, static_cast<uint16_t>(n));
    f.bar->ZeloCtl().OnNodeState(static_cast<int16_t>(n), nodes[n - 1].active ? 0 : 3);
    f.v3->longs[{n, kParamJdLive}] = nodes[n - 1].live;
    f.v3->longs[{n, kParamJdMode}] = nodes[n - 1].mode;
  }
  auto sets = [&] {
    std::vector<std::string> out;
    for (const std::string& call : f.v3->Calls())
      if (call.rfind(std::to_string(FakeV3Control::kSetBoolean) + "(", 0) == 0) out.push_back(call);
    return out;
  };
  QElapsedTimer clock;
  clock.start();
  f.bar->SetJdLive(0, 4, true);
  EXPECT_GE(clock.elapsed(), 60);  // a display was switched off: it is given time to settle
  EXPECT_EQ(sets(), (std::vector<std::string>{V3Call(FakeV3Control::kSetBoolean, "1,1021,False")}));
  EXPECT_EQ(f.v3->longs[std::make_pair(4, kParamJdLive)], 1);

  // Switching on is refused while the live display is disabled in the options.
  f.v3->ClearCalls();
  f.options.liveEnable = 0;
  f.bar->SetJdLive(1, 0, true);
  EXPECT_TRUE(f.v3->Calls().empty());

  // The armed busy callback of a download's start switches every JD live display off.
  f.options.liveEnable = 1;
  f.options.liveOffDelayMs = 0;
  f.v3->longs[{1, kParamJdLive}] = 1;
  f.bar->BusyCb().armed = 1;
  EXPECT_EQ(f.bar->BusyCb().CallBack(), 1);
  for (int n : {1, 4}) EXPECT_EQ(f.v3->longs[std::make_pair(n, kParamJdLive)], 0) << n;
  EXPECT_EQ(f.v3->longs[std::make_pair(2, kParamJdLive)], 1);  // recording
}

TEST(ZeloBarGroupCommands, ReadinessOfAQvCameraGroup) {
  BarFixture f;
  FakeBarDoc& a = f.Add(kDocTypeQv, 1, "qv8");
  FakeBarDoc& b = f.Add(kDocTypeQv, 2, "qv8");
  FakeBarDoc& c = f.Add(kDocTypeQv, 3, "qv5");
  a.m_tableEntry.ipAddress = b.m_tableEntry.ipAddress = "10.0.0.1";
  c.m_tableEntry.ipAddress = "10.0.0.2";
  c.mode = "BUSY";  // another camera: not waited for
  b.mode = "BUSY";
  QTimer::singleShot(150, [&] { b.mode = "READY"; });
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(f.bar->WaitQvGroupReady(&a), 1);
  EXPECT_GE(clock.elapsed(), 140);
  EXPECT_EQ(b.m_strState, "READY");

  b.mode = "BUSY";
  b.m_nReadyTimeout = 120;
  EXPECT_EQ(f.bar->WaitQvGroupReady(&a), 0);  // b's own time-out
  EXPECT_EQ(f.bar->WaitQvGroupReady(nullptr), 0);

  // A camera in INIT keeps the cameras from being used.
  f.v5->modes = {{1, "READY"}, {2, "INIT"}};
  EXPECT_EQ(f.bar->NoQvInInit(), 0);
  b.SetConnected(false);
  EXPECT_EQ(f.bar->NoQvInInit(), 1);
}

TEST(ZeloBarReplies, ServerCommandEndsCompleteAndReportFailures) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  FakeFrame& frame = f.FrameOf(qv);
  const auto post = [&](int status) {
    f.bar->Window().post(App(0x402), NodeHigh(1, 1502), status);
    PumpFor(20);
  };
  post(19);  // success: completed, nothing posted
  EXPECT_EQ(f.v5->completions, (std::vector<std::tuple<int, int, int>>{{1, 1502, 19}}));
  EXPECT_TRUE(frame.posted.empty());
  EXPECT_EQ(qv.lockReads, 0);

  qv.lock = "ZIVE";
  post(2);
  EXPECT_EQ(frame.posted, (std::vector<Posted>{{App(0x4), 1, 1502}}));
  frame.posted.clear();

  qv.lock = "PC";
  post(2);
  post(2);  // the notice is pending: not queued twice
  EXPECT_EQ(frame.posted, (std::vector<Posted>{{App(0xF), 0, 0}}));
  EXPECT_TRUE(f.frame.lockNotice);
  f.frame.lockNotice = false;  // the frame showed it
  qv.lock = "BOTH";
  post(5);
  EXPECT_EQ(frame.posted.size(), 2u);

  f.bar->Window().post(App(0x41D), NodeHigh(3, 1502), 2);  // V6, node without a document
  PumpFor(20);
  EXPECT_EQ(f.v6->completions, (std::vector<std::tuple<int, int, int>>{{3, 1502, 2}}));
}

TEST(ZeloBarReplies, NotificationsReachTheDocumentAsACopy) {
  BarFixture f;
  FakeBarDoc& wk = f.Add(kDocTypeWk, 4);
  std::string text = "CommandEnd TimeOut [500]ms";
  f.bar->Window().send(App(0x19), static_cast<WPARAM>(4), reinterpret_cast<LPARAM>(&text));
  EXPECT_EQ(wk.m_strLastNotice, text);
  f.bar->Window().send(App(0x18), static_cast<WPARAM>(4), reinterpret_cast<LPARAM>(&text));  // no QV camera 4
  f.bar->Window().send(App(0x17), static_cast<WPARAM>(4), 0);
}

TEST(ZeloBarReplies, DebugShellLinesAndCommands) {
  BarFixture f;
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  auto reply = [&](const std::string& text) {
    f.v3->events.fire(jd_event::DbgShellReply, {platform::com::Variant(int16_t{1}), platform::com::Variant(text)});
    PumpFor(20);
  };
  reply("ver");
  EXPECT_TRUE(f.dbgShell.lines.empty());
  EXPECT_EQ(f.bar->DbgText(), "ver");
  reply("sion 2.1\nok\n");
  EXPECT_EQ(f.dbgShell.lines, (std::vector<std::string>{"CAM,version 2.1", "CAM,ok"}));
  EXPECT_EQ(f.bar->DbgText(), "");
  reply("\n");
  EXPECT_EQ(f.dbgShell.lines.back(), "CAM,");

  reply("partial");
  EXPECT_EQ(f.bar->SendDbgShellCommand(1, "stat"), 1);
  EXPECT_EQ(f.bar->DbgText(), "partial\n");
  EXPECT_EQ(jd.params, (std::vector<std::pair<int, std::string>>{{1009, "stat"}}));
  EXPECT_NE(f.log.back().find("stat"), std::string::npos);  // every forwarded command is logged
  EXPECT_EQ(f.bar->SendDbgShellCommand(2, "stat"), 0);      // no such camera
  jd.SetConnected(false);
  EXPECT_EQ(f.bar->SendDbgShellCommand(1, "stat"), 0);

  f.v3->events.fire(jd_event::DrpAuxPortReply, {platform::com::Variant(int16_t{1}), platform::com::Variant(std::string("LENS OK"))});
  PumpFor(20);
  EXPECT_EQ(f.auxPort.lines, (std::vector<std::string>{"LENS OK"}));
  EXPECT_EQ(jd.auxReply, 1);
}

// A camera that never ends its line is held to one link message's worth: the rest of the line is
// dropped, the log says so when the cutting begins and how much went when the line ends, and the
// next line is whole again.
TEST(ZeloBarReplies, ADebugShellLineWithoutEndIsBounded) {
  BarFixture f;
  f.Add(kDocTypeJd, 1);
  auto reply = [&](const std::string& text) {
    f.v3->events.fire(jd_event::DbgShellReply, {platform::com::Variant(int16_t{1}), platform::com::Variant(text)});
    PumpFor(20);
  };
  const size_t most = CZeloBar::kMaxDbgTextBytes;
  reply(std::string(most - 4, 'a'));
  reply("bbbbbbbb");
  reply(std::string(1000, 'c'));
  EXPECT_EQ(f.bar->DbgText().size(), most);
  reply("dd\nnext\n");
  ASSERT_EQ(f.dbgShell.lines.size(), 2u);
  EXPECT_EQ(f.dbgShell.lines[0].size(), 4 + most);
  EXPECT_EQ(f.dbgShell.lines[0].substr(most - 4), "aaaabbbb");  // the line's first bytes kept
  EXPECT_EQ(f.dbgShell.lines[1], "CAM,next");
  std::vector<std::string> notes;
  for (const auto& line : f.log)
    if (line.find("debug-shell") != std::string::npos) notes.push_back(line);
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "CZeloBar: debug-shell reply of node 1 without a line end beyond 65536 bytes: the rest of "
                       "the line is dropped",
                       "CZeloBar: debug-shell line of node 1 cut at 65536 bytes: 1006 bytes dropped"}));
}

TEST(ZeloBarReplies, CameraErrorTexts) {
  EXPECT_EQ(CZeloBar::FormatDrpErrorText(1, 5), "ErrorType:0x01 ErrorNo:5 ");
  EXPECT_EQ(CZeloBar::FormatDrpErrorText(2, 0), "ErrorType:0x02 ErrorNo:0 ");
  EXPECT_EQ(CZeloBar::FormatDrpErrorText(2, 5), std::string("ErrorType:0x02 ErrorNo:5 ") + std::strerror(5));
  EXPECT_EQ(CZeloBar::FormatDrpErrorText(0x1F, -3), "ErrorType:0x1F ErrorNo:-3 ");
}

TEST(ZeloBarCycles, RecordingEndPostsOnceWhenEveryExpectedCameraIsReadyAgain) {
  BarFixture f;
  FakeBarDoc& a = f.Add(kDocTypeQv, 1);
  FakeBarDoc& b = f.Add(kDocTypeQv, 2);
  int ended = 0;
  f.bar->observer = [&](UINT m, WPARAM, LPARAM) { ended += m == App(0xE) ? 1 : 0; };
  auto recEnded = [&](int node) {
    f.bar->Window().post(App(0x405), NodeHigh(node), 0);
    PumpFor(20);
  };
  recEnded(1);  // never armed: nothing
  EXPECT_EQ(ended, 0);

  ASSERT_TRUE(f.bar->ArmRecEndTracking(1));
  for (FakeBarDoc* d : {&a, &b}) d->m_strState = "READY";
  recEnded(1);
  EXPECT_EQ(a.m_cmdEndWatch.value2, 1);
  EXPECT_FALSE(f.bar->AllRecEnded());
  recEnded(2);
  EXPECT_FALSE(f.bar->AllRecEnded());  // received, but nobody seen READY yet
  EXPECT_EQ(ended, 0);
  // The mode changes mark them READY; the last RecEnded-driven check posts once.
  f.bar->Window().post(App(0x406), NodeHigh(1), Text("READY"));
  PumpFor(20);
  EXPECT_EQ(ended, 0);
  f.bar->Window().post(App(0x406), NodeHigh(2), Text("READY"));
  recEnded(2);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(a.m_cmdEndWatch.value1, 0);  // records cleared
  recEnded(1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(a.m_nModeSteps & 0xFC, 0);
}

// A VOKA Eye camera ends its recording with RecEnded and a mode change to READY, in either
// order: both count, and the mode follow-up then posts the end once.
TEST(ZeloBarCycles, VokaEyeBackInReadyEndsTheRecordingCycle) {
  for (const bool readyFirst : {false, true}) {
    SCOPED_TRACE(readyFirst ? "READY first" : "RecEnded first");
    BarFixture f;
    FakeBarDoc& voka = f.Add(kDocTypeVoka, 1);
    int ended = 0;
    f.bar->observer = [&](UINT m, WPARAM, LPARAM) { ended += m == App(0xE) ? 1 : 0; };
    ASSERT_TRUE(f.bar->ArmRecEndTracking(1));
    voka.m_strState = "REC";
    f.bar->Window().post(App(0x602), NodeHigh(1), 0);  // in REC: nothing seen yet
    PumpFor(20);
    EXPECT_EQ(voka.m_cmdEndWatch.value3, 0);
    auto readyAgain = [&] {
      voka.m_strState = "READY";
      f.bar->Window().post(App(0x602), NodeHigh(1), 0);
      PumpFor(20);
    };
    auto recEnded = [&] {
      f.bar->Window().post(App(0x604), NodeHigh(1), 0);
      PumpFor(20);
    };
    if (readyFirst) readyAgain(), recEnded();
    else recEnded(), readyAgain();
    f.bar->OnCameraModeChanged(&voka);
    PumpFor(20);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(voka.m_cmdEndWatch.value1, 0);  // the cycle is closed
  }
}

TEST(ZeloBarCycles, EndOfRecordingReachesTheFrameOfEachGeneration) {
  struct Case {
    int type;
    UINT recEnded;
    bool notReady;
    std::vector<std::string> frameCalls;
    std::vector<Posted> framePosted;
  };
  for (const Case& c :
       {Case{kDocTypeQv, App(0x405), true, {"NotReadyAfterRecording(1)"}, {}},
        Case{kDocTypeQv, App(0x405), false, {"NotReadyAfterRecording(0)"}, {}},
        Case{kDocTypeWk, App(0x421), true, {"NotReadyAfterRecording(1)"}, {{App(0x5), 1, 0}}},
        Case{kDocTypeVoka, App(0x604), false, {"NoteRecordingEmpty", "RefreshCamera(0)"}, {}}}) {
    BarFixture f;
    FakeBarDoc& doc = f.Add(c.type, 1, c.type == kDocTypeVoka ? "voka" : "");
    doc.notReady = c.notReady;
    f.bar->Window().post(c.recEnded, NodeHigh(1), 0);
    PumpFor(20);
    EXPECT_EQ(f.FrameOf(doc).calls, c.frameCalls) << c.type;
    EXPECT_EQ(f.FrameOf(doc).posted, c.framePosted) << c.type;
    EXPECT_EQ(doc.recordingInfoReads, c.type == kDocTypeVoka ? 1 : 0) << c.type;
    // The QV and WK documents keep the window's not-ready-after-recording flag as well.
    if (c.type != kDocTypeVoka) {
      EXPECT_EQ(doc.NotReadyAfterRecording(), c.notReady) << c.type;
    }
  }
}

TEST(ZeloBarCycles, JdRecordingEndRefreshesTheLiveImageOnlyWhileTheLiveDisplayIsOn) {
  // The program's live-display switch decides, not LIVE_ENABLE as stored.
  for (const bool liveDisplay : {true, false}) {
    AppOptions app;
    app.liveDisplay = liveDisplay;
    app.liveEnableStored = 1;
    BarFixture f;
    f.options = BarOptionsFrom(app);
    FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
    f.v3->events.fire(jd_event::RecEnd, {platform::com::Variant(int16_t{1})});
    PumpFor(30);
    const bool refreshed = std::any_of(jd.params.begin(), jd.params.end(),
                                       [](const auto& p) { return p.first == 3026; });
    EXPECT_EQ(refreshed, liveDisplay);
    EXPECT_EQ(jd.IsSegmentUnsaved(), 1);  // ready after the recording: it holds an unsaved one
  }
}

TEST(ZeloBarCycles, JdSynchronisationCycle) {
  struct Case {
    std::vector<int> statuses;  // SyncStarted of nodes 1.. in order; -1: none
    std::vector<Posted> posted;
  };
  for (const Case& c : {Case{{0, 0, -1}, {}},
                        Case{{0, 0, 0}, {{App(0xC), 1, 0}}},
                        Case{{0, 5, 0}, {{App(0xC), 6, 1}}}}) {
    BarFixture f;
    for (uint16_t n = 1; n <= 3; ++n) f.Add(kDocTypeJd, n);
    FakeBarDoc& oneByOne = f.Add(kDocTypeJd, 4);
    f.bar->JdRecNodes() = {4};  // recorded one by one: never holds up the cycle
    std::vector<Posted> posted;
    f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) {
      if (m == App(0xC)) posted.push_back({m, w, l});
    };
    f.v3->ClearCalls();
    EXPECT_EQ(f.bar->StartJdSync(), 1);
    EXPECT_EQ(f.v3->Calls(), (std::vector<std::string>{V3Call(dispid::SyncStart2, "0")}));
    EXPECT_EQ(oneByOne.m_cmdEndStatus.value1, 0);
    for (size_t i = 0; i < c.statuses.size(); ++i) {
      if (c.statuses[i] < 0) continue;
      f.v3->events.fire(jd_event::SyncStarted, {platform::com::Variant(static_cast<int16_t>(i + 1)),
                                                platform::com::Variant(int32_t{c.statuses[i]})});
    }
    PumpFor(30);
    EXPECT_EQ(posted, c.posted);
  }
  BarFixture none;
  EXPECT_EQ(none.bar->StartJdSync(), 0);  // no JD camera
}

TEST(ZeloBarCycles, LensControlWaitsForEveryJdConfirmation) {
  BarFixture f;
  f.options.lensCtlTimeoutMs = 100;
  f.options.lensCtlRetryCount = 2;
  // Without a JD camera every wait runs into its time-out: once, then the retries.
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(f.bar->StartLensControl());
  EXPECT_GE(clock.elapsed(), 300);
  EXPECT_EQ(f.frame.messages, (std::vector<std::string>{"Please Wait...", "<closed>"}));

  FakeBarDoc& a = f.Add(kDocTypeJd, 1);
  FakeBarDoc& b = f.Add(kDocTypeJd, 2);
  b.SetConnected(false);
  b.lensConfirmed = true;  // not connected: kept as it is, nothing sent
  a.onSetParam = [&](int id, const std::string& value) {
    if (id == 1011 && value == "W") a.lensConfirmed = true;  // the camera confirms at once
  };
  EXPECT_TRUE(f.bar->SendLensModeAndWait("W", true));
  EXPECT_EQ(a.params, (std::vector<std::pair<int, std::string>>{{1011, "W"}}));
  EXPECT_TRUE(b.params.empty());
  EXPECT_TRUE(f.bar->IsLensControlOn());

  // Every JD camera confirmed already: nothing sent, the program starts at once.
  a.params.clear();
  f.options.lensControlCommand = "/bin/true";
  EXPECT_TRUE(f.bar->StartLensControl());
  EXPECT_TRUE(a.params.empty());
  EXPECT_NE(f.log.back().find("/bin/true started"), std::string::npos);

  // A connected JD camera that never confirms: the mode goes out once, then once per retry,
  // and the program is started all the same.
  a.lensConfirmed = false;
  a.onSetParam = nullptr;
  a.params.clear();
  EXPECT_TRUE(f.bar->StartLensControl());
  EXPECT_EQ(a.params, (std::vector<std::pair<int, std::string>>{{1011, "W"}, {1011, "W"}, {1011, "W"}}));
  EXPECT_FALSE(f.bar->IsLensControlOn());
  EXPECT_NE(f.log.back().find("/bin/true started"), std::string::npos);
}

}  // namespace
}  // namespace cambar_test
