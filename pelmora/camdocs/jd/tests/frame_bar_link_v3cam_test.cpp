// The JD camera frame as the control bar reaches it while connecting: the Connected event of the
// V3 control goes through the bar to the document's frame, which marks the camera connected and
// its memory unsaved; the camera's loss detaches the document through the same way.

#include <gtest/gtest.h>

#include <memory>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloView.h"
#include "pelmora/camdocs/jd/tests/V3CameraFixture.h"
#include "pelmora/camdocs/jd/tests/frame_fixture.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

class JdFrameTakesBarEvents : public JdOnV3CameraBase {
 protected:
  void SetUp() override {
    frame = std::make_unique<CZeloChildFrame>();
    // The document's frame, with its view, as the program opens it beside the document.
    barHosts.frameOf = [this](CDevCtlDoc& document) -> ICameraChildFrame* {
      if (view == nullptr) {
        view = new CZeloView();
        document.AddView(view);
        frame->SetActiveView(view);
        frame->setWidget(view->GetWidget());
        viewDoc = &document;
      }
      return frame.get();
    };
    ZeloFrameHosts& hosts = CurrentZeloFrameHosts();
    hosts = ZeloFrameHosts{};
    hosts.bar = &zeloBar;
    hosts.main = &main;
    hosts.app = &app;
    CurrentDevFrameHosts() = DevFrameHosts{nullptr, &devMain, {}};
    v3cam::Options options;
    options.deviceType = "jdr6";
    Connect(options, 63, "camL", "v3linknodes");
  }
  void TearDown() override {
    if (viewDoc && view) viewDoc->RemoveView(view);
    frame.reset();
    CurrentZeloFrameHosts() = ZeloFrameHosts{};
    CurrentDevFrameHosts() = DevFrameHosts{};
    JdOnV3CameraBase::TearDown();
  }

  std::unique_ptr<CZeloChildFrame> frame;
  CZeloView* view = nullptr;  // the frame's (its widget)
  CDevCtlDoc* viewDoc = nullptr;
  jd_test::RecordingZeloBar zeloBar;
  jd_test::RecordingZeloMain main;
  jd_test::RecordingZeloApp app;
  testing::RecordingFrameMain devMain;
};

TEST_F(JdFrameTakesBarEvents, ConnectedMarksTheDocumentAndTheLossDetachesIt) {
  ASSERT_EQ(viewDoc, doc.get());
  // The document starts detached; only the bar's Connected event can have marked it.
  ASSERT_TRUE(PumpUntil([this] { return doc->m_nDocType == 1; })) << doc->m_nDocType;
  EXPECT_EQ(doc->m_strSaveStatus, "Unsaved");
  EXPECT_TRUE(zeloBar.Has("UpdateDocStates"));

  doc->m_bCameraAttached = 1;
  bar->ZeloCtl().Disconnect();
  ASSERT_TRUE(PumpUntil([this] { return doc->m_strState == "Detached"; })) << doc->m_strState;
  EXPECT_EQ(doc->m_nDocType, 5);
  EXPECT_EQ(doc->m_bCameraAttached, 0);
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER
