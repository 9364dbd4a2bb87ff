// The JD Detail settings dialog against the V3 control and its camera stand-in: the dialog's
// sends reach the camera (its next inquiry answers the new values), refused sets leave the old
// values in the controls, and a change made on the camera refreshes the open dialog through
// the control bar and the camera's frame.

#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloView.h"
#include "pelmora/camdocs/jd/tests/V3CameraFixture.h"
#include "pelmora/camdocs/jd/tests/frame_fixture.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/ParameterSetDlg.h"
#include "pelmora/setdlg/ParameterSetHosts.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

class DetailOnV3Camera : public JdOnV3CameraBase {
 protected:
  void SetUp() override {
    frame = std::make_unique<CZeloChildFrame>();
    barHosts.frameOf = [this](CDevCtlDoc&) -> ICameraChildFrame* { return frame.get(); };
    v3cam::Options options;
    options.deviceType = "jdr6";
    Connect(options, 63, "camD", "v3detailnodes");
    if (HasFatalFailure()) return;
    CurrentDevFrameHosts() = DevFrameHosts{nullptr, &devMain, {}};
    ZeloFrameHosts& hosts = CurrentZeloFrameHosts();
    hosts = ZeloFrameHosts{};
    hosts.bar = &zeloBar;
    hosts.main = &main;
    hosts.app = &app;
    view = new CZeloView();
    doc->AddView(view);
    frame->SetActiveView(view);
    frame->setWidget(view->GetWidget());
    doc->SetActiveInFrame(true);
    ASSERT_EQ(bar->InquireAllJd(), 1);
    frame->OnCameraAttached(doc.get());
    ASSERT_EQ(doc->m_strState, "READY");
    pdoc = doc.get();
    dialog = std::make_unique<CParameterSetDlg>(&pdoc, frame.get());
    dialog->EnsureInitialised();
  }
  void TearDown() override {
    dialog.reset();
    if (doc && view) doc->RemoveView(view);
    frame.reset();
    CurrentZeloFrameHosts() = ZeloFrameHosts{};
    CurrentDevFrameHosts() = DevFrameHosts{};
    JdOnV3CameraBase::TearDown();
  }
  // A gain of the camera's list other than the present one.
  std::string OtherGain() {
    std::vector<std::string> gains;
    doc->GetGainChoices(gains);
    for (const std::string& g : gains)
      if (g != doc->GetRecGainText()) return g;
    return {};
  }
  std::string Selected(int id) { return dialog->GetComboText(id); }

  std::unique_ptr<CZeloChildFrame> frame;
  CZeloView* view = nullptr;  // the frame's (its widget)
  CDevCtlDoc* pdoc = nullptr;
  std::unique_ptr<CParameterSetDlg> dialog;
  jd_test::RecordingZeloBar zeloBar;
  jd_test::RecordingZeloMain main;
  jd_test::RecordingZeloApp app;
  testing::RecordingFrameMain devMain;
};

TEST_F(DetailOnV3Camera, ChangesReachTheCamera) {
  EXPECT_EQ(frame->DetailSettingsDialog(), dialog.get()) << "the frame forwards its notices to the dialog";
  const std::string gain = OtherGain();
  ASSERT_FALSE(gain.empty());
  EXPECT_EQ(dialog->SetParam(1135, gain), 1);
  ASSERT_EQ(doc->InquireParam(2010), 1);
  EXPECT_EQ(doc->GetRecGainText(), gain) << "the camera's next inquiry answers the new gain";
  EXPECT_EQ(Selected(1135), gain);

  EXPECT_EQ(dialog->SetParam(1245, "2"), 1);
  ASSERT_EQ(doc->InquireParam(2047), 1);
  EXPECT_EQ(doc->GetMultiBlockCountText(), "2");

  CCustomTriggerDlg trigger(doc.get(), 0);
  trigger.EnsureInitialised();
  trigger.SetPosition(trigger.m_afterRange / 2);
  ASSERT_EQ(doc->InquireParam(2021), 1);
  EXPECT_EQ(doc->GetTriggerValue(), trigger.m_afterRange / 2);
  EXPECT_EQ(devMain.waitDepth, 0) << "every busy section ended";
}

TEST_F(DetailOnV3Camera, RefusedSetsKeepTheOldValues) {
  const std::string before = doc->GetRecGainText();
  const std::string gain = OtherGain();
  ASSERT_FALSE(gain.empty());
  camera->faults.ttRefusal = v3cam::kTtErrResult;
  EXPECT_EQ(dialog->SetParam(1135, gain), 0);
  EXPECT_EQ(Selected(1135), before);
  camera->faults.ttRefusal = v3cam::kTtAnswer;
  ASSERT_EQ(doc->InquireParam(2010), 1);
  EXPECT_EQ(doc->GetRecGainText(), before);
}

TEST_F(DetailOnV3Camera, ChangeOnTheCameraRefreshesTheDialog) {
  const std::string before = Selected(1135);
  const std::vector<std::string> gainValues = camera->Commands().Values("R_GAIN");
  ASSERT_FALSE(gainValues.empty());
  // The camera's own gain codes; it takes another one by itself and announces it.
  std::string code;
  for (const char* c : {"0", "6", "12"})
    if (gainValues[0] != c) code = c;
  camera->Commands().SetValue("R_GAIN", 0, code);
  camera->QueueNotice(camera->Commands().Notification("R_GAIN"));
  // The notice travels with the answer to the next request.
  ASSERT_EQ(doc->InquireParam(2017), 1);
  ASSERT_TRUE(PumpUntil([&] { return Selected(1135) != before; }));
  EXPECT_EQ(Selected(1135), doc->GetRecGainText());
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER
