// The main frame's camera commands on an offscreen main frame whose multi-camera bar is the real
// bar over fakes: each command's enable rule follows the bar's answers, each command reaches the
// bar's operation, and the frame's questions about the cameras are answered by the bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"
#include "pelmora/cambar/tests/connect_fakes.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/DocViewJoin.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace pw = platform::window;

// A main frame with the document manager and its command tables; its multi-camera bar is the
// fixture's bar, whose camera hooks are filled as the program fills them.
class MfhWorld {
 public:
  MfhWorld() {
    auto& factories = controlBarFactories();
    savedPlayback_ = factories.playback;
    savedMultiCamera_ = factories.multiCamera;
    factories.playback = [](CMainFrame& frame) { return std::make_unique<CToolBarjd>(frame.Options()); };
    factories.multiCamera = [this](CMainFrame&) -> std::unique_ptr<MultiCameraBar> { return std::move(fx.bar); };
    options.optionsPath = (std::filesystem::temp_directory_path() /
                           ("tvx-main-frame-hooks-" + std::to_string(getpid()) + ".ini")).string();
    manager = std::make_unique<CDocManager>();
    manager->RegisterStandardTemplates();
    manager->MakeCurrent();
    manager->SetOptions(&options);
    frame = std::make_unique<CMainFrame>(options);
    frame->Create();
    AttachDocViewToMainFrame(*manager, *frame);
    bar = dynamic_cast<CZeloBar*>(frame->ZeloBar());
    if (bar) FillMainFrameCameraHooks(Commands(), *bar, [this] { ++registrations; });
  }
  ~MfhWorld() {
    frame.reset();
    manager.reset();
    controlBarFactories().playback = savedPlayback_;
    controlBarFactories().multiCamera = savedMultiCamera_;
    SetOneShotControlRunning(false);
    std::error_code ignored;
    std::filesystem::remove(options.optionsPath, ignored);
  }

  CMainFrameCommands& Commands() const { return *dynamic_cast<CMainFrameCommands*>(manager->MainFrameCommands()); }
  // A registered camera document of the type on the node, in the state, with its frame.
  ConnectDoc& Add(int typeCode, uint16_t node, const std::string& devType, const std::string& state) {
    auto doc = std::make_unique<ConnectDoc>(typeCode, node, devType, "1");
    ConnectDoc& ref = *doc;
    ref.m_strState = state;
    ref.SetConnected(state != "Detached");
    fx.docs.push_back(std::move(doc));
    fx.frames.emplace_back(&ref, std::make_unique<ConnectFrame>());
    bar->RegisterCameraDoc(&ref);
    return ref;
  }
  bool Enabled(int id) const { return manager->IsCommandEnabled(id); }
  std::string Text(int id) const {
    CCmdUI ui(id);
    manager->UpdateCommand(id, ui);
    return ui.GetText();
  }
  void Run(int id) const {
    EXPECT_TRUE(manager->RouteCommand(id)) << "nobody took " << id;
    QApplication::processEvents();
  }
  bool Shown(const std::string& text) const {
    return std::find(fx.frame.messages.begin(), fx.frame.messages.end(), text) != fx.frame.messages.end();
  }

  BarFixture fx;  // the fakes outlive the frame and the bar it owns
  AppOptions options;
  std::unique_ptr<CDocManager> manager;
  std::unique_ptr<CMainFrame> frame;
  CZeloBar* bar = nullptr;
  int registrations = 0;

 private:
  std::function<std::unique_ptr<PlaybackBar>(CMainFrame&)> savedPlayback_;
  std::function<std::unique_ptr<MultiCameraBar>(CMainFrame&)> savedMultiCamera_;
};

struct MfhRuleRow {
  const char* name;
  std::function<void(MfhWorld&)> setup;
  int id;
  bool enabled;
};

void MfhJdReady(MfhWorld& w) {
  w.Add(kDocTypeJd, 1, "jd4", "READY");
  w.bar->SetConnectedCounts(1, 0, 0, 0);
}

TEST(MainFrameCameraHooks, EnableRulesFollowTheBar) {
  QWidget busy;
  const MfhRuleRow rows[] = {
      {"Connect while nothing is connected", [](MfhWorld&) {}, 32826, true},
      {"Connect while the bar is busy", [&](MfhWorld& w) { w.bar->SetBusyWindow(&busy); }, 32826, false},
      {"Syncing without a connection", [](MfhWorld& w) { w.Add(kDocTypeJd, 1, "jd4", "Detached"); }, 32945, false},
      {"Syncing with a JD camera READY", MfhJdReady, 32945, true},
      {"Syncing with a JD camera in VIEW",
       [](MfhWorld& w) {
         w.Add(kDocTypeJd, 1, "jd4", "VIEW");
         w.bar->SetConnectedCounts(1, 0, 0, 0);
       },
       32945, false},
      {"Syncing with only a WK camera READY",
       [](MfhWorld& w) {
         w.Add(kDocTypeWk, 1, "wk3", "READY");
         w.bar->SetConnectedCounts(0, 0, 1, 0);
       },
       32945, false},
      {"Syncing while the bar is busy",
       [&](MfhWorld& w) {
         MfhJdReady(w);
         w.bar->SetBusyWindow(&busy);
       },
       32945, false},
      {"A/D config without a connection", [](MfhWorld&) {}, 1698, true},
      {"A/D config with every camera READY", MfhJdReady, 1698, true},
      {"A/D config with every camera in VIEW",
       [](MfhWorld& w) {
         w.Add(kDocTypeJd, 1, "jd4", "VIEW");
         w.Add(kDocTypeWk, 1, "wk3", "VIEW");
         w.bar->SetConnectedCounts(1, 0, 1, 0);
       },
       1698, true},
      {"A/D config with cameras READY and in VIEW",
       [](MfhWorld& w) {
         w.Add(kDocTypeJd, 1, "jd4", "READY");
         w.Add(kDocTypeWk, 1, "wk3", "VIEW");
         w.bar->SetConnectedCounts(1, 0, 1, 0);
       },
       1698, false},
      {"LensControl with the program, a connection and a confirmed JD camera",
       [](MfhWorld& w) {
         w.fx.options.lensControlCommand = "/bin/true";
         MfhJdReady(w);
         w.fx.docs.back()->lensConfirmed = true;
       },
       1423, true},
      {"LensControl without the program",
       [](MfhWorld& w) {
         MfhJdReady(w);
         w.fx.docs.back()->lensConfirmed = true;
       },
       1423, false},
      {"LensControl without a confirmed JD camera",
       [](MfhWorld& w) {
         w.fx.options.lensControlCommand = "/bin/true";
         MfhJdReady(w);
       },
       1423, false},
      {"LensControl without a connection",
       [](MfhWorld& w) {
         w.fx.options.lensControlCommand = "/bin/true";
         w.Add(kDocTypeJd, 1, "jd4", "Detached").lensConfirmed = true;
       },
       1423, false},
      {"Download of the active camera READY",
       [](MfhWorld& w) {
         MfhJdReady(w);
         w.fx.frame.active = w.fx.docs.back().get();
       },
       32824, true},
      {"Download of the active camera READY while the last download has not ended",
       [](MfhWorld& w) {
         MfhJdReady(w);
         w.fx.frame.active = w.fx.docs.back().get();
         w.bar->DownloadParam().planActive = 1;
       },
       32824, false},
      {"Download without an active camera", MfhJdReady, 32824, false},
      {"Download of every camera with one not READY",
       [](MfhWorld& w) {
         w.fx.options.downloadDisplayType = 1;
         MfhJdReady(w);
         w.Add(kDocTypeJd, 2, "jd4", "VIEW");
         w.bar->SetConnectedCounts(2, 0, 0, 0);
       },
       32824, false},
      {"Open Other with a camera READY", MfhJdReady, 33027, true},
      {"Open Other with a camera armed",
       [](MfhWorld& w) {
         w.Add(kDocTypeJd, 1, "jd4", "ARM");
         w.bar->SetConnectedCounts(1, 0, 0, 0);
       },
       33027, false},
  };
  for (const MfhRuleRow& row : rows) {
    SCOPED_TRACE(row.name);
    MfhWorld w;
    ASSERT_NE(w.bar, nullptr);
    row.setup(w);
    EXPECT_EQ(w.Enabled(row.id), row.enabled);
    w.bar->SetBusyWindow(nullptr);
  }
}

TEST(MainFrameCameraHooks, DownloadStartsTheActiveCamerasDownload) {
  MfhWorld w;
  MfhJdReady(w);
  w.fx.frame.active = w.fx.docs.back().get();
  int prepared = 0;
  w.bar->prepareDownload = [&](ContDownloadParam&, int mode) {
    EXPECT_EQ(mode, 0);
    ++prepared;
    return 0;  // the user cancels the save dialog
  };
  w.Run(32824);
  PumpUntil([&] { return prepared > 0; });
  PumpFor(5);
  EXPECT_EQ(prepared, 1);
  EXPECT_FALSE(w.bar->IsPlanActive());
}

TEST(MainFrameCameraHooks, ConnectTextFollowsTheConnection) {
  MfhWorld w;
  EXPECT_EQ(w.Text(32826), LoadString(19));
  MfhJdReady(w);
  EXPECT_EQ(w.Text(32826), LoadString(20));
}

// Connect runs the bar's connection; Disconnect asks about unsaved segments first and
// disconnects only after OK.
TEST(MainFrameCameraHooks, AttachDetachConnectsOrDisconnectsAfterTheUnsavedCheck) {
  {
    pw::MessageBoxScript boxes;
    MfhWorld w;
    w.Add(kDocTypeQv, 1, "qv5", "Detached");
    w.Run(32826);
    EXPECT_TRUE(w.Shown("Connecting to 'TORMAVEX' (TCP/IP)..."));
    w.bar->DisconnectAll();
  }
  for (const int answer : {pw::IDCANCEL, pw::IDOK}) {
    SCOPED_TRACE(answer);
    pw::MessageBoxScript boxes;
    boxes.answer(answer);
    MfhWorld w;
    w.options.option.imgProtect = 1;
    ConnectDoc& doc = w.Add(kDocTypeWk, 1, "wk3", "READY");
    doc.m_unsavedBySegment[2] = 1;
    w.bar->SetConnectedCounts(0, 0, 1, 0);
    w.Run(32826);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(boxes.calls()[0].text.find("cam1,2,"), std::string::npos) << boxes.calls()[0].text;
    EXPECT_EQ(w.Shown(LoadString(72)), answer == pw::IDOK);
    EXPECT_EQ(doc.markCleared, answer == pw::IDOK ? 1 : 0);
    // The OK covers this detach only: the next exit, Close All or detach asks again about
    // what is unsaved then.
    EXPECT_FALSE(w.frame->closeCheckAcknowledged);
    boxes.answer(pw::IDCANCEL);
    EXPECT_EQ(w.Commands().CheckUnsavedCameraData(), 1) << "the next question is asked";
    EXPECT_EQ(boxes.calls().size(), 2u);
  }
}

// Syncing runs the synchronising phases again, only on connected cameras.
TEST(MainFrameCameraHooks, SyncingRunsThePhasesAgainOnConnectedCameras) {
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected);
    pw::MessageBoxScript boxes;
    MfhWorld w;
    w.Add(kDocTypeWk, 1, "wk3", connected ? "READY" : "Detached");
    if (connected) w.bar->SetConnectedCounts(0, 0, 1, 0);
    w.bar->SetConnectionComplete(connected);
    std::vector<Posted> seen;
    w.bar->observer = [&](UINT m, WPARAM wp, LPARAM lp) { seen.push_back({m, wp, lp}); };
    w.Run(32945);
    if (connected) ASSERT_TRUE(PumpUntil([&] { return !w.fx.frame.messages.empty() && w.fx.frame.messages.back() == "<closed>"; }));
    else PumpFor(20);
    EXPECT_EQ(CountPosted(seen, App(0xB), 0) > 0, connected);
    EXPECT_TRUE(boxes.calls().empty());
  }
}

// A/D config, LensControl and Camera Registration each reach their operation.
TEST(MainFrameCameraHooks, BarCommandsReachTheirOperations) {
  {
    pw::MessageBoxScript boxes;
    MfhWorld w;
    w.Run(1698);  // no acquisition add-in: the configuration finds no device
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, LoadString(982));
  }
  {
    MfhWorld w;
    w.fx.options.lensControlCommand = "/bin/true";
    MfhJdReady(w);
    w.fx.docs.back()->lensConfirmed = true;
    w.Run(1423);
    EXPECT_EQ(w.fx.frame.messages, (std::vector<std::string>{LoadString(63), "<closed>"}));
    EXPECT_TRUE(std::any_of(w.fx.log.begin(), w.fx.log.end(), [](const std::string& line) {
      return line.find("lens-control program /bin/true started") != std::string::npos;
    }));
  }
  {
    MfhWorld w;
    w.Run(32828);
    EXPECT_EQ(w.registrations, 1);
  }
}

// All Video ON: switched on, every camera's output follows under the video-selection message;
// switched off, only with a camera window active do the others follow. The message window is
// closed in every case.
TEST(MainFrameCameraHooks, AllVideoOnSwitchesTheOutputsThroughTheBar) {
  const std::string selecting = LoadString(64);
  MfhWorld w;
  ConnectDoc& jd = w.Add(kDocTypeJd, 2, "jd4", "READY");
  w.bar->SetConnectedCounts(1, 0, 0, 0);
  w.Run(1421);
  EXPECT_EQ(w.options.zelo.videoOut, 1);
  EXPECT_EQ(w.fx.frame.messages, (std::vector<std::string>{selecting, "<closed>"}));

  w.fx.frame.messages.clear();
  w.Run(1421);  // off without an active camera window: nothing to switch
  EXPECT_EQ(w.options.zelo.videoOut, 0);
  EXPECT_EQ(w.fx.frame.messages, (std::vector<std::string>{"<closed>"}));

  w.options.zelo.videoOut = 1;
  w.fx.frame.messages.clear();
  w.fx.frame.active = &jd;
  w.Run(1421);
  EXPECT_EQ(w.fx.frame.messages, (std::vector<std::string>{selecting, "<closed>"}));
}

// The frame's questions: the caption's PC lock, dropped files refused in one-shot control and in
// the automatic sequence, the refresh after the frame-number display changed and the close.
TEST(MainFrameCameraHooks, FrameQuestionsAreAnsweredByTheBar) {
  MfhWorld w;
  ConnectDoc& doc = w.Add(kDocTypeWk, 1, "wk3", "READY");
  ConnectDoc& idle = w.Add(kDocTypeWk, 2, "wk3", "Detached");
  w.bar->SetConnectedCounts(0, 0, 1, 0);

  w.Commands().UpdateTitle(true);
  EXPECT_EQ(w.frame->windowTitle().toStdString(), LoadString(120));
  for (const char* lock : {"PC", "BOTH"}) {
    doc.lock = lock;
    w.Commands().UpdateTitle(true);
    EXPECT_EQ(w.frame->windowTitle().toStdString(), LoadString(120) + LoadString(194)) << lock;
  }

  {
    pw::MessageBoxScript boxes;
    SetOneShotControlRunning(true);
    w.Commands().OnDropFiles({"/nowhere/a.pkv"});
    SetOneShotControlRunning(false);
    w.bar->SetAutoSequence(true);
    w.Commands().OnDropFiles({"/nowhere/a.pkv"});
    w.bar->SetAutoSequence(false);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].text, LoadString(319));
    EXPECT_EQ(boxes.calls()[1].text, LoadString(320));
  }

  // The sync display opens beside an arming or recording camera only with R_CAMSEL_ENB off.
  ASSERT_TRUE(w.Commands().syncDisplayPermitted);
  EXPECT_TRUE(w.Commands().syncDisplayPermitted());
  for (const char* state : {"ARM", "REC"}) {
    doc.m_strState = state;
    w.fx.options.rCamSelEnable = 1;
    EXPECT_FALSE(w.Commands().syncDisplayPermitted()) << state;
    w.fx.options.rCamSelEnable = 0;
    EXPECT_TRUE(w.Commands().syncDisplayPermitted()) << state;
  }
  doc.m_strState = "READY";

  w.Run(32919);
  EXPECT_EQ(doc.refreshes, 1);
  EXPECT_EQ(idle.refreshes, 0);  // not connected
  const auto& calls = w.fx.FrameOf(doc).calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Redraw"), calls.end());

  ASSERT_NE(w.bar->V5Ctl(), nullptr);
  ASSERT_NE(w.bar->V6Ctl(), nullptr);
  EXPECT_TRUE(w.Commands().OnClose());
  EXPECT_EQ(w.bar->V5Ctl(), nullptr);
  EXPECT_EQ(w.bar->V6Ctl(), nullptr);
  EXPECT_EQ(w.bar->VokaCtl(), nullptr);
}

// The program's registration: the bar is handed the one-shot flag, and the main frame's creation
// fills the camera hooks after what was chained before.
TEST(MainFrameCameraHooks, RegistrationChainsOntoTheProgramsServices) {
  ShellServices& services = shellServices();
  // The program's services as they were, whatever this test finds.
  struct Restore {
    ShellServices& services;
    decltype(ShellServices::extendCameraBarHosts) hosts = services.extendCameraBarHosts;
    decltype(ShellServices::mainFrameCreated) created = services.mainFrameCreated;
    ~Restore() {
      services.extendCameraBarHosts = hosts;
      services.mainFrameCreated = created;
    }
  } restore{services};
  int earlier = 0;
  services.extendCameraBarHosts = [&](ZeloBarHosts&) { ++earlier; };
  services.mainFrameCreated = [&](CMainFrame&) { ++earlier; };
  RegisterMainFrameCameraHooks();

  ZeloBarHosts hosts;
  services.extendCameraBarHosts(hosts);
  ASSERT_TRUE(hosts.setOneShotRunning && hosts.isOneShotRunning);
  hosts.setOneShotRunning(true);
  EXPECT_TRUE(IsOneShotControlRunning());
  EXPECT_TRUE(hosts.isOneShotRunning());
  hosts.setOneShotRunning(false);
  EXPECT_FALSE(IsOneShotControlRunning());

  MfhWorld w;
  w.Commands().runCameraCommand = nullptr;
  w.Commands().cameraCommandEnabled = nullptr;
  EXPECT_FALSE(w.Enabled(1698));
  services.mainFrameCreated(*w.frame);
  EXPECT_EQ(earlier, 2);
  EXPECT_TRUE(w.Enabled(1698));
  w.Run(32828);
  EXPECT_EQ(w.registrations, 0);  // the program's registration is the application's command
}

}  // namespace
}  // namespace cambar_test
