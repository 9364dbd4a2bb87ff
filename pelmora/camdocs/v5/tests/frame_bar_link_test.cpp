// The QV camera frame as the control bar reaches every camera frame: the bar's Connected and
// Disconnected events and the return of the command window, through the bar's frame interface.
#include <gtest/gtest.h>

#include <QWidget>

#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/camdocs/v5/Qv8ChildFrame.h"
#include "pelmora/camdocs/v5/tests/frame_fixture.h"

namespace camdocs_test {
namespace {

using V5FrameBarLink = V5FrameFixture;

// The bar finds the frame as a camera frame and looks for its connection interface.
pelmora::IBarConnectFrame* V5LinkOf(pelmora::ICameraChildFrame* frame) {
  return dynamic_cast<pelmora::IBarConnectFrame*>(frame);
}

TEST_F(V5FrameBarLink, ConnectedAndLostCameraReachTheFrameThroughTheBarsInterface) {
  pelmora::IBarConnectFrame* link = V5LinkOf(frame.get());
  ASSERT_NE(link, nullptr);
  cam().values[1502] = "VIEW";
  link->OnCameraConnected(1, 0);
  EXPECT_EQ(doc.m_strState, "VIEW");
  EXPECT_EQ(doc.m_strSaveStatus, "Unsaved");
  EXPECT_TRUE(bar.Has("UpdateDocStates"));

  link->OnCameraGone(1);
  EXPECT_EQ(doc.m_strState, "Detached");
  EXPECT_EQ(doc.m_nStatusCode, bar.stateCode);
  EXPECT_FALSE(doc.IsSetUpComplete());

  // The frames built on the QV frame take the same events.
  pelmora::CQV8ChildFrame da8;
  pelmora::CQV5ChildFrame de5;
  EXPECT_NE(V5LinkOf(&da8), nullptr);
  EXPECT_NE(V5LinkOf(&de5), nullptr);
}

TEST_F(V5FrameBarLink, TheCommandWindowComesBackWithOneWaitLevelEnded) {
  QWidget window;
  window.setEnabled(false);
  devMain.window = &window;
  devMain.waitDepth = 2;
  V5LinkOf(frame.get())->EnableCommandWindow();
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(devMain.waitDepth, 1);
}

}  // namespace
}  // namespace camdocs_test
