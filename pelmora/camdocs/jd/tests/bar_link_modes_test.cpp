// The JD window's link to the control bar as the program installs it: a mode the camera reports
// reaches the bar's follow-up, which moves the automatic loop on once every camera is in VIEW.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/camdocs/jd/ZeloChildFrameHosts.h"
#include "pelmora/camdocs/jd/ZeloDocDownloadHosts.h"
#include "pelmora/camdocs/jd/ZeloDocuments.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"

namespace jd_test {
namespace {

using JdBarLinkOfTheProgram = JdFixture;

constexpr platform::window::WPARAM kBlmArmStep = 2;

// The main frame as the bar sees it, without a camera list of its own: the bar's cameras are its
// registered documents.
class BlmBarFrame : public pelmora::IZeloBarFrame {
 public:
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  pelmora::CLuvexDoc* GetActiveDocument() override { return nullptr; }
  bool GetCameraListDocuments(std::vector<pelmora::CDevCtlDoc*>&) override { return false; }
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
  void SelectCameraRow(pelmora::CDevCtlDoc&) override {}
  void ShowCurrentFrame(int, int32_t) override {}
  bool IsAutoView() const override { return false; }
  void ShowStateDisplay(int, bool) override {}
};

TEST_F(JdBarLinkOfTheProgram, AViewReportReachesTheBarsFollowUp) {
  BlmBarFrame barFrame;
  pelmora::ZeloBarHosts barHosts;
  barHosts.frame = &barFrame;
  barHosts.options = [] { return pelmora::ZeloBarOptions{}; };
  auto made = std::make_unique<pelmora::CZeloBar>(std::move(barHosts), pelmora::ZeloBarControllers{});
  ASSERT_EQ(made->Create(), 0);
  pelmora::CZeloBar* bar = made.get();
  std::vector<platform::window::WPARAM> steps;
  bar->observer = [&steps](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM) {
    if (m == pelmora::cambar::kMsgAutoSequence) steps.push_back(w);
  };
  const pelmora::ControlBarFactories savedFactories = pelmora::controlBarFactories();
  pelmora::controlBarFactories().multiCamera =
      [&made](pelmora::CMainFrame&) -> std::unique_ptr<pelmora::MultiCameraBar> { return std::move(made); };
  {
    pelmora::AppOptions options;
    pelmora::CDocManager manager;
    manager.SetOptions(&options);
    manager.MakeCurrent();
    manager.RegisterStandardTemplates();
    pelmora::CMainFrame mainFrame(options);
    mainFrame.Create();
    manager.AttachMainFrame(&mainFrame);
    ASSERT_EQ(mainFrame.ZeloBar(), bar);
    ASSERT_TRUE(pelmora::RegisterZeloDocuments(manager));
    pelmora::IZeloFrameBar* link = pelmora::CurrentZeloFrameHosts().bar;
    ASSERT_NE(link, nullptr);

    ASSERT_EQ(bar->RegisterJdDoc(&doc), 0);
    doc.BindController(ctl.get(), nullptr);  // the connected camera of the fixture
    ASSERT_TRUE(doc.IsCameraConnected());
    bar->SetConnectedCounts(1, 0, 0, 0);
    bar->SetConnectionComplete(true);

    // READY moves nothing on; VIEW of every camera posts the loop's Arm step.
    const struct {
      const char* mode;
      bool armPosted;
    } rows[] = {{"READY", false}, {"VIEW", true}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.mode);
      steps.clear();
      doc.m_strState = row.mode;
      link->NoteDocState(&doc);
      pelmora::testing::PumpSendsUntil([&steps] { return !steps.empty(); }, 200);
      EXPECT_EQ(std::count(steps.begin(), steps.end(), kBlmArmStep) > 0, row.armPosted)
          << ::testing::PrintToString(steps);
    }
    bar->UnregisterCameraDoc(&doc);
    doc.BindController(ctl.get(), nullptr);
  }
  pelmora::controlBarFactories() = savedFactories;
  pelmora::CurrentZeloDownloadHosts() = pelmora::ZeloDownloadHosts{};
  pelmora::CurrentZeloFrameHosts() = pelmora::ZeloFrameHosts{};
  pelmora::CurrentZeloDocOptions() = pelmora::ZeloDocOptions{};
}

}  // namespace
}  // namespace jd_test
