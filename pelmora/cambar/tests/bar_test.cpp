// The bar's structure and its event routing: the event-message tables, the message map, events
// fired from other threads reaching the right frame or document, the live polling timer, the
// busy dialog and the lens-control program's start.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <thread>

#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace com = platform::com;


TEST(ZeloBarTables, ServerEventMessagesAreRegisteredAsTheBarNumbersThem) {
  BarFixture f;
  const auto& v5 = f.v5->Manager()->EventMessages();
  const auto& v6 = f.v6->Manager()->EventMessages();
  for (const auto& [index, message] : kV5EventMessages) EXPECT_EQ(v5.at(index), message) << index;
  for (const auto& [index, message] : kV6EventMessages) EXPECT_EQ(v6.at(index), message) << index;
  // ArmStarted and the end of the camera search: the V6 pair is exchanged, not shifted.
  EXPECT_EQ(v6.at(kEvArmStarted), App(0x42D));
  EXPECT_EQ(v6.at(kEvSearchEnd), App(0x42C));
  EXPECT_EQ(v5.at(kEvArmStarted), App(0x410));
  EXPECT_EQ(v5.at(kEvSearchEnd), App(0x416));
  // Indices the bar leaves alone keep the managers' default numbers.
  for (int index : {8, 9, 10, 17, 18, 19, 20, 23}) {
    EXPECT_LT(v5.at(index), App(0x400)) << index;
    EXPECT_LT(v6.at(index), App(0x400)) << index;
  }
}

TEST(ZeloBarTables, MessageMapAndSinkMapCoverTheirRanges) {
  const auto map = CZeloBar::MessageMapMessages();
  auto has = [&](UINT m) { return std::find(map.begin(), map.end(), m) != map.end(); };
  for (UINT m = App(0xA); m <= App(0x1B); ++m) EXPECT_TRUE(has(m)) << std::hex << m;
  for (UINT m = App(0x400); m <= App(0x410); ++m) EXPECT_EQ(has(m), m != App(0x408)) << std::hex << m;
  for (UINT m = App(0x411); m <= App(0x414); ++m) EXPECT_FALSE(has(m)) << std::hex << m;
  for (UINT m = App(0x415); m <= App(0x433); ++m) {
    const bool unused = m == App(0x41E) || m == App(0x424) || m == App(0x42E) || m == App(0x42F);
    EXPECT_EQ(has(m), !unused) << std::hex << m;
  }
  EXPECT_FALSE(has(App(0x434)));
  EXPECT_TRUE(has(App(0x435)));
  for (UINT m = App(0x600); m <= App(0x60C); ++m) EXPECT_TRUE(has(m)) << std::hex << m;
  EXPECT_TRUE(has(platform::window::WM_TIMER));
  EXPECT_EQ(map.size(), 76u);  // the 77 entries without WM_APP+0x500, which nothing sends
  EXPECT_EQ(kJdSinkDispids.size(), 26u);
  EXPECT_EQ(std::count(kJdSinkDispids.begin(), kJdSinkDispids.end(), 23), 0);
}

// Server events posted from a worker thread, as the servers' sinks do.
TEST(ZeloBarRouting, ServerEventsReachTheCamerasFrameAndDocument) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  FakeBarDoc& wk = f.Add(kDocTypeWk, 2);
  f.v5->connected = {1};
  const auto window = f.bar->Window();
  std::thread sender([&] {
    window.post(App(0x407), NodeHigh(1, 2020), Text("5"));         // V5 ParameterChanged
    window.post(App(0x423), NodeHigh(2, 2021), Text("6"));         // V6 ParameterChanged
    window.post(App(0x407), NodeHigh(9, 2020), Text("no camera"));  // node without a document
    window.post(App(0x40E), NodeHigh(1), Text("Hot sensor"));      // V5 DrpWarning
    window.post(App(0x425), NodeHigh(2), Text("1024"));            // V6 SaveStarted
    window.post(App(0x426), NodeHigh(2), Text("512"));             // V6 Saving
    window.post(App(0x432), NodeHigh(2), 0);                       // V6 FcEnd
    window.post(App(0x417), NodeHigh(1), Text("300"));             // V5 FcStart
    window.post(App(0x42B), NodeHigh(2), 4);                       // V6 AttentionInqEnd 4
    window.post(App(0x40F), NodeHigh(1), 15);                      // V5 AttentionInqEnd 15
    window.post(App(0x403), NodeHigh(1), 0);                       // V5 InqAllEnd, connected
    window.post(App(0x41F), NodeHigh(2), 7);                       // V6 InqAllEnd, not connected
    window.post(App(0x42D), NodeHigh(2), 0);                       // V6 ArmStarted
    window.post(App(0x40C), NodeHigh(1), 0);                       // index 14: nothing
  });
  sender.join();
  PumpFor(50);
  FakeFrame& qf = f.FrameOf(qv);
  FakeFrame& wf = f.FrameOf(wk);
  EXPECT_EQ(qf.posted, (std::vector<Posted>{{App(0x4), 1, 2020}}));
  EXPECT_EQ(wf.posted, (std::vector<Posted>{{App(0x4), 2, 2021}, {App(0x5), 2, 0}}));
  EXPECT_EQ(qf.calls, (std::vector<std::string>{"AddWarning(1,0,Hot sensor)", "SetContDownloadDlg", "FcStart(1,300)"}));
  EXPECT_EQ(wf.calls, (std::vector<std::string>{"SetContDownloadDlg", "SaveStarted(2,1024)", "Saving(2,512)", "SaveEnd(2)"}));
  EXPECT_EQ(qv.liveDisplay, 1);  // a camera that is not BUSY keeps its live display
  EXPECT_EQ(f.v5->completions, (std::vector<std::tuple<int, int, int>>{{1, 5001, 0}}));
  EXPECT_EQ(f.v6->completions, (std::vector<std::tuple<int, int, int>>{{2, 5001, 3}}));
  EXPECT_EQ(wk.m_cmdEndWatch.value1, 1);
  EXPECT_TRUE(f.bar->ArmStarted());
  EXPECT_EQ(wk.m_nModeSteps & 0xFC, 0);  // armed only from a waiting camera
}

TEST(ZeloBarRouting, ConnectAndDisconnectArePassedToTheBookkeeping) {
  BarFixture f;
  std::vector<Posted> seen;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) {
    if (m == App(0x11) || m == App(0x15) || m == App(0xA)) seen.push_back({m, w, l});
  };
  f.bar->Window().post(App(0x400), NodeHigh(3, 7), 0);  // V5 Connected: low word cleared
  f.bar->Window().post(App(0x41C), NodeHigh(4), 2);     // V6 Disconnected
  PumpFor(30);
  EXPECT_EQ(seen, (std::vector<Posted>{{App(0x11), NodeHigh(3, 0), 0}, {App(0x15), NodeHigh(4, 1), 2}}));
  EXPECT_TRUE(f.frame.alarm);
}

// V3 control events fired on another thread, as the control fires them.
TEST(ZeloBarRouting, V3ControlEventsReachTheJdFrame) {
  BarFixture f;
  FakeBarDoc& jd = f.Add(kDocTypeJd, 3);
  f.bar->observer = [](UINT, WPARAM, LPARAM) {};
  std::vector<Posted> syncs;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) {
    if (m == App(0xD)) syncs.push_back({m, w, l});
  };
  std::thread control([&] {
    auto& e = f.v3->events;
    using V = com::Variant;
    e.fire(jd_event::ParameterChanged, {V(int16_t{3}), V(int32_t{1037})});
    e.fire(jd_event::FrameChanged, {V(int16_t{3}), V(int32_t{250})});
    e.fire(jd_event::ModeChanged, {V(int16_t{3}), V(int16_t{5})});
    e.fire(jd_event::CommandEnd, {V(int16_t{3}), V(int32_t{1028}), V(int32_t{19})});  // success
    e.fire(jd_event::CommandEnd, {V(int16_t{3}), V(int32_t{1028}), V(int32_t{2})});   // failure
    e.fire(jd_event::DrpWarning, {V(int16_t{3}), V(int32_t{12}), V(std::string("Fan"))});
    e.fire(jd_event::FrameChanged2, {V(int16_t{3}), V(int16_t{2}), V(int32_t{77})});
    e.fire(jd_event::SyncStarted, {V(int16_t{3}), V(int32_t{0})});
    e.fire(jd_event::FcStart, {V(int16_t{3}), V(std::string("900"))});
    e.fire(jd_event::FcEnd, {V(int16_t{3})});
    e.fire(jd_event::ParameterChanged, {V(int16_t{8}), V(int32_t{1037})});  // no camera
    e.fire(jd_event::PlayEnd, {V(int16_t{3})});                             // ignored
  });
  control.join();
  PumpFor(50);
  FakeFrame& frame = f.FrameOf(jd);
  EXPECT_EQ(frame.posted, (std::vector<Posted>{{App(0x4), 3, 1037},
                                               {App(0x3), 3, 250},
                                               {App(0x5), 3, 5},
                                               {App(0x4), 3, 1028},
                                               {App(0xC), NodeHigh(3, 2), 77}}));
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"AddWarning(3,12,Fan)", "SetContDownloadDlg", "FcStart(3,900)", "SaveEnd(3)"}));
  EXPECT_EQ(syncs, (std::vector<Posted>{{App(0xD), 3, 0}}));
}

// The inquiry of every JD camera mutes the forwarding while the control answers it: the
// parameter changes it fires reach no frame, even when the bar handles them only after the
// inquiry has ended; changes fired afterwards reach the frame again.
TEST(ZeloBarRouting, JdInquiryKeepsItsParameterChangesFromTheFrames) {
  BarFixture f;
  FakeBarDoc& jd = f.Add(kDocTypeJd, 3);
  using V = com::Variant;
  f.v3->properties[pelmora::zeloax3_dispid::ConnectionRegSize] = 1;
  f.v3->events.fire(jd_event::Connected, {V(int16_t{3}), V(int32_t{0})});
  PumpFor(10);
  f.v3->onCall = [&](com::DISPID id) {
    if (id != pelmora::zeloax3_dispid::InqAll2) return;
    f.v3->events.fire(jd_event::ParameterChanged, {V(int16_t{3}), V(int32_t{1037})});
    f.v3->events.fire(jd_event::FrameChanged, {V(int16_t{3}), V(int32_t{12})});
    f.v3->events.fire(jd_event::InqAllEnd, {V(int16_t{3}), V(int32_t{8000}), V(int32_t{0})});
  };
  EXPECT_EQ(f.bar->InquireAllJd(), 1);
  PumpFor(30);
  EXPECT_TRUE(f.FrameOf(jd).posted.empty());
  f.v3->onCall = nullptr;
  f.v3->events.fire(jd_event::ParameterChanged, {V(int16_t{3}), V(int32_t{1037})});
  PumpFor(30);
  EXPECT_EQ(f.FrameOf(jd).posted, (std::vector<Posted>{{App(0x4), 3, 1037}}));
}

// A frame whose warning or progress code fails costs the event, not the program: the failure
// is logged, the text is still freed and the next event is handled.
TEST(ZeloBarRouting, AFailingFrameIsReportedAndTheEventsGoOn) {
  BarFixture f;
  FakeBarDoc& wk = f.Add(kDocTypeWk, 2);
  FakeBarDoc& jd = f.Add(kDocTypeJd, 3);
  FakeBarDoc& voka = f.Add(kDocTypeVoka, 1, "voka");
  for (FakeBarDoc* d : {&wk, &jd, &voka}) f.FrameOf(*d).throws = true;
  const auto window = f.bar->Window();
  struct Case {
    UINT message;
    WPARAM wParam;
    std::string text;  // a server's text object, or none
  };
  for (const Case& c : {Case{App(0x425), NodeHigh(2), "1024"}, Case{App(0x426), NodeHigh(2), "512"},
                        Case{App(0x427), NodeHigh(2), ""}, Case{App(0x430), NodeHigh(2), "300"},
                        Case{App(0x431), NodeHigh(2), "10/300"}, Case{App(0x42A), NodeHigh(2), "Hot"},
                        Case{App(0x606), NodeHigh(1), ""}, Case{App(0x607), NodeHigh(1), ""},
                        Case{App(0x608), NodeHigh(1), ""}}) {
    EXPECT_NO_THROW(window.send(c.message, c.wParam, c.text.empty() ? LPARAM{4096} : Text(c.text)))
        << std::hex << c.message;
  }
  using V = com::Variant;
  for (int32_t dispid : {jd_event::SaveStart, jd_event::Saving, jd_event::FcStart, jd_event::FcIng})
    f.v3->events.fire(dispid, {V(int16_t{3}), V(std::string("900"))});
  f.v3->events.fire(jd_event::DrpWarning, {V(int16_t{3}), V(int32_t{12}), V(std::string("Fan"))});
  f.v3->events.fire(jd_event::SaveEnd, {V(int16_t{3})});
  f.v3->events.fire(jd_event::FcEnd, {V(int16_t{3})});
  EXPECT_NO_THROW(PumpFor(30));
  EXPECT_EQ(f.FrameOf(jd).calls.size(), 9u);  // every event reached the frame
  EXPECT_EQ(f.FrameOf(wk).calls.size(), 8u);
  EXPECT_EQ(f.FrameOf(voka).calls.size(), 4u);
  EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                          [](const std::string& line) { return line.find("the frame failed") != std::string::npos; }),
            16);
}

// A packed DIB of w x h pixels at 24 bits whose header may claim more rows than it carries.
std::vector<uint8_t> PackedDib(int32_t w, int32_t h, int32_t rowsCarried) {
  std::vector<uint8_t> dib(40, 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, 40, 4);
  put(4, static_cast<uint32_t>(w), 4);
  put(8, static_cast<uint32_t>(h), 4);
  put(12, 1, 2);
  put(14, 24, 2);
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  dib.resize(dib.size() + stride * static_cast<size_t>(rowsCarried), 0x7F);
  return dib;
}

// The JD control sends its conversion preview; only a DIB that lies whole within the bytes it
// gave is shown, and a bare number is never read as an address.
TEST(ZeloBarRouting, JdConversionPreviewIsReadOnlyWithinItsBytes) {
  BarFixture f;
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  f.frame.active = &jd;
  auto preview = [&](com::Variant image) {
    jd.DeleteFrameBitmap();
    std::atomic<bool> done{false};
    std::thread control([&] {
      f.v3->events.fire(jd_event::FcPtrate, {com::Variant(int16_t{1}), image});
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));  // the send is answered by this thread
    control.join();
    return jd.GetFrameBitmapShared() != nullptr;
  };
  EXPECT_TRUE(preview(com::Variant(PackedDib(4, 3, 3))));
  EXPECT_FALSE(preview(com::Variant(PackedDib(4, 3, 2))));  // a row short
  EXPECT_FALSE(preview(com::Variant(std::vector<uint8_t>(12, 0))));  // shorter than a header
  EXPECT_FALSE(preview(com::Variant(int32_t{0x1000})));  // a number names no bytes
  f.frame.active = nullptr;  // not the active document: nothing shown
  EXPECT_FALSE(preview(com::Variant(PackedDib(4, 3, 3))));
}

// The JD control fires a live image by its pointer-sized address and may delete the image as
// soon as the event returns: the frame has it, whole, before the control goes on.
TEST(ZeloBarRouting, JdLiveImageReachesTheFrameBeforeTheControlGoesOn) {
  BarFixture f;
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  const int64_t address = 0x7F1234567890;
  std::atomic<bool> done{false};
  size_t callsWhenFired = 0;
  FakeFrame& frame = f.FrameOf(jd);
  std::thread control([&] {
    f.v3->events.fire(jd_event::LiveRedraw, {com::Variant(int16_t{1}), com::Variant(address)});
    callsWhenFired = frame.calls.size();
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));  // the send is answered by this thread
  control.join();
  EXPECT_EQ(callsWhenFired, 1u);
  EXPECT_EQ(frame.calls, std::vector<std::string>{"SetLiveBitmap(1," + std::to_string(address) + ")"});
}

TEST(ZeloBarRouting, VokaEyeEventsReachTheirFrameAndDocument) {
  BarFixture f;
  FakeBarDoc& voka = f.Add(kDocTypeVoka, 1, "voka");
  const auto window = f.bar->Window();
  std::thread sink([&] {
    window.post(App(0x609), NodeHigh(1), 4005);   // ParameterChanged
    window.post(App(0x606), NodeHigh(1), 4096);   // SaveStarted
    window.post(App(0x607), NodeHigh(1), 2048);   // Saving
    window.post(App(0x608), NodeHigh(1), 0);      // SaveEnd
    window.post(App(0x605), NodeHigh(1), 0);      // RecStarted
    window.post(App(0x609), NodeHigh(2), 4005);   // no camera
    window.post(App(0x60C), NodeHigh(1), 321);    // FrameChanged
  });
  sink.join();
  PumpFor(30);
  FakeFrame& frame = f.FrameOf(voka);
  EXPECT_EQ(frame.posted, (std::vector<Posted>{{App(0x4), 1, 4005}}));
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"SetContDownloadDlg", "VokaSaveProgress(0,4096)",
                                                   "VokaSaveProgress(65536,2048)", "VokaSaveEnd"}));
  EXPECT_EQ(f.frame.currentFrame, (FramePos{0, 321}));
}

TEST(ZeloBarStructure, ConnectedCamerasAndTheLivePollTimer) {
  BarFixture f;
  EXPECT_FALSE(f.bar->IsCameraConnected());
  f.bar->StartLivePoll();  // only JD or VOKA Eye cameras: no timer
  EXPECT_FALSE(f.bar->IsLivePollRunning());
  f.bar->SetConnectedCounts(1, 0, 0, 1);
  EXPECT_TRUE(f.bar->IsCameraConnected());
  f.bar->StartLivePoll();
  EXPECT_FALSE(f.bar->IsLivePollRunning());

  f.bar->SetConnectedCounts(0, 0, 1, 0);  // a WK camera alone
  EXPECT_TRUE(f.bar->IsCameraConnected());
  f.bar->ResumeLivePoll();  // without a pause: nothing
  EXPECT_FALSE(f.bar->IsLivePollRunning());
  f.options.livePollIntervalMs = 0;  // read as 100
  f.bar->StartLivePoll();
  EXPECT_TRUE(f.bar->IsLivePollRunning());
  EXPECT_EQ(f.bar->LivePollStartedWith(), 100u);
  f.bar->PauseLivePoll();
  EXPECT_FALSE(f.bar->IsLivePollRunning());
  PumpFor(500);
  f.bar->ResumeLivePoll();
  EXPECT_TRUE(f.bar->IsLivePollRunning());
  EXPECT_EQ(f.bar->LivePollStartedWith(), 1u);
  f.bar->StopLivePoll();
  EXPECT_FALSE(f.bar->IsLivePollRunning());
}

TEST(ZeloBarStructure, GoesWithTheWindowThatHoldsIt) {
  // The main frame deletes the bar with its windows; the bar's loop window goes once, with it.
  auto frame = std::make_unique<QWidget>();
  ZeloBarHosts hosts;
  auto* bar = new CZeloBar(std::move(hosts), ZeloBarControllers{}, frame.get());
  ASSERT_EQ(bar->Create(), 0);
  ASSERT_NE(bar->AutoSeqDlg(), nullptr);
  bar->AutoSeqDlg()->Show();
  PumpFor(10);
  frame.reset();
}

TEST(ZeloBarStructure, RequestedCameraSearchStartsAfterTheConnectDelay) {
  BarFixture f;
  int searches = 0;
  f.bar = nullptr;
  pelmora::ZeloBarHosts hosts;
  hosts.options = [&f] { return f.options; };
  hosts.startCameraSearch = [&] { ++searches; };
  f.options.connectDelayMs = 30;
  f.bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
  f.bar->Create();
  f.bar->RequestCameraSearch();
  EXPECT_TRUE(f.bar->IsSearchRequested());
  EXPECT_EQ(searches, 0);
  ASSERT_TRUE(PumpUntil([&] { return searches == 1; }));
  PumpFor(100);  // once only: the timer is killed
  EXPECT_EQ(searches, 1);
  EXPECT_FALSE(f.bar->IsSearchRequested());
}

TEST(ZeloBarStructure, BusyDialogKindsRunTheirOperation) {
  BarFixture f;
  FakeBarDoc& doc = f.Add(kDocTypeQv, 1);

  // Kind 6 with CHGSEG_RETRY 0: fails without asking the document.
  f.options.chgSegRetry = 0;
  CZeloBusyDlg none("Changing the segment...", *f.bar);
  EXPECT_EQ(none.RunChangeSegment(&doc, 2), 0);
  EXPECT_EQ(doc.segmentAsks, 0);

  // With 3 and a document that never succeeds: three attempts, a pause after each.
  f.options.chgSegRetry = 3;
  f.options.chgSegDelayMs = 40;
  std::string shot;
  bool busyWhileRunning = false;
  doc.onChangeSegment = [&] {
    busyWhileRunning = f.bar->IsBusy() && f.bar->BusyWindow() == QApplication::activeModalWidget();
    if (!shot.empty()) return;
    QWidget* dialog = QApplication::activeModalWidget();
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (dialog && out) {
      QDir().mkpath(out);
      shot = std::string(out) + "/busy_dialog.png";
      dialog->grab().save(QString::fromStdString(shot));
    }
  };
  CZeloBusyDlg busy("Changing the segment...", *f.bar);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(busy.RunChangeSegment(&doc, 2), 0);
  EXPECT_EQ(doc.segmentAsks, 3);
  EXPECT_GE(clock.elapsed(), 120);
  EXPECT_TRUE(busyWhileRunning);
  EXPECT_FALSE(f.bar->IsBusy());
  EXPECT_EQ(f.frame.waitDepth, 0);  // the wait cursor is given back
  if (std::getenv("TORMAVEX_TEST_OUTPUT")) {
    EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
  }

  doc.segmentAnswer = 1;
  doc.segmentAsks = 0;
  CZeloBusyDlg once("Changing the segment...", *f.bar);
  EXPECT_EQ(once.RunChangeSegment(&doc, 2), 1);
  EXPECT_EQ(doc.segmentAsks, 1);

  // Kind 7: an unarmed callback ends at once with 0; armed it answers 1.
  CZeloBusyDlg callback("Download...", *f.bar);
  EXPECT_EQ(callback.RunCallBack(&f.bar->BusyCb()), 0);
  f.bar->BusyCb().armed = 1;
  CZeloBusyDlg armed("Download...", *f.bar);
  EXPECT_EQ(armed.RunCallBack(&f.bar->BusyCb()), 1);

  // Kind 9: savable frames against the frames required.
  struct Case {
    std::string text;
    int64_t required;
    bool savable;
  };
  for (const Case& c : {Case{"---", 0, false}, Case{"---", -5, false}, Case{"", 0, false},
                        Case{"500 300", 300, true}, Case{"500 299", 300, false},
                        Case{"500", 0, true}, Case{"1 2 3", 1, false}}) {
    EXPECT_EQ(CZeloBusyDlg::IsSavable(c.text, c.required), c.savable) << c.text << " " << c.required;
  }
  doc.savable = "---";
  CZeloBusyDlg nine("Checking...", *f.bar);
  EXPECT_EQ(nine.RunSavableCheck(&doc), 0);

  // Kind 3: the range is set only after the range edit began; a failed setting resets it.
  CZeloBusyDlg range("Setting the range...", *f.bar);
  EXPECT_EQ(range.RunSetSaveRange(&doc, FramePos{0, 10}, FramePos{0, 90}), 1);
  EXPECT_EQ(doc.rangeEdits, (std::vector<int>{0}));
  doc.rangeAnswer = 0;
  CZeloBusyDlg failed("Setting the range...", *f.bar);
  EXPECT_EQ(failed.RunSetSaveRange(&doc, FramePos{0, 10}, FramePos{0, 90}), 0);
  EXPECT_EQ(doc.rangeEdits, (std::vector<int>{0, 0, 1}));
  doc.editAnswer = 0;
  CZeloBusyDlg refused("Setting the range...", *f.bar);
  EXPECT_EQ(refused.RunSetSaveRange(&doc, FramePos{0, 10}, FramePos{0, 90}), 0);
  EXPECT_EQ(doc.rangeSets.size(), 2u);

  // Kind 5: each block's frames of the two times, set when the camera takes the block.
  doc.params.clear();
  CZeloBusyDlg blocks("Setting the range...", *f.bar);
  const SBILIST list(SBILIST::kMultiTrigger, "1/0 240115103000 000 000 0..99,2/0 240115103001 000 000 0..99", 1);
  EXPECT_EQ(blocks.RunBlockRanges(&doc, list, 100, 0.1, 0.5), 1);
  EXPECT_GE(doc.params.size(), 2u);
  EXPECT_EQ(doc.params[0], (std::pair<int, std::string>{3044, std::to_string(list.GetBlock(0).blockNo)}));
  EXPECT_EQ(doc.params[1].first, 3037);
  CZeloBusyDlg none5("Setting the range...", *f.bar);
  EXPECT_EQ(none5.RunBlockRanges(&doc, SBILIST(), 100, 0.1, 0.5), 0);
}

TEST(ZeloBarStructure, LensControlProgramStartsDetachedFromItsArguments) {
  BarFixture f;
  EXPECT_FALSE(f.bar->StartExternalProgram(""));
  EXPECT_FALSE(f.bar->StartExternalProgram("   "));
  // A shell would run the second command; as arguments it is only text for `true`.
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(f.bar->StartExternalProgram("/bin/true \"a b\" ; /bin/false"));
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_TRUE(PumpUntil([] { return !CZeloBar::IsExternalProgramRunning(); }));
  platform::window::MessageBoxScript boxes;
  boxes.answer(platform::window::IDOK);
  EXPECT_FALSE(f.bar->StartExternalProgram("/nonexistent/lens-control -x"));
  // The box and the log give the system's reason.
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("No such file or directory"), std::string::npos) << boxes.calls()[0].text;
  ASSERT_EQ(f.log.size(), 2u);
  EXPECT_NE(f.log[0].find("/bin/true started"), std::string::npos);
  EXPECT_NE(f.log[1].find("failed to start"), std::string::npos);
  EXPECT_NE(f.log[1].find("No such file or directory"), std::string::npos) << f.log[1];
}

}  // namespace
}  // namespace cambar_test
