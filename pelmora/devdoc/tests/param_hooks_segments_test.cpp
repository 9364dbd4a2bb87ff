// A camera that reports a new segment count has its memory divided anew: the camera list's
// rows of the old segments go before the frame reads the new count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"

namespace pelmora {
namespace {

TEST(ParamHooksSegments, SegmentCountChangeRemovesTheCamerasSegmentRows) {
  testing::FrameWorld world;
  testing::RecordingHosts hosts;
  DevDocHosts previous = CurrentDevDocHosts();
  CurrentDevDocHosts().cameraList = &hosts;

  // A parameter other than the segment count leaves the rows.
  world.frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, world.doc.m_nNode, 2072);
  EXPECT_EQ(std::count(hosts.events.begin(), hosts.events.end(), "removeRows"), 0);

  world.frame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, world.doc.m_nNode, 1069);
  EXPECT_EQ(std::count(hosts.events.begin(), hosts.events.end(), "removeRows"), 1);

  CurrentDevDocHosts() = previous;
}

}  // namespace
}  // namespace pelmora
