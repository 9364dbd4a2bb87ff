// Refreshes of the grid: unchanged texts write nothing, saved widths and their limits, the
// cursor across page switches, and the camera list's JD selection after every fill.
#include <QScrollBar>

#include "pelmora/camdocs/camgrid/tests/GridTestEnv.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora::grid_test {
namespace {

TEST_F(GridTest, RefillWithUnchangedTextsWritesNoCell) {
  GridFakeDoc a(6, "jdr5", "A"), b(1, "qv5 ", "B");
  MakeGrid({&a, &b});
  ShowKind(kGridPageRec);
  const int written = grid->CellWrites();
  EXPECT_GT(written, 0);
  // The bar's periodic refresh: each camera's row again.
  grid->UpdateCamera(&a);
  grid->UpdateCamera(&b);
  EXPECT_EQ(grid->CellWrites(), written);
  b.Answer("GetRecSceneText", "7");
  grid->UpdateCamera(&b);
  EXPECT_EQ(grid->CellWrites(), written + 1);
  EXPECT_EQ(Cell(2, "Scene No."), "7");
}

TEST_F(GridTest, SavedWidthsAreTakenOnlyWhenTheyFitThePage) {
  {
    ulvo::WIniFile ini(settings);
    ini.WriteInt("ConnectParam", "Items", 3);
    ini.WriteInt("ConnectParam", "ItemWidth0", 31);
    ini.WriteInt("ConnectParam", "ItemWidth1", -1);  // ignored
    ini.WriteInt("ConnectParam", "ItemWidth2", 77);
    ini.WriteInt("RecParam", "Items", 99);  // more than the page has: ignored
    ini.WriteInt("RecParam", "ItemWidth0", 55);
    ini.WriteInt("Play1Param", "Items", 0);  // none saved
    ini.WriteInt("Play1Param", "ItemWidth0", 66);
  }
  MakeGrid({});
  EXPECT_EQ(grid->PageColumns(kGridPageConnect)[0].width, 31);
  EXPECT_EQ(grid->PageColumns(kGridPageConnect)[1].width, 40);
  EXPECT_EQ(grid->PageColumns(kGridPageConnect)[2].width, 77);
  EXPECT_EQ(grid->PageColumns(kGridPageRec)[0].width, 25);
  EXPECT_EQ(grid->PageColumns(kGridPagePlay1)[0].width, 25);
  // A page switch saves the widths of the page left, and the page number.
  ShowKind(kGridPageConnect);
  grid->Grid()->setColumnWidth(4, 123);
  ShowKind(kGridPageRec);
  const ulvo::RIniFile ini(settings);
  EXPECT_EQ(ini.GetInt("ConnectParam", "Items", 0), 23);
  EXPECT_EQ(ini.GetInt("ConnectParam", "ItemWidth4", 0), 123);
  EXPECT_EQ(ini.GetString("ConnectParam", "ItemName4", ""), "MAC Address");
  EXPECT_EQ(ini.GetInt("Page", "PageNo", -1), grid->GetTabOfPage(kGridPageRec));
}

TEST_F(GridTest, SameTabKeepsTheCursorAnotherTabClearsIt) {
  GridFakeDoc a(1, "qv5 ", "A"), b(1, "qv5 ", "B");
  MakeGrid({&a, &b});
  ShowKind(kGridPageRec);
  CUlvoGridCtrl* g = grid->UlvoGrid();
  g->SetCurRow(2);
  g->SetCurCol(5);
  grid->SelectPage(grid->CurrentTab(), 3);
  EXPECT_EQ(g->GetCurRow(), 2);
  EXPECT_EQ(g->GetCurCol(), 5);
  EXPECT_EQ(g->horizontalScrollBar()->value(), 3);
  grid->SelectPage(grid->CurrentTab(), g->horizontalScrollBar()->value());  // a refresh keeps it
  EXPECT_EQ(g->horizontalScrollBar()->value(), 3);
  EXPECT_TRUE(g->IsRowSelected(2));
  ShowKind(kGridPagePlay1);
  EXPECT_EQ(g->GetCurCol(), -1);
  EXPECT_EQ(g->GetCurRow(), -1);
}

TEST_F(GridTest, SelectedJdDocumentIsSelectedAfterEveryFill) {
  GridFakeDoc qv(1, "qv5 ", "Qv"), jd(6, "jdr5", "Jd");
  CDevCtlDoc* selected = &jd;
  CurrentCameraGridHosts().selectedCameraDoc = [&selected] { return selected; };
  MakeGrid({&qv, &jd});
  CUlvoGridCtrl* g = grid->UlvoGrid();
  EXPECT_TRUE(g->IsRowSelected(2));
  EXPECT_EQ(g->GetCurRow(), 2);
  ShowKind(kGridPageRec);
  EXPECT_TRUE(g->IsRowSelected(2));
  selected = &qv;  // a QV document is not selected by the fill
  ShowKind(kGridPagePlay1);
  EXPECT_FALSE(g->IsRowSelected(1));
}

}  // namespace
}  // namespace pelmora::grid_test
