// The camera registration and selection dialogs offscreen, on a camera table in a temporary
// install folder, with the discovery stand-in registered as "FindKelv.CFindKelvCtrl".

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <filesystem>

#include "common/ui/ToolTipListCtrl.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/Texts.h"
#include "difalo/tests/DifaloTestEnv.h"
#include "difalo/ui/CameraAddDlg.h"
#include "difalo/ui/CameraSelect.h"
#include "difalo/ui/DifaloDlg.h"
#include "platform/com/activation.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"

namespace difalo {
namespace {

using testing::DifaloTestEnv;
using testing::ReadFileText;
using testing::WriteFileText;
namespace win = platform::window;

class DifaloDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    DifaloTestEnv& env = DifaloTestEnv::Get();
    static const bool registered =
        platform::com::succeeded(platform::com::registerServerLibrary(std::filesystem::canonical(TVX_DIFALO_FAKE_FINDKELV).string()));
    ASSERT_TRUE(registered);
    SetLanguage(1033);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    install = env.Folder("install-" + name);
    DifaloTestEnv::SetText("SOFTWARE\\vey\\Quorvel", "INSTALLDIR", install);
    app = std::make_unique<CDifaloApp>(install + "/Difalo.ini");
    app->connectType = 0;
  }
  void TearDown() override { DifaloTestEnv::DeleteValue("SOFTWARE\\vey\\Quorvel", "INSTALLDIR"); }

  std::vector<std::string> Column(pelmora::CToolTipListCtrl* list, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < list->GetItemCount(); ++r) texts.push_back(list->GetItemText(r, column));
    return texts;
  }
  static void Screenshot(QWidget& w, const std::string& name) {
    w.resize(w.sizeHint().expandedTo(QSize(420, 260)));
    w.grab().save(QString::fromStdString(DifaloTestEnv::OutputFolder() + "/" + name));
  }

  std::string install;
  std::unique_ptr<CDifaloApp> app;
  win::MessageBoxScript boxes;
};

TEST_F(DifaloDialogs, RegistrationChecksEditsAndKeptLines) {
  const std::string table = install + "/TORMAVEXjd.tbl";
  WriteFileText(table,
                "# registered by hand\n"
                "A,10.0.0.1,jdt4,1\n"
                "B,10.0.0.2,jdzr5,2\n"
                "C,0.0.0.0,jd6,3\n"
                "noaddr,,jdt4,9\n"
                "q,10.0.0.9,qv5 ,4\n");
  CCameraAddDlg dlg;
  dlg.EnsureInitialised();
  auto* list = dlg.List();
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"T4", "ZR-5", "6000"}));
  EXPECT_EQ(dlg.TypeBox()->currentText().toStdString(), "T4");
  EXPECT_EQ(dlg.TypeBox()->count(), CCameraAddDlg::kTypeCount);

  // Refused nicknames: reserved names in any case and names with a full stop.
  for (const char* bad : {"com3", "Cam.1"}) {
    boxes.clear();
    dlg.SetFields(bad, "10.0.0.7", "T4", "7");
    dlg.OnAddCamera();
    ASSERT_EQ(boxes.calls().size(), 1u) << bad;
    EXPECT_EQ(boxes.calls()[0].text, Text(25)) << bad;
  }
  EXPECT_EQ(list->GetItemCount(), 3);

  // "0.0.0.0" is never a duplicate; with row 1 selected the new camera goes in as row 1.
  boxes.clear();
  list->SelectRow(1);
  dlg.SetFields("CAM_1", "0.0.0.0", "ZR-3", "007");
  dlg.OnAddCamera();
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"A", "CAM_1", "B", "C"}));
  EXPECT_EQ(list->GetItemText(1, 3), "7");  // the CID as its number

  // CIDs 5 and 005 are the same camera: Cancel refuses, OK accepts; the last row selected
  // appends.
  dlg.SetFields("D", "10.0.0.5", "T4", "5");
  list->SelectRow(3);
  dlg.OnAddCamera();
  EXPECT_EQ(list->GetItemText(4, 0), "D");
  boxes.clear();
  boxes.answer(win::IDCANCEL);
  dlg.SetFields("E", "10.0.0.6", "T4", "005");
  dlg.OnAddCamera();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Format(700, "5"));
  EXPECT_EQ(list->GetItemCount(), 5);
  boxes.answer(win::IDOK);
  dlg.OnAddCamera();
  EXPECT_EQ(list->GetItemCount(), 6);
  // The same name and address: the name alone is told.
  boxes.clear();
  boxes.answer(win::IDCANCEL);
  dlg.SetFields("A", "10.0.0.1", "T4", "99");
  dlg.OnAddCamera();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Format(698, "A"));

  // Change the selected row; Delete selects the row now at its place.
  list->SelectRow(5);
  dlg.SetFields("F", "10.0.0.8", "ZR-6", "0012");
  dlg.OnChangeCamera();
  EXPECT_EQ(Column(list, 0).back(), "F");
  EXPECT_EQ(list->GetItemText(5, 3), "12");
  list->SelectRow(4);
  dlg.OnDeleteCamera();
  EXPECT_EQ(list->GetSelectedRow(), 4);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"A", "CAM_1", "B", "C", "F"}));

  // The column sort: descending first, then each click reverses, whatever the column.
  dlg.OnSortCameraList(2);
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"ZR-6", "ZR-5", "ZR-3", "T4", "6000"}));
  dlg.OnSortCameraList(2);
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"6000", "T4", "ZR-3", "ZR-5", "ZR-6"}));
  dlg.OnSortCameraList(1);  // by the numbers the addresses begin with
  EXPECT_EQ(Column(list, 0).front(), "A");
  EXPECT_EQ(Column(list, 1).back(), "0.0.0.0");

  // Clicking a row fills the fields.
  list->SelectRow(0);
  dlg.OnClickCameraList();
  Screenshot(dlg, "camera_registration.png");

  // OK: the kept lines stay at their places, the list fills the free ones.
  dlg.OnSaveTable();
  EXPECT_EQ(dlg.result(), win::IDOK);
  EXPECT_EQ(ReadFileText(table),
            "# registered by hand\n"
            "A,10.0.0.1,jdt4,1\n"
            "B,10.0.0.2,jdzr5,2\n"
            "F,10.0.0.8,jdzr6,12\n"
            "noaddr,,jdt4,9\n"
            "q,10.0.0.9,qv5 ,4\n"
            "C,0.0.0.0,jd6,3\n"
            "CAM_1,0.0.0.0,jdzr3,7\n");
  std::filesystem::copy_file(table, DifaloTestEnv::OutputFolder() + "/TORMAVEXjd.tbl",
                             std::filesystem::copy_options::overwrite_existing);
}

TEST_F(DifaloDialogs, RegistrationOfAFileWithOnlyAnUnaddressedCamera) {
  WriteFileText(install + "/TORMAVEXjd.tbl", "noaddr,,jdt4,9\n");
  CCameraAddDlg dlg;
  dlg.EnsureInitialised();
  EXPECT_EQ(dlg.List()->GetItemCount(), 0);
  dlg.OnSaveTable();
  EXPECT_EQ(ReadFileText(install + "/TORMAVEXjd.tbl"), "noaddr,,jdt4,9\n");
}

// Runs the selection until its list is complete (or it closed by itself).
int RunSelection(CCameraSelect& select) {
  select.EnsureInitialised();
  for (int i = 0; i < 50 && select.List()->GetItemCount() == 0 && select.result() == 0; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return select.result();
}

TEST_F(DifaloDialogs, SelectionMarksFoundCamerasAndUnits) {
  WriteFileText(install + "/TORMAVEX.tbl",
                "unit,127.0.0.6,jdp5,2\n"
                "near,127.0.0.5,jdt4,1\n"
                "far,10.1.2.3,jdt4,3\n"
                "farunit,10.1.2.4,jdu5,4\n"
                "q,127.0.0.8,qv5 ,4\n");
  CCameraSelect select;
  ASSERT_TRUE(select.HasFinder());
  select.SetTable({CCameraEntry("near", "127.0.0.5", "jdt4", "1")});
  EXPECT_EQ(RunSelection(select), 0);
  auto* list = select.List();
  EXPECT_EQ(Column(list, 0),
            (std::vector<std::string>{"near", "unit", "unit", "far", "farunit", "farunit", "farunit", "farunit"}));
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"", "1", "2", "", "1", "2", "3", "4"}));
  std::vector<int> icons;
  for (const CCameraEntry& e : select.Listed()) icons.push_back(SelectListIcon(e));
  EXPECT_EQ(icons, (std::vector<int>{0, 0, 2, 1, 1, 3, 3, 3}));
  EXPECT_TRUE(list->GetCheck(0));
  for (int r = 1; r < list->GetItemCount(); ++r) EXPECT_FALSE(list->GetCheck(r)) << r;
  EXPECT_TRUE(list->isEnabled());
  Screenshot(select, "camera_selection.png");
  // The search ran with 500 ms, 3 retries and the connection type of the settings.
  platform::registry::Key key;
  std::string last;
  ASSERT_EQ(platform::registry::openKey(platform::registry::Root::CurrentUser,
                                        "Software\\Tormavex\\Tests\\DifaloFakeFindKelv",
                                        platform::registry::Access::Read, key),
            platform::registry::kSuccess);
  key.getString("Last", last);
  EXPECT_EQ(last.substr(0, last.find('\0')), "500,3,0");

  // OK with nothing checked keeps the dialog open.
  select.SetAllChecks(false);
  select.OnOK();
  EXPECT_EQ(select.result(), 0);
  // The second unit and the camera not found are taken with their unit numbers.
  list->SetCheck(2, true);
  list->SetCheck(3, true);
  select.OnOK();
  EXPECT_EQ(select.result(), win::IDOK);
  CameraList chosen;
  ASSERT_EQ(select.GetTable(chosen), 2);
  EXPECT_EQ(chosen[0].GetLineText(), "unit,127.0.0.6,jdp5,2,2");
  EXPECT_EQ(chosen[1].GetLineText(), "far,10.1.2.3,jdt4,3");
}

TEST_F(DifaloDialogs, SelectionOfOneAnsweringCameraClosesByItself) {
  WriteFileText(install + "/TORMAVEXjd.tbl", "solo,127.0.0.9,jdt4,5\n");
  CCameraSelect select;
  EXPECT_EQ(RunSelection(select), win::IDOK);
  CameraList chosen;
  ASSERT_EQ(select.GetTable(chosen), 1);
  EXPECT_EQ(chosen[0].name, "solo");

  // The same camera not answering: one unchecked row, shown.
  WriteFileText(install + "/TORMAVEXjd.tbl", "solo,10.0.0.9,jdt4,5\n");
  CCameraSelect again;
  EXPECT_EQ(RunSelection(again), 0);
  ASSERT_EQ(again.List()->GetItemCount(), 1);
  EXPECT_FALSE(again.List()->GetCheck(0));
  EXPECT_EQ(SelectListIcon(again.Listed()[0]), 1);
}

// The main program's table is the one read when it exists: with cameras of other series only,
// the list is empty and a message names the file and tells what to do. Registration refuses an
// address that is none and writes the cameras into that same table.
TEST_F(DifaloDialogs, ATableWithoutJdCamerasIsToldAndAnAddressThatIsNoneRefused) {
  const std::string table = install + "/TORMAVEX.tbl";
  WriteFileText(table, "wk,127.0.0.3,wk3 ,1\nq,127.0.0.8,qv5 ,4\n");
  WriteFileText(install + "/TORMAVEXjd.tbl", "jd,127.0.0.9,jdt4,5\n");
  CCameraSelect select;
  EXPECT_EQ(RunSelection(select), 0);
  EXPECT_EQ(select.List()->GetItemCount(), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Format(701, table.c_str()));

  CCameraAddDlg dlg;
  dlg.EnsureInitialised();
  for (const char* bad : {"127.61.0", "256.0.0.1", "1.2.3.4.5", "-cam", "cam-", "cam_1", "cam..lab", "cam.",
                          "cam lab", "300"}) {
    boxes.clear();
    dlg.SetFields("cam", bad, "T4", "1");
    dlg.OnAddCamera();
    ASSERT_EQ(boxes.calls().size(), 1u) << bad;
    EXPECT_EQ(boxes.calls()[0].text, Format(702, bad));
    EXPECT_EQ(dlg.List()->GetItemCount(), 0) << bad;
  }
  boxes.clear();
  // A dotted address or a host name, blanks around it dropped.
  const struct {
    const char* name;
    const char* typed;
    const char* cid;
  } good[] = {{"cam", " 127.61.0.9\t", "1"}, {"lab", "jd-cam3.lab", "2"}, {"num", "127.61.0.x", "3"}};
  for (const auto& g : good) {
    dlg.SetFields(g.name, g.typed, "T4", g.cid);
    dlg.OnAddCamera();
    EXPECT_TRUE(boxes.calls().empty()) << g.typed << ": " << (boxes.calls().empty() ? "" : boxes.calls()[0].text);
  }
  dlg.OnSaveTable();
  EXPECT_EQ(dlg.result(), win::IDOK);
  EXPECT_EQ(ReadFileText(table), "wk,127.0.0.3,wk3 ,1\nq,127.0.0.8,qv5 ,4\ncam,127.61.0.9,jdt4,1\n"
                                 "lab,jd-cam3.lab,jdt4,2\nnum,127.61.0.x,jdt4,3\n");
}

// Without settings the download file and the log folder are the user's own, not the program's.
TEST_F(DifaloDialogs, FilesOfAFirstStartAreTheUsers) {
  app->downloadFile.clear();
  app->logSaveFolder.clear();
  CDifaloDlg::Options options;
  options.attachControl = [](CZeloCtl&) { return false; };
  boxes.answer(win::IDYES);
  CDifaloDlg dlg(options);
  dlg.EnsureInitialised();
  const std::string data = DifaloTestEnv::Get().Root() + "/data/tormavex/Difalo/";
  EXPECT_EQ(dlg.FieldText(1016), data + "diagnosis.pkv");
  EXPECT_EQ(dlg.FieldText(1012), data + "Log");
  EXPECT_TRUE(std::filesystem::is_directory(data + "Log"));
}

TEST_F(DifaloDialogs, MainWindowFieldsAndLayout) {
  app->pkvdSize = 0;
  app->downloadCount = 0;
  app->downloadFile = install + "/downloads/";  // a folder only
  app->logSaveFolder = install + "/new/logs";
  CDifaloDlg::Options options;
  options.attachControl = [](CZeloCtl&) { return false; };  // no camera control here
  CDifaloDlg dlg(options);
  boxes.answer(win::IDYES);
  dlg.EnsureInitialised();
  EXPECT_EQ(dlg.FieldText(1019), "1");
  EXPECT_EQ(dlg.FieldText(1021), "1");
  EXPECT_EQ(dlg.FieldText(1016), install + "/downloads/diagnosis.pkv");
  EXPECT_TRUE(std::filesystem::is_directory(install + "/downloads"));
  ASSERT_EQ(boxes.calls().size(), 1u);  // the missing log folder, created on Yes
  EXPECT_EQ(boxes.calls()[0].text, Format(689, (install + "/new/logs").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(install + "/new/logs"));
  // At start only the camera list, Register, Connect and the browse buttons are usable.
  for (int id : {1005, 1006, 1013, 1017}) EXPECT_TRUE(dlg.Control(id)->isEnabled()) << id;
  for (int id : {1007, 1019, 1021, 1022, 1023, 1024}) EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;

  // The parameter group stays 8 pixels above the bottom; the result box grows with the window.
  dlg.show();
  dlg.resize(900, 560);
  QApplication::processEvents();
  const int resultHeight = dlg.Control(1010)->height();
  dlg.resize(1000, 700);
  QApplication::processEvents();
  EXPECT_EQ(dlg.Control(1014)->geometry().bottom() + 1, 700 - 8);
  EXPECT_EQ(dlg.Control(1010)->height(), resultHeight + 140);
  EXPECT_EQ(dlg.Control(1009)->geometry().right() + 1, 1000 - 8);
  dlg.grab().save(QString::fromStdString(DifaloTestEnv::OutputFolder() + "/main_dialog.png"));
  dlg.hide();


  // Browsing stores the fields in the settings.
  CDifaloDlg::Options browse = options;
  browse.chooseDownloadFile = [&](const std::string&) { return install + "/other.pkv"; };
  browse.chooseLogFolder = [](const std::string&) { return std::string(); };  // cancelled
  CDifaloDlg second(browse);
  second.EnsureInitialised();
  second.OnBrowseDownloadFile();
  second.OnBrowseLogFolder();
  EXPECT_EQ(app->downloadFile, install + "/other.pkv");
  EXPECT_EQ(app->logSaveFolder, install + "/new/logs");
  EXPECT_EQ(app->pkvdSize, 1);
}

}  // namespace
}  // namespace difalo
