// The main frame's download services joined to an offscreen main frame: the Auto Download
// command reaches them through the frame's command table, and the Auto Download dialog's and
// the one-camera download's conversion plans land in their own sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/mainframe/MainFrameDownloadLinks.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"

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
  // Off, without a connected camera: nothing to plan, the command is greyed.
  EXPECT_FALSE(world->manager->IsCommandEnabled(32825));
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

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// With the camera bar in the frame: the bar's download services are the frame's, and the end of
// a download that ran the Auto Download dialog's plan starts the job window on that plan with
// the downloaded recording that is open.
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

  world.reset();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace pelmora
