// The DA-8 frame on a scripted camera: the camera's mode reports reach the camera-mode
// machine, the document's trigger record switch goes through it once the frame is set up, and
// its Detail settings and custom trigger open the DA-8's own dialogs.
#include <gtest/gtest.h>

#include <stdexcept>

#include "pelmora/camdocs/v5/Qv8ChildFrame.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/tests/frame_fixture.h"

namespace camdocs_test {
namespace {

// A dialog factory whose Detail settings dialog cannot be made.
class FailingDetailFactory : public pelmora::IDevDialogFactory {
 public:
  FailingDetailFactory() : previous_(pelmora::SetDevDialogFactory(this)) {}
  ~FailingDetailFactory() override { pelmora::SetDevDialogFactory(previous_); }
  pelmora::DevDialogResult Run(const pelmora::DevDialogRequest&) override {
    throw std::runtime_error("Detail settings could not be made");
  }

 private:
  pelmora::IDevDialogFactory* previous_;
};

class Da8Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.SetOptions(&options);
    manager.MakeCurrent();
    pelmora::CurrentDevFrameHosts() =
        pelmora::DevFrameHosts{&devBar, &devMain, pelmora::DevFrameParamBars{&cameraBar, &expertBar, nullptr}};
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{&bar, &main, &app};
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.m_tableEntry.devType = "qv8 ";
    doc.BindController(nullptr, &ctl);
    ctl.camera->values[1502] = "READY";
    ctl.camera->values[3501] = "0";
    ctl.camera->values[pelmora::CQV8Doc::kTrecSwitch] = "OFF";
    doc.m_strState = "READY";
    doc.AddView(&view);
    frame = std::make_unique<pelmora::CQV8ChildFrame>();
    frame->SetActiveView(&view);
    bar.v5Docs = {&doc};
    devBar.docs = {&doc};
  }
  void TearDown() override {
    frame.reset();
    doc.RemoveView(&view);
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
  }
  void ModeChange(const char* mode) {
    ctl.camera->values[1502] = mode;
    doc.m_strState = mode;
    frame->OnCameraModeChanged(1, 0);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  pelmora::AppOptions options;
  pelmora::CDocManager manager;
  pelmora::testing::RecordingFrameBar devBar;
  pelmora::testing::RecordingFrameMain devMain;
  RecordingV5Bar bar;
  RecordingV5Main main;
  TableV5App app;
  QWidget cameraBar;
  QWidget expertBar;
  ScriptedV5Ctl ctl;
  pelmora::CQV8Doc doc;
  pelmora::testing::FrameTestView view;
  platform::window::MessageBoxScript boxes;
  std::unique_ptr<pelmora::CQV8ChildFrame> frame;
};

TEST_F(Da8Frame, ModeReportsDriveTheMachineAndTheSwitchGoesThroughIt) {
  EXPECT_EQ(doc.SetTrecSwitch("ON"), 0);  // no frame bound yet
  frame->BindDocument();
  ModeChange("VIEW");
  EXPECT_STREQ(frame->Machine().CurrentStateName(), "VIEW");
  ModeChange("WAIT");  // posts nothing
  EXPECT_STREQ(frame->Machine().CurrentStateName(), "VIEW");
  ModeChange("READY");
  EXPECT_STREQ(frame->Machine().CurrentStateName(), "READY");
  ctl.camera->sets.clear();
  EXPECT_EQ(doc.SetTrecSwitch("ON"), 1);
  ASSERT_EQ(ctl.camera->sets.size(), 1u);
  EXPECT_EQ(ctl.camera->sets[0], (std::pair<int, std::string>{pelmora::CQV8Doc::kTrecSwitch, "ON"}));
  // The document outlives its frame: the switch is refused then, nothing dangles.
  frame.reset();
  EXPECT_EQ(doc.SetTrecSwitch("OFF"), 0);
}

TEST_F(Da8Frame, DetailSettingsAndCustomTriggerAreTheDa8Dialogs) {
  {
    pelmora::testing::RecordingDialogFactory dialogs;
    frame->OnDetailSettings();
    frame->OnCustomTrigger();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[0].dialog, pelmora::DevDialog::Qv8DetailSettings);
    EXPECT_EQ(dialogs.requests[0].doc, &doc);
    EXPECT_EQ(dialogs.requests[1].dialog, pelmora::DevDialog::Qv8CustomTrigger);
  }
  FailingDetailFactory failing;
  EXPECT_EQ(frame->OnDetailSettings(), platform::window::IDCANCEL);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Detail settings could not be made");
}

}  // namespace
}  // namespace camdocs_test
