// Firmware writing through the QV stand-in's simulated ORVIK3 pad: a full update through LOAD,
// DLOAD, PROGRAM and VERIFY with its progress values, the pad's error answers, a short accepted
// total, cancel in LOAD and during PROGRAM, time-outs (also PROGRAM's own limit without one), a
// disconnection, and the update job's camera, pad and version checks.

#include <fstream>
#include <thread>

#include "qvutility/core/RFWriter.h"
#include "qvutility/tests/QvCameraFixture.h"
#include "qvutility/tests/SRecords.h"

namespace qvutility {
namespace {

using testing::Record;

class RecordingView : public RFWriteView {
 public:
  void SetPhaseTitle(const std::string& text, bool) override { phaseTitle = text; }
  void SetProgressTitle(const std::string&) override {}
  void SetAction(const std::string& text, bool) override { action = text; }
  void SetOverall(int value) override { overall.push_back(value); }
  void SetPhase(int value) override { phase.push_back(value); }
  void ShowResult(const std::string& text) override { result = text; }
  void SetButton(const std::string& text, bool enabled) override {
    button = text;
    buttonEnabled = enabled;
  }
  void PlayClip(int clip) override { clips.push_back(clip); }
  std::string phaseTitle, action, result, button;
  bool buttonEnabled = true;
  std::vector<int> overall, phase, clips;
};

// Header (2 bytes), two data records of 8 and 4 bytes, the version 1.10 (4 bytes) and the end
// record.
std::vector<CSFormatDt> Firmware() {
  const std::string text = Record(0, 0, {'f', 'w'}) + "\n" + Record(1, 0x1000, {1, 2, 3, 4, 5, 6, 7, 8}) + "\n" +
                           Record(2, 0x020000, {9, 9, 9, 9}) + "\n" + Record(3, kVersionAddress, {'1', '.', '1', '0'}) +
                           "\n" + Record(9, 0, {}) + "\n";
  return ReadSFormatText(text).records;
}

class QvFirmware : public QvJobs {
 protected:
  void SetUp() override {
    QvJobs::SetUp();
    ASSERT_TRUE(SearchAndConnect());
    machine = std::make_unique<CRFWriteMachine>(*host, Firmware(), 1, view);
    // The button, clicked from the window (on this thread, inside a host's wait).
    button = std::make_unique<win::WindowTarget>([this](win::UINT, win::WPARAM, win::LPARAM) {
      machine->Button();
      return win::LRESULT{0};
    });
  }
  void TearDown() override {
    machine.reset();
    button.reset();
    QvJobs::TearDown();
  }
  // Ticks until the timer would stay stopped; the state after each tick.
  std::vector<int> Run(std::chrono::milliseconds between = 0ms, int limit = 400) {
    std::vector<int> states;
    if (!machine->Start()) return states;
    for (int i = 0; i < limit; ++i) {
      const bool again = machine->Tick();
      if (states.empty() || states.back() != machine->StateNow()) states.push_back(machine->StateNow());
      if (!again) break;
      if (between.count() > 0) std::this_thread::sleep_for(between);
    }
    return states;
  }

  RecordingView view;
  std::unique_ptr<CRFWriteMachine> machine;
  std::unique_ptr<win::WindowTarget> button;
};

TEST_F(QvFirmware, AFullUpdateRunsThroughEveryPhase) {
  peer->SetProgressStep(10);  // 18 bytes: two polls per phase
  win::MessageBoxScript boxes;
  const auto states = Run();
  EXPECT_EQ(states, (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(machine->Total(), 18);  // the header's 2 bytes count, the end record's none
  EXPECT_EQ(machine->Accepted(), 18);
  EXPECT_EQ(peer->RecordsReceived(), 5);
  EXPECT_EQ(peer->ModeRequests(),
            (std::vector<std::string>{"LOAD", "DLOAD", "IDLE", "PROGRAM", "IDLE", "VERIFY", "COMPLETE"}));
  // LOAD: i / 5 records; each phase starts at 101, 201, 301, then 10 of 18 bytes and all of them.
  EXPECT_EQ(view.overall, (std::vector<int>{0, 20, 40, 60, 80, 101, 155, 200, 201, 255, 300, 301, 355, 400}));
  EXPECT_EQ(view.phaseTitle, Text(147));
  EXPECT_EQ(view.button, Text(148));
  EXPECT_TRUE(view.buttonEnabled);
  EXPECT_EQ(view.clips.back(), 165);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_TRUE(machine->Finished());
  EXPECT_TRUE(machine->Button());  // Exit closes the dialog
}

TEST_F(QvFirmware, AnswersThatEndTheLoad) {
  struct Case {
    const char* answer;
    std::string error;
    int accepted;
  } cases[] = {
      {"16 11 bad", Text(181) + "  [ 11/3/2 ]\nbad", 16},
      {"5", "  [ -1/3/2 ]\n", 0},
      {"0 0", Text(193), 0},
      {"4 12", Text(182) + "  [ 12/3/2 ]\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    peer->SetPad(true);
    peer->SetRecordAnswer(c.answer);
    machine = std::make_unique<CRFWriteMachine>(*host, Firmware(), 1, view);
    win::MessageBoxScript boxes;
    const auto states = Run();
    EXPECT_EQ(states.back(), CRFWriteMachine::kFailed);
    EXPECT_EQ(machine->ErrorText(), c.error);
    EXPECT_EQ(machine->Accepted(), c.accepted);
    EXPECT_EQ(view.result, Text(180));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, c.error);
    EXPECT_EQ(boxes.calls()[0].style & win::MB_ICONMASK, win::MB_ICONERROR);
  }
}

TEST_F(QvFirmware, CancelInLoadSendsNoFurtherRecord) {
  peer->OnRecord([this](int count) {
    if (count == 1) button->post(win::WM_APP + 1);
  });
  win::MessageBoxScript boxes;
  const auto states = Run();
  EXPECT_EQ(states, (std::vector<int>{3, 10, 9}));
  EXPECT_EQ(peer->RecordsReceived(), 1);
  EXPECT_EQ(peer->ModeRequests().back(), "IDLE");
  EXPECT_EQ(view.result, Text(156));
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(QvFirmware, CancelDuringProgramIsHeldUntilItEnds) {
  peer->OnModeSet([this](const std::string& mode) {
    if (mode == "PROGRAM") button->post(win::WM_APP + 1);
  });
  const auto states = Run();
  EXPECT_EQ(states, (std::vector<int>{3, 4, 5, 10, 9}));
  const auto modes = peer->ModeRequests();
  EXPECT_EQ(std::count(modes.begin(), modes.end(), "VERIFY"), 0);
  EXPECT_EQ(modes.back(), "IDLE");
  EXPECT_EQ(view.result, Text(156));
}

TEST_F(QvFirmware, TimeOutsAndProgramsOwnLimit) {
  peer->SetStuckMode("DLOAD");
  machine->SetTimeOut(150);
  auto states = Run(20ms);
  EXPECT_EQ(states.back(), CRFWriteMachine::kTimedOut);
  EXPECT_EQ(view.result, Text(149));

  // Without a time-out PROGRAM still ends, at its own limit.
  peer->SetStuckMode("PROGRAM");
  peer->SetPad(true);
  machine = std::make_unique<CRFWriteMachine>(*host, Firmware(), 1, view);
  machine->SetProgramStepLimit(150ms);
  states = Run(20ms);
  EXPECT_EQ(states, (std::vector<int>{3, 4, 5, 8}));
}

TEST_F(QvFirmware, ADisconnectionEndsTheUpdate) {
  peer->SetStuckMode("DLOAD");
  ASSERT_TRUE(machine->Start());
  for (int i = 0; i < 6; ++i) machine->Tick();
  host->Disconnect(1);
  for (int i = 0; i < 100 && host->IsConnected(1); ++i) Pump(50ms);
  EXPECT_FALSE(machine->Tick());
  EXPECT_EQ(machine->StateNow(), CRFWriteMachine::kFailed);
  EXPECT_EQ(view.result, Text(150));
}

TEST_F(QvFirmware, NoDataMeansNoCameraAccess) {
  const auto headerOnly = ReadSFormatText(Record(0, 0, {}) + "\n" + Record(9, 0, {}) + "\n").records;
  CRFWriteMachine empty(*host, headerOnly, 1, view);
  EXPECT_FALSE(empty.Start());
  EXPECT_EQ(view.result, Text(146));
  EXPECT_TRUE(peer->ModeRequests().empty());
}

class QvFirmwareJob : public QvJobs {
 protected:
  const char* Device() const override { return "qv1 "; }
  void WriteFirmware() {
    settings.firmwarePath = QvTestEnv::Get().Folder("fw") + "/ORVIK3.s";
    std::ofstream(settings.firmwarePath) << Record(0, 0, {}) << "\n"
                                         << Record(3, kVersionAddress, {'1', '.', '0', '5'}) << "\n";
  }
};

TEST_F(QvFirmwareJob, CameraPadAndVersionChecks) {
  ASSERT_TRUE(SearchAndConnect());
  WriteFirmware();
  JobContext c{*host, settings, ui};
  struct Case {
    const char* devver;
    const char* padVersion;
    const char* padMode;
    int verCheck;
    std::string message;
    int runs;
  } cases[] = {
      {"1.07 b", "100", "BUSY", 1, Text(192), 0},
      {"1.08", "0", "BUSY", 1, Text(142), 0},
      {"1.08", "105", "NONE", 1, Text(142), 0},
      {"2.00", "105", "LOAD", 1, Format(190, "LOAD"), 0},
      {"2.00", "105", "BUSY", 1, Format(186, "1.05", "1.05"), 0},
      {"2.00", "105", "BUSY", 0, Format(189, "1.05", "1.05"), 1},
      {"2.00", "100", "BUSY", 1, Format(189, "1.00", "1.05"), 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.devver + std::string(" ") + k.padVersion + " " + k.padMode);
    camera->tt.SetValue("G_DEVVER", {k.devver});
    peer->SetPad(std::string(k.padMode) != "NONE", k.padVersion, k.padMode);
    settings.verCheck = k.verCheck;
    win::MessageBoxScript boxes;
    JobFirmwareUpdate(c, 1);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, k.message);
    EXPECT_EQ(ui.firmwareRuns, k.runs);
  }
}

}  // namespace
}  // namespace qvutility
