// The space check before a camera's download in the automatic loop, on the program's road: a WK
// camera stand-in driven by ZeloV6.so from the build, its WK-1 document and window registered the
// way the program registers them, and the control bar as the main frame's bar. In the loop's
// download step the camera's download starts only when it fits its folder; one that does not fit
// is refused with the user told why, nothing is saved and the loop stops. Outside the loop the
// same download is not checked.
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

constexpr int kAdsLoopDownloadStep = 5;
// A download margin (MB) larger than any disk: nothing fits beside it.
constexpr int kAdsHugeMarginMb = 1 << 30;

class AutoDownloadSpaceOnAWkCamera : public WkCameraInMainFrame {
 protected:
  const char* FolderName() const override { return "cambar-autodl-space"; }

  // The camera's download as a plan of one scene into the download folder, started as the
  // loop's download step starts it (or outside the loop); true when it ended.
  bool Download(bool inLoop) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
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
    bar->SetAutoSequence(inLoop);
    if (inLoop) bar->SetLoopState(kAdsLoopDownloadStep, 0);
    if (bar->StartMultiDownload() != 1) return false;
    // In the loop the download's end moves the loop on; it ends after its one cycle or its stop.
    return pelmora::testing::PumpSendsUntil([this] { return !bar->IsPlanActive() && !bar->IsAutoSequence(); },
                                            kWkfDownloadWaitMs);
  }
};

// In the loop, a download that does not fit its folder: the user reads why and that the loop
// stops, the camera never starts its save, nothing lands in the folder, and the loop ends through
// its interruption.
TEST_F(AutoDownloadSpaceOnAWkCamera, ALoopDownloadThatDoesNotFitIsRefusedAndStopsTheLoop) {
  options.downloadMarginMb = kAdsHugeMarginMb;
  ASSERT_TRUE(Download(true));
  EXPECT_EQ(savesStarted, 0);
  EXPECT_TRUE(Downloaded().empty());
  EXPECT_GE(loopInterrupts, 1);
  EXPECT_FALSE(bar->IsAutoSequence());
  ASSERT_EQ(boxes.calls().size(), 1u);
  const std::string text = boxes.calls()[0].text;
  EXPECT_EQ(text.rfind("There is no sufficient disk availability for camera automatic control.", 0), 0u) << text;
  EXPECT_NE(text.find("Auto Record/Download interrupts."), std::string::npos) << text;
  EXPECT_TRUE(std::any_of(loopLog.begin(), loopLog.end(),
                          [](const std::string& line) { return line.find("User Interruption [16]") != std::string::npos; }))
      << ::testing::PrintToString(loopLog);
}

// What does fit is downloaded in the loop (which then completes its one cycle), and outside the
// loop the check does not run: the download that would not fit in the loop is saved there.
TEST_F(AutoDownloadSpaceOnAWkCamera, AFittingLoopDownloadAndADownloadOutsideTheLoopAreSaved) {
  const struct {
    const char* name;
    bool inLoop;
    int marginMb;
    const char* shown;  // the one message box, or none
  } rows[] = {
      {"fits, in the loop", true, 100, "Auto Record/Download has been completed."},
      {"would not fit, outside the loop", false, kAdsHugeMarginMb, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    options.downloadMarginMb = r.marginMb;
    boxes.clear();
    savesStarted = 0;
    ASSERT_TRUE(Download(r.inLoop));
    EXPECT_EQ(savesStarted, 1);
    EXPECT_EQ(Downloaded(), std::vector<std::string>{"wk-a.pkv"});
    EXPECT_EQ(std::filesystem::file_size(folder / "wk-a.pkv"), static_cast<uintmax_t>(camera->tt.RecordingBytes()));
    std::vector<std::string> shown;
    for (const auto& call : boxes.calls()) shown.push_back(call.text);
    EXPECT_EQ(shown, r.shown ? std::vector<std::string>{r.shown} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace cambar_test
