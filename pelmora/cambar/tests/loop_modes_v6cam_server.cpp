// The automatic record loop moved on by the camera's own mode reports, on the program's road: a
// WK camera stand-in driven by ZeloV6.so from the build, its WK-1 document and window registered
// the way the program registers them (with the window's links to the bar), and the control bar as
// the main frame's bar. Each mode the camera reports reaches the bar through the window, which
// lets the bar take the loop's next step: View, Arm, the automatic trigger, the end of the
// recording, the download and the count of the cycle.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"
#include "pelmora/cambar/tests/WkCameraInMainFrame.h"

namespace cambar_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr int kLmsLoopWaitMs = 60000;

class LoopModesOnAWkCamera : public WkCameraInMainFrame {
 protected:
  const char* FolderName() const override { return "cambar-loop-modes"; }
  void OnBarMessage(platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM) override {
    if (m == pelmora::cambar::kMsgAutoSequence) steps.push_back(static_cast<int>(w));
    if (m == pelmora::cambar::kMsgRecordingsEnded) ++recordingsEnded;
  }

  // The loop's download step: the camera's recording as a plan of one scene into the download
  // folder (in place of the Auto Download settings, which this test does not make).
  int StartLoopDownload() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The new recording's block list, given to the document as the fixture gives the first one.
    doc->SetBlockListFromText(0, "1/0 240102030405 000 000 0.." + std::to_string(camera->tt.recordedFrames - 1));
    pelmora::ContDownloadParam& plan = bar->DownloadParam();
    plan.scenes.clear();
    pelmora::SceneParam scene(doc, false);
    scene.segment = 1;
    scene.checked = 1;
    scene.SetSaveFolder(folder.string());
    scene.SetFileName("wk-a.pkv");
    scene.SetConvTypeCode(kWkfRecordedFileType);
    scene.saveRange = pelmora::TimeRange{pelmora::kOpenStartTime, pelmora::kOpenEndTime};
    plan.scenes.push_back(scene);
    bar->AssignCameraIds(plan.scenes);
    ++downloadsStarted;
    return bar->StartMultiDownload() == 1 ? 1 : 0;
  }

  int recordingsEnded = 0;
  int downloadsStarted = 0;
  std::vector<int> steps;  // the loop's steps as the bar posted them
};

// One cycle of the loop with the automatic trigger, started with the camera READY: nothing but
// the camera's mode reports (VIEW, ARM, READY after the recording) moves it from step to step;
// the recording is downloaded, the cycle counts and the loop ends with its completion message.
TEST_F(LoopModesOnAWkCamera, TheCameraModeReportsRunTheLoopsCycle) {
  options.autoSeqCount = 1;
  options.autoSeqAutoTrig = 1;
  options.downloadMarginMb = 0;
  bar->SetConnectedCounts(0, 0, 1, 0);
  bar->SetConnectionComplete(true);
  bar->loopStartAutoDownload = [this] { return StartLoopDownload(); };
  ASSERT_TRUE(doc->IsStateReady());
  bar->CreateAutoSeqDlg();
  bar->SetAutoSequence(true);
  bar->StartAutoSequence();
  const bool ended = pelmora::testing::PumpSendsUntil([this] { return !bar->IsAutoSequence(); }, kLmsLoopWaitMs);
  ASSERT_TRUE(ended) << "the loop stopped at step " << bar->LoopStep() << "; steps "
                     << ::testing::PrintToString(steps) << "; camera " << doc->m_strState << "; log "
                     << ::testing::PrintToString(loopLog) << "; boxes " << boxes.calls().size();
  // View (1), Arm (2) on VIEW, the trigger (3) on ARM, the download (5) after the recording's
  // end, and the count (6) after the download.
  std::vector<int> taken;
  for (int step : steps)
    if (taken.empty() || taken.back() != step) taken.push_back(step);
  taken.erase(std::remove(taken.begin(), taken.end(), 4), taken.end());  // REC may pass unseen
  EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 5, 6})) << ::testing::PrintToString(steps);
  EXPECT_EQ(recordingsEnded, 1);
  EXPECT_EQ(downloadsStarted, 1);
  EXPECT_EQ(savesStarted, 1) << ::testing::PrintToString(loopLog);
  EXPECT_EQ(loopInterrupts, 0);
  EXPECT_EQ(Downloaded(), std::vector<std::string>{"wk-a.pkv"});
  ASSERT_TRUE(std::filesystem::exists(folder / "wk-a.pkv"));
  EXPECT_EQ(std::filesystem::file_size(folder / "wk-a.pkv"), static_cast<uintmax_t>(camera->tt.RecordingBytes()));
  std::vector<std::string> shown;
  for (const auto& call : boxes.calls()) shown.push_back(call.text);
  EXPECT_EQ(shown, std::vector<std::string>{"Auto Record/Download has been completed."})
      << ::testing::PrintToString(loopLog);
}

}  // namespace
}  // namespace cambar_test
