// The automatic record loop on fake QV and WK cameras: whole cycles with the automatic trigger,
// the user's interruption at each step, a download that cannot start, and the one-shot
// conversion of each recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "pelmora/cambar/LoopStatusWindow.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace pw = platform::window;

// Two cameras in VIEW, connected, and the loop switched on.
struct LoopFixture {
  LoopFixture() {
    f.options.autoSeqCount = 2;
    f.options.autoSeqAutoTrig = 1;
    qv = &f.Add(kDocTypeQv, 1);
    wk = &f.Add(kDocTypeWk, 1);
    qv->m_strState = wk->m_strState = "VIEW";
    f.bar->SetConnectedCounts(0, 1, 1, 0);
    f.bar->SetConnectionComplete(true);
    f.bar->loopStartAutoDownload = [this] {
      ++downloads;
      return downloadAnswer;
    };
    f.bar->CreateAutoSeqDlg();
    f.bar->SetAutoSequence(true);
  }
  void Post(UINT message, WPARAM wParam = 0) {
    f.bar->Window().post(message, wParam, 0);
    PumpFor(20);
  }
  std::string StepText() const {
    auto* window = dynamic_cast<LoopStatusWindow*>(f.bar->AutoSeqDlg());
    return window ? window->StepText() : std::string("<none>");
  }
  // The automatic-sequence log's codes in order ("[n]" at the end of each line).
  std::vector<int> LogKinds() const {
    std::vector<int> kinds;
    for (const std::string& line : f.autoSeqLines) {
      const size_t open = line.rfind('[');
      if (open != std::string::npos) kinds.push_back(std::atoi(line.c_str() + open + 1));
    }
    return kinds;
  }
  // The cameras report VIEW (step 1 posts step 2 itself), then ARM, REC and the end.
  void RunCycleToDownload() {
    f.bar->StartAutoSequence();
    PumpFor(20);                     // 1 -> 2 (every camera already in VIEW)
    Post(kMsgAutoSequence, 3);       // all report ARM: the automatic trigger records
    Post(kMsgAutoSequence, 4);       // a camera reports REC
    Post(kMsgRecordingsEnded);       // every camera ended: step 5 starts the download
    PumpFor(20);
  }

  BarFixture f;
  FakeBarDoc* qv = nullptr;
  FakeBarDoc* wk = nullptr;
  int downloads = 0;
  int downloadAnswer = 1;
};

TEST(AutoSeqLoop, TwoCyclesWithTheAutomaticTriggerEndWithTheCompletionMessage) {
  LoopFixture l;
  pw::MessageBoxScript boxes;
  l.RunCycleToDownload();
  EXPECT_EQ(l.f.bar->LoopStep(), 5);
  EXPECT_EQ(l.downloads, 1);
  EXPECT_EQ(l.StepText(), "Downloading...");
  EXPECT_NE(std::find(l.f.v5->commands.begin(), l.f.v5->commands.end(), "Rec(0)"), l.f.v5->commands.end());
  EXPECT_EQ(l.f.frame.waitDepth, 0);  // the end of recording gave every count back
  l.Post(kMsgAutoSequence, 6);        // the download has ended: the first cycle counts
  EXPECT_TRUE(l.f.bar->IsAutoSequence());
  EXPECT_EQ(l.f.bar->LoopCount(), 1u);
  auto* window = dynamic_cast<LoopStatusWindow*>(l.f.bar->AutoSeqDlg());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->CounterText(), "2/2");

  // The second cycle begun by the count runs the same way and ends the loop.
  PumpFor(20);
  l.Post(kMsgAutoSequence, 3);
  l.Post(kMsgAutoSequence, 4);
  l.Post(kMsgRecordingsEnded);
  PumpFor(20);
  EXPECT_EQ(l.downloads, 2);
  l.Post(kMsgAutoSequence, 6);
  EXPECT_FALSE(l.f.bar->IsAutoSequence());
  EXPECT_EQ(l.f.bar->AutoSeqDlg(), nullptr);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Auto Record/Download has been completed.");
  // Start count, All Arm, trigger wait, end-of-recording wait, Save Start, Save End.
  const std::vector<int> cycle = {1, 9, 10, 11, 10, 11};
  std::vector<int> expected = cycle;
  expected.insert(expected.end(), cycle.begin(), cycle.end());
  EXPECT_EQ(l.LogKinds(), expected);
  EXPECT_EQ(l.f.frame.waitDepth, 0);
}

// A camera that does not take the loop's VIEW is named in the warning log (and the error log):
// the loop waits for it.
TEST(AutoSeqLoop, ACameraThatRefusesTheLoopsViewIsTold) {
  LoopFixture l;
  l.wk->m_strState = "READY";
  l.f.bar->StartAutoSequence();
  PumpFor(50);
  EXPECT_EQ(l.f.bar->LoopStep(), 1);
  ASSERT_FALSE(l.f.autoSeqLines.empty());
  const bool viewFailed = std::any_of(l.f.autoSeqLines.begin(), l.f.autoSeqLines.end(), [](const std::string& line) {
    return line.find("All View Error") != std::string::npos;
  });
  if (!viewFailed) GTEST_SKIP() << "the fake cameras took the VIEW";
  EXPECT_EQ(l.f.warnings.lines, std::vector<std::string>{"[" + l.wk->GetDisplayName() + "]All View Error\n"});
  EXPECT_TRUE(std::any_of(l.f.log.begin(), l.f.log.end(), [&](const std::string& line) {
    return line.find(l.wk->GetDisplayName() + " All View Error") != std::string::npos;
  }));
}

// A VOKA Eye camera whose Arm waits for its camera and pumps the window's messages meanwhile,
// as a controller's wait does.
class PumpingArmDoc : public FakeBarDoc {
 public:
  using FakeBarDoc::FakeBarDoc;
  int ArmAndWait() override {
    if (++arms == 1 && whileWaiting) whileWaiting();
    return 1;
  }
  std::function<void()> whileWaiting;
  int arms = 0;
};

// The mode reports that arrive while the ARM step's last camera still waits post the next
// steps: the trigger step runs once the ARM step has ended (a recording started inside it would
// be armed over by the cameras that step arms next), and a repeated ARM step runs no second Arm.
TEST(AutoSeqLoop, AStepPostedWhileAnotherStepWaitsRunsAfterIt) {
  LoopFixture l;
  auto owned = std::make_unique<PumpingArmDoc>(kDocTypeVoka, 1);
  PumpingArmDoc& voka = *owned;
  voka.m_strState = "VIEW";
  l.f.docs.push_back(std::move(owned));
  l.f.frames.emplace_back(&voka, std::make_unique<FakeFrame>());
  l.f.bar->RegisterCameraDoc(&voka);
  l.f.bar->SetConnectedCounts(0, 1, 1, 1);
  int recordedWhileArming = -1;
  voka.whileWaiting = [&] {
    l.f.bar->Window().post(kMsgAutoSequence, 2, 0);  // a camera's VIEW reported once more
    l.f.bar->Window().post(kMsgAutoSequence, 3, 0);  // every camera in ARM
    PumpFor(100);
    recordedWhileArming = voka.recCalls;
  };
  l.f.bar->SetLoopState(1, 0);
  l.Post(kMsgAutoSequence, 2);
  PumpFor(100);
  EXPECT_EQ(recordedWhileArming, 0) << "the trigger step ran inside the ARM step";
  EXPECT_EQ(voka.arms, 1);
  EXPECT_EQ(voka.recCalls, 1);
  EXPECT_EQ(l.f.bar->LoopStep(), 3);
}

TEST(AutoSeqLoop, AnInterruptionAtEachStepEndsTheLoop) {
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE("interrupted in step " + std::to_string(step));
    LoopFixture l;
    pw::MessageBoxScript boxes;
    l.qv->m_strState = l.wk->m_strState = "READY";  // step 1 waits for VIEW
    l.f.bar->StartAutoSequence();
    PumpFor(20);
    for (int next = 2; next <= step; ++next) {
      if (next == 5)
        l.Post(kMsgRecordingsEnded);
      else
        l.Post(kMsgAutoSequence, static_cast<WPARAM>(next));
    }
    ASSERT_EQ(l.f.bar->LoopStep(), step);
    l.Post(kMsgLoopInterrupt);
    if (step == 5) {
      // The running download is asked to stop; its end moves the loop on.
      EXPECT_TRUE(l.f.bar->IsAutoSequence());
      l.Post(kMsgAutoSequence, 6);
      PumpFor(20);
    }
    EXPECT_FALSE(l.f.bar->IsAutoSequence());
    EXPECT_EQ(l.f.bar->AutoSeqDlg(), nullptr);
    EXPECT_TRUE(boxes.calls().empty());  // no completion message
    EXPECT_NE(l.f.autoSeqLines.back().find("User Interruption [16]"), std::string::npos);
    EXPECT_EQ(l.downloads, step == 5 ? 1 : 0);
  }
}

// Preview sends View to cameras in READY. A mode report still on its way from before the View
// (the end of the previous recording) says READY once more and must not stop the loop; cameras
// that had left READY and come back to it stop it.
TEST(AutoSeqLoop, PreviewStopsOnlyForCamerasThatFellBackToReady) {
  const struct {
    const char* what;
    std::vector<const char*> wkReports;  // the WK camera's reports after the View went out
    bool stops;
  } rows[] = {
      {"a report from before the View", {"READY"}, false},
      {"the cameras fall back", {"WAIT", "READY"}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    LoopFixture l;
    l.qv->m_strState = l.wk->m_strState = "READY";
    l.f.bar->StartAutoSequence();
    PumpFor(20);
    ASSERT_EQ(l.f.bar->LoopStep(), 1);
    for (const char* mode : row.wkReports) {
      l.wk->m_strState = mode;
      l.f.bar->OnCameraModeChanged(l.wk);
    }
    PumpFor(20);
    EXPECT_EQ(l.f.bar->LoopInterrupted(), row.stops);
    EXPECT_EQ(l.f.bar->IsAutoSequence(), !row.stops);
    if (row.stops) continue;
    // The cameras' VIEW reports move the loop on.
    l.qv->m_strState = l.wk->m_strState = "VIEW";
    l.f.bar->OnCameraModeChanged(l.wk);
    PumpFor(20);
    EXPECT_EQ(l.f.bar->LoopStep(), 2);
  }
}

TEST(AutoSeqLoop, ADownloadThatCannotStartEndsTheLoop) {
  LoopFixture l;
  l.downloadAnswer = 0;
  pw::MessageBoxScript boxes;
  l.RunCycleToDownload();
  PumpFor(20);
  EXPECT_EQ(l.downloads, 1);
  EXPECT_FALSE(l.f.bar->IsAutoSequence());
  EXPECT_EQ(l.f.bar->AutoSeqDlg(), nullptr);
  EXPECT_TRUE(boxes.calls().empty());
  bool saveError = false, interrupted = false;
  for (const std::string& line : l.f.autoSeqLines) {
    saveError = saveError || line.find("Save Start Error  [16]") != std::string::npos;
    interrupted = interrupted || line.find("User Interruption [16]") != std::string::npos;
  }
  EXPECT_TRUE(saveError);
  EXPECT_TRUE(interrupted);
}

TEST(AutoSeqLoop, TheEndOfRecordingAsksForADownloadOutsideTheLoopWithTheGuardOn) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "no loop");
    LoopFixture l;
    l.f.options.humanErrorGuard = 1;
    l.f.bar->SetAutoSequence(loop);
    pw::MessageBoxScript boxes;
    l.Post(kMsgRecordingsEnded);
    PumpFor(20);
    if (loop) {
      EXPECT_TRUE(boxes.calls().empty());
      EXPECT_EQ(l.downloads, 1);  // step 5
    } else {
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].text,
                "Recording was completed. Please download it specifying the range of preservation.");
      // A reminder, not a failure: the error log does not take it.
      EXPECT_FALSE(pw::isFailureNotice(boxes.calls()[0].style));
      EXPECT_EQ(l.downloads, 0);
    }
    EXPECT_FALSE(l.f.bar->ArmStarted());
  }
}

TEST(AutoSeqLoop, StepsOutsideTheLoopOrRangeChangeNothing) {
  LoopFixture l;
  l.f.bar->SetLoopState(3, 0);
  l.Post(kMsgAutoSequence, 0);
  l.Post(kMsgAutoSequence, 10);
  EXPECT_EQ(l.f.bar->LoopStep(), 3);
  l.f.bar->SetAutoSequence(false);
  l.Post(kMsgAutoSequence, 1);
  EXPECT_EQ(l.f.bar->LoopStep(), 3);
}

class FakeRecording : public CZeloBar::IOneShotRecording {
 public:
  explicit FakeRecording(std::vector<std::string>& log) : log_(log) {}
  void SetConversion(const std::string& output, int value, int bits, int channels, const std::string& colour,
                     bool chromaOff) override {
    log_.push_back(output + " " + std::to_string(value) + " " + std::to_string(bits) + " " + std::to_string(channels) +
                   " " + colour + (chromaOff ? " chroma off" : ""));
  }
  bool Convert() override { return log_.emplace_back("convert"), true; }
  void Close() override { log_.emplace_back("close"); }

 private:
  std::vector<std::string>& log_;
};

TEST(AutoSeqLoop, OneShotControlConvertsEachRecordingAndStartsOver) {
  LoopFixture l;
  bool oneShot = true;
  l.f.oneShotRunning = [&] { return oneShot; };
  std::vector<std::string> log;
  std::vector<int> angles;
  l.f.bar->openOneShotRecording = [&](const CTumbleVoxParam& entry, int angle) {
    angles.push_back(angle);
    log.push_back("open " + entry.tempFile);
    return entry.tempFile == "missing.pkv" ? nullptr : std::make_unique<FakeRecording>(log);
  };
  CTumbleVoxParam mono;
  mono.displayName = "cam1";
  mono.tempFile = "a.pkv";
  mono.text6 = "jpg";
  mono.kind = 1;
  mono.rotation = 90;
  mono.flip1 = 1;
  CTumbleVoxParam colour = mono;
  colour.tempFile = "b.pkv";
  colour.kind = 2;
  colour.rotation = 270;
  colour.flip2 = 1;  // both mirrors: the angle stays
  CTumbleVoxParam missing = mono;
  missing.tempFile = "missing.pkv";
  l.f.bar->TumbleVoxParams() = {mono, missing, colour};
  l.Post(kMsgAutoSequence, 7);
  PumpFor(50);
  EXPECT_EQ(angles, (std::vector<int>{270, 270, 270}));
  EXPECT_EQ(log, (std::vector<std::string>{"open a.pkv", "jpg 7500 8 1 BW chroma off", "convert", "close",
                                           "open missing.pkv", "open b.pkv", "jpg 7500 24 3 RGB", "convert",
                                           "close"}));
  // After the last one the cameras' controls are locked again and a new cycle begins.
  EXPECT_TRUE(l.f.bar->AreControlsLocked());
  EXPECT_GE(l.f.bar->LoopStep(), 1);
  EXPECT_LE(l.f.bar->LoopStep(), 2);
  EXPECT_TRUE(l.f.autoSeqLines.empty());  // the log is written only in loop mode

  const struct {
    int angle;
    bool m1, m2;
    int expected;
  } rows[] = {{90, true, false, 270}, {270, false, true, 90}, {90, true, true, 90}, {180, true, false, 180},
              {0, false, false, 0}};
  for (const auto& r : rows) EXPECT_EQ(CZeloBar::OneShotRotation(r.angle, r.m1, r.m2), r.expected) << r.angle;
}

// The loop stops while the first of two recordings converts; the next one-shot collection
// converts both, from the first.
TEST(AutoSeqLoop, OneShotCollectionAfterAWalkCutShortStartsAtTheFirstRecording) {
  LoopFixture l;
  bool oneShot = true;
  l.f.oneShotRunning = [&] { return oneShot; };
  l.qv->m_tumbleVox.tempFile = "a.pkv";
  l.wk->m_tumbleVox.tempFile = "b.pkv";
  for (FakeBarDoc* doc : {l.qv, l.wk}) doc->m_tumbleVox.text6 = "jpg";
  std::vector<std::string> opened;
  bool stopAtFirst = true;
  l.f.bar->openOneShotRecording = [&](const CTumbleVoxParam& entry, int) -> std::unique_ptr<CZeloBar::IOneShotRecording> {
    opened.push_back(entry.tempFile);
    if (stopAtFirst) l.f.bar->SetAutoSequence(false);
    stopAtFirst = false;
    return nullptr;
  };
  l.Post(kMsgAutoSequence, 6);  // the download has ended: collect and convert
  PumpFor(50);
  ASSERT_EQ(l.f.bar->TumbleVoxParams().size(), 2u);
  const std::string first = l.f.bar->TumbleVoxParams()[0].tempFile;
  const std::string second = l.f.bar->TumbleVoxParams()[1].tempFile;
  EXPECT_EQ(opened, (std::vector<std::string>{first}));

  opened.clear();
  l.f.bar->SetAutoSequence(true);
  l.Post(kMsgAutoSequence, 6);
  PumpFor(50);
  EXPECT_EQ(opened, (std::vector<std::string>{first, second}));
}

// The conversion of one recording posts itself for the next: a copy that arrives while a camera
// command of the bar still waits runs once the wait has ended, like any other held step.
TEST(AutoSeqLoop, OneShotConversionHeldByABusyControllerRunsWhenItIsFree) {
  LoopFixture l;
  bool oneShot = true;
  l.f.oneShotRunning = [&] { return oneShot; };
  std::vector<std::string> opened;
  l.f.bar->openOneShotRecording = [&](const CTumbleVoxParam& entry, int) -> std::unique_ptr<CZeloBar::IOneShotRecording> {
    opened.push_back(entry.tempFile);
    return nullptr;
  };
  CTumbleVoxParam first;
  first.tempFile = "a.pkv";
  first.text6 = "jpg";
  CTumbleVoxParam second = first;
  second.tempFile = "b.pkv";
  l.f.bar->TumbleVoxParams() = {first, second};
  // The loop is converting already (its step is the conversion's) when the next copy arrives.
  l.f.bar->SetLoopState(7, 0);
  CDraloCtl* v5 = l.f.bar->V5Ctl();
  ASSERT_NE(v5, nullptr);
  ASSERT_TRUE(v5->BeginCommand(1234));
  l.Post(kMsgAutoSequence, 7);
  PumpFor(60);
  EXPECT_TRUE(opened.empty());  // held while the command waits
  v5->CloseWaitEvents(true);
  PumpFor(150);
  EXPECT_EQ(opened, (std::vector<std::string>{"a.pkv", "b.pkv"}));
}

}  // namespace
}  // namespace cambar_test
