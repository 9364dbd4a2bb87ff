// The WK-1 frame and template: template 5 makes the WK-1 document, frame and view (a picture
// of the frame is kept as wk1-frame.png), and a change of the download frame tells the control
// bar through its V6 notice with the segment and node.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/tests/frame_fixture.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/camdocs/wk1/tests/ScriptedV6Ctl.h"

namespace wk1_test {
namespace {

struct Posted {
  platform::window::UINT message;
  platform::window::WPARAM wParam;
  platform::window::LPARAM lParam;
};

class Wk1Frame : public camdocs_test::V5FrameHostsFixture {
 protected:
  void SetUp() override {
    V5FrameHostsFixture::SetUp();
    pelmora::CWK1ChildFrame::BarPosterHook() = [this](platform::window::UINT m, platform::window::WPARAM w,
                                                      platform::window::LPARAM l) {
      posted.push_back({m, w, l});
      return true;
    };
  }
  void TearDown() override {
    pelmora::CWK1ChildFrame::BarPosterHook() = nullptr;
    V5FrameHostsFixture::TearDown();
  }

  platform::window::MessageBoxScript boxes;
  std::vector<Posted> posted;
};

TEST_F(Wk1Frame, DownloadFrameChangePostsTheV6NoticeWithSegmentAndNode) {
  ScriptedV6Ctl ctl;
  pelmora::CWK1Doc doc;
  pelmora::testing::FrameTestView view;
  ASSERT_TRUE(doc.OnNewDocument());
  doc.m_nNode = 1;
  doc.m_tableEntry.devType = "wk1 ";
  doc.BindController(nullptr, &ctl);
  ctl.camera->values[1502] = "READY";
  ctl.camera->values[3501] = "0";
  ctl.camera->values[3500] = "2";  // the current memory segment
  doc.m_strState = "READY";
  doc.SetSetUpComplete(true);
  doc.AddView(&view);
  auto frame = std::make_unique<pelmora::CWK1ChildFrame>();
  frame->SetActiveView(&view);
  frame->RegisterParamHandlers();
  bar.v5Docs = {&doc};
  devBar.docs = {&doc};

  frame->OnV5Message(pelmora::CZeloV5ChildFrame::kMsgParameterChanged, 1, 1538);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, platform::window::WM_APP + 0x16);
  EXPECT_EQ(posted[0].wParam, (platform::window::WPARAM{2} << 16) | 1u);
  EXPECT_EQ(posted[0].lParam, 6);
  EXPECT_FALSE(bar.Has("PostRefreshRequest")) << "the V5 notice is not sent";
  frame.reset();
  doc.RemoveView(&view);
}

TEST_F(Wk1Frame, TemplateFiveMakesTheWk1DocumentFrameAndView) {
  manager.RegisterStandardTemplates();
  ASSERT_TRUE(pelmora::RegisterWK1Documents(manager));
  pelmora::CDocTemplate* wk1 = manager.GetTemplate(pelmora::kTmplWK1);
  ASSERT_NE(wk1, nullptr);
  auto* doc = dynamic_cast<pelmora::CWK1Doc*>(wk1->OpenDocumentFile("", false));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetDocType(), 5);
  auto* frame = dynamic_cast<pelmora::CWK1ChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(dynamic_cast<pelmora::CWK1View*>(frame->GetActiveView()), nullptr);
  // The frame's own hook replaced the DA-8's.
  ASSERT_NE(frame->m_pParamHooks, nullptr);
  const pelmora::CParamHookMap::Entry* entry = frame->m_pParamHooks->Find(1538);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->pre);
  EXPECT_FALSE(entry->post);

  frame->resize(640, 480);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    EXPECT_TRUE(frame->grab().toImage().save(QString::fromStdString(std::string(out) + "/wk1-frame.png")));
  }
  wk1->CloseDocument(doc);
  // The QV hosts the registration installed are the program's; the tests' go back.
  pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{&bar, &main, &app};
}

}  // namespace
}  // namespace wk1_test
