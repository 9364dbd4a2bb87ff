// The control bar binds a registered QV document to the bar's own V5 controller.
#include <gtest/gtest.h>

#include <memory>

#include "common/camctl/ZeloV5Ctl.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/cambar/ZeloBar.h"

namespace pelmora {
namespace {

TEST(ZeloV5DocBar, RegistrationBindsTheBarsV5Controller) {
  ZeloBarControllers controllers;
  controllers.v5 = [] { return std::unique_ptr<CDraloCtl>(std::make_unique<CZeloV5Ctl>()); };
  CZeloBar bar(ZeloBarHosts{}, std::move(controllers));
  CZeloV5Doc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  doc.m_nNode = 1;
  ASSERT_NE(bar.V5Ctl(), nullptr);
  EXPECT_EQ(bar.RegisterQvDoc(&doc), 0);
  EXPECT_EQ(doc.m_pCamCtl, bar.V5Ctl());
  EXPECT_NE(dynamic_cast<CZeloV5Ctl*>(doc.m_pCamCtl), nullptr);
  EXPECT_EQ(bar.FindQvDoc(1), &doc);
  bar.UnregisterCameraDoc(&doc);
}

}  // namespace
}  // namespace pelmora
