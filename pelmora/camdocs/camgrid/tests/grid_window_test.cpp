// The grid window: its saved rectangle (used only inside the work area), the column set of
// the JD-series option, the bar's view of it, and screenshots of both column sets.
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include <cstdlib>
#include <filesystem>

#include "pelmora/camdocs/camgrid/DlgDispSet.h"
#include "pelmora/camdocs/camgrid/RegisterCameraGrid.h"
#include "pelmora/camdocs/camgrid/tests/GridTestEnv.h"
#include "pelmora/devdoc/testing/RecordingDialogFactory.h"
#include "pelmora/settings/AppOptions.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora::grid_test {
namespace {

void SaveGridShot(QWidget& window, const char* name) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out == nullptr || *out == '\0') return;
  std::filesystem::create_directories(out);
  EXPECT_TRUE(window.grab().save(QString::fromStdString(std::string(out) + "/" + name)));
}

TEST_F(GridTest, WindowPlacesItselfFromTheSavedRectangleInsideTheWorkArea) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  {
    ulvo::WIniFile ini(settings);
    ini.WriteInt("RectSize", "X", area.x() + 10);
    ini.WriteInt("RectSize", "Y", area.y() + 10);
    ini.WriteInt("RectSize", "Width", area.width() + 500);  // the far corner lies off the work area
    ini.WriteInt("RectSize", "Height", 200);
  }
  CDlgDispSet off;
  off.SetControlMode(1);
  off.OnInitDialog();
  off.show();
  const QPoint offCentre = off.geometry().center() - area.center();
  EXPECT_LE(offCentre.manhattanLength(), 4) << "centred";
  off.Grid()->Grid()->setColumnWidth(2, 99);
  off.close();  // closing keeps the rectangle and the widths of the page on screen
  const ulvo::RIniFile ini(settings);
  EXPECT_EQ(ini.GetInt("RectSize", "Width", -1), off.geometry().width());
  const std::string section = CMultiCameraTabList::PageSection(off.Grid()->GetPageOfTab(off.Grid()->CurrentTab()));
  EXPECT_EQ(ini.GetInt(section, "ItemWidth2", -1), 99);
  {
    ulvo::WIniFile w(settings);
    w.WriteInt("RectSize", "X", area.x() + 20);
    w.WriteInt("RectSize", "Y", area.y() + 30);
    w.WriteInt("RectSize", "Width", 300);
    w.WriteInt("RectSize", "Height", 200);
  }
  CDlgDispSet inside;
  inside.OnInitDialog();
  inside.show();
  // Where it was and as high; as wide as it was, or as its tabs need to show whole.
  EXPECT_GT(inside.minimumWidth(), 300);
  EXPECT_EQ(inside.geometry(), QRect(area.x() + 20, area.y() + 30, inside.minimumWidth(), 200));
  const QTabBar* tabs = inside.Grid()->Tabs();
  EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tabs->count() - 1)));
  inside.close();
  // A saved place near the right edge that fits at its saved width but not at the tabs' width:
  // the window does not open over the edge.
  {
    ulvo::WIniFile w(settings);
    w.WriteInt("RectSize", "X", area.right() - 400);
    w.WriteInt("RectSize", "Y", area.y() + 30);
    w.WriteInt("RectSize", "Width", 300);
    w.WriteInt("RectSize", "Height", 200);
  }
  CDlgDispSet edge;
  edge.OnInitDialog();
  edge.show();
  EXPECT_GT(edge.width(), 400);
  EXPECT_TRUE(area.contains(edge.geometry())) << edge.geometry().x() << "," << edge.geometry().y() << " "
                                              << edge.geometry().width() << "x" << edge.geometry().height();
}

TEST_F(GridTest, JdOptionChoosesTheJdColumnSetAndScreenshots) {
  GridFakeDoc jd(6, "jdr5", "Camera 1"), qv(1, "qv5 ", "Camera 2");
  jd.Answer("GetRecSceneText", "3");
  jd.Answer("GetRecGainText", "0dB");
  qv.Answer("GetRecSceneText", "4");
  qv.m_strState = "VIEW";
  bool jdScreen = false;
  CurrentCameraGridHosts().jdGuiCompatible = [&jdScreen] { return jdScreen; };
  for (bool jdSet : {false, true}) {
    jdScreen = jdSet;
    std::unique_ptr<ICameraGridWindow> made = MakeCameraGridWindow(nullptr);
    auto* window = dynamic_cast<CDlgDispSet*>(made.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(made->HasGrid());
    EXPECT_EQ(dynamic_cast<CMultiCameraTabListJd*>(window->Grid()) != nullptr, jdSet);
    made->SetDocuments({&jd, &qv});
    made->SelectPage(kGridPageRec);
    made->ShowGrid();
    EXPECT_TRUE(made->IsVisible());
    EXPECT_EQ(window->Grid()->GetPageOfTab(window->Grid()->CurrentTab()), kGridPageRec);
    EXPECT_EQ(window->Grid()->Grid()->rowCount(), 3);
    EXPECT_EQ(window->Grid()->Grid()->GetItemText(1, 5), "3");
    SaveGridShot(*window, jdSet ? "grid-jd.png" : "grid-full.png");
    window->close();
  }
}

TEST_F(GridTest, ProgramOptionsChooseTheColumnSetAndTheFrameRatePriority) {
  AppOptions options;
  options.jdGuiCompat = true;
  options.option.frameRatePriority = 0;
  InstallCameraGridOptions(CurrentCameraGridHosts(), [&options] { return &options; });
  std::unique_ptr<ICameraGridWindow> made = MakeCameraGridWindow(nullptr);
  auto* window = dynamic_cast<CDlgDispSet*>(made.get());
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<CMultiCameraTabListJd*>(window->Grid()), nullptr);
  // The frame-setting dialog gets the application's FRATE_PRIORITY.
  pelmora::testing::RecordingDialogFactory dialogs;
  GridFakeDoc qv(1, "qv5 ", "Qv");
  made->SetDocuments({&qv});
  made->SelectPage(kGridPageRec);
  CMultiCameraTabList* list = window->Grid();
  list->UlvoGrid()->SetCurRow(1);
  for (int c = 0; c < list->Grid()->columnCount(); ++c)
    if (list->GetGridHeaderText(c) == "Frame Rate") list->UlvoGrid()->SetCurCol(c);
  list->OnGridDblClick();
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].text, "CFrameSettingDlg");
  EXPECT_EQ(dialogs.requests[0].extra, 0);
  options.jdGuiCompat = false;
  made = MakeCameraGridWindow(nullptr);
  EXPECT_NE(dynamic_cast<CMultiCameraTabListAll*>(dynamic_cast<CDlgDispSet*>(made.get())->Grid()), nullptr);
}

TEST_F(GridTest, GridModeSwitchesTheAddressColumnOfAMadeGrid) {
  std::unique_ptr<ICameraGridWindow> made = MakeCameraGridWindow(nullptr);
  auto* window = dynamic_cast<CDlgDispSet*>(made.get());
  made->SetGridMode(2);
  EXPECT_EQ(window->Grid()->PageColumns(kGridPageConnect)[3].header, "FC-AL Node Name / IP Address ");
  made->SetGridMode(1);
  EXPECT_EQ(window->Grid()->PageColumns(kGridPageConnect)[3].header, "IP Address");
}

}  // namespace
}  // namespace pelmora::grid_test
