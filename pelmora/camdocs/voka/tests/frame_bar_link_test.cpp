// The VOKA Eye frame as the control bar reaches every camera frame: the loss of the camera
// releases it in the frame, and the command window comes back when the camera reports READY or
// VIEW, both through the bar's frame interface.

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/V4View.h"
#include "pelmora/camdocs/voka/tests/ScriptedVokaCtl.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"

namespace pelmora {
namespace {

struct V4FrameBarLink : ::testing::Test {
  V4FrameBarLink() {
    manager.SetOptions(&options);
    manager.MakeCurrent();
    CurrentDevFrameHosts() = DevFrameHosts{&bar, &main, {}};
    savedDocHosts = CurrentV4DocHosts();
    savedFrameHosts = CurrentV4FrameHosts();
    CurrentV4DocHosts() = {};
    CurrentV4FrameHosts() = {};
    CurrentV4FrameHosts().updateDocStates = [this] { ++stateUpdates; };
    ctl.values = {{3501, "0"}};
    doc.m_nNode = 1;
    doc.SetController(&ctl);
    doc.SetStateText("READY");
    view = new CV4View();
    doc.AddView(view);
    frame = std::make_unique<CV4ChildFrame>();
    frame->SetActiveView(view);
    frame->setWidget(view->GetWidget());
    window.setEnabled(false);
    main.window = &window;
  }
  ~V4FrameBarLink() override {
    doc.RemoveView(view);
    frame.reset();
    CurrentDevFrameHosts() = DevFrameHosts{};
    CurrentV4DocHosts() = savedDocHosts;
    CurrentV4FrameHosts() = savedFrameHosts;
  }
  // The bar finds the frame as a camera frame and looks for its connection interface.
  IBarConnectFrame* Link() { return dynamic_cast<IBarConnectFrame*>(static_cast<ICameraChildFrame*>(frame.get())); }

  AppOptions options;
  CDocManager manager;
  testing::RecordingFrameBar bar;
  testing::RecordingFrameMain main;
  V4DocHosts savedDocHosts;
  V4FrameHosts savedFrameHosts;
  voka_test::ScriptedVokaCtl ctl;
  CV4Doc doc;
  CV4View* view = nullptr;  // the frame's (its widget)
  std::unique_ptr<CV4ChildFrame> frame;
  QWidget window;
  int stateUpdates = 0;
};

TEST_F(V4FrameBarLink, TheLostCameraIsReleasedInItsFrame) {
  ASSERT_NE(Link(), nullptr);
  ASSERT_EQ(frame->InitCameraFrame(), 1);
  ASSERT_TRUE(frame->IsAttached());
  main.waitDepth = 1;
  stateUpdates = 0;
  Link()->OnCameraGone(1);
  EXPECT_FALSE(frame->IsAttached());
  EXPECT_TRUE(frame->NoRecording());
  EXPECT_EQ(doc.m_strState, "Detached");
  EXPECT_EQ(stateUpdates, 1);
  EXPECT_EQ(main.waitDepth, 0);
  EXPECT_EQ(main.events.back(), "close");
}

TEST_F(V4FrameBarLink, TheCommandWindowComesBackWithOneWaitLevelEnded) {
  main.waitDepth = 2;
  Link()->EnableCommandWindow();
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(main.waitDepth, 1);
  // The document takes the Connected event itself; the frame's part changes nothing.
  Link()->OnCameraConnected(1, 0);
  EXPECT_EQ(doc.m_strState, "READY");
}

}  // namespace
}  // namespace pelmora
