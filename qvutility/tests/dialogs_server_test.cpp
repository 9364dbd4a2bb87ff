// The utility's windows offscreen: the main dialog (the administrator rule for Password Setting,
// Return and Escape, the registry check), the password gate (a wrong password rests the button,
// a reversible code and a password file others may write shut the gate), Password Setting
// storing a hash, the camera selection (registered and default names, one camera, the duplicate
// warning), the network and video dialog's checks, the configuration-mode dialog, a
// configuration-mode job run from the main dialog against the QV stand-in, the firmware window
// in progress, and a second copy ending silently. Screenshots go to test-output/qvutility.

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/ui/ToolTipListCtrl.h"
#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowTexts.h"
#include "platform/com/activation.h"
#include "platform/window/SingleInstance.h"
#include "qvutility/tests/QvCameraFixture.h"
#include "qvutility/tests/SRecords.h"
#include "qvutility/ui/App.h"
#include "qvutility/ui/CameraSelect.h"
#include "qvutility/ui/PasswordDlgs.h"
#include "qvutility/ui/QvUtilityDlg.h"
#include "qvutility/ui/RFWriteDlg.h"
#include "qvutility/ui/SettingChangeDlg.h"
#include "qvutility/ui/SmallDlgs.h"
#include "ulvolib/Utility/IniFile.h"

namespace qvutility {
namespace {

namespace fs = std::filesystem;

std::string Samples() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::string folder = out ? out : QvTestEnv::Get().Folder("samples");
  fs::create_directories(folder);
  return folder;
}

void Shot(QWidget& w, const char* name) {
  w.show();
  QApplication::processEvents();
  w.grab().save(QString::fromStdString(Samples() + "/" + name));
}

void Key(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// A settings folder of its own per test.
std::string SettingsFile(const std::string& name, const std::string& text = {}) {
  const std::string folder = QvTestEnv::Get().Folder(name);
  const std::string path = folder + "/QVUtility.ini";
  std::ofstream(path, std::ios::trunc) << text;
  return path;
}

CQvUtilityDlg::Options OptionsFor(const std::string& settings, int admin) {
  CQvUtilityDlg::Options o;
  o.settingsPath = settings;
  o.administrator = [admin] { return admin; };
  return o;
}

TEST(QvMainDialog, PasswordSettingOnlyForAnAdministratorAndTheKeys) {
  QvTestEnv::Get();
  win::MessageBoxScript boxes;
  for (int admin : {0, -1, 1}) {
    CQvUtilityDlg dlg(OptionsFor(SettingsFile("main" + std::to_string(admin + 1)), admin));
    dlg.EnsureInitialised();
    EXPECT_EQ(dlg.Button(1015)->isEnabled(), admin == 1) << admin;
    dlg.EnableControls(false);
    dlg.EnableControls(true);
    EXPECT_EQ(dlg.Button(1015)->isEnabled(), admin == 1) << admin;
    if (admin == 1) Shot(dlg, "main_dialog.png");
    // Return on "Factory Set" and Escape do nothing; Return on "Exit" ends the dialog.
    dlg.Button(1003)->setFocus();
    Key(&dlg, Qt::Key_Return);
    Key(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.Busy());
    EXPECT_TRUE(dlg.isVisible() || admin != 1);
    dlg.Button(1014)->setFocus();
    Key(&dlg, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
  }
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;  // the server's key is complete
}

TEST(QvMainDialog, TheServerRegistryCheckShowsOnce) {
  QvTestEnv::Get();
  QvTestEnv::SetText(QvTestEnv::kV5Key, "TtCmdDb", "");
  win::MessageBoxScript boxes;
  {
    CQvUtilityDlg dlg(OptionsFor(SettingsFile("registry"), 1));
    dlg.EnsureInitialised();
    EXPECT_TRUE(dlg.Button(1000)->isEnabled());
  }
  QvTestEnv::SetText(QvTestEnv::kV5Key, "TtCmdDb", std::string(TVX_TTDB_DIR) + "/v5/ttcmd.csv");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Format(110, "ZELO_V5"));
}

// Answers the dialogs run modally with `answer`, the dialog's result.
pelmora::ScopedUiHooks AnswerDialogs(std::function<int(QDialog&)> answer) {
  pelmora::UiHooks hooks;
  hooks.runModal = std::move(answer);
  return pelmora::ScopedUiHooks(std::move(hooks));
}

TEST(QvMainDialog, PasswordGateAndPasswordSetting) {
  QvTestEnv::Get();
  bool ok = false;
  const std::string code = MakeStoredCode("Right1", ok);
  ASSERT_TRUE(ok);
  const std::string settings = SettingsFile("gate", "[Password]\nNeed=1\nPassCheck=0\nCode=" + code + "\n");
  CQvUtilityDlg dlg(OptionsFor(settings, 1));
  dlg.EnsureInitialised();
  std::string typed = "Wrong1";
  bool rested = false;
  auto hooks = AnswerDialogs([&](QDialog& d) {
    if (auto* p = dynamic_cast<CPasswordDlg*>(&d)) {
      p->Edit()->setText(QString::fromStdString(typed));
      p->OnOK();
      if (p->result() == win::IDOK) return win::IDOK;
      rested = !p->OkButton()->isEnabled() && p->Backoff().Delay().count() == 1000;
      return win::IDCANCEL;
    }
    return win::IDCANCEL;
  });
  win::MessageBoxScript boxes;
  EXPECT_FALSE(dlg.PasswordGate());
  EXPECT_TRUE(rested);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(111));
  typed = "Right1";
  EXPECT_TRUE(dlg.PasswordGate());

  // Password Setting with PassCheck 0: a new password alone, stored as a hash that verifies.
  typed = "Newer2";
  boxes.clear();
  dlg.OnPasswordSetting();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(116));
  const std::string stored = ulvo::RIniFile(settings).GetString("Password", "Code", "");
  EXPECT_TRUE(CheckPassword("Newer2", stored));
  EXPECT_EQ(stored.find("Newer2"), std::string::npos);
  EXPECT_TRUE(dlg.Button(1000)->isEnabled());
}

TEST(QvMainDialog, ABrokenCodeOrAnOpenPasswordFileShutsTheGate) {
  QvTestEnv::Get();
  std::string xored = "Secret1";
  for (char& c : xored) c = static_cast<char>(c ^ 0x2A);
  const std::string settings = SettingsFile("broken", "[Password]\nNeed=1\nCode=" + xored + "\n");
  win::MessageBoxScript boxes;
  {
    CQvUtilityDlg dlg(OptionsFor(settings, 1));
    dlg.EnsureInitialised();
    EXPECT_FALSE(dlg.PasswordGate());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, Text(301));
  }
  // Only a new password set by an administrator replaces the broken code.
  {
    CQvUtilityDlg dlg(OptionsFor(settings, 1));
    dlg.EnsureInitialised();
    int mode = -1;
    auto hooks = AnswerDialogs([&](QDialog& d) {
      auto* p = dynamic_cast<CPasswordDlg*>(&d);
      if (!p) return win::IDCANCEL;
      mode = p->windowTitle() == QString::fromStdString(Text(118)) ? CPasswordDlg::kNewPassword : CPasswordDlg::kVerify;
      p->Edit()->setText(QStringLiteral("Fresh3"));
      p->OnOK();
      return p->result();
    });
    boxes.clear();
    dlg.OnPasswordSetting();
    EXPECT_EQ(mode, CPasswordDlg::kNewPassword);
    EXPECT_TRUE(CheckPassword("Fresh3", ulvo::RIniFile(settings).GetString("Password", "Code", "")));
  }
  // A password file elsewhere that others may write: refused, never "no password".
  const std::string open = QvTestEnv::Get().Folder("open") + "/pw.ini";
  std::ofstream(open) << "[Password]\nNeed=1\nCode=\n";
  fs::permissions(open, fs::perms::all);
  boxes.clear();
  CQvUtilityDlg dlg(OptionsFor(SettingsFile("redirect", "[INI_Path]\nPath=" + open + "\n"), 1));
  dlg.EnsureInitialised();
  EXPECT_FALSE(dlg.PasswordGate());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Format(300, open.c_str()));
}

TEST(QvMainDialog, ADisconnectionWhileTheNetworkDialogIsOpenDisablesIt) {
  QvTestEnv::Get();
  CQvUtilityDlg dlg(OptionsFor(SettingsFile("cut"), 1));
  dlg.EnsureInitialised();
  dlg.SettingDialog().SetValues({"0011223344AA", "10.0.0.2", "255.255.255.0", "10.0.0.1", "NTSC"});
  win::MessageBoxScript boxes;
  dlg.SettingDialog().EnsureInitialised();
  dlg.SetSettingDialogOpen(true);
  dlg.Window().send(Msg::kDisconnected, win::MAKEWPARAM(0, 1), 0);
  EXPECT_FALSE(dlg.SettingDialog().Setting()->isEnabled());
  EXPECT_FALSE(dlg.SettingDialog().Address(1010)->isEnabled());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(131));
  // Event value 3 is ignored.
  dlg.SettingDialog().EnableInputs(true);
  dlg.Window().send(Msg::kDisconnected, win::MAKEWPARAM(0, 1), 3);
  EXPECT_TRUE(dlg.SettingDialog().Setting()->isEnabled());
  EXPECT_EQ(boxes.calls().size(), 1u);
}

TEST(QvPasswordDialogs, ChangeChecksAndUnknownModeCancels) {
  QvTestEnv::Get();
  bool ok = false;
  const std::string code = MakeStoredCode("Old1", ok);
  struct Case {
    const char *present, *fresh, *again;
    int message;
  } cases[] = {{"old1", "New1", "New1", 111}, {"Old1", "New-1", "New-1", 135},
               {"Old1", "New1", "New2", 112}, {"Old1", "New1", "New1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present + std::string("/") + c.fresh);
    win::MessageBoxScript boxes;
    CPasswordChgDlg dlg(code);
    dlg.EnsureInitialised();
    dlg.Present()->setText(c.present);
    dlg.NewPassword()->setText(c.fresh);
    dlg.Repeat()->setText(c.again);
    dlg.OnOK();
    if (c.message == 0) {
      EXPECT_TRUE(boxes.calls().empty());
      EXPECT_EQ(dlg.result(), win::IDOK);
      EXPECT_TRUE(CheckPassword("New1", dlg.StoredCode()));
    } else {
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].text, Text(c.message));
    }
  }
  CPasswordDlg unknown(code, 7);
  unknown.EnsureInitialised();
  unknown.OnOK();
  EXPECT_EQ(unknown.result(), win::IDCANCEL);
}

TEST(QvCameraSelection, NamesOneCameraAndTheDuplicateWarning) {
  QvTestEnv::Get();
  const std::string table = QvTestEnv::Get().Folder("table") + "/my table.tbl";
  std::ofstream(table) << "Left,10.0.0.1,qv5,21\nOther,10.0.0.2,jd6,4\n";
  CQvSettings settings(SettingsFile("select", "[DEVICE_TABLE]\nCOUNT=1\n1=qv5 ,DE-5\n"));
  settings.Read();
  std::vector<CZeloV5Device> found = {CZeloV5Device("qv5 ", 21, "127.0.0.1", 0xFFFF, 0, 1, 1, -1),
                                      CZeloV5Device("qv1 ", 7, "127.0.0.1", 0xFFFF, 0, 1, 1, -1)};
  for (auto& f : found) f.connected = 1;
  {
    CCameraSelect one(settings, table);
    one.SetCandidates(found, false);
    one.EnsureInitialised();
    ASSERT_EQ(one.List()->GetItemCount(), 2);
    EXPECT_EQ(one.List()->GetItemText(0, 0), "Left");
    EXPECT_EQ(one.List()->GetItemText(0, 1), "DE-5");
    EXPECT_EQ(one.List()->GetItemText(1, 0), "qv1 0007");
    // Both were reported as connected: image 1.
    EXPECT_EQ(one.List()->item(0, 0)->data(Qt::UserRole + 2).toInt(), 1);
    EXPECT_FALSE(one.List()->item(0, 0)->icon().isNull());
    EXPECT_FALSE(one.Ok()->isEnabled());
    one.List()->SetCheck(0, true);
    one.List()->SetCheck(1, true);
    EXPECT_FALSE(one.List()->GetCheck(0));  // one camera only
    EXPECT_TRUE(one.Ok()->isEnabled());
    Shot(one, "camera_selection.png");
    // Every column title whole, and each name beside its check box and icon.
    pelmora::uitest::ExpectWindowWhole(one, pelmora::uitest::TextLanguage::kEnglish, "camera_selection");
    for (int row = 0; row < one.List()->GetItemCount(); ++row) {
      QStyleOptionViewItem cell;
      cell.initFrom(one.List()->viewport());
      const int icon = one.List()->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, one.List());
      cell.decorationSize = QSize(icon, icon);
      const QModelIndex index = one.List()->model()->index(row, 0);
      EXPECT_GE(one.List()->columnWidth(0), one.List()->itemDelegate()->sizeHint(cell, index).width())
          << one.List()->GetItemText(row, 0);
    }
    one.OnOK();
    ASSERT_EQ(one.Result().size(), 1u);
    EXPECT_EQ(one.Result()[0].code, "qv1 ");
    // A click on the name or on the check box toggles the row like a click in another column;
    // one on the icon does not.
    auto click = [&](int row, int x) {
      const QRect cell = one.List()->visualItemRect(one.List()->item(row, 0));
      const QPointF at(cell.left() + x, cell.center().y());
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, one.List()->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(one.List()->viewport(), &event);
      }
    };
    click(0, one.List()->visualItemRect(one.List()->item(0, 0)).width() - 4);
    EXPECT_TRUE(one.List()->GetCheck(0));
    EXPECT_FALSE(one.List()->GetCheck(1));
    click(0, 5);  // on the check box
    EXPECT_FALSE(one.List()->GetCheck(0));
    click(0, 30);  // on the icon: nothing
    EXPECT_FALSE(one.List()->GetCheck(0));
  }
  // Two checked rows with the same address and CID: the warning; CANCEL keeps the dialog.
  found[1] = CZeloV5Device("qv5f", 21, "127.0.0.1", 0xFFFF, 0, 1, 1, -1);
  CCameraSelect several(settings, table);
  several.SetCandidates(found, true);
  several.EnsureInitialised();
  several.SelectAll(true);
  win::MessageBoxScript boxes;
  boxes.answer(win::IDCANCEL);
  several.OnOK();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, "Warning");
  EXPECT_EQ(boxes.calls()[0].text, Format(107, "Left", "qv5f0021"));
  EXPECT_TRUE(several.Result().empty());
  EXPECT_TRUE(several.List()->GetCheck(0));
  several.OnOK();  // answered with OK now
  EXPECT_EQ(several.Result().size(), 2u);

  // A camera found with head number 3, then one at the same address whose CID is 3: the second
  // is that camera's head and is not listed again; at another address it is.
  std::vector<CZeloV5Device> heads = {CZeloV5Device("qv5 ", 21, "10.0.0.9", 3, 0, 1, 1, -1),
                                            CZeloV5Device("qv1 ", 3, "10.0.0.9", 0xFFFF, 0, 1, 1, -1),
                                            CZeloV5Device("qv1 ", 3, "10.0.0.8", 0xFFFF, 0, 1, 1, -1)};
  // The one at 10.0.0.8 was not reported as connected: listed first, with image 0.
  heads[2].connected = 0;
  CCameraSelect headRows(settings, table);
  headRows.SetCandidates(heads, true);
  headRows.EnsureInitialised();
  ASSERT_EQ(headRows.List()->GetItemCount(), 2);
  EXPECT_TRUE(headRows.NoCameraText()->isHidden());
  EXPECT_EQ(headRows.List()->GetItemText(0, 2), "10.0.0.8");
  EXPECT_EQ(headRows.List()->item(0, 0)->data(Qt::UserRole + 2).toInt(), 0);
  EXPECT_EQ(headRows.List()->item(1, 0)->data(Qt::UserRole + 2).toInt(), 1);
}

TEST(QvSettingDialog, ChecksTheInputAndListsTheChanges) {
  QvTestEnv::Get();
  struct Case {
    const char *ip, *mask, *gateway;
    int video;
    std::string message;
  } cases[] = {
      {"224.0.0.1", "255.255.255.0", "10.0.0.1", 0, Text(125)},
      {"0.1.2.3", "255.255.255.0", "10.0.0.1", 0, Text(125)},
      {"10.0.0.2", "255.255.0.255", "10.0.0.1", 0, Text(124)},
      {"10.0.0.2", "255.255.255.255", "10.0.0.1", 0, Text(119)},
      {"10.0.0.2", "0.0.0.0", "10.0.0.1", 0, Text(124)},
      {"10.0.0.2", "255.255.255.0", "255.255.255.255", 0, Text(123)},
      // A text that is no address is told as such, naming it, whatever field it is in.
      {"127.0.0", "255.255.255.0", "10.0.0.1", 0, Format(212, "127.0.0")},
      {"a.0.0.1", "255.255.255.0", "10.0.0.1", 0, Format(212, "a.0.0.1")},
      {"10.0.0.2", "255.255.255.0x", "10.0.0.1", 0, Format(213, "255.255.255.0x")},
      {"10.0.0.2", "255.255.255.0", "300.0.0.0", 0, Format(214, "300.0.0.0")},
      {"10.0.0.2", "255.255.255.0", "10.0.0.1.5", 0, Format(214, "10.0.0.1.5")},
      {"10.0.0.2", "255.255.255.0", "10.-1.0.1", 0, Format(214, "10.-1.0.1")},
      {"10.0.0.2", "255.255.255.0", "10.0.0.1", 0, Text(134)},
      {"10.0.0.2", "255.255.255.0", "10.0.0.1", 1, Format(129, "NTSC", "PAL") + "\n" + Text(130)},
      {"10.0.0.2", "255.255.255.0", "", 0, Format(128, "10.0.0.1", "0.0.0.0") + "\n" + Text(130)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ip) + " " + c.mask + " " + c.gateway);
    CSettingChangeDlg dlg;
    dlg.SetValues({"0011223344AA", "10.0.0.2", "255.255.255.0", "10.0.0.1", "NTSC"});
    win::MessageBoxScript boxes;
    boxes.answer(win::IDYES);
    dlg.EnsureInitialised();
    EXPECT_EQ(dlg.Mac()->text(), QStringLiteral("00:11:22:33:44:AA"));
    dlg.Address(1010)->setText(c.ip);
    dlg.Address(1011)->setText(c.mask);
    dlg.Address(1012)->setText(c.gateway);
    dlg.Video()->setCurrentIndex(c.video);
    dlg.OnOK();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, c.message);
  }
  // What the camera gave cannot be shown: warnings on opening.
  CSettingChangeDlg odd;
  odd.SetValues({"0011223344AAB", "-1.-1.-1.-1", "255.255.255.0", "0.0.0.0", "SECAM"});
  win::MessageBoxScript boxes;
  odd.EnsureInitialised();
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, Text(113));
  EXPECT_EQ(boxes.calls()[1].text, Text(114));
  EXPECT_TRUE(odd.Mac()->text().isEmpty());
  odd.EnableInputs(false);
  EXPECT_FALSE(odd.Setting()->isEnabled());
  odd.EnableInputs(true);
  odd.Address(1010)->setText("192.168.1.20");
  Shot(odd, "network_dialog.png");
  // The title whole in the title bar, as every label and button.
  pelmora::uitest::ExpectWindowWhole(odd, pelmora::uitest::TextLanguage::kEnglish, "network_dialog");
}

TEST(QvCamcfgDialog, UnchangedAndUnknownModes) {
  QvTestEnv::Get();
  win::MessageBoxScript boxes;
  CCamcfgModeSetDlg manual("MANUAL");
  manual.EnsureInitialised();
  manual.OnOK();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(134));
  EXPECT_NE(manual.result(), win::IDOK);
  CCamcfgModeSetDlg unknown("");
  unknown.EnsureInitialised();
  EXPECT_TRUE(unknown.Manual()->isChecked());
  EXPECT_FALSE(unknown.Auto()->isEnabled());
  EXPECT_FALSE(unknown.Setting()->isEnabled());
}

TEST(QvSecondCopy, EndsSilently) {
  QvTestEnv::Get();
  platform::window::SingleInstance first(kProgramName);
  ASSERT_TRUE(first.Acquire());
  win::MessageBoxScript boxes;
  CQvUtilityApp second({});
  EXPECT_FALSE(second.InitInstance());
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_EQ(CQvUtilityApp({"\"/a b/T.tbl\""}).TablePath(), "/a b/T.tbl");
}

class QvMainDialogJobs : public QvJobs {};

TEST_F(QvMainDialogJobs, AConfigurationModeJobFromTheMainDialog) {
  host.reset();  // the dialog has its own host
  const std::string table = QvTestEnv::Get().Folder("jobtable") + "/TORMAVEX.tbl";
  std::ofstream(table) << "Bench camera,127.0.0.1,qv5,21\n";
  auto options = OptionsFor(SettingsFile("job", "[Password]\nNeed=0\n"), 1);
  options.tablePath = table;
  CQvUtilityDlg dlg(options);
  dlg.EnsureInitialised();
  std::vector<std::string> names;
  auto hooks = AnswerDialogs([&](QDialog& d) {
    if (auto* s = dynamic_cast<CCameraSelect*>(&d)) {
      for (int i = 0; i < s->List()->GetItemCount(); ++i) names.push_back(s->List()->GetItemText(i, 0));
      s->List()->SetCheck(0, true);
      s->OnOK();
      return s->result();
    }
    if (auto* m = dynamic_cast<CCamcfgModeSetDlg*>(&d)) {
      m->Manual()->setChecked(true);
      m->OnOK();
      return m->result();
    }
    return win::IDCANCEL;
  });
  win::MessageBoxScript boxes;
  dlg.StartJob(kJobCamcfgMode);
  for (int i = 0; i < 600 && dlg.Busy(); ++i) Pump(50ms);
  EXPECT_FALSE(dlg.Busy());
  EXPECT_EQ(names, (std::vector<std::string>{"Bench camera"}));
  EXPECT_EQ(camera->tt.Value("G_CAMCFGMODE"), "MANUAL");
  EXPECT_EQ(peer->SetNames().back(), "L_REBOOT");
  ASSERT_EQ(boxes.calls().size(), 1u);  // the confirmation of the reboot
  EXPECT_EQ(boxes.calls()[0].text, Text(202));
  EXPECT_TRUE(dlg.Button(1000)->isEnabled());
}

// With no camera running the search finds none: the selection says so in place of its empty
// list, OK stays disabled, and Cancel ends the job.
TEST_F(QvMainDialogJobs, NoCameraFoundIsToldInTheSelection) {
  host.reset();
  camera.reset();
  auto options = OptionsFor(SettingsFile("none", "[Password]\nNeed=0\n"), 1);
  CQvUtilityDlg dlg(options);
  dlg.EnsureInitialised();
  bool shown = false;
  auto hooks = AnswerDialogs([&](QDialog& d) {
    if (auto* s = dynamic_cast<CCameraSelect*>(&d)) {
      shown = true;
      EXPECT_EQ(s->List()->GetItemCount(), 0);
      EXPECT_FALSE(s->NoCameraText()->isHidden());
      EXPECT_EQ(s->NoCameraText()->text().toStdString(), Text(215));
      EXPECT_FALSE(s->Ok()->isEnabled());
      Shot(*s, "no_camera_found.png");
      return static_cast<int>(win::IDCANCEL);
    }
    return static_cast<int>(win::IDCANCEL);
  });
  win::MessageBoxScript boxes;
  dlg.StartJob(kJobCamcfgMode);
  for (int i = 0; i < 600 && dlg.Busy(); ++i) Pump(50ms);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(dlg.Busy());
}

// Without the V5 server no node can connect and no Connected ever comes: the job ends at once
// with the connection failure, and the dialog is idle again.
TEST_F(QvMainDialogJobs, AServerThatCannotBeCreatedEndsTheJob) {
  host.reset();
  const std::string server = fs::canonical(TVX_ZELOV5_SERVER).string();
  ASSERT_EQ(platform::com::unregisterServerLibrary(server), platform::com::S_OK);
  CQvUtilityDlg dlg(OptionsFor(SettingsFile("job-noserver", "[Password]\nNeed=0\n"), 1));
  dlg.EnsureInitialised();
  auto hooks = AnswerDialogs([&](QDialog& d) {
    if (auto* s = dynamic_cast<CCameraSelect*>(&d)) {
      s->List()->SetCheck(0, true);
      s->OnOK();
      return s->result();
    }
    return win::IDCANCEL;
  });
  win::MessageBoxScript boxes;
  dlg.StartJob(kJobCamcfgMode);
  for (int i = 0; i < 100 && dlg.Busy(); ++i) Pump(50ms);
  EXPECT_EQ(platform::com::registerServerLibrary(server), platform::com::S_OK);
  EXPECT_FALSE(dlg.Busy());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(115));
  EXPECT_TRUE(dlg.Button(1000)->isEnabled());
}

TEST_F(QvMainDialogJobs, TheNetworkDialogShowsTheCameraEachTime) {
  host.reset();
  CQvUtilityDlg dlg(OptionsFor(SettingsFile("job0", "[Password]\nNeed=0\n"), 1));
  dlg.EnsureInitialised();
  std::vector<std::string> shownVideo;
  auto hooks = AnswerDialogs([&](QDialog& d) {
    if (auto* s = dynamic_cast<CCameraSelect*>(&d)) {
      s->List()->SetCheck(0, true);
      s->OnOK();
      return s->result();
    }
    if (auto* n = dynamic_cast<CSettingChangeDlg*>(&d)) {
      shownVideo.push_back(n->Video()->currentText().toStdString());
      EXPECT_EQ(n->Address(1010)->text(), QStringLiteral("192.168.0.10"));
      n->Video()->setCurrentIndex(n->Video()->currentIndex() == 0 ? 1 : 0);
      n->OnOK();
      return n->result();
    }
    return win::IDCANCEL;
  });
  win::MessageBoxScript boxes;
  boxes.answer(win::IDYES);
  boxes.answer(win::IDYES);
  for (int run = 0; run < 2; ++run) {
    dlg.StartJob(kJobNetworkVideo);
    for (int i = 0; i < 600 && dlg.Busy(); ++i) Pump(50ms);
  }
  EXPECT_EQ(shownVideo, (std::vector<std::string>{"NTSC", "PAL"}));
  EXPECT_EQ(camera->tt.Value("G_VOUT"), "NTSC");
  EXPECT_EQ(Count("L_REBOOT"), 2);
}

// The network job as a user runs it, by clicks and keys: "Video Method & IP Address" clicked,
// the camera ticked in the selection, a new address and video method typed and chosen,
// SETTING clicked and the change confirmed. The camera holds the new network setting beside
// its own MAC address and the new video method, and was rebooted once.
TEST_F(QvMainDialogJobs, ANewAddressTypedInReachesTheCamera) {
  host.reset();
  CQvUtilityDlg dlg(OptionsFor(SettingsFile("job0-keys", "[Password]\nNeed=0\n"), 1));
  dlg.EnsureInitialised();
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  std::string shownMac;
  auto hooks = AnswerDialogs([&](QDialog& d) {
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    if (auto* s = dynamic_cast<CCameraSelect*>(&d)) {
      // A click on the row's name ticks it.
      QTest::mouseClick(s->List()->viewport(), Qt::LeftButton, {}, s->List()->visualItemRect(s->List()->item(0, 1)).center());
      EXPECT_TRUE(s->List()->GetCheck(0));
      QTest::mouseClick(s->findChild<QPushButton*>("id1"), Qt::LeftButton);
      return s->result();
    }
    if (auto* n = dynamic_cast<CSettingChangeDlg*>(&d)) {
      shownMac = n->findChild<QLabel*>("id1013")->text().toStdString();
      auto retype = [](QLineEdit* edit, const char* text) {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
      };
      retype(n->Address(1010), "192.168.7.21");
      retype(n->Address(1012), "192.168.7.1");
      n->Video()->setFocus();
      QTest::keyClick(n->Video(), Qt::Key_Down);  // NTSC to PAL
      QTest::mouseClick(n->Setting(), Qt::LeftButton);
      return n->result();
    }
    return win::IDCANCEL;
  });
  win::MessageBoxScript boxes;
  boxes.answer(win::IDYES);
  QTest::mouseClick(dlg.Button(1000), Qt::LeftButton);
  for (int i = 0; i < 600 && dlg.Busy(); ++i) Pump(50ms);
  EXPECT_FALSE(dlg.Busy());
  EXPECT_EQ(shownMac, "00:11:22:33:44:AA");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind(Format(126, "192.168.0.10", "192.168.7.21"), 0), 0u) << boxes.calls()[0].text;
  EXPECT_EQ(camera->tt.Value("G_ETHCFG"), "0011223344AA 192.168.7.21/255.255.255.0 192.168.7.1");
  EXPECT_EQ(camera->tt.Value("G_VOUT"), "PAL");
  EXPECT_EQ(Count("L_REBOOT"), 1);
}

TEST_F(QvJobs, TheFirmwareWindowInProgress) {
  ASSERT_TRUE(SearchAndConnect());
  peer->SetStuckMode("PROGRAM");
  const std::string text = testing::Record(0, 0, {'f', 'w'}) + "\n" + testing::Record(1, 0x1000, {1, 2, 3, 4}) + "\n" +
                           testing::Record(9, 0, {}) + "\n";
  CRFWriteDlg dlg(*host, ReadSFormatText(text).records, 1);
  dlg.EnsureInitialised();
  dlg.show();
  for (int i = 0; i < 200 && (dlg.Machine().StateNow() != CRFWriteMachine::kProgram || dlg.Machine().Step() < 1); ++i)
    Pump(50ms);
  ASSERT_EQ(dlg.Machine().StateNow(), CRFWriteMachine::kProgram);
  Pump(300ms);
  Shot(dlg, "firmware_dialog.png");
  EXPECT_EQ(dlg.findChild<QProgressBar*>(QStringLiteral("id1030"))->value(), 201);
}

}  // namespace
}  // namespace qvutility
