// The camera configuration detail dialog: one row per port of every camera, read-only rows for
// cameras in AUTO mode or without a configuration of their own, head choices in place (a
// YS-HED takes its group of four ports, replacing it empties them, going back to the opening
// value restores the camera), "Yes" only while a camera keeps a head, and the configuration
// texts it gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

#include "common/camctl/CamInfoParams.h"
#include "common/ui/DialogControls.h"
#include "pelmora/setdlg/CamCfgDetailDlg.h"
#include "pelmora/setdlg/CamCfgExList.h"
#include "pelmora/setdlg/tests/CamCfgTestDoc.h"

namespace camcfg_test {
namespace {

using pelmora::CamcfgExList;
using pelmora::CamCfgDetailDlg;
using Table = std::vector<std::vector<std::string>>;
using Texts = std::map<std::string, std::string>;

// Eight ports with one head each, head number = port.
std::string EightSingleHeads() {
  std::string text;
  for (int port = 1; port <= 8; ++port) text += CfgRecord(port, port, "P1V1", port, 1);
  return text;
}

Table DetailRows(const CamcfgExList* list) {
  Table rows;
  for (int r = 0; r < list->GetItemCount(); ++r) {
    const pelmora::CamcfgExRow row = list->Row(r);
    rows.push_back({row.drp, row.port, row.type, row.number, list->IsEditable(r) ? "edit" : "read-only"});
  }
  return rows;
}

// Clicks the row and picks the text in the drop-down list it opens.
void Choose(CamcfgExList* list, int row, const std::string& text) {
  list->OpenEditorAt(list->visualRect(list->model()->index(row, CamcfgExList::kColumnDrp)).center());
  ASSERT_NE(list->Combo(), nullptr) << "row " << row;
  list->Combo()->setCurrentText(pelmora::Q(text));
  ASSERT_EQ(list->Combo()->currentText().toStdString(), text);
  QApplication::processEvents();
}

std::vector<std::string> Column(const CamcfgExList* list, int column, int first, int last) {
  std::vector<std::string> cells;
  for (int r = first; r <= last; ++r) cells.push_back(list->GetItemText(r, column));
  return cells;
}

TEST(CamCfgDetailDlg, RowsComeFromEachCamerasConfigurationAskedAgain) {
  CamCfgTestDoc own("Own", "0001"), empty("Empty", "0002"), automatic("Auto", "0003"), again("Own", "0001", 5);
  own.cfgEx = CfgRecord(1, 1, "P1V1", 7, 1) + CfgRecord(2, 2, "NONE", 0, 0);
  empty.cfgEx = ",";
  empty.camInfo = CfgRecord(2, 2, "P1V1", 4, 1);
  empty.poInfo = PoRecord(1, "NONE", 0) + PoRecord(2, "P1V1", 4);
  automatic.cfgMode = "AUTO";
  automatic.cfgEx = CfgRecord(1, 1, "P1V1", 3, 1);
  automatic.SetConnected(false);  // connection is not asked for
  CamCfgDetailDlg dialog({&own, &empty, &automatic, &again});
  dialog.EnsureInitialised();
  EXPECT_EQ(DetailRows(dialog.List()), (Table{{"Own", "1", "Q-HED", "1", "edit"},
                                              {"Own", "2", "none", "", "edit"},
                                              {"Empty", "1", "none", "", "read-only"},
                                              {"Empty", "2", "Q-HED", "2", "read-only"},
                                              {"Auto", "1", "AUTO", "1", "read-only"}}));
  EXPECT_GE(own.inquiries, 2) << "G_CAMCFGEX and G_CAMCFGMODE asked again";
  EXPECT_GE(empty.inquiries, 4) << "and G_CAMINFO and L_POINFO for the default text";
  EXPECT_EQ(again.inquiries, 0) << "a second document of the same camera adds no rows";
  EXPECT_EQ(dialog.List()->GetCellColors(2, 0).background, QColor(192, 192, 192));
  EXPECT_NE(dialog.List()->GetCellColors(0, 0).background, QColor(192, 192, 192));

  dialog.List()->OpenEditorAt(dialog.List()->visualRect(dialog.List()->model()->index(3, 2)).center());
  EXPECT_EQ(dialog.List()->Combo(), nullptr) << "a read-only row opens nothing";
  dialog.List()->OpenEditorAt(QPoint(5, 2000));
  EXPECT_EQ(dialog.List()->Combo(), nullptr) << "nor a click below the rows";

  dialog.BuildConfigurationTexts();
  EXPECT_EQ(dialog.GetDetailTexts(), (Texts{{"Own", "1 1 P1V1 1 1,2 2 NONE 0 0,"}}))
      << "read-only cameras give no text; a head's ID is written as its number";

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(std::string(out) + "/camcfg-detail-dialog.png")));
  }
}

TEST(CamCfgDetailDlg, FourPortHeadTakesItsGroupAndReplacingItEmptiesTheGroup) {
  CamCfgTestDoc cam("Cam", "0042");
  cam.cfgEx = EightSingleHeads();
  CamCfgDetailDlg dialog({&cam});
  dialog.EnsureInitialised();
  CamcfgExList* list = dialog.List();

  Choose(list, 6, "YS-HED");
  EXPECT_EQ(Column(list, CamcfgExList::kColumnType, 3, 7),
            (std::vector<std::string>{"Q-HED", "YS-HED", "YS-HED", "YS-HED", "YS-HED"}));
  EXPECT_EQ(Column(list, CamcfgExList::kColumnNumber, 3, 7), (std::vector<std::string>{"4", "5", "5", "5", "5"}));
  Choose(list, 5, "none");
  EXPECT_EQ(Column(list, CamcfgExList::kColumnType, 4, 7), (std::vector<std::string>{"none", "none", "none", "none"}));
  EXPECT_EQ(Column(list, CamcfgExList::kColumnNumber, 4, 7), (std::vector<std::string>{"", "", "", ""}));

  // Another head in the list, then back to the value the cell had when it opened: the camera
  // as it was then.
  Choose(list, 0, "Q-HED");
  list->Combo()->setCurrentText("YS-HED");
  EXPECT_EQ(Column(list, CamcfgExList::kColumnType, 0, 3), (std::vector<std::string>{"YS-HED", "YS-HED", "YS-HED", "YS-HED"}));
  list->Combo()->setCurrentText("Q-HED");
  EXPECT_EQ(Column(list, CamcfgExList::kColumnType, 0, 4), (std::vector<std::string>{"Q-HED", "Q-HED", "Q-HED", "Q-HED", "none"}));
  EXPECT_EQ(Column(list, CamcfgExList::kColumnNumber, 0, 3), (std::vector<std::string>{"1", "2", "3", "4"}));

  // Two four-port heads: sequence fields 1 to 4 each.
  Choose(list, 1, "YS-HED");
  Choose(list, 4, "YS-HED");
  dialog.BuildConfigurationTexts();
  EXPECT_EQ(dialog.GetDetailTexts(),
            (Texts{{"Cam", "1 1 B1S4 1 1,1 2 B1S4 1 2,1 3 B1S4 1 3,1 4 B1S4 1 4,"
                           "5 5 B1S4 5 1,5 6 B1S4 5 2,5 7 B1S4 5 3,5 8 B1S4 5 4,"}}));
}

TEST(CamCfgDetailDlg, FourPortHeadNeverReachesIntoAnotherCamerasPorts) {
  // A two-port camera above an eight-port one: the second camera's first group of four is its
  // own ports 1 to 4, not rows 0 to 3 of the whole list.
  CamCfgTestDoc small("Small", "0001"), big("Big", "0002");
  small.cfgEx = CfgRecord(1, 1, "P1V1", 1, 1) + CfgRecord(2, 2, "P1V1", 2, 1);
  big.cfgEx = EightSingleHeads();
  CamCfgDetailDlg dialog({&small, &big});
  dialog.EnsureInitialised();
  Choose(dialog.List(), 3, "YS-HED");
  EXPECT_EQ(Column(dialog.List(), CamcfgExList::kColumnType, 0, 6),
            (std::vector<std::string>{"Q-HED", "Q-HED", "YS-HED", "YS-HED", "YS-HED", "YS-HED", "Q-HED"}));
  EXPECT_EQ(Column(dialog.List(), CamcfgExList::kColumnNumber, 2, 5), (std::vector<std::string>{"1", "1", "1", "1"}));
  dialog.BuildConfigurationTexts();
  EXPECT_EQ(dialog.GetDetailTexts().at("Small"), "1 1 P1V1 1 1,2 2 P1V1 2 1,");
}

TEST(CamCfgDetailDlg, YesOnlyWhileTheEditedCameraKeepsAHead) {
  CamCfgTestDoc two("Two", "0077");
  two.cfgEx = CfgRecord(1, 1, "P1V1", 1, 1) + CfgRecord(2, 2, "P1V1", 2, 1);
  CamCfgDetailDlg dialog({&two});
  dialog.EnsureInitialised();
  Choose(dialog.List(), 1, "none");
  EXPECT_TRUE(pelmora::IsControlEnabled(&dialog, CamCfgDetailDlg::kIdYes));
  Choose(dialog.List(), 0, "none");
  EXPECT_FALSE(pelmora::IsControlEnabled(&dialog, CamCfgDetailDlg::kIdYes)) << "no head left";
  Choose(dialog.List(), 0, "Q-HED");
  EXPECT_TRUE(pelmora::IsControlEnabled(&dialog, CamCfgDetailDlg::kIdYes));
  pelmora::Control<QPushButton>(&dialog, CamCfgDetailDlg::kIdYes)->click();
  EXPECT_EQ(dialog.result(), pelmora::kIdOk);
  EXPECT_EQ(dialog.GetDetailTexts(), (Texts{{"Two", "1 1 P1V1 1 1,2 2 NONE 0 0,"}}));
}

TEST(CamCfgDetailDlg, WrittenConfigurationReadsBackWithEveryPort) {
  // The text "Yes" gives is what the camera holds and reports next time: the dialog opened
  // again on it shows every port, the last one included.
  for (const std::string& start :
       {CfgRecord(1, 1, "P1V1", 1, 1), CfgRecord(1, 1, "P1V1", 1, 1) + CfgRecord(2, 2, "NONE", 0, 0),
        EightSingleHeads()}) {
    CamCfgTestDoc cam("Cam", "0005");
    cam.cfgEx = start;
    CamCfgDetailDlg first({&cam});
    first.EnsureInitialised();
    const Table shown = DetailRows(first.List());
    first.BuildConfigurationTexts();
    ASSERT_EQ(first.GetDetailTexts().count("Cam"), 1u);
    cam.cfgEx = first.GetDetailTexts().at("Cam");
    EXPECT_EQ(pelmora::CCamcfgExParam(cam.cfgEx).GetCount(), static_cast<int>(shown.size())) << cam.cfgEx;
    CamCfgDetailDlg again({&cam});
    again.EnsureInitialised();
    EXPECT_EQ(DetailRows(again.List()), shown) << cam.cfgEx;
  }
}

}  // namespace
}  // namespace camcfg_test
