// The camera configuration update dialog: whether a DE-5 camera's stored head configuration
// still matches the heads connecting now, the own-head check of the black-balance start, the
// two head lists, the message and the buttons, and the answers the control bar reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "common/ui/DialogControls.h"
#include "common/ui/ToolTipListCtrl.h"
#include "common/ui/UiHooks.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/setdlg/CamCfgDetailDlg.h"
#include "pelmora/setdlg/CamCfgExList.h"
#include "pelmora/setdlg/CamCfgFactory.h"
#include "pelmora/setdlg/CamCfgHeads.h"
#include "pelmora/setdlg/CamCfgSetDlg.h"
#include "pelmora/setdlg/tests/CamCfgTestDoc.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace camcfg_test {
namespace {

using pelmora::CamCfgSetDlg;
using pelmora::Control;
using pelmora::ControlWidget;
using pelmora::IsControlEnabled;
using pelmora::CDevCtlDoc;
using Rows = std::vector<std::vector<std::string>>;

// One Q-HED on port 1, one YS-HED on ports 5 to 8, ports 2 to 4 empty: stored and connected.
constexpr const char* kSetPoInfo = "1 P1V1 7 0,2 NONE 0 0,3 NONE 0 0,4 NONE 0 0,5 B1S4 9 0,6 B1S4 9 0,7 B1S4 9 0,8 B1S4 9 0,";
constexpr const char* kSetCamInfo = "1 1 P1V1 7 0,5 5 B1S4 9 1,5 6 B1S4 9 2,5 7 B1S4 9 3,5 8 B1S4 9 4,";

Rows ListRows(const pelmora::CToolTipListCtrl* list) {
  Rows rows;
  for (int r = 0; r < list->GetItemCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < list->GetColumnCount(); ++c) rows.back().push_back(list->GetItemText(r, c));
  }
  return rows;
}

std::vector<std::string> Captions(const pelmora::CToolTipListCtrl* list) {
  std::vector<std::string> captions;
  for (int c = 0; c < list->GetColumnCount(); ++c)
    captions.push_back(list->horizontalHeaderItem(c)->text().toStdString());
  return captions;
}

TEST(CamCfgSetDlg, ConfigurationIsCurrentOnlyWhenEveryPortAgreesBothWays) {
  struct Case {
    const char* what;
    std::string camInfo, poInfo;
    bool current;
  } cases[] = {
      {"agree at every port", kSetCamInfo, kSetPoInfo, true},
      {"Q-HED configured where a YS-HED connects now", "2 2 P1V1 7 0,", "1 NONE 0 0,2 B1S4 9 0,3 B1S4 9 0,4 B1S4 9 0,5 B1S4 9 0,", false},
      {"a configured head no longer connected", kSetCamInfo, "1 NONE 0 0,5 B1S4 9 0,6 B1S4 9 0,7 B1S4 9 0,8 B1S4 9 0,", false},
      {"a head connected but not configured", "1 1 P1V1 7 0,", "1 P1V1 7 0,2 P1V1 8 0,", false},
      {"nothing reported connecting now", "1 1 P1V1 7 0,", "", false},
      {"no head configured, none connected", "", "1 NONE 0 0,2 NONE 0 0,", true},
      {"no head configured, nothing reported (a detached camera)", "", "", true},
  };
  for (const Case& c : cases) {
    CamCfgTestDoc doc("Cam", "0042");
    doc.camInfo = c.camInfo;
    doc.poInfo = c.poInfo;
    EXPECT_EQ(pelmora::camcfg::IsConfigurationCurrent({&doc}), c.current) << c.what;
    CamCfgSetDlg dialog({&doc});
    EXPECT_EQ(dialog.NothingToChange(), c.current) << c.what;
  }

  // Documents that are no DE-5 camera with heads are not looked at; each camera is read once.
  CamCfgTestDoc jd("Jd", "0001"), body("Body", "0002"), headA("Cam", "0042", 1), headB("Cam", "0042", 5);
  jd.m_tableEntry.devType = "jd5 ";
  body.m_tableEntry.SetHeadKind(1);
  for (CamCfgTestDoc* d : {&jd, &body}) d->camInfo = "1 1 P1V1 7 0,";
  headA.camInfo = kSetCamInfo;
  headA.poInfo = kSetPoInfo;
  headB.camInfo = "1 1 P1V1 3 0,";  // a second document of the same camera is not read again
  EXPECT_TRUE(pelmora::camcfg::IsConfigurationCurrent({&jd, &body, &headA, &headB}));
}

TEST(CamCfgSetDlg, HeadConnectionStateFollowsEachDocumentsOwnPort) {
  CamCfgTestDoc p1("Cam", "0042", 1), p2("Cam", "0042", 2), p5("Cam", "0042", 5), p9("Cam", "0042", 9);
  for (CamCfgTestDoc* d : {&p1, &p2, &p5, &p9}) d->poInfo = kSetPoInfo;
  EXPECT_TRUE(CamCfgSetDlg::IsOwnHeadConnected(&p1));
  EXPECT_FALSE(CamCfgSetDlg::IsOwnHeadConnected(&p2)) << "its port reports NONE";
  EXPECT_TRUE(CamCfgSetDlg::IsOwnHeadConnected(&p5));
  EXPECT_FALSE(CamCfgSetDlg::IsOwnHeadConnected(&p9)) << "no record for its port";
  CamCfgTestDoc noPort("Cam", "0043");
  noPort.m_tableEntry.camNoText.clear();  // counts as port 0
  noPort.poInfo = "0 P1V1 4 0,";
  EXPECT_TRUE(CamCfgSetDlg::IsOwnHeadConnected(&noPort));
  CamCfgTestDoc jd("Jd", "0001");
  jd.m_tableEntry.devType = "jd5 ";
  EXPECT_TRUE(CamCfgSetDlg::IsOwnHeadConnected(&jd)) << "a camera without heads is always connected";

  const std::vector<std::pair<std::vector<CDevCtlDoc*>, int>> states = {
      {{}, 0}, {{&jd}, 0}, {{&p1, &p5}, 1}, {{&p2, &p9}, 2}, {{&p1, &p2, &jd}, 3}};
  for (const auto& [docs, state] : states) {
    CamCfgSetDlg dialog(docs);
    EXPECT_EQ(dialog.GetHeadConnectionState(), state) << docs.size() << " documents";
  }
}

struct SetDlgTable {
  SetDlgTable() {
    path = std::filesystem::temp_directory_path() / ("camcfg-set-" + std::to_string(::getpid()) + ".tbl");
    std::ofstream(path) << "Left head,,P1V1,7\nYS left,,B1S4,9\nOther,,P1V1,8\n";
  }
  ~SetDlgTable() { std::filesystem::remove(path); }
  std::filesystem::path path;
};

TEST(CamCfgSetDlg, ListsShowBothConfigurationsWithHeadNamesAndMarkRepeatedIds) {
  SetDlgTable table;
  CamCfgTestDoc cam("Cam", "0042"), again("Cam", "0042", 5), offline("Off", "0050");
  cam.camInfo = "1 1 P1V1 7 0,2 2 P1V1 7 0,5 5 B1S4 9 1,5 6 B1S4 9 2,5 7 B1S4 9 3,5 8 B1S4 9 4,";
  cam.poInfo = "1 P1V1 7 0,2 P1V1 7 0,3 NONE 0 0,4 NONE 0 0,5 B1S4 9 0,6 B1S4 9 0,7 B1S4 9 0,8 B1S4 9 0,";
  cam.cfgEx = cam.camInfo;
  offline.SetConnected(false);
  offline.camInfo = "1 1 P1V1 3 0,";
  CamCfgSetDlg dialog({&cam, &again, &offline});
  dialog.cameraTablePath = table.path.string();
  dialog.EnsureInitialised();

  EXPECT_EQ(Captions(dialog.ConfigList()), (std::vector<std::string>{"DRP", "DRP Port", "Type", "Number"}));
  EXPECT_EQ(Captions(dialog.ConnectedList()),
            (std::vector<std::string>{"DRP", "DRP Port", "Camera Head", "ID", "Type"}));
  EXPECT_EQ(ListRows(dialog.ConfigList()), (Rows{{"Cam", "1 *", "Q-HED", "1"},
                                                 {"Cam", "2 *", "Q-HED", "2"},
                                                 {"Cam", "5,6,7,8", "YS-HED", "5"}}));
  EXPECT_EQ(ListRows(dialog.ConnectedList()), (Rows{{"Cam", "1 *", "Left head", "7", "Q-HED"},
                                                    {"Cam", "2 *", "Left head", "7", "Q-HED"},
                                                    {"Cam", "5,6,7,8", "YS left", "9", "YS-HED"}}))
      << "one row per camera (the second document and the detached camera add none), NONE ports left out";
  EXPECT_TRUE(IsControlEnabled(&dialog, CamCfgSetDlg::kIdYes));
  EXPECT_TRUE(IsControlEnabled(&dialog, CamCfgSetDlg::kIdDetail));

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(std::string(out) + "/camcfg-update-dialog.png")));
  }
}

TEST(CamCfgSetDlg, MessageAndButtonsFollowTheCamerasModeMemoryAndDetailText) {
  const std::string differs = pelmora::LoadString(CamCfgSetDlg::kStringDiffers);
  const std::string loses = pelmora::LoadString(CamCfgSetDlg::kStringLosesImages);
  struct Case {
    const char* what;
    bool current, memoryEmpty;
    std::string mode, cfgEx;
    std::string message;
    bool yes, detail, messageShown;
  } cases[] = {
      {"differs, memory holds a recording", false, false, "MANUAL", "1 1 P1V1 7 1,", differs + "\r\n" + loses, true, true, true},
      {"differs only", false, true, "MANUAL", " ,, ", "\r\n" + differs, true, false, true},
      {"current, memory holds a recording", true, false, "MANUAL", ",", "\r\n" + loses, true, false, true},
      {"current, nothing to lose", true, true, "MANUAL", ",", "", true, false, false},
      {"every camera configures itself", false, true, "AUTO", "1 1 P1V1 7 1,", "\r\n" + differs, false, false, true},
  };
  for (const Case& c : cases) {
    CamCfgTestDoc doc("Cam", "0042");
    doc.camInfo = kSetCamInfo;
    doc.poInfo = c.current ? kSetPoInfo : "1 P1V1 7 0,";
    doc.SetMemoryEmpty(c.memoryEmpty);
    doc.cfgMode = c.mode;
    doc.cfgEx = c.cfgEx;
    CamCfgSetDlg dialog({&doc});
    const int fullHeight = dialog.height();
    const int listTop = ControlWidget(&dialog, CamCfgSetDlg::kIdConfigList)->y();
    const QSize yesSize = ControlWidget(&dialog, CamCfgSetDlg::kIdYes)->size();
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.MessageText(), c.message) << c.what;
    QString shown = QString::fromStdString(c.message);
    shown.remove(QLatin1Char('\r'));
    EXPECT_EQ(Control<QPlainTextEdit>(&dialog, CamCfgSetDlg::kIdMessage)->toPlainText(), shown) << c.what;
    EXPECT_EQ(IsControlEnabled(&dialog, CamCfgSetDlg::kIdYes), c.yes) << c.what;
    EXPECT_EQ(IsControlEnabled(&dialog, CamCfgSetDlg::kIdDetail), c.detail) << c.what;
    EXPECT_EQ(ControlWidget(&dialog, CamCfgSetDlg::kIdMessage)->isHidden(), !c.messageShown) << c.what;
    EXPECT_EQ(ControlWidget(&dialog, CamCfgSetDlg::kIdIcon)->isHidden(), !c.messageShown) << c.what;
    const int shift = c.messageShown ? 0 : ControlWidget(&dialog, CamCfgSetDlg::kIdMessage)->geometry().bottom() + 1;
    EXPECT_EQ(dialog.height(), fullHeight - shift) << c.what;
    EXPECT_EQ(ControlWidget(&dialog, CamCfgSetDlg::kIdConfigList)->y(), listTop - shift) << c.what;
    EXPECT_EQ(ControlWidget(&dialog, CamCfgSetDlg::kIdYes)->size(), yesSize) << c.what;
    if (c.mode == "AUTO") {
      for (const auto& row : ListRows(dialog.ConfigList())) EXPECT_EQ(row[2], "AUTO") << c.what;
    }
  }
}

// A head text the dialog cannot read (a camera answering a placeholder, an entry of the wrong
// form, a list without its closing ',' or longer than any camera's) is named in the message
// area, which shows although nothing else is to be said; well-formed texts add nothing.
TEST(CamCfgSetDlg, AHeadTextItCannotReadIsNamedInTheMessage) {
  std::string nine;
  for (int port = 1; port <= 9; ++port) nine += PoRecord(port, "P1V1", port);
  const std::string longText(5000, 'x');
  const struct {
    const char* what;
    std::string camInfo, poInfo;
    std::string fault;  // a part of the line; empty: no line
  } cases[] = {
      {"well formed", kSetCamInfo, kSetPoInfo, ""},
      {"both empty", "", "", ""},
      {"placeholders", "0", "0", "from G_CAMINFO \"0\": its last entry does not end with ','"},
      {"no closing comma", kSetCamInfo, "1 P1V1 7 0", "from L_POINFO \"1 P1V1 7 0\": its last entry does not end with ','"},
      {"head type in lower case", kSetCamInfo, "1 p1v1 7 0,", "entry 1 is not \"port type id value\""},
      {"port entry in the configuration", "1 P1V1 7 0,", kSetPoInfo, "entry 1 is not \"unit port type id value\""},
      {"nine entries", kSetCamInfo, nine, "it holds 9 entries, more than 8"},
      {"a long text", kSetCamInfo, longText, "from L_POINFO \"" + std::string(80, 'x') + "...\""},
      // The records split an entry at each single blank: two blanks or a tab leave it unread.
      {"two blanks in an entry", kSetCamInfo, "1  P1V1 7 0,", "entry 1 is not \"port type id value\""},
      {"a tab in an entry", "1\t1 P1V1 7 0,", kSetPoInfo, "entry 1 is not \"unit port type id value\""},
      {"blanks around an entry", " 1 1 P1V1 7 0 ,", " 1 P1V1 7 0 ,", ""},
  };
  for (const auto& c : cases) {
    CamCfgTestDoc doc("Cam", "0042");
    doc.camInfo = c.camInfo;
    doc.poInfo = c.poInfo;
    CamCfgSetDlg dialog({&doc});
    dialog.EnsureInitialised();
    const std::string message = dialog.MessageText();
    if (c.fault.empty()) {
      EXPECT_EQ(message.find("cannot be read"), std::string::npos) << c.what << ": " << message;
      continue;
    }
    EXPECT_NE(message.find("The camera heads of 'Cam' cannot be read from"), std::string::npos) << c.what;
    EXPECT_NE(message.find(c.fault), std::string::npos) << c.what << ": " << message.substr(0, 300);
    EXPECT_LT(message.size(), 400u) << c.what;
    EXPECT_FALSE(ControlWidget(&dialog, CamCfgSetDlg::kIdMessage)->isHidden()) << c.what;
  }
}

TEST(CamCfgSetDlg, AnswersYesNoAndTheConfirmedDetailSetting) {
  CamCfgTestDoc two("Two", "0077");
  two.poInfo = "1 P1V1 1 0,2 P1V1 2 0,";
  two.camInfo = "1 1 P1V1 1 0,2 2 P1V1 2 0,";
  two.cfgEx = two.camInfo;
  struct Answer {
    int button;  // pressed on the update dialog
    int detailButton;  // pressed on the detail dialog, when it opens
    int result, mode;
    std::map<std::string, std::string> table;
  } answers[] = {
      {CamCfgSetDlg::kIdYes, 0, pelmora::kIdOk, CamCfgSetDlg::kResultYes, {}},
      {CamCfgSetDlg::kIdNo, 0, pelmora::kIdCancel, CamCfgSetDlg::kResultNo, {}},
      {CamCfgSetDlg::kIdDetail, pelmora::CamCfgDetailDlg::kIdYes, pelmora::kIdOk, CamCfgSetDlg::kResultDetail,
       {{"Two", "1 1 NONE 0 0,2 2 P1V1 2 1,"}}},
  };
  for (const Answer& a : answers) {
    int detailShown = 0;
    pelmora::UiHooks hooks;
    hooks.runModal = [&](QDialog& d) {
      if (auto* detail = dynamic_cast<pelmora::CamCfgDetailDlg*>(&d)) {
        ++detailShown;
        detail->List()->OpenEditorAt(detail->List()->visualRect(detail->List()->model()->index(0, 0)).center());
        detail->List()->Combo()->setCurrentText("none");  // port 1 left empty
        QApplication::processEvents();
        Control<QPushButton>(&d, a.detailButton)->click();
        return d.result();
      }
      Control<QPushButton>(&d, a.button)->click();
      return d.result() == 0 ? pelmora::kIdCancel : d.result();
    };
    pelmora::ScopedUiHooks scoped(hooks);
    CamCfgSetDlg dialog({&two});
    pelmora::ICameraConfigRun& run = dialog;
    EXPECT_EQ(run.DoModal(), a.result);
    EXPECT_EQ(run.Choice(), a.mode);
    EXPECT_EQ(run.NewConfigurations(), a.table);
    EXPECT_EQ(detailShown, a.button == CamCfgSetDlg::kIdDetail ? 1 : 0);
  }
}

TEST(CamCfgSetDlg, ControlBarShowsItOnlyWhenNeededAndAppliesTheAnswer) {
  pelmora::CZeloBar bar(pelmora::ZeloBarHosts{}, pelmora::ZeloBarControllers{});
  int made = 0;
  bar.createCameraConfig = [&made](const std::vector<CDevCtlDoc*>& docs) -> std::unique_ptr<pelmora::ICameraConfigRun> {
    ++made;
    return std::make_unique<CamCfgSetDlg>(docs);
  };
  int shown = 0;
  int press = CamCfgSetDlg::kIdYes;
  pelmora::UiHooks hooks;
  hooks.runModal = [&](QDialog& d) {
    if (auto* detail = dynamic_cast<pelmora::CamCfgDetailDlg*>(&d)) {
      Control<QPushButton>(detail, pelmora::CamCfgDetailDlg::kIdYes)->click();
      return d.result();
    }
    ++shown;
    Control<QPushButton>(&d, press)->click();
    return d.result();
  };
  pelmora::ScopedUiHooks scoped(hooks);
  platform::window::MessageBoxScript boxes;
  CamCfgTestDoc current("Cur", "0001"), stale("Old", "0002");
  current.camInfo = kSetCamInfo;
  current.poInfo = kSetPoInfo;
  stale.camInfo = "1 1 P1V1 7 0,";
  stale.poInfo = "1 P2V2 8 0,";
  stale.cfgEx = "1 1 P1V1 8 1,";
  EXPECT_EQ(bar.RunCameraConfiguration({&current}, false), 5) << "nothing to change: not shown";
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(bar.RunCameraConfiguration({&current, &stale}, false), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(current.applied + stale.applied, 2) << "Yes: every camera takes the heads connecting now";
  press = CamCfgSetDlg::kIdDetail;
  EXPECT_EQ(bar.RunCameraConfiguration({&stale}, true), 1);
  EXPECT_EQ(stale.configs, (std::vector<std::string>{"1 1 P1V1 1 1,"})) << "the detail table goes to its camera";
  press = CamCfgSetDlg::kIdNo;
  EXPECT_EQ(bar.RunCameraConfiguration({&stale}, true), 2);
  EXPECT_EQ(made, 4);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST(CamCfgSetDlg, ProgramHandsTheDialogsToTheControlBarsHosts) {
  pelmora::ShellServices& services = pelmora::shellServices();
  const auto savedHosts = services.extendCameraBarHosts;
  const auto savedCreated = services.mainFrameCreated;
  int earlier = 0;
  services.extendCameraBarHosts = [&](pelmora::ZeloBarHosts&) { ++earlier; };
  pelmora::RegisterCamCfgDialogs();
  pelmora::ZeloBarHosts hosts;
  services.extendCameraBarHosts(hosts);
  EXPECT_EQ(earlier, 1) << "the hosts made earlier stay";
  ASSERT_TRUE(hosts.cameraHeadCheck);
  ASSERT_TRUE(hosts.createBBCalc);
  CamCfgTestDoc p1("Cam", "0042", 1), p2("Cam", "0042", 2);
  for (CamCfgTestDoc* d : {&p1, &p2}) d->poInfo = kSetPoInfo;
  EXPECT_EQ(hosts.cameraHeadCheck({&p1, &p2}), 3);
  auto calc = hosts.createBBCalc({&p1}, 1234);
  ASSERT_NE(dynamic_cast<pelmora::CBaseDialog*>(calc.get()), nullptr);
  services.extendCameraBarHosts = savedHosts;
  services.mainFrameCreated = savedCreated;
}

}  // namespace
}  // namespace camcfg_test
