// The JD camera child frame against the V3 control and its camera stand-in, with the control bar
// delivering the camera's events to the frame: attach sets the camera up, VIEW, ARM and Trigger
// go through the bar and each ends its wait-cursor level at the camera's next mode change, and
// live images are drawn into the document through the frame (screenshot jd-frame.png).

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloView.h"
#include "pelmora/camdocs/jd/tests/V3CameraFixture.h"
#include "pelmora/camdocs/jd/tests/frame_fixture.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

// The bar's JD services that these tests use, through the real control bar.
class BarOfTheCamera : public jd_test::RecordingZeloBar {
 public:
  CZeloBar* bar = nullptr;
  int ViewAll() override {
    events.push_back("ViewAll");
    return bar->ZeloCtl().View2(0) ? 1 : 0;
  }
  int ArmAll() override {
    events.push_back("ArmAll");
    return bar->ArmJd() == 1 ? 1 : 2;
  }
  int RecAll() override {
    events.push_back("RecAll");
    return bar->RecAll();
  }
};

class JdFrameOnV3Camera : public JdOnV3CameraBase {
 protected:
  void SetUp() override {
    frame = std::make_unique<CZeloChildFrame>();
    barHosts.frameOf = [this](CDevCtlDoc&) -> ICameraChildFrame* { return frame.get(); };
    v3cam::Options options;
    options.deviceType = "jdr6";
    Connect(options, 62, "camF", "v3framenodes");
    if (HasFatalFailure()) return;
    zeloBar.bar = bar.get();
    CurrentDevFrameHosts() = DevFrameHosts{nullptr, &devMain, {}};
    ZeloFrameHosts& hosts = CurrentZeloFrameHosts();
    hosts = ZeloFrameHosts{};
    hosts.bar = &zeloBar;
    hosts.main = &main;
    hosts.app = &app;
    ZeloLiveHosts live;
    live.options = [] {
      ZeloLiveOptions o;
      o.liveOnDelayMs = 10000;
      o.liveOffDelayMs = 0;
      return o;
    };
    live.setLiveIgnore = [this](bool on) { bar->SetJdLiveIgnore(on); };
    CurrentZeloLiveHosts() = live;
    view = new CZeloView();
    doc->AddView(view);
    frame->SetActiveView(view);
    frame->setWidget(view->GetWidget());
    doc->SetActiveInFrame(true);
  }
  void TearDown() override {
    if (doc && view) doc->RemoveView(view);
    frame.reset();
    CurrentZeloLiveHosts() = ZeloLiveHosts{};
    CurrentZeloFrameHosts() = ZeloFrameHosts{};
    CurrentDevFrameHosts() = DevFrameHosts{};
    JdOnV3CameraBase::TearDown();
  }
  // Waits for the camera's state through the frame's events and for the wait cursor's end.
  bool StateAndLevel(const std::string& state, int level) {
    return PumpUntil([&] { return doc->m_strState == state && devMain.waitDepth == level; });
  }

  std::unique_ptr<CZeloChildFrame> frame;
  CZeloView* view = nullptr;  // the frame's (its widget)
  BarOfTheCamera zeloBar;
  jd_test::RecordingZeloMain main;
  jd_test::RecordingZeloApp app;
  testing::RecordingFrameMain devMain;
};

TEST_F(JdFrameOnV3Camera, AttachSetsTheCameraUpAndMarksItUnsaved) {
  // The bar reads every setting of the camera after the connection, as it does before an attach.
  ASSERT_EQ(bar->InquireAllJd(), 1);
  ASSERT_EQ(doc->SetNotifyEnable(false), 1);
  doc->m_nDocType = 5;
  frame->OnCameraConnected();
  EXPECT_EQ(doc->m_nDocType, 1);
  EXPECT_EQ(doc->m_strSaveStatus, "Unsaved");
  doc->m_nDocType = 5;
  frame->OnCameraAttached(doc.get());
  EXPECT_TRUE(doc->GetParamBool(jdid::kNotify)) << "notifications on";
  const std::string lowLight = doc->GetLowLightRateText();
  EXPECT_TRUE(lowLight.empty() || lowLight == "OFF") << lowLight;
  EXPECT_EQ(doc->GetLiveInterval(), 133) << "live polling rate";
  EXPECT_TRUE(doc->GetParamBool(CZeloDoc::kParamLiveStream)) << "live stream on";
  EXPECT_EQ(doc->m_nDocType, 1);
  EXPECT_EQ(doc->m_strSaveStatus, "Unsaved");
  EXPECT_EQ(doc->m_bCameraAttached, 1);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(JdFrameOnV3Camera, ViewArmAndTriggerEndTheirWaitAtTheCamerasNextMode) {
  frame->OnCameraAttached(doc.get());
  ASSERT_EQ(doc->m_strState, "READY");

  frame->OnViewArm();
  EXPECT_TRUE(zeloBar.Has("ViewAll"));
  ASSERT_TRUE(StateAndLevel("VIEW", 0)) << doc->m_strState << " " << devMain.waitDepth;

  frame->OnViewArm();
  EXPECT_TRUE(zeloBar.Has("ArmAll"));
  ASSERT_TRUE(StateAndLevel("ARM", 0)) << doc->m_strState << " " << devMain.waitDepth;
  EXPECT_EQ(frame->m_bArmPending, 1);

  // The JD cameras the bar's trigger records (the bar's recording sequence names them).
  bar->JdRecNodes() = {1};
  frame->OnTrigger();
  EXPECT_TRUE(zeloBar.Has("RecAll"));
  ASSERT_TRUE(StateAndLevel("READY", 0)) << doc->m_strState << " " << devMain.waitDepth;
  EXPECT_EQ(frame->m_bArmPending, 0);

  // Stop from VIEW through the bar.
  frame->OnViewArm();
  ASSERT_TRUE(StateAndLevel("VIEW", 0));
  EXPECT_EQ(bar->StopAll(), 1);
  EXPECT_TRUE(StateAndLevel("READY", 0));
}

TEST_F(JdFrameOnV3Camera, LiveImagesAreDrawnIntoTheDocumentThroughTheFrame) {
  frame->OnCameraAttached(doc.get());
  frame->OnViewArm();
  ASSERT_TRUE(StateAndLevel("VIEW", 0));
  // The live bitmap is the one the frame's live images were drawn into.
  auto drawn = [this] {
    platform::gdi::HBITMAP live = doc->LiveBitmap();
    if (live == nullptr) return false;
    const uint8_t* bits = live->bits();
    for (size_t i = 0; i < live->dib().sizeImage(); ++i)
      if (bits[i] != 0) return true;
    return false;
  };
  ASSERT_FALSE(drawn());
  ASSERT_EQ(doc->SetLive(true, 1, 2), 1) << "two live images arrived";
  EXPECT_TRUE(PumpUntil([&] { return frame->LastDocument() == doc.get() && drawn(); }))
      << "the camera's images reached the document's live bitmap";
  frame->resize(480, 360);
  frame->show();
  QApplication::processEvents();
  const QImage shot = frame->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::filesystem::path dir = folder ? folder : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(shot.save(QString::fromStdString((dir / "jd-frame.png").string())));
  EXPECT_EQ(doc->SetLive(false, 0, 1), 1);
  EXPECT_EQ(doc->StopAndWait(), 1);
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER
