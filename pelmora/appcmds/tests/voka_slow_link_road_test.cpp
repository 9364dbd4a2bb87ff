// A recording over a slow link to the VOKA Eye, among cameras of all four families, driven as a
// user drives it: the VOKA Eye answers every request late, so that its short recording begins and
// ends between two of its controller's status polls. After the trigger, from another camera's
// window, the collective Download dialog offers the VOKA Eye's whole recording, as it offers the
// others', without the VOKA Eye's window ever coming to the front.
#include <QApplication>

#include <string>

#include "pelmora/appcmds/tests/FourFamilyRoad.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::road {
namespace voka_slow_link_test {

constexpr int kDownloadItem = 32824;
constexpr int kDownloadCollectiveRadio = 1438;
constexpr auto kCloseLimit = std::chrono::seconds(5);
// What the VOKA Eye stand-in holds after a recording: its whole memory.
constexpr int kVokaMemoryFrames = 120;

class VokaSlowLinkRoad : public FourFamilyRoad {
 protected:
  VokaSlowLinkRoad() : FourFamilyRoad("VokaSlowLinkRoad", 0x6A) {}

  void TearDown() override {
    voka.faults().Clear();
    App().options.program.dlDispType = 0;
    FourFamilyRoad::TearDown();
  }
};

std::string Frames(const SceneParam& scene) {
  return "recorded " + std::to_string(scene.recordedFrames.start) + ".." + std::to_string(scene.recordedFrames.end) +
         ", save " + std::to_string(scene.saveFrames.start) + ".." + std::to_string(scene.saveFrames.end);
}

TEST_F(VokaSlowLinkRoad, TheDownloadDialogOffersTheVokaEyesRecordingWithoutItsWindowInFront) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  // As the stand-in runs with --delay 100.
  voka.faults().delayMs = 100;
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  ASSERT_NO_FATAL_FAILURE(ChooseOptionRadio(kDownloadCollectiveRadio));
  ASSERT_EQ(App().options.program.dlDispType, 1);
  ASSERT_NE(Frame().GetActiveDoc(), vokaDoc);

  Step("the Download dialog of every camera");
  bool checked = false, closed = false;
  WhenModalOf<CContDownloadDlg>([&](CContDownloadDlg& dialog) {
    ASSERT_TRUE(WaitFor([&] { return dialog.IsIdle(); }, kFamilyStepLimit));
    int vokaRow = -1, rows = 0;
    for (int i = 0; i < dialog.Plan().GetSceneCount(); ++i) {
      const SceneParam& scene = dialog.Plan().GetScene(i);
      if (!scene.document) continue;
      ++rows;
      if (scene.document == vokaDoc) vokaRow = i;
      // Every camera's row offers a recording.
      EXPECT_GT(scene.recordedFrames.end, scene.recordedFrames.start)
          << scene.document->GetDisplayName() << ": " << Frames(scene);
    }
    EXPECT_EQ(rows, 5);
    ASSERT_GE(vokaRow, 0) << "no row for the VOKA Eye";
    const SceneParam& scene = dialog.Plan().GetScene(vokaRow);
    // The camera's whole memory, from its first recorded frame to its last, and saved whole.
    const int32_t first = vokaDoc->GetFirstPos().frame;
    EXPECT_EQ(scene.recordedFrames.start, first) << Frames(scene);
    EXPECT_EQ(scene.recordedFrames.end, first + kVokaMemoryFrames - 1) << Frames(scene);
    EXPECT_EQ(scene.saveFrames.start, first) << Frames(scene);
    EXPECT_EQ(scene.saveFrames.end, first + kVokaMemoryFrames - 1) << Frames(scene);
    Screenshot(dialog, "voka_slow_link_download.png");
    checked = true;
    ASSERT_TRUE(ClickButton(&dialog, CContDownloadDlg::kClose)) << "Close is greyed";
    closed = WaitFor([&] { return !dialog.isVisible(); }, kCloseLimit);
  }, kFamilyStepLimit);
  ProgramInFront();
  EXPECT_TRUE(ClickMenuItem(kDownloadItem));
  EXPECT_TRUE(WaitFor([&] { return closed && QApplication::activeModalWidget() == nullptr; }, kFamilyStepLimit * 2))
      << States() << BoxTexts();
  EXPECT_TRUE(checked);
  EXPECT_NE(Frame().GetActiveDoc(), vokaDoc) << "the VOKA Eye's window came to the front";
  ExpectBoxes("the Download dialog");
}

}  // namespace voka_slow_link_test
}  // namespace pelmora::road
