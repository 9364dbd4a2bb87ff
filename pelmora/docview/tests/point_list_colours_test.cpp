// The point list's three colour buttons: each opens the 20-colour popup and a chosen colour
// reaches the measurement document.
#include <gtest/gtest.h>

#include <memory>

#include "common/ui/ColorBtn.h"
#include "common/ui/tests/UiTestKit.h"
#include "pelmora/docview/PointListDlg.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

TEST(PointListColours, ChosenColoursReachTheDocument) {
  const fs::path dir = testkit::FreshTestFolder("point_colours");
  auto world = std::make_unique<testkit::DocViewWorld>(dir.string());
  platform::window::MessageBoxScript boxes;
  testkit::SyntheticDoc* doc = world->Open("m.pkv", 10);
  ASSERT_NE(doc, nullptr);
  const FramePos at{0, 0};
  ASSERT_TRUE(doc->StartMeasurement(&at));
  CPointListDlg* list = doc->PointList();
  ASSERT_NE(list, nullptr);

  auto button = [&](int id) { return list->findChild<CColorBtn*>(QStringLiteral("id%1").arg(id)); };
  ASSERT_NE(button(CPointListDlg::IDC_COLOR_POINT), nullptr);
  EXPECT_EQ(button(CPointListDlg::IDC_COLOR_POINT)->Color(), doc->OtherColour());
  EXPECT_EQ(button(CPointListDlg::IDC_COLOR_AXIS)->Color(), doc->AxisColour());

  uitest::ModalAnswers modal;
  auto pick = [&](int cell) {
    modal.Add([cell](QDialog& d) {
      dynamic_cast<CColorBtnDlg&>(d).OnColorCell(cell);
      return d.result();
    });
  };
  pick(5114);  // red
  button(CPointListDlg::IDC_COLOR_POINT)->click();
  pick(5117);  // blue
  button(CPointListDlg::IDC_COLOR_CURRENT)->click();
  pick(5115);  // green
  button(CPointListDlg::IDC_COLOR_AXIS)->click();
  EXPECT_EQ(doc->OtherColour(), Rgb(255, 0, 0));
  EXPECT_EQ(doc->SelectedColour(), Rgb(0, 0, 255));
  EXPECT_EQ(doc->AxisColour(), Rgb(0, 255, 0));
  EXPECT_EQ(button(CPointListDlg::IDC_COLOR_CURRENT)->Color(), Rgb(0, 0, 255));
  EXPECT_TRUE(modal.AllUsed());
  doc->EndMeasurement(false);
  world.reset();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pelmora
