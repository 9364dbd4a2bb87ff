// The control bar takes a QV document as a QV camera and binds it to the bar's own V5
// controller; the program's bar comes with that controller.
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
  EXPECT_EQ(doc.GetDocType(), 1);  // the bar's QV kind (7 would be a recorded file)
  EXPECT_EQ(doc.m_nDocType, CZeloV5Doc::kDocTypeV5);
  EXPECT_EQ(bar.RegisterCameraDoc(&doc), 0);
  EXPECT_EQ(doc.m_pCamCtl, bar.V5Ctl());
  EXPECT_NE(dynamic_cast<CZeloV5Ctl*>(doc.m_pCamCtl), nullptr);
  EXPECT_EQ(bar.FindQvDoc(1), &doc);
  EXPECT_EQ(bar.UnregisterCameraDoc(&doc), 0);
  EXPECT_EQ(bar.FindQvDoc(1), nullptr);
}

TEST(ZeloV5DocBar, ProgramsBarHasTheV5Controller) {
  const ZeloBarControllers controllers = DefaultZeloBarControllers();
  ASSERT_TRUE(controllers.v5);
  const std::unique_ptr<CDraloCtl> ctl = controllers.v5();
  EXPECT_NE(dynamic_cast<CZeloV5Ctl*>(ctl.get()), nullptr);
}

}  // namespace
}  // namespace pelmora
