// A WK-1 document opened through template 5, with its frame, registered with the control bar
// over the real V6 controller and ZeloV6.so driving the V6 camera stand-in on loopback: the
// server's Connected event reaches the document's frame through the bar, which marks the
// camera's memory unsaved, and the camera's disconnection leaves the document detached.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace wk1_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr uint32_t kWk1LinkCommandTimeoutMs = 5000;

TEST(Wk1FrameOnTheBar, ConnectedAndDisconnectedReachTheDocumentsFrame) {
  platform::window::MessageBoxScript boxes;
  CamCtlTestEnv::Get();
  CamCtlTestEnv::UseRealServers();
  v6cam::Options options;
  options.deviceType = "wk1 ";
  options.ttdbFolder = TVX_TTDB_DIR;
  v6cam::V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  pelmora::testing::SearchStandInsOn(pelmora::testing::kV6ServerKey, camera.SearchPort());

  pelmora::CZeloV6Ctl* ctl = nullptr;
  pelmora::ZeloBarControllers controllers;
  controllers.v6 = pelmora::testing::RealController(ctl);
  // The frame of a document as the program finds it: the frame of its view.
  pelmora::ZeloBarHosts hosts;
  hosts.frameOf = pelmora::testing::ViewFrameOf;
  auto bar = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(controllers));
  ASSERT_EQ(bar->Create(), 0);
  ASSERT_NE(ctl, nullptr);
  ctl->SetCommandTimeout(kWk1LinkCommandTimeoutMs);

  pelmora::CDocManager manager;
  manager.RegisterStandardTemplates();
  ASSERT_TRUE(pelmora::RegisterWK1Documents(manager));
  pelmora::CDocTemplate* wk1 = manager.GetTemplate(pelmora::kTmplWK1);
  ASSERT_NE(wk1, nullptr);
  auto* doc = dynamic_cast<pelmora::CWK1Doc*>(wk1->OpenDocumentFile("", false));
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(dynamic_cast<pelmora::CWK1ChildFrame*>(doc->GetViewFrame()), nullptr);
  doc->m_nNode = 1;
  doc->m_tableEntry.devType = "wk1 ";
  ASSERT_EQ(bar->RegisterCameraDoc(doc), 0);

  std::vector<pelmora::CZeloV6Device> records;
  ASSERT_EQ(ctl->V6Manager().FindDevices(0, records), 1);
  ctl->V6Manager().ConnectDevices(records);
  // Only the frame, told by the bar, marks the connected camera's memory unsaved.
  EXPECT_TRUE(pelmora::testing::PumpStandInsUntil([doc] { return doc->m_strSaveStatus == "Unsaved"; }))
      << doc->m_strSaveStatus;
  doc->m_strState = "READY";

  ctl->Manager()->Disconnect(0);
  EXPECT_TRUE(pelmora::testing::PumpStandInsUntil([doc] { return doc->m_strState == "Detached"; }))
      << doc->m_strState;
  EXPECT_FALSE(doc->IsSetUpComplete());

  bar->UnregisterCameraDoc(doc);
  pelmora::testing::PumpStandInsUntil([] { return false; }, 50);
  wk1->CloseDocument(doc);
  pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
  pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
  bar.reset();
}

}  // namespace
}  // namespace wk1_test
