// The bar's download plan (scene lookups, burst range check, save-range snapping, USB save
// steps) and the automatic loop's start and interruption, the warning filter and the loop
// status window.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <chrono>
#include <regex>

#include "common/FrameTime.h"
#include "pelmora/cambar/LoopStatusWindow.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;

SceneParam SceneOf(CDevCtlDoc& doc, int segment) {
  SceneParam scene;
  scene.document = &doc;
  scene.segment = segment;
  return scene;
}

class FakeUsbWindows : public IUsbSaveWindows {
 public:
  bool HasSingle() const override { return true; }
  bool HasMulti() const override { return true; }
  void EnableSingle(bool e) override { log.push_back(std::string("single ") + (e ? "on" : "off")); }
  void EnableMulti(bool e) override { log.push_back(std::string("multi ") + (e ? "on" : "off")); }
  void SingleMessage(const std::string& t) override { log.push_back("message " + t); }
  void SingleProgress(int64_t v, const std::string& t) override { log.push_back("progress " + std::to_string(v) + " " + t); }
  void RowRunning(int node, int seg, int kind) override {
    log.push_back("running " + std::to_string(node) + "/" + std::to_string(seg) + "/" + std::to_string(kind));
  }
  void RowValue(int node, int seg, int kind, int64_t v, const std::string& t) override {
    log.push_back("row " + std::to_string(node) + "/" + std::to_string(seg) + "/" + std::to_string(kind) + " " +
                  std::to_string(v) + " " + t);
  }
  std::vector<std::string> log;
};

TEST(ZeloBarPlan, ScenesAreFoundByCameraAndSegment) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  FakeBarDoc& wk = f.Add(kDocTypeWk, 1);
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  auto& plan = f.bar->DownloadParam();
  plan.AddScene(SceneOf(qv, 1));
  plan.AddScene(SceneOf(wk, 1));
  plan.AddScene(SceneOf(qv, 2));
  plan.AddScene(SceneOf(qv, 2));  // the last matching scene wins
  plan.AddScene(SceneOf(jd, 3));
  EXPECT_EQ(f.bar->FindQvSceneDoc(1, 1), &qv);
  EXPECT_EQ(f.bar->FindWkSceneDoc(1, 1), &wk);
  EXPECT_EQ(f.bar->FindWkSceneDoc(1, 2), nullptr);
  EXPECT_EQ(f.bar->FindQvScene(1, 2), &plan.GetScene(3));
  EXPECT_EQ(f.bar->FindJdScene(1, 3), &plan.GetScene(4));
  EXPECT_EQ(f.bar->FindSceneIndex(&qv, 2), 3);
  EXPECT_EQ(f.bar->FindSceneIndex(&jd, 1), -1);
  f.bar->SetSceneUsbState(1, 1, 8, kDocTypeWk);
  f.bar->SetSceneUsbState2(1, 1, 4, kDocTypeWk);
  EXPECT_EQ(plan.GetScene(1).usbSaveState, 8);
  EXPECT_EQ(plan.GetScene(1).usbSaveValue2, 4);
  EXPECT_EQ(plan.GetScene(0).usbSaveState, 1);  // the QV scene of the same node is not the WK one
  f.bar->SetSceneUsbState(7, 1, 8, kDocTypeWk);  // no such scene: nothing

  // A shorter list leaves the extra old entries in place.
  SceneParam a = SceneOf(qv, 1), b = SceneOf(wk, 1), c = SceneOf(jd, 1);
  a.fileName = "a", b.fileName = "b", c.fileName = "c";
  f.bar->SetSceneList({a, b, c});
  SceneParam z = SceneOf(wk, 2);
  z.fileName = "z";
  f.bar->SetSceneList({z});
  ASSERT_EQ(f.bar->SceneList().size(), 3u);
  EXPECT_EQ(f.bar->SceneList()[0].fileName, "z");
  EXPECT_EQ(f.bar->SceneList()[2].fileName, "c");

  // A download report marks the camera done; the bar frees the report it receives.
  CMultiDloadMsg* report = f.bar->MakeMultiDloadMsg(&jd, 3);
  EXPECT_EQ(report->document, &jd);
  EXPECT_EQ(report->kind, 3);
  EXPECT_EQ(plan.GetScene(4).done, 1);
  f.bar->Window().post(App(0x13), reinterpret_cast<WPARAM>(report), 0);
  PumpFor(10);
}

TEST(ZeloBarPlan, BurstRecordingsRefuseADownloadRange) {
  BarFixture f;
  FakeBarDoc& doc = f.Add(kDocTypeQv, 1);
  doc.recordMode = "BURST";
  platform::window::MessageBoxScript boxes;
  boxes.answer(platform::window::IDOK);
  EXPECT_EQ(f.bar->CheckRangeForBurst(&doc), 1);  // option off
  f.options.pkvdDownloadRange = 1;
  EXPECT_EQ(f.bar->CheckRangeForBurst(&doc), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind("Please remove the check on Keep the download frame range", 0), 0u);
  doc.recordMode = "NORMAL";
  EXPECT_EQ(f.bar->CheckRangeForBurst(&doc), 1);
  SceneParam burst;
  burst.blocks.kind = SBILIST::kBurst;
  boxes.answer(platform::window::IDOK);
  EXPECT_EQ(f.bar->CheckRangeForBurst(nullptr, &burst), 0);
  burst.blocks.kind = SBILIST::kSingle;
  EXPECT_EQ(f.bar->CheckRangeForBurst(nullptr, &burst), 1);
}

TEST(ZeloBarPlan, AnUnsetSaveRangeSnapsToTheRecordedFrames) {
  BarFixture f;
  FakeBarDoc& doc = f.Add(kDocTypeQv, 1);
  doc.Answer("GetRecRateText", std::string("100"));
  doc.Answer("GetPlayRecRateText", std::string("100"));
  ContDownloadParam plan{std::string(), 0};
  SceneParam scene = SceneOf(doc, 1);
  scene.blocks = SBILIST(SBILIST::kBurst, "1/0 240115103000 000 000 20..219", 1);
  scene.saveRange = {kRangeOpenStart, kRangeOpenEnd};
  scene.startMark = scene.endMark = 1;
  plan.AddScene(scene);
  SceneParam later = scene;
  later.saveRange = {0.5, 99.0};  // the end lies beyond the recording
  plan.AddScene(later);
  f.bar->SnapSaveRanges(plan);
  int32_t first = 0, last = 0;
  ASSERT_TRUE(scene.blocks.GetFrameBounds(first, last));
  const SceneParam& s = plan.GetScene(0);
  EXPECT_DOUBLE_EQ(s.saveRange.start, FrameToSceneTime(scene.blocks, 100, 100, first));
  EXPECT_DOUBLE_EQ(s.saveRange.end, FrameToSceneTime(scene.blocks, 100, 100, last));
  EXPECT_EQ(s.startMark, 0);
  // 0.5 s from the recording's first frame (20) is frame 70, and stays where it was.
  EXPECT_DOUBLE_EQ(plan.GetScene(1).saveRange.start, FrameToSceneTime(scene.blocks, 100, 100, 70));
  EXPECT_NEAR(plan.GetScene(1).saveRange.start, 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(plan.GetScene(1).saveRange.end, s.saveRange.end);
}

TEST(ZeloBarPlan, UsbSaveSteps) {
  struct Case {
    bool stopRequest;
    int64_t progress;
    int recorded;        // the scene's state afterwards
    bool blockSaved;     // kind 7 posted
    bool remoteNotice;   // string 4271 shown
    bool started = true;  // the scene's save was started (another head's was, when not)
  };
  for (const Case& c : {Case{false, 40, 6, false, false}, Case{false, 0, 6, true, false},
                        Case{true, 0, 9, false, false}, Case{false, -1, 9, false, true},
                        Case{false, -5, 9, false, false}, Case{false, 0, 2, false, false, false}}) {
    BarFixture f;
    FakeUsbWindows windows;
    f.bar = nullptr;  // rebuilt with the USB windows below
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &f.frame;
    hosts.options = [&f] { return f.options; };
    hosts.usbSave = &windows;
    f.bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
    f.bar->Create();
    FakeBarDoc doc(kDocTypeWk, 2);
    doc.usbProgress = c.progress;
    doc.usbText = "12 %";
    f.bar->DownloadParam().AddScene(SceneOf(doc, 3));
    f.bar->DownloadParam().AddScene(SceneOf(doc, 4));
    f.bar->DownloadParam().GetScene(0).usbSaveState = c.started ? 5 : 2;
    f.bar->SetUsbSaveStopRequest(c.stopRequest);
    std::vector<Posted> posted;
    f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { posted.push_back({m, w, l}); };
    platform::window::MessageBoxScript boxes;
    boxes.answer(platform::window::IDOK);
    const WPARAM where = (3u << 16) | 2u;
    f.bar->UsbStep(App(0x16), &doc, where, 6);
    PumpFor(10);
    EXPECT_EQ(f.bar->DownloadParam().GetScene(0).usbSaveState, c.recorded) << c.progress;
    const std::vector<Posted> blockSaved{{App(0x16), where, 7}};
    EXPECT_EQ(posted == blockSaved, c.blockSaved) << c.progress;
    EXPECT_EQ(boxes.calls().size(), c.remoteNotice ? 1u : 0u) << c.progress;
    EXPECT_EQ(f.bar->UsbSaveFailed(), !c.stopRequest && c.progress < 0);
    const int64_t shown = c.stopRequest && c.progress == 0 ? -1 : c.progress;
    if (c.started)
      EXPECT_EQ(windows.log.back(), "row 2/3/5 " + std::to_string(shown) + " 12 %");
    else
      EXPECT_TRUE(windows.log.empty()) << windows.log.back();
    EXPECT_FALSE(f.bar->InUsbSaveUpdate());
  }
}

TEST(ZeloBarPlan, ARefusedUsbSaveStartEndsAsInterrupted) {
  BarFixture f;
  FakeBarDoc& doc = f.Add(kDocTypeQv, 1);
  f.bar->DownloadParam().AddScene(SceneOf(doc, 1));
  doc.usbStart = 0;
  std::vector<Posted> posted;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { posted.push_back({m, w, l}); };
  f.bar->UsbStep(App(0x12), &doc, (1u << 16) | 1u, 5);
  PumpFor(10);
  EXPECT_EQ(posted, (std::vector<Posted>{{App(0x12), (1u << 16) | 1u, 10}}));
  EXPECT_EQ(f.bar->DownloadParam().GetScene(0).usbSaveState, 5);
  f.bar->UsbStep(App(0x12), &doc, (1u << 16) | 1u, 10);
  EXPECT_EQ(f.bar->DownloadParam().GetScene(0).usbSaveState, 10);
}

TEST(ZeloBarLoop, StartShowsTheCycleAndPostsThePreviewStep) {
  for (bool oneShot : {false, true}) {
    BarFixture f;
    std::vector<std::string> log;
    LoopStatusWindow* window = nullptr;
    f.bar = nullptr;
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &f.frame;
    hosts.options = [&f] { return f.options; };
    hosts.autoSeqLog = [&](const std::string& line) { log.push_back(line); };
    hosts.isOneShotRunning = [&] { return oneShot; };
    hosts.createAutoSeq = [&]() -> std::unique_ptr<IAutoSeqWindow> {
      auto w = std::make_unique<LoopStatusWindow>(f.bar ? f.bar->Window() : platform::window::TargetRef(), App(0x10));
      window = w.get();
      return w;
    };
    f.bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
    f.bar->Create();
    f.options.autoSeqCount = 5;
    f.bar->SetLoopState(-1, 2);
    std::vector<Posted> posted;
    f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { posted.push_back({m, w, l}); };

    f.bar->StartAutoSequence();  // loop mode off: nothing
    PumpFor(10);
    EXPECT_TRUE(posted.empty());
    f.bar->SetAutoSequence(true);
    f.bar->StartAutoSequence();
    PumpFor(10);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->StepText(), "Preview...");
    EXPECT_EQ(window->windowTitle().toStdString(), oneShot ? "One-shot control..." : "Auto Sequence...");
    EXPECT_EQ(window->CounterLabel(), oneShot ? "" : "Number of times");
    EXPECT_EQ(window->CounterText(), oneShot ? "" : "3/5");
    EXPECT_FALSE(f.frame.controlsEnabled);
    EXPECT_EQ(posted, (std::vector<Posted>{{App(0xF), 1, 0}}));
    // The posted Preview step runs at once and logs its View of every camera (one-shot control
    // keeps the step lines out of the log).
    ASSERT_EQ(log.size(), oneShot ? 1u : 2u);
    if (!oneShot) {
      EXPECT_TRUE(std::regex_match(log[1], std::regex("[0-9]{14} : All View \\[8\\]"))) << log[1];
    }
    EXPECT_TRUE(std::regex_match(log[0], std::regex("[0-9]{14} : AutoSeq Start Count 3 / 5 \\[1\\]"))) << log[0];
    if (!oneShot) {
      const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
      if (out) {
        QDir().mkpath(out);
        const QString path = QString::fromUtf8(out) + "/loop_window.png";
        window->grab().save(path);
        EXPECT_FALSE(QImage(path).isNull());
      }
    }
  }
}

TEST(ZeloBarLoop, InterruptionDependsOnTheStep) {
  struct Case {
    bool autoSequence, oneShot;
    int step;
    bool stopsCameras, stopAfterStep, stopsDownload, postsStop;
  };
  for (const Case& c : {Case{true, true, 3, true, false, false, false},
                        Case{true, true, 2, false, true, false, false},
                        Case{true, false, 5, false, false, true, false},
                        Case{true, false, 6, false, false, false, true},
                        Case{false, true, 3, false, false, false, false}}) {
    BarFixture f;
    bool oneShot = c.oneShot;
    std::vector<std::string> log;
    f.bar = nullptr;
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &f.frame;
    hosts.options = [&f] { return f.options; };
    hosts.frameOf = [&f](CDevCtlDoc& doc) -> ICameraChildFrame* { return &f.FrameOf(doc); };
    hosts.isOneShotRunning = [&] { return oneShot; };
    hosts.autoSeqLog = [&](const std::string& line) { log.push_back(line); };
    f.bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
    f.bar->Create();
    FakeBarDoc& voka = f.Add(kDocTypeVoka, 1, "voka");
    f.bar->DownloadParam().AddScene(SceneOf(voka, 1));
    f.options.rCamSelEnable = 0;
    f.frame.listEnabled = false;
    f.bar->SetAutoSequence(c.autoSequence);
    f.bar->SetLoopState(c.step, 0);
    f.bar->SetLoopErrorShown(true);
    std::vector<Posted> posted;
    f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) {
      if (m == App(0xF)) posted.push_back({m, w, l});
    };
    f.bar->PostLoopInterrupt();
    PumpFor(20);
    EXPECT_EQ(voka.stopCalls, c.stopsCameras ? 1 : 0);
    EXPECT_EQ(f.frame.listEnabled, c.stopsCameras);
    EXPECT_EQ(f.bar->StopAfterStep(), c.stopAfterStep);
    const std::vector<std::string> stopDownload{"StopDownload"};
    const std::vector<Posted> stopStep{{App(0xF), 9, 0}};
    EXPECT_EQ(f.FrameOf(voka).calls == stopDownload, c.stopsDownload);
    EXPECT_EQ(posted == stopStep, c.postsStop);
    EXPECT_EQ(f.bar->LoopInterrupted(), c.autoSequence);
    EXPECT_EQ(f.bar->IsDownloadStopRequested(), c.autoSequence);
    EXPECT_FALSE(f.bar->LoopErrorShown());
    EXPECT_EQ(log.size(), c.autoSequence ? 1u : 0u);
    if (!log.empty()) {
      EXPECT_TRUE(std::regex_match(log[0], std::regex("[0-9]{14} : User Interruption \\[16\\]"))) << log[0];
    }
  }
}

// Cancel during the loop's download: every camera's stop goes out at once, also while another
// camera's stop still waits for its answer (which runs the messages meanwhile).
TEST(ZeloBarLoop, CancelDuringTheDownloadStopsEveryCameraAtOnce) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1, "qv5");
  FakeBarDoc& wk = f.Add(kDocTypeWk, 2, "wk3");
  for (FakeBarDoc* doc : {&qv, &wk}) f.bar->DownloadParam().AddScene(SceneOf(*doc, 1));
  std::vector<std::string> order;
  f.FrameOf(qv).onStopDownload = [&] {
    order.emplace_back("qv stop");
    PumpFor(200);  // a camera slow to answer
    order.emplace_back("qv answered");
  };
  f.FrameOf(wk).onStopDownload = [&] { order.emplace_back("wk stop"); };
  f.bar->SetAutoSequence(true);
  f.bar->SetLoopState(5, 0);
  f.bar->PostLoopInterrupt();
  PumpFor(400);
  EXPECT_EQ(order, (std::vector<std::string>{"qv stop", "wk stop", "qv answered"}));
  EXPECT_TRUE(f.bar->LoopInterrupted());
}

// Cancel during the loop's download stops each camera once: of the heads of one camera (one
// camera number, one save that takes the heads in turn) only the head that saves, so its stop
// does not wait behind the stop of a head that had nothing to stop; another camera's stop goes
// out meanwhile.
TEST(ZeloBarLoop, CancelDuringTheDownloadStopsTheSavingHeadOfACameraOnly) {
  BarFixture f;
  FakeBarDoc& head1 = f.Add(kDocTypeQv, 1, "qv5");
  FakeBarDoc& head2 = f.Add(kDocTypeQv, 2, "qv5");
  FakeBarDoc& wk = f.Add(kDocTypeWk, 3, "wk3");
  const struct {
    FakeBarDoc* doc;
    int cameraId;
    int status;
  } scenes[] = {{&head1, 1, kSceneSaved}, {&head2, 1, kSceneSaving}, {&wk, 2, kSceneSaving}};
  for (const auto& s : scenes) {
    SceneParam scene = SceneOf(*s.doc, 1);
    scene.cameraId = s.cameraId;
    scene.status = s.status;
    f.bar->DownloadParam().AddScene(scene);
  }
  std::vector<std::string> order;
  for (auto [doc, name] : {std::pair{&head1, "head 1"}, std::pair{&head2, "head 2"}}) {
    // As a camera's stop does: it holds the controller the heads share until the camera answers.
    f.FrameOf(*doc).onStopDownload = [&, name = std::string(name)] {
      order.push_back(name + " stop");
      ASSERT_TRUE(f.v5->BeginCommand(kCodeReady));
      PumpFor(200);
      f.v5->CloseWaitEvents(true);
      order.push_back(name + " answered");
    };
  }
  f.FrameOf(wk).onStopDownload = [&] { order.emplace_back("wk stop"); };
  f.bar->SetAutoSequence(true);
  f.bar->SetLoopState(5, 0);
  f.bar->PostLoopInterrupt();
  PumpFor(600);
  EXPECT_EQ(order, (std::vector<std::string>{"head 2 stop", "wk stop", "head 2 answered"}));
}

// A camera's stop that waits for its controller is dropped once the program closes its
// cameras: the camera may be gone before the controller is free.
TEST(ZeloBarLoop, ACancelsStopWaitingForItsControllerIsDroppedWhenTheCamerasClose) {
  BarFixture f;
  FakeBarDoc& wk = f.Add(kDocTypeWk, 1, "wk3");
  SceneParam scene = SceneOf(wk, 1);
  scene.status = kSceneSaving;
  f.bar->DownloadParam().AddScene(scene);
  ASSERT_TRUE(f.v6->BeginCommand(kCodeReady));  // another command of the controller waits
  f.bar->SetAutoSequence(true);
  f.bar->SetLoopState(5, 0);
  f.bar->PostLoopInterrupt();
  PumpFor(100);
  f.bar->SetClosingAll(true);
  f.v6->CloseWaitEvents(true);
  PumpFor(100);
  EXPECT_EQ(std::count(f.FrameOf(wk).calls.begin(), f.FrameOf(wk).calls.end(), "StopDownload"), 0);
  f.bar->SetClosingAll(false);
}

// Cancel during the loop's download while a camera's download never ends (its stop answered,
// its save still running): 30 s after the Cancel the loop ends with the box that names the
// camera still saving, in the error log too, and the download's plan ends as every download's
// does (its disk watch, its lists of errors, the loop's own plan back); nothing says completed.
// The one-shot control also shows the download's errors first, as at the end of its downloads.
TEST(ZeloBarLoop, ACancelWhoseDownloadDoesNotEndEndsTheLoopAtItsDeadlineNamingTheCamera) {
  for (const bool oneShot : {false, true}) {
    SCOPED_TRACE(oneShot ? "one-shot control" : "automatic loop");
    BarFixture f;
    f.oneShotRunning = [oneShot] { return oneShot; };
    FakeBarDoc& wk = f.Add(kDocTypeWk, 1, "wk3");
    FakeBarDoc& qv = f.Add(kDocTypeQv, 2, "qv5");
    const struct {
      FakeBarDoc* doc;
      int status;
    } scenes[] = {{&qv, kSceneSaved}, {&wk, kSceneSaving}};
    for (const auto& s : scenes) {
      SceneParam scene = SceneOf(*s.doc, 1);
      scene.status = s.status;
      f.bar->DownloadParam().AddScene(scene);
    }
    f.bar->DownloadParam().planActive = 1;
    f.bar->SavedDownloadParam().AddScene(SceneOf(qv, 1));
    f.bar->DownloadErrors().push_back("wk3 refused");
    std::vector<bool> watched;
    f.bar->diskWatcher = [&](bool resume) { watched.push_back(resume); };
    platform::window::MessageBoxScript boxes;
    f.bar->SetAutoSequence(true);
    f.bar->SetLoopState(5, 0);
    const auto cancelled = std::chrono::steady_clock::now();
    f.bar->PostLoopInterrupt();
    while (f.bar->IsAutoSequence() && std::chrono::steady_clock::now() - cancelled < std::chrono::seconds(40))
      PumpFor(100);
    const auto took = std::chrono::steady_clock::now() - cancelled;
    EXPECT_FALSE(f.bar->IsAutoSequence());
    EXPECT_GE(took, std::chrono::seconds(29));
    EXPECT_LT(took, std::chrono::seconds(35));
    EXPECT_EQ(std::count(f.FrameOf(wk).calls.begin(), f.FrameOf(wk).calls.end(), "StopDownload"), 1);
    std::vector<std::string> shown;
    for (const auto& box : boxes.calls()) shown.push_back(box.text);
    std::vector<std::string> expected;
    if (oneShot) expected.push_back(LoadString(4310) + "\n\twk3 refused");
    expected.push_back(LoadString(4348) + "\n  " + wk.GetDisplayName() + "\n");
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(std::any_of(f.log.begin(), f.log.end(), [&](const std::string& line) {
      return line.find("ends without them: " + wk.GetDisplayName()) != std::string::npos;
    }));
    EXPECT_EQ(watched, std::vector<bool>{false});
    EXPECT_TRUE(f.bar->DownloadErrors().empty());
    EXPECT_EQ(f.bar->DownloadParam().planActive, 0);
    ASSERT_EQ(f.bar->DownloadParam().GetSceneCount(), 1);
    EXPECT_EQ(f.bar->DownloadParam().GetScene(0).document, &qv);
    EXPECT_EQ(f.bar->AutoSeqDlg(), nullptr);
  }
}

TEST(ZeloBarLoop, WarningFilterAndConnectResults) {
  BarFixture f;
  EXPECT_TRUE(f.bar->FilterWarning(44, 0));  // without the warning window everything is logged
  struct Log : IWarningLogWindow {
    void AddLine(const std::string& t) override { lines.push_back(t); }
    bool IsVisible() const override { return visible; }
    void Show(bool s) override { visible = s; }
    void Place(const WindowRect& r, int count) override { rect = r, lineCount = count; }
    WindowRect Rect() const override { return rect; }
    std::vector<std::string> lines;
    bool visible = false;
    WindowRect rect;
    int lineCount = 0;
  } log;
  f.bar = nullptr;
  pelmora::ZeloBarHosts hosts;
  hosts.options = [&f] { return f.options; };
  hosts.warningLog = &log;
  bool enabled = false;
  hosts.setWarningDispEnable = [&](bool on) { enabled = on; };
  std::vector<WindowRect> saved;
  hosts.saveWarningDispRect = [&](const WindowRect& r) { saved.push_back(r); };
  f.options.warningDispRect = {40, 50, 320, 200};
  f.options.warningDispCount = 12;
  f.options.warningDispEnable = 1;  // left open when the program last ended
  f.bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
  f.bar->Create();
  f.bar->CreateWarningDisp();
  EXPECT_EQ(log.rect, (WindowRect{40, 50, 320, 200}));  // placed as the options keep it
  EXPECT_EQ(log.lineCount, 12);
  EXPECT_TRUE(log.visible);
  log.rect = {60, 70, 330, 210};  // moved by the user
  f.bar->ShowWarningDisp(true);
  EXPECT_TRUE(saved.empty());
  f.bar->ShowWarningDisp(false);
  EXPECT_EQ(saved, (std::vector<WindowRect>{{60, 70, 330, 210}}));
  struct Case {
    int type, flags;
    bool logged;
  };
  for (const Case& c : {Case{1, 1, true}, Case{1, 2, false}, Case{2, 2, true}, Case{11, 4, true},
                        Case{12, 8, false}, Case{16, 8, true}, Case{16, 16, false}, Case{16, 24, true},
                        Case{44, 0, false}, Case{44, 16, true}, Case{21, 1, false}, Case{45, 0, false},
                        Case{30, 0, true}}) {
    EXPECT_EQ(f.bar->FilterWarning(c.type, c.flags), c.logged) << c.type << " " << c.flags;
  }
  log.visible = false;
  f.bar->AddWarnings({"first", "second"});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(log.visible);
  EXPECT_TRUE(enabled);
  log.visible = false;
  f.bar->DestroyWarningDisp();  // hidden when it went: kept off
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(f.bar->FilterWarning(44, 0));

  f.bar->RecordConnectStatus(kGenWk, 3, 0);
  f.bar->RecordConnectStatus(kGenVoka, 1, 5);
  f.bar->RecordConnectStatus(7, 1, 5);  // no such generation
  EXPECT_EQ(f.bar->ConnectResults(kGenWk).at(3), 0);
  EXPECT_EQ(f.bar->ConnectResults(kGenVoka).at(1), 5);
  f.bar->ClearConnectStatus();
  EXPECT_TRUE(f.bar->ConnectResults(kGenWk).empty());
}

TEST(ZeloBarLoop, CameraGridFollowsTheRegisteredCameras) {
  struct Grid : ICameraGridWindow {
    bool HasGrid() const override { return true; }
    void SetGridMode(int m) override { mode = m; }
    void SelectPage(int p) override { page = p; }
    void UpdateCamera(CDevCtlDoc* d) override { updated.push_back(d); }
    void SetDocuments(const std::vector<CDevCtlDoc*>& d) override { docs = d; }
    bool IsVisible() const override { return visible; }
    void ShowGrid() override { visible = true; }
    int mode = 0, page = 0;
    bool visible = false;
    std::vector<CDevCtlDoc*> docs, updated;
  };
  BarFixture f;
  Grid* grid = nullptr;
  std::vector<int> modal;
  f.bar = nullptr;
  pelmora::ZeloBarHosts hosts;
  hosts.frame = &f.frame;
  hosts.options = [&f] { return f.options; };
  hosts.createCameraGrid = [&]() -> std::unique_ptr<ICameraGridWindow> {
    if (f.options.connectJdType < 0) throw std::runtime_error("no grid");
    auto g = std::make_unique<Grid>();
    grid = g.get();
    return g;
  };
  hosts.runCameraGrid = [&](const std::vector<CDevCtlDoc*>& docs, int mode) { modal.push_back(mode); };
  f.options.connectJdType = 1;
  f.bar = std::make_unique<CZeloBar>(std::move(hosts), ZeloBarControllers{});
  f.bar->Create();
  FakeBarDoc& a = f.Add(kDocTypeQv, 1);
  FakeBarDoc& b = f.Add(kDocTypeJd, 1);

  f.bar->ShowCameraGrid();  // no camera connected: the grid runs modally
  EXPECT_EQ(modal, (std::vector<int>{2}));
  f.bar->CreateCameraGridDlg();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->mode, 2);
  f.bar->UpdateDocLists(&a);  // hidden: only the list is replaced
  EXPECT_EQ(grid->docs.size(), 2u);
  EXPECT_TRUE(grid->updated.empty());
  f.bar->SetConnectedCounts(0, 1, 0, 0);
  f.bar->ShowCameraGrid();
  EXPECT_TRUE(grid->visible);
  f.bar->UpdateDocLists(&b);
  EXPECT_EQ(grid->updated, (std::vector<CDevCtlDoc*>{&b}));
  f.bar->SetGridPage(3);
  EXPECT_EQ(grid->page, 3);
  f.options.connectJdType = -1;  // the grid cannot be made: the bar has none
  f.bar->CreateCameraGridDlg();
  EXPECT_EQ(f.bar->CameraGridDlg(), nullptr);
  f.bar->SetGridPage(4);
}

TEST(ZeloBarLoop, MainWindowOperations) {
  BarFixture f;
  FakeBarDoc& doc = f.Add(kDocTypeWk, 1);
  f.bar->ShowDocFrame(&doc, true);
  doc.cameraFlag = true;
  f.bar->ShowDocFrame(&doc, true);
  EXPECT_EQ(f.FrameOf(doc).calls, (std::vector<std::string>{"Activate", "RefreshCamera(1)"}));
  FakeBarDoc frameless(kDocTypeWk, 9);
  f.bar->ShowDocFrame(&frameless, false);
  EXPECT_EQ(f.frame.selected, nullptr);
  f.bar->ShowDocFrame(&frameless, true);
  EXPECT_EQ(f.frame.selected, &frameless);

  f.frame.active = &doc;
  f.bar->RefreshActiveDocument();
  EXPECT_EQ(f.FrameOf(doc).calls.back(), "RefreshCamera(0)");

  platform::window::MessageBoxScript boxes;
  f.bar->WarnAutoViewDownload();  // auto view off
  f.frame.autoView = true;
  f.bar->WarnAutoViewDownload();  // automatic download off
  EXPECT_TRUE(boxes.calls().empty());
  f.options.autoDownload = 1;
  boxes.answer(platform::window::IDOK);
  f.bar->WarnAutoViewDownload();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind("When the auto view function is turning on", 0), 0u);
}

TEST(ZeloBarPlan, DownloadRangeOfADocumentFromTheOptions) {
  BarFixture f;
  FakeBarDoc& doc = f.Add(kDocTypeQv, 1);
  doc.SetDownloadRangeStart(FramePos{0, 11});
  doc.SetDownloadRangeEnd(FramePos{0, 88});
  SceneParam scene = SceneOf(doc, 1);
  scene.recordRate = 100;
  scene.blocks = SBILIST(SBILIST::kSingle, "1/0 240115103000 000 000 0..199", 1);
  FramePos begin{}, end{};
  f.bar->GetDocDownloadRange(&doc, scene, begin, end);  // option off: the document's own
  EXPECT_EQ(begin.frame, 11);
  EXPECT_EQ(end.frame, 88);
  f.options.pkvdDownloadRange = 1;
  f.options.invalidDloadRangeBeg = 0;
  f.options.downloadRangeBegin = 0.5;
  f.bar->GetDocDownloadRange(&doc, scene, begin, end);  // the begin from the options
  EXPECT_EQ(begin.block, 0);
  EXPECT_EQ(begin.frame, SecondsToFrame(scene.blocks, 100, 0.5));
  EXPECT_EQ(end.frame, 88);
}

TEST(ZeloBarLoop, EveryCameraOfTheCycleDownloadsThePlansCommonWindow) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1);
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  FakeBarDoc& outside = f.Add(kDocTypeWk, 1);
  auto& plan = f.bar->DownloadParam();
  for (CDevCtlDoc* doc : {static_cast<CDevCtlDoc*>(&qv), static_cast<CDevCtlDoc*>(&jd)}) plan.AddScene(SceneOf(*doc, 1));
  // Without save ranges every camera keeps the times of its own scene.
  double start = -0.5, end = 0.5;
  f.bar->ComputeSyncTimes(qv, start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(-0.5, 0.5));
  // Two cameras whose save ranges only overlap: both save the whole of the two, so a moment one
  // of them recorded is in every file that holds it.
  plan.GetScene(0).AddSaveRange(TimeRange{-0.1, 0.2});
  plan.GetScene(1).AddSaveRange(TimeRange{-0.05, 0.3});
  for (CDevCtlDoc* doc : {static_cast<CDevCtlDoc*>(&qv), static_cast<CDevCtlDoc*>(&jd)}) {
    start = -0.5, end = 0.5;
    f.bar->ComputeSyncTimes(*doc, start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(-0.1, 0.3));
  }
  // A camera outside the plan keeps its times.
  start = -0.5, end = 0.5;
  f.bar->ComputeSyncTimes(outside, start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(-0.5, 0.5));
}

TEST(ZeloBarLoop, ACameraTimeChangeRunsTheTimeStampPhaseOnlyOnASetUpConnection) {
  BarFixture f;
  // The fake cameras take no time stamps: the phase asks at once, and is answered Ignore.
  f.options.sinkRetry = 0;
  platform::window::MessageBoxScript boxes;
  boxes.answer(platform::window::IDIGNORE);
  std::vector<Posted> posted;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { posted.push_back({m, w, l}); };
  EXPECT_EQ(f.bar->RequestRefresh(1), 0);  // no camera
  f.Add(kDocTypeQv, 1);
  f.bar->SetConnectedCounts(0, 1, 0, 0);
  EXPECT_EQ(f.bar->RequestRefresh(1), 0);  // connected, but its set-up has not ended
  f.bar->SetConnectionComplete(true);
  EXPECT_EQ(f.bar->RequestRefresh(1), 1);
  EXPECT_EQ(f.bar->RequestRefresh(1), 0);  // the phases already run
  PumpFor(10);
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.front().message, App(0xB));
}

// A camera whose entry in the start-up connection list gives both times downloads that range in
// the loop; the others take the cycle's common window.
TEST(ZeloBarLoop, TheStartUpConnectionListGivesACamerasLoopRange) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1, "qv51");
  FakeBarDoc& jd = f.Add(kDocTypeJd, 1);
  auto& plan = f.bar->DownloadParam();
  for (CDevCtlDoc* doc : {static_cast<CDevCtlDoc*>(&qv), static_cast<CDevCtlDoc*>(&jd)}) plan.AddScene(SceneOf(*doc, 1));
  plan.GetScene(0).AddSaveRange(TimeRange{-0.1, 0.2});
  plan.GetScene(1).AddSaveRange(TimeRange{-0.05, 0.3});
  const CTormavexJdtblParam& e = qv.m_tableEntry;
  f.bar->autoConnectList = [&] {
    return std::vector<AutoConnectItems>{{e.name, e.ipAddress, e.cid, "qv51", e.camNoText, "-0.02", "0.04", ""}};
  };
  double start = 0, end = 0;
  f.bar->GetLoopDownloadTimes(qv, start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(-0.02, 0.04));
  f.bar->GetLoopDownloadTimes(jd, start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(-0.1, 0.3));
}

// Storing the start-up connection list anew keeps a camera's times of its entry, and the stored
// entry is found again (the camera type written as it is compared).
TEST(ZeloBarLoop, StoringTheConnectionListKeepsTheCamerasTimes) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(kDocTypeQv, 1, "qv51");
  qv.m_tableEntry.SetHeadKind(4);  // B1S4
  std::vector<AutoConnectItems> list = {
      {qv.m_tableEntry.name, qv.m_tableEntry.ipAddress, qv.m_tableEntry.cid, "qv51", qv.m_tableEntry.camNoText, "-1", "2",
       "B1S4"}};
  f.bar->autoConnectList = [&] { return list; };
  f.saveAutoConnectList = [&](const std::vector<AutoConnectItems>& stored) {
    list = stored;
    return true;
  };
  platform::window::MessageBoxScript boxes;
  f.bar->StoreAutoConnectList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0][7], "B1S4");
  double begin = 0, end = 0;
  EXPECT_EQ(f.bar->GetConnectParamTimes(&qv, begin, end), 1);
  EXPECT_EQ(std::make_pair(begin, end), std::make_pair(-1.0, 2.0));
}

}  // namespace
}  // namespace cambar_test
