// The main dialog over a scripted camera control with two cameras: connecting (camera
// selection, node file, connection events, READY check, inquiry of all parameters), the
// recording sequence with its count-down, a diagnosis run with its totals, result text and
// log file, the counter reset, and the faults: a BURST camera, a multi-block recording, a
// refused range, a download that ends short, an abort whose SaveEnd never comes and a
// disconnection during a wait.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "common/ui/ToolTipListCtrl.h"
#include "common/ui/UiHooks.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/Texts.h"
#include "difalo/tests/DifaloTestEnv.h"
#include "difalo/tests/ScriptedControl.h"
#include "difalo/ui/CameraSelect.h"
#include "difalo/ui/DiagMessages.h"
#include "difalo/ui/DifaloDlg.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"

namespace difalo {
namespace {

using testing::DifaloTestEnv;
using testing::ReadFileText;
using testing::ScriptedControl;
using testing::WriteFileText;
namespace com = platform::com;
namespace win = platform::window;
using namespace std::chrono_literals;

// The state of one scripted camera.
struct ScriptCamera {
  int32_t mode = 1;
  bool picture = false;
  int32_t retries = 0;
  int32_t trigger = 0;
  int32_t blocks = 1;
  int32_t block = 0;
  std::vector<std::pair<int32_t, int32_t>> ranges;  // the download ranges set
};

class DifaloRun : public ::testing::Test {
 protected:
  void SetUp() override {
    DifaloTestEnv& env = DifaloTestEnv::Get();
    static const bool registered =
        com::succeeded(com::registerServerLibrary(std::filesystem::canonical(TVX_DIFALO_FAKE_FINDKELV).string()));
    ASSERT_TRUE(registered);
    SetLanguage(1033);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = env.Folder("run-" + name);
    DifaloTestEnv::SetText("SOFTWARE\\vey\\Quorvel", "INSTALLDIR", folder);
    DifaloTestEnv::SetText("SOFTWARE\\vey\\ZELO_V3", "S/NFile", folder + "/nodes.txt");
    WriteFileText(folder + "/TORMAVEXjd.tbl", "camA,127.0.0.11,jdt4,1\ncamB,127.0.0.12,jdt4,2\nfar,10.9.9.9,jdt4,3\n");
    app = std::make_unique<CDifaloApp>(folder + "/Difalo.ini");
    app->connectType = 0;
    app->downloadFile = folder + "/dl/diagnosis.pkv";
    app->logSaveFolder = folder + "/logs";
    app->recordTimerMs = 2000;
    std::filesystem::create_directories(folder + "/logs");
    control = com::makeObject<ScriptedControl>();
    control->regSize = 0;
    control->connected = 0;
    control->onCall = [this](com::DISPID id, const std::vector<com::Variant>& args) { Script(id, args); };
    control->readOf = [this](int node, int32_t f, int32_t& v, std::string& t) { return Read(node, f, v, t); };
    control->rangeOf = [this](int node, int32_t f, int32_t& b, int32_t& e) {
      if (f != func::kBlockRange || node < 1 || node > 2) return false;
      b = cams[node].block * 100;
      e = b + 99;
      return true;
    };
    CDifaloDlg::Options options;
    options.attachControl = [this](CZeloCtl& ctl) {
      ctl.AttachControl(com::ComPtr<com::IDispatch>(static_cast<com::IDispatch*>(control.get())));
      return true;
    };
    options.abortWaitMs = 300;
    options.busyTextShown = [this](const std::string& text) {
      if (busyTexts.empty() || busyTexts.back() != text) busyTexts.push_back(text);
    };
    dlg = std::make_unique<CDifaloDlg>(options);
    dlg->EnsureInitialised();
  }
  void TearDown() override {
    // A download the cameras still run when the test ends (one started after a failure asked
    // for the disconnection) stops with the test: its events would reach the next test.
    cameraClock.reset();
    dlg.reset();
    DifaloTestEnv::DeleteValue("SOFTWARE\\vey\\Quorvel", "INSTALLDIR");
  }

  bool Read(int node, int32_t f, int32_t& v, std::string& t) {
    if (node < 1 || node > 2) return false;
    const ScriptCamera& c = cams[node];
    switch (f) {
      case func::kMode: v = c.mode; return true;
      case func::kConnected: v = 1; return true;
      case func::kNoPicture: v = c.picture ? 0 : 1; return true;
      case func::kFrameSize: t = "64x64"; return true;
      case func::kTriggerMode: v = c.trigger; return true;
      case func::kBlockList: t = std::to_string(c.blocks) + "/" + std::to_string(c.blocks); return true;
      case func::kMemoryTotal: v = 4096; return true;
      case func::kHubInfo: t = "hub " + std::to_string(node); return true;
      case func::kRetryCounter: v = c.retries; return true;
      default: return false;
    }
  }
  void Post(win::UINT m, win::WPARAM w = 0, win::LPARAM l = 0) { dlg->Window().post(m, w, l); }
  std::vector<int> Nodes(int node) { return node == 0 ? std::vector<int>{1, 2} : std::vector<int>{node}; }
  void SetMode(int node, int32_t mode) {
    for (int n : Nodes(node)) {
      cams[n].mode = mode;
      Post(WM_DIAG_MODE_CHANGED, static_cast<win::WPARAM>(n), mode);
    }
  }
  void Complete(int node, int32_t id, int32_t status = 0) {
    for (int n : Nodes(node)) dlg->Ctl().OnCommandEnd(static_cast<int16_t>(n), id, status);
  }
  // What the cameras do on each call of the control.
  void Script(com::DISPID id, const std::vector<com::Variant>& args) {
    const int node = args.empty() ? 0 : ScriptedControl::AsInt(args[0]);
    const int32_t awaited = dlg->Ctl().AwaitedId();
    switch (id) {
      case 133:  // Connect
        control->regSize = 2;
        control->connected = 2;
        for (int n : {1, 2})
          Post(WM_DIAG_CONNECTION, static_cast<win::WPARAM>(n) << 16 | kConnectionConnected, n == 2 && failNode2 ? 1 : 0);
        if (failNode2) control->connected = 1;
        break;
      case 122:  // Disconnect
        ++disconnects;
        control->connected = 0;
        for (int n : {1, 2}) Post(WM_DIAG_CONNECTION, static_cast<win::WPARAM>(n) << 16 | kConnectionDisconnected, 3);
        break;
      case 156: Complete(node, awaited); SetMode(node, kModeReady); break;
      case 157: ++views[node]; Complete(node, awaited); SetMode(node, kModeView); break;
      case 158: ++arms[node]; Complete(node, awaited); SetMode(node, kModeArm); break;
      case 159:  // Rec: the recording ends at once and the camera is READY again
        ++recs[node];
        Complete(node, awaited);
        for (int n : Nodes(node)) {
          cams[n].picture = true;
          SetMode(n, kModeRec);
          Post(WM_DIAG_REC_END, static_cast<win::WPARAM>(n));
          SetMode(n, kModeReady);
        }
        break;
      case 137:  // Inquiry
        if (disconnectDuringInquiry) {
          Post(WM_DIAG_CONNECTION, static_cast<win::WPARAM>(1) << 16 | kConnectionDisconnected, 3);
          break;
        }
        Complete(dlg->Ctl().SlotCount() <= 2 ? 1 : 0, awaited);
        break;
      case 166: Complete(node, func::kInqAllId); break;
      case 147: {  // SetLong
        const int32_t f = ScriptedControl::AsInt(args[1]), v = ScriptedControl::AsInt(args[2]);
        if (f == func::kCurrentBlock) cams[node].block = v;
        if (f == func::kRetryCounter) cams[node].retries = v;
        Complete(node, f);
        break;
      }
      case 155: {  // SetRange
        const int32_t b = ScriptedControl::AsInt(args[2]), e = ScriptedControl::AsInt(args[3]);
        cams[node].ranges.emplace_back(b, e);
        Complete(node, func::kPlayRange, refuseRange || (refuseRangeAfterFirstSave && saves >= 1) ? 1 : 0);
        break;
      }
      case 161: Download(node); break;
      default: break;
    }
  }
  // A download of 1 MiB over 60 ms; the retry counter rises by one.
  void Download(int node) {
    Complete(node, func::kMode);
    ++saves;
    cams[node].retries += 1;
    const std::string total = "1048576";
    dlg->Inbox().SetExpectedSize(total);
    Post(WM_DIAG_SAVE_START, static_cast<win::WPARAM>(node));
    QTimer::singleShot(60, cameraClock.get(), [this, node, total] {
      const std::string sent = shortDownload ? "524288" : total;
      dlg->Inbox().SetTransferredSize(sent);
      Post(WM_DIAG_SAVING, static_cast<win::WPARAM>(node));
      if (saves == 1 && !screenshotTaken) {
        screenshotTaken = true;
        QTimer::singleShot(0, cameraClock.get(), [this] { Screenshot("main_dialog_run.png"); });
      }
      if (loseCameraInDownload)  // the link goes down: no SaveEnd, the node is disconnected
        Post(WM_DIAG_CONNECTION, static_cast<win::WPARAM>(node) << 16 | kConnectionDisconnected, 3);
      else if (!withholdSaveEnd)
        Post(WM_DIAG_SAVE_END, static_cast<win::WPARAM>(node));
    });
  }
  void Screenshot(const std::string& name) {
    dlg->grab().save(QString::fromStdString(DifaloTestEnv::OutputFolder() + "/" + name));
  }
  // Pumps until the condition holds or the time is up.
  template <class Condition>
  bool PumpUntil(Condition done, std::chrono::milliseconds limit = 20s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Connect through the selection dialog (every row checked).
  void ConnectBoth() {
    pelmora::UiHooks hooks;
    hooks.runModal = [](QDialog& d) {
      auto* select = dynamic_cast<CCameraSelect*>(&d);
      if (select == nullptr) return 0;
      for (int i = 0; i < 100 && select->List()->GetItemCount() == 0 && select->result() == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
      select->List()->SetCheck(0, true);
      select->List()->SetCheck(1, true);
      select->OnOK();
      return select->result();
    };
    pelmora::ScopedUiHooks scoped(hooks);
    dlg->OnConnect();
    ASSERT_TRUE(PumpUntil([&] { return dlg->Connected(); }));
  }
  void Diagnose(int sizeMb, int count) {
    dlg->SetFieldText(1019, std::to_string(sizeMb));
    dlg->SetFieldText(1021, std::to_string(count));
    dlg->OnDiagnosis();
    ASSERT_TRUE(PumpUntil([&] { return !dlg->Running() && !dlg->Aborting(); }));
  }
  // The texts of the message boxes shown.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : boxes.calls()) texts.push_back(call.text);
    return texts;
  }
  static std::string MaskTimes(std::string text) {
    text = std::regex_replace(text, std::regex("\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"), "YYYY/MM/DD hh:mm:ss");
    // Rates of a few milliseconds' downloads vary, and so do their widths.
    text = std::regex_replace(text, std::regex("\\d+\\.\\d MB/s *,"), "RATE,");
    return std::regex_replace(text, std::regex("\\d+\\.\\d MB/s +"), "RATE ");
  }

  std::string folder;
  std::unique_ptr<CDifaloApp> app;
  com::ComPtr<ScriptedControl> control;
  std::unique_ptr<CDifaloDlg> dlg;
  // The context of the cameras' delayed events: they go with the test.
  std::unique_ptr<QObject> cameraClock = std::make_unique<QObject>();
  win::MessageBoxScript boxes;
  ScriptCamera cams[3];
  std::map<int, int> views, arms, recs;
  int saves = 0, disconnects = 0;
  bool loseCameraInDownload = false;
  bool failNode2 = false;
  bool refuseRange = false, refuseRangeAfterFirstSave = false, shortDownload = false, withholdSaveEnd = false, disconnectDuringInquiry = false;
  bool screenshotTaken = false;
  std::vector<std::string> busyTexts;
};

TEST_F(DifaloRun, ConnectRecordDiagnoseAndReset) {
  ConnectBoth();
  EXPECT_EQ(ReadFileText(folder + "/nodes.txt"), "camA,jdt4,1,127.0.0.11\ncamB,jdt4,2,127.0.0.12\n");
  ASSERT_EQ(dlg->Registered().size(), 2u);
  EXPECT_EQ(dlg->Registered()[1].node, 2);
  EXPECT_TRUE(dlg->Registered()[1].Found());
  EXPECT_EQ(dlg->CameraListCtrl()->GetItemText(0, 3), "READY");
  EXPECT_TRUE(dlg->Button(1024)->isEnabled());

  // The recording: View, Arm and Rec once each to every node; the count-down of TIMER 2000.
  busyTexts.clear();
  dlg->OnCameraRecording();
  EXPECT_TRUE(dlg->Recording());
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Recording(); }));
  EXPECT_EQ(views[0], 1);
  EXPECT_EQ(arms[0], 1);
  EXPECT_EQ(recs[0], 1);
  EXPECT_EQ(busyTexts, (std::vector<std::string>{"Preview...", "ARM...", "Waiting Rec Trigger...",
                                             "Waiting Rec Trigger...\n", "Waiting Rec End..."}));
  EXPECT_EQ(cams[1].mode, kModeReady);
  EXPECT_TRUE(cams[2].picture);
  EXPECT_EQ(dlg->Button(1023)->text().toStdString(), "camera recording");

  // Two downloads of each camera: four rows, a total after each camera's second.
  Diagnose(1, 2);
  EXPECT_EQ(saves, 4);
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  ASSERT_EQ(dlg->Rows().size(), 7u);
  const auto& rows = dlg->Rows();
  EXPECT_EQ(rows[3].kind, CDiagData::kTotal);
  EXPECT_EQ(rows[3].cameraName, "Total camA");
  EXPECT_EQ(rows[3].retriesBefore, 0);
  EXPECT_EQ(rows[3].retriesAfter, 2);
  EXPECT_EQ(rows[1].retriesBefore, 0);
  EXPECT_EQ(rows[1].retriesAfter, 1);
  EXPECT_GT(rows[1].GetRate(), 0.0);  // under a second, yet a rate
  EXPECT_EQ(rows[1].elapsed, 0u);
  EXPECT_EQ(cams[1].ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 99}, {0, 99}}));
  EXPECT_EQ(dlg->Button(1024)->text().toStdString(), "Go diagnosis");
  EXPECT_EQ(MaskTimes(dlg->ResultText()),
            "No. Camera Name     Diagnostic size transmission size Lapsed time MByte/Sec  FC-AL Retry count(Before "
            "Now After)\n"
            "   1 camA            1.0 MB    1.0 MB    00:00:00 RATE 0     1     1\n"
            "   2 camA            1.0 MB    1.0 MB    00:00:00 RATE 1     1     2\n"
            "   3 Total camA      2.0 MB    2.0 MB    00:00:00 RATE 0     2     2\n"
            "   4 camB            1.0 MB    1.0 MB    00:00:00 RATE 0     1     1\n"
            "   5 camB            1.0 MB    1.0 MB    00:00:00 RATE 1     1     2\n"
            "   6 Total camB      2.0 MB    2.0 MB    00:00:00 RATE 0     2     2\n");
  const std::string log = ReadFileText(dlg->LogPath());
  EXPECT_NE(dlg->LogPath().find("/logs/FCD"), std::string::npos);
  EXPECT_EQ(MaskTimes(log),
            "YYYY/MM/DD hh:mm:ss\r\n"
            "DiagnosisStartTime ,CameraName ,CID ,DiagSize ,TransSize ,ElapsedTime ,DownLoadRate ,DLStratRetryCount "
            ",RetryCount ,DLEndRetryCount\r\n"
            "YYYY/MM/DD hh:mm:ss,camA           ,1   ,1.0 MB   ,1.0 MB   ,00:00:00,RATE,    0,    1,    1\r\n"
            "YYYY/MM/DD hh:mm:ss,camA           ,1   ,1.0 MB   ,1.0 MB   ,00:00:00,RATE,    1,    1,    2\r\n"
            "YYYY/MM/DD hh:mm:ss,Total camA     ,1   ,2.0 MB   ,2.0 MB   ,00:00:00,RATE,    0,    2,    2\r\n"
            "hub 1\r\n"
            "YYYY/MM/DD hh:mm:ss,camB           ,2   ,1.0 MB   ,1.0 MB   ,00:00:00,RATE,    0,    1,    1\r\n"
            "YYYY/MM/DD hh:mm:ss,camB           ,2   ,1.0 MB   ,1.0 MB   ,00:00:00,RATE,    1,    1,    2\r\n"
            "YYYY/MM/DD hh:mm:ss,Total camB     ,2   ,2.0 MB   ,2.0 MB   ,00:00:00,RATE,    0,    2,    2\r\n"
            "hub 2\r\n");
  std::filesystem::copy_file(dlg->LogPath(), DifaloTestEnv::OutputFolder() + "/FCD_sample.log",
                             std::filesystem::copy_options::overwrite_existing);

  // Reset counter: every checked camera's counter back to 0.
  dlg->OnResetCounter();
  EXPECT_EQ(cams[1].retries, 0);
  EXPECT_EQ(cams[2].retries, 0);
}

TEST_F(DifaloRun, AbortDuringTheCountDown) {
  ConnectBoth();
  SetLanguage(1041);
  app->recordTimerMs = 3000;
  busyTexts.clear();
  dlg->OnCameraRecording();
  const std::string second = Text(623) + "\n" + Format(697, 2);
  EXPECT_EQ(second, "録画トリガー待ち...\n残り時間 2 秒");
  ASSERT_TRUE(PumpUntil([&] { return std::find(busyTexts.begin(), busyTexts.end(), second) != busyTexts.end(); }));
  dlg->OnCameraRecording();  // the button reads "Abort" now
  EXPECT_FALSE(dlg->Recording());
  ASSERT_TRUE(PumpUntil([&] { return dlg->Button(1023)->text().toStdString() == Text(667) && !dlg->HasBusyDialog(); }));
  EXPECT_EQ(recs[0], 0);
  EXPECT_EQ(arms[0], 1);
  EXPECT_EQ(cams[1].mode, kModeReady);  // stopped again
  EXPECT_EQ(dlg->WaitDepth(), 0);
}

TEST_F(DifaloRun, RecordingGoesToTheCheckedCameraAlone) {
  ConnectBoth();
  app->recordTimerMs = 1000;
  dlg->CameraListCtrl()->SetCheck(1, false);
  dlg->OnCameraRecording();
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Recording(); }));
  EXPECT_EQ(views[1], 1);
  EXPECT_EQ(arms[1], 1);
  EXPECT_EQ(recs[1], 1);
  EXPECT_EQ(views[0] + views[2] + recs[0] + recs[2], 0);
  EXPECT_TRUE(cams[1].picture);
  EXPECT_FALSE(cams[2].picture);
}

TEST_F(DifaloRun, CameraThatFailsToConnectStaysInactive) {
  failNode2 = true;
  ConnectBoth();
  EXPECT_EQ(dlg->ConnectedCount(), 1);
  EXPECT_FALSE(dlg->Ctl().IsNodeActive(2));
  EXPECT_FALSE(dlg->Registered()[1].Found());
  EXPECT_EQ(dlg->CameraListCtrl()->GetItemText(1, 3), "Detached");
  EXPECT_EQ(GetCameraIcon(dlg->Registered()[1]), 1);
  EXPECT_EQ(dlg->CameraListCtrl()->GetItemText(0, 3), "READY");
}

TEST_F(DifaloRun, BurstCameraBlocksTheRecording) {
  ConnectBoth();
  cams[2].trigger = 4;
  dlg->OnCameraRecording();
  EXPECT_FALSE(dlg->Recording());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], Text(696) + "\ncamB");
  EXPECT_EQ(views[0], 0);
}

TEST_F(DifaloRun, StartChecks) {
  ConnectBoth();
  // No recorded picture anywhere: 672; a count of 0: 691; a size above the memory: 692.
  dlg->SetFieldText(1019, "1");
  dlg->SetFieldText(1021, "1");
  dlg->OnDiagnosis();
  cams[1].picture = cams[2].picture = true;
  dlg->SetFieldText(1021, "0");
  dlg->OnDiagnosis();
  dlg->SetFieldText(1021, "1");
  dlg->SetFieldText(1019, "5000");
  dlg->OnDiagnosis();
  dlg->SetFieldText(1019, "0");
  dlg->OnDiagnosis();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(672), Format(691, 0L), Format(692, 5000L, 1L, 4096L),
                                               Format(692, 0L, 1L, 4096L)}));
  EXPECT_EQ(saves, 0);
  // Nothing checked: 686.
  boxes.clear();
  dlg->CameraListCtrl()->SetCheck(0, false);
  dlg->CameraListCtrl()->SetCheck(1, false);
  dlg->OnDiagnosis();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(686)}));
}

TEST_F(DifaloRun, MultiBlockRangeAndRefusedRange) {
  ConnectBoth();
  cams[1].picture = true;
  cams[1].blocks = 4;
  dlg->CameraListCtrl()->SetCheck(1, false);
  // 1 MiB of 5120-byte frames: 204 frames, taken from the blocks in turn; block 3 gets none.
  Diagnose(1, 1);
  EXPECT_EQ(cams[1].ranges, (std::vector<std::pair<int32_t, int32_t>>{{0, 99}, {100, 199}, {200, 206}, {0, -1}}));
  EXPECT_EQ(cams[1].block, 0);
  EXPECT_EQ(saves, 1);

  // A range the camera refuses ends the run with 695.
  cams[1].ranges.clear();
  refuseRange = true;
  Diagnose(1, 1);
  EXPECT_EQ(saves, 1);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), Format(695, 0L, 99L, 0L, 99L));
  EXPECT_EQ(dlg->Button(1024)->text().toStdString(), "Go diagnosis");
  EXPECT_TRUE(dlg->Button(1006)->isEnabled());
}

TEST_F(DifaloRun, LaterJobThatCannotBePreparedEndsTheRun) {
  ConnectBoth();
  cams[1].picture = cams[2].picture = true;
  refuseRangeAfterFirstSave = true;
  Diagnose(1, 2);
  EXPECT_EQ(saves, 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], Format(695, 0L, 99L, 0L, 99L));
  EXPECT_FALSE(dlg->Running());
  EXPECT_EQ(dlg->Button(1024)->text().toStdString(), "Go diagnosis");
  EXPECT_TRUE(dlg->Button(1024)->isEnabled());
  // The finished download and its camera's total are in the log.
  const std::string log = ReadFileText(dlg->LogPath());
  EXPECT_NE(log.find("Total camA"), std::string::npos);
}

TEST_F(DifaloRun, ShortDownloadDisconnects) {
  ConnectBoth();
  cams[1].picture = cams[2].picture = true;
  shortDownload = true;
  Diagnose(1, 1);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().front(), Format(662, "camA", "524288", "1048576") + "\n");
  EXPECT_GE(disconnects, 1);
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Connected() && dlg->Button(1006)->isEnabled(); }));
}

TEST_F(DifaloRun, CameraLostDuringADownload) {
  ConnectBoth();
  cams[1].picture = cams[2].picture = true;
  shortDownload = true;
  loseCameraInDownload = true;
  Diagnose(1, 1);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().front(), Format(662, "camA", "524288", "1048576") + "\n");
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Connected() && dlg->Button(1006)->isEnabled(); }));
}

TEST_F(DifaloRun, AbortWithoutSaveEndFinishesAfterTheLimit) {
  ConnectBoth();
  cams[1].picture = cams[2].picture = true;
  withholdSaveEnd = true;
  dlg->SetFieldText(1019, "1");
  dlg->SetFieldText(1021, "3");
  dlg->OnDiagnosis();
  ASSERT_TRUE(dlg->Running());
  ASSERT_TRUE(PumpUntil([&] { return dlg->Rows().size() == 2 && dlg->Rows()[1].transferredSize > 0; }));
  dlg->OnDiagnosis();  // abort
  EXPECT_TRUE(dlg->Aborting());
  ASSERT_TRUE(PumpUntil([&] { return !dlg->Aborting(); }, 5s));
  EXPECT_FALSE(dlg->Running());
  ASSERT_EQ(dlg->Rows().size(), 3u);
  EXPECT_EQ(dlg->Rows()[2].kind, CDiagData::kTotal);
  EXPECT_EQ(dlg->Button(1024)->text().toStdString(), "Go diagnosis");

  // The camera's SaveEnd comes after all, short of the announced size: the finished run keeps
  // its rows, nothing is reported and the cameras stay connected.
  const std::string before = dlg->ResultText();
  dlg->Inbox().SetTransferredSize("524288");
  Post(WM_DIAG_SAVE_END, 1);
  PumpUntil([] { return false; }, 300ms);
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  EXPECT_EQ(disconnects, 0);
  EXPECT_TRUE(dlg->Connected());
  EXPECT_EQ(dlg->ResultText(), before);
  EXPECT_EQ(saves, 1);
}

TEST_F(DifaloRun, DisconnectionEndsAWaitAtOnce) {
  ConnectBoth();
  disconnectDuringInquiry = true;
  int32_t counter = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(dlg->ReadRetryCounter(1, counter), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(dlg->Ctl().IsNodeActive(1));
}

}  // namespace
}  // namespace difalo
