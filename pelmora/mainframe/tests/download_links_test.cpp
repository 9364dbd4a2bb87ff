// The main frame's download services joined to an offscreen main frame: the Auto Download
// command reaches them through the frame's command table, and the Auto Download dialog's and
// the one-camera download's conversion plans land in their own sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/CommandBindings.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/mainframe/DownloadJobWindow.h"
#include "pelmora/mainframe/MainFrameDownloadLinks.h"
#include "pelmora/pkvddoc/doc/ListConversion.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class DownloadLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("mainframe-links-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    world = std::make_unique<testkit::DocViewWorld>(folder.string());
    links = AttachDownloadLinksToMainFrame(*world->manager, *world->frame);
  }
  void TearDown() override {
    world.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  std::unique_ptr<testkit::DocViewWorld> world;
  CMainFrameDownloadLinks* links = nullptr;
};

TEST_F(DownloadLinksTest, TheFrameKeepsItsLinksAndAutoDownloadSwitchesOff) {
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(CMainFrameDownloadLinks::Of(*world->frame), links);
  world->options.zelo.autoDload = 1;
  EXPECT_TRUE(world->manager->IsCommandEnabled(32825)) << "an automatic download that is on can be switched off";
  EXPECT_TRUE(world->manager->RouteCommand(32825));
  EXPECT_EQ(world->options.zelo.autoDload, 0);
  // Off and without a connected camera the command stays available (an empty plan leaves it off).
  EXPECT_TRUE(world->manager->IsCommandEnabled(32825));
}

TEST_F(DownloadLinksTest, EachKindOfDownloadHandsItsPlanToItsOwnSet) {
  ContFCParams plan;
  plan.jobs.emplace_back();
  links->PlanFrame().SetAutoConvPlan(plan);
  links->PlanFrame().SetAutoConvChoice(1);
  EXPECT_TRUE(links->Conversion().IsSetBPending());
  EXPECT_FALSE(links->Conversion().IsSetAPending());
  EXPECT_EQ(links->Conversion().GetRememberedChoice(true), 1);
  EXPECT_EQ(links->SingleFrame().GetAutoConvChoice(), 0);

  links->SingleFrame().SetAutoConvPlan(plan);
  EXPECT_TRUE(links->Conversion().IsSetAPending());
  links->PlanFrame().ClearAutoConv();
  EXPECT_FALSE(links->Conversion().IsSetBPending());
  EXPECT_TRUE(links->Conversion().IsSetAPending());
  EXPECT_FALSE(links->PlanFrame().IsAutoViewOn()) << "no camera bar, no camera in Auto View";
}

// A job window that only notes the open-limit notice.
class DltJobWindow : public IConversionJobWindow {
 public:
  bool Exists() const override { return true; }
  void StartConversion() override {}
  void SetOpenLimitNotice(bool on) override { notice = on; }
  bool OpenLimitNotice() const override { return notice; }
  void ShowOpenLimitNotice() override { ++shown; }
  bool notice = false;
  int shown = 0;
};

// A recorded file that cannot open because of the open-file limit tells the frame's job window,
// which shows the notice in place of the document's message; without a job window the document
// shows its own message. Either way the user is told of the refusal.
TEST_F(DownloadLinksTest, ARecordingRefusedAtTheOpenLimitNotifiesTheJobWindow) {
  world->options.maxOpenCount = 1;
  CPkvdDoc::AddOpenFileCount(1 - CPkvdDoc::GetOpenFileCount());
  const auto openRefused = [] {
    CPkvdDoc doc;
    std::string error;
    return doc.OpenRecording("/nowhere/converted.pkv", error, 1);
  };
  {
    platform::window::MessageBoxScript boxes;
    EXPECT_EQ(openRefused(), 0);
    ASSERT_EQ(boxes.calls().size(), 1u) << "no job window: the document tells the user";
    EXPECT_NE(boxes.calls()[0].text.find("simultaneously is 1."), std::string::npos) << boxes.calls()[0].text;
  }
  DltJobWindow* window = nullptr;
  links->Conversion().Hosts().createJobWindow = [&window](const ContFCParams&, const std::vector<CLuvexDoc*>&) {
    auto made = std::make_unique<DltJobWindow>();
    window = made.get();
    return std::unique_ptr<IConversionJobWindow>(std::move(made));
  };
  ContFCParams plan;
  plan.jobs.emplace_back();
  links->PlanFrame().SetAutoConvPlan(plan);
  ASSERT_EQ(links->Conversion().RunConversionAfterDownload(true), CDownloadConversion::RunResult::JobWindowStarted);
  ASSERT_NE(window, nullptr);
  {
    platform::window::MessageBoxScript boxes;
    EXPECT_EQ(openRefused(), 0);
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(window->notice);
    EXPECT_EQ(window->shown, 1) << "the job window shows the notice: the refusal is not left untold";
  }
  CPkvdDoc::AddOpenFileCount(-CPkvdDoc::GetOpenFileCount());
}

// The camera list's own job window (the conversion of the open recordings) takes the notice
// while it runs: the frame finds the list conversion, and the window is looked at only while it
// exists.
TEST_F(DownloadLinksTest, TheListConversionsJobWindowTakesTheOpenLimitNotice) {
  BindMainFrameHooks(*world->manager, *world->frame);
  ASSERT_NE(ListConversionOf(*world->frame), nullptr);
  EXPECT_FALSE(links->Conversion().MarkOpenLimitReached(1)) << "no job window runs";

  ContFCParams jobs;
  auto* dialog = new CFormatConvDlg(&jobs);
  CListJobWindow window;
  window.Bind(dialog);
  EXPECT_TRUE(window.Exists());
  window.SetOpenLimitNotice(true);
  EXPECT_EQ(dialog->openLimitWanted, 1);
  EXPECT_TRUE(window.OpenLimitNotice());
  delete dialog;
  EXPECT_FALSE(window.Exists());
  EXPECT_FALSE(window.OpenLimitNotice());
  window.SetOpenLimitNotice(true);  // nothing to reach, nothing happens
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// With the camera bar in the frame: the bar's download services are the frame's, and the end of
// a download that ran the Auto Download dialog's plan hands the plan to the camera list bar's
// job list and starts the job window on that list with the downloaded recording that is open.
TEST(DownloadLinksSceneDefaults, NewScenesStartInTheSaveFolderWithTheDownloadConversionType) {
  const SceneDefaults saved = CurrentSceneDefaults();
  AppOptions options;
  options.dataFolder = "/data/qvData";
  options.conversion.fcSave.type = 5;
  for (const std::string root : {"", "/data/runs"}) {
    SCOPED_TRACE(root);
    options.option.rootFolder = root;
    SeedSceneDefaults(options);
    EXPECT_EQ(CurrentSceneDefaults().downloadFolder, root.empty() ? "/data/qvData" : root);
    EXPECT_EQ(CurrentSceneDefaults().convType.type, 5);
  }
  CurrentSceneDefaults() = saved;
}

TEST(DownloadLinksBar, TheEndOfAPlannedDownloadStartsItsJobWindow) {
  const fs::path folder = fs::temp_directory_path() / ("mainframe-links-bar-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ControlBarFactories& factories = controlBarFactories();
  const auto saved = factories.multiCamera;
  factories.multiCamera = [](CMainFrame&) -> std::unique_ptr<MultiCameraBar> {
    return std::make_unique<CZeloBar>(ZeloBarHosts{}, ZeloBarControllers{});
  };
  auto world = std::make_unique<testkit::DocViewWorld>(folder.string());
  factories.multiCamera = saved;
  CMainFrameDownloadLinks* links = AttachDownloadLinksToMainFrame(*world->manager, *world->frame);
  BindMainFrameHooks(*world->manager, *world->frame);
  CListConversion* cameraList = ListConversionOf(*world->frame);
  ASSERT_NE(cameraList, nullptr);
  auto* bar = dynamic_cast<CZeloBar*>(world->frame->ZeloBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->downloadFrame, &links->SingleFrame());
  ASSERT_TRUE(bar->startAutoConversion);

  CLuvexDoc* recording = world->Open("cam1.pkv");
  ASSERT_NE(recording, nullptr);
  ContFCParams plan;
  FCParam job;
  job.SetSourcePath(recording->GetPathName());
  job.SetOutputFolder(folder.string());
  job.MakeOutputName();
  plan.jobs.push_back(job);
  links->PlanFrame().SetAutoConvPlan(plan);
  bar->startAutoConversion();
  ASSERT_NE(links->Conversion().FormatConvDialog(), nullptr);
  EXPECT_EQ(links->Conversion().BoundDocument(0), recording);
  auto* window = dynamic_cast<CDownloadJobWindow*>(links->Conversion().FormatConvDialog());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Dialog(), nullptr);
  const std::shared_ptr<ContFCParams> barJobs = cameraList->JobList();
  EXPECT_EQ(window->Dialog()->Jobs(), barJobs.get()) << "the window runs the camera list bar's job list";
  ASSERT_EQ(barJobs->GetCount(), 1);
  EXPECT_EQ(barJobs->JobAt(0).sourcePath, recording->GetPathName());
  // The next hand-over gives the bar a new list; the window keeps the one it runs.
  cameraList->SetContFcParams(ContFCParams{});
  EXPECT_EQ(cameraList->JobList()->GetCount(), 0);
  EXPECT_EQ(barJobs->GetCount(), 1);

  world.reset();
  std::error_code ec;
  fs::remove_all(folder, ec);
}


// The end of one camera's download that saved its file, as the camera's frame reports it to the
// bar: the file is bound to the job of the camera's name, device and node in the one-camera
// download's set, and the conversion after the download finds the recording under that file.
TEST(DownloadLinksBar, ACameraDownloadThatSavedBindsItsFileToItsJob) {
  const fs::path folder = fs::temp_directory_path() / ("mainframe-links-bind-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ControlBarFactories& factories = controlBarFactories();
  const auto saved = factories.multiCamera;
  factories.multiCamera = [](CMainFrame&) -> std::unique_ptr<MultiCameraBar> {
    return std::make_unique<CZeloBar>(ZeloBarHosts{}, ZeloBarControllers{});
  };
  auto world = std::make_unique<testkit::DocViewWorld>(folder.string());
  factories.multiCamera = saved;
  CMainFrameDownloadLinks* links = AttachDownloadLinksToMainFrame(*world->manager, *world->frame);
  auto* bar = dynamic_cast<CZeloBar*>(world->frame->ZeloBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->bindDownloadedFile);

  testing::FakeCamDoc camera;
  camera.m_tableEntry.name = "High";
  camera.m_nNode = 2;
  camera.m_tableEntry.devType = "qv5";
  ContFCParams plan;
  FCParam job;
  FillDownloadKey(job, camera, 2);
  job.SetSourcePath("/planned/name.pkv");
  plan.jobs.push_back(job);
  links->SingleFrame().SetAutoConvPlan(plan);

  MultiDlFrameLink link(*bar);
  CLuvexDoc* recording = world->Open("cam2.pkv");
  ASSERT_NE(recording, nullptr);
  camera.m_strSaveFolder = fs::path(recording->GetPathName()).parent_path().string();
  camera.m_strSaveName = fs::path(recording->GetPathName()).filename().string();
  ASSERT_EQ(camera.GetSavePath(), recording->GetPathName());
  link.SetDownloadResult(6, &camera);  // a failed save binds nothing
  EXPECT_EQ(links->Conversion().SetA().jobs[0].sourcePath, "/planned/name.pkv");
  link.SetDownloadResult(5, &camera);
  EXPECT_EQ(links->Conversion().SetA().jobs[0].sourcePath, recording->GetPathName());
  links->Conversion().Hosts().createJobWindow = nullptr;  // no window here: only the binding is seen
  links->Conversion().RunConversionAfterDownload(false);
  EXPECT_EQ(links->Conversion().BoundDocument(0), recording);

  world.reset();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

// The main frame as the camera bar sees it: no camera list rows of its own, nothing active.
class DltBarFrame : public IZeloBarFrame {
 public:
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  CLuvexDoc* GetActiveDocument() override { return nullptr; }
  bool GetCameraListDocuments(std::vector<CDevCtlDoc*>&) override { return false; }
  void SetRecordingAlarm(bool) override {}
  bool IsLockNoticePending() const override { return false; }
  void SetLockNoticePending(bool) override {}
  void ShowStateMessage(const std::string&) override {}
  void ShowStatusText(const std::string&) override {}
  void CloseStateMessage() override {}
  void UpdateTitle(bool) override {}
  void EnableCameraControls(bool, bool) override {}
  void LockCameraControls(bool, bool) override {}
  void EnableCameraList(bool) override {}
  void EnableCameraListAndFocus(bool) override {}
  void SelectCameraRow(CDevCtlDoc&) override {}
  void ShowCurrentFrame(int, int32_t) override {}
  bool IsAutoView() const override { return false; }
  void ShowStateDisplay(int, bool) override {}
};

// Auto Download without the settings dialog: the bar settles the plan of the connected camera
// as a download in Auto Download mode; the automatic download is armed with the plan's scene
// only when it accepts.
TEST(DownloadLinksBar, AutoDownloadWithoutTheDialogIsSettledByTheBarsDownloadPreparation) {
  const fs::path folder = fs::temp_directory_path() / ("mainframe-links-adl-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct IdleCamera : testing::FakeCamDoc {
    std::string GetParamText(int) override { return "0"; }
    int SetAutoViewText(const std::string& text) override {
      autoViews.push_back(text);
      return 1;
    }
    std::vector<std::string> autoViews;
  } camera;
  camera.SetConnected(true);
  ControlBarFactories& factories = controlBarFactories();
  const auto saved = factories.multiCamera;
  DltBarFrame barFrame;
  factories.multiCamera = [&barFrame](CMainFrame&) -> std::unique_ptr<MultiCameraBar> {
    ZeloBarHosts hosts;
    hosts.frame = &barFrame;
    return std::make_unique<CZeloBar>(hosts, ZeloBarControllers{});
  };
  auto world = std::make_unique<testkit::DocViewWorld>(folder.string());
  factories.multiCamera = saved;
  CMainFrameDownloadLinks* links = AttachDownloadLinksToMainFrame(*world->manager, *world->frame);
  auto* bar = dynamic_cast<CZeloBar*>(world->frame->ZeloBar());
  ASSERT_NE(bar, nullptr);
  bar->RegisterQvDoc(&camera);
  world->options.program.dlDispType = 0;
  // The application's Auto View over the bar's camera.
  CApplicationCommands application(*world->manager, world->frame.get());
  world->manager->SetApplicationCommands(&application);
  application.barCameraDocs1 = [&camera] { return std::vector<CLuvexDoc*>{&camera}; };
  application.setDocumentAutoView = [](CLuvexDoc* doc, const std::string& text) {
    return static_cast<CDevCtlDoc*>(doc)->SetAutoViewText(text) != 0;
  };

  for (const int answer : {0, 1}) {
    SCOPED_TRACE(answer ? "the bar accepts" : "the bar refuses");
    std::vector<int> modes;
    std::vector<CDevCtlDoc*> planned;
    bar->prepareDownload = [&](ContDownloadParam& plan, int mode) {
      modes.push_back(mode);
      if (plan.GetSceneCount() > 0) planned.push_back(plan.GetScene(0).document);
      return answer;
    };
    bar->SceneList().clear();
    world->options.zelo.autoDload = 0;
    camera.autoViews.clear();
    links->OnAutoDownload();
    EXPECT_EQ(modes, std::vector<int>{1}) << "the bar's preparation in Auto Download mode";
    EXPECT_EQ(planned, std::vector<CDevCtlDoc*>{&camera});
    EXPECT_EQ(world->options.zelo.autoDload, answer);
    EXPECT_EQ(bar->SceneList().size(), answer ? 1u : 0u);
    // Armed, the automatic download turns every camera's Auto View off; refused, nothing changes.
    EXPECT_EQ(camera.autoViews, answer ? std::vector<std::string>{"OFF"} : std::vector<std::string>{});
  }
  bar->UnregisterCameraDoc(&camera);
  world->manager->SetApplicationCommands(nullptr);

  world.reset();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace pelmora
