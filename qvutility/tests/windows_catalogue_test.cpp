// QVUtility's windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese: the main dialog, and what its buttons open as a user clicks them
// against the QV stand-in: the password gate and Password Setting, the camera selection and the
// network and video dialog of "Video and IPAddress setting", the configuration-mode dialog, the
// firmware file's open dialog, the version information; the firmware window directly, with the
// camera connected. The VOKA Eye's initial setting is in voka_server_test.cpp.
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "common/ui/ToolTipListCtrl.h"
#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "qvutility/core/Password.h"
#include "qvutility/tests/QvCameraFixture.h"
#include "qvutility/tests/SRecords.h"
#include "qvutility/ui/CameraSelect.h"
#include "qvutility/ui/PasswordDlgs.h"
#include "qvutility/ui/QvUtilityDlg.h"
#include "qvutility/ui/RFWriteDlg.h"
#include "qvutility/ui/SettingChangeDlg.h"
#include "qvutility/ui/SmallDlgs.h"

namespace qvutility {
namespace {

using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::InBothLanguages;
using pelmora::uitest::TextLanguage;


class QvWindowCatalogue : public QvJobs {
 protected:
  std::string Settings(const std::string& name, const std::string& text) {
    const std::string path = QvTestEnv::Get().Folder(name) + "/QVUtility.ini";
    std::ofstream(path, std::ios::trunc) << text;
    return path;
  }
  CQvUtilityDlg::Options Options(const std::string& settingsPath) {
    CQvUtilityDlg::Options o;
    o.settingsPath = settingsPath;
    o.administrator = [] { return 1; };
    return o;
  }
  void Wait(CQvUtilityDlg& dlg) {
    for (int i = 0; i < 600 && dlg.Busy(); ++i) Pump(50ms);
    EXPECT_FALSE(dlg.Busy());
  }
};

// Each dialog the main dialog runs, shown, checked and ended by `answer`'s button.
struct Shown {
  TextLanguage language;
  std::vector<std::string> seen;
  std::function<int(QDialog&)> answer;  // the dialog's end after its check; unset: CANCEL
};

pelmora::ScopedUiHooks CheckEachDialog(Shown& shown) {
  pelmora::UiHooks hooks;
  hooks.runModal = [&shown](QDialog& d) {
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    if (dynamic_cast<CPasswordChgDlg*>(&d)) {
      ExpectInCatalogue<CPasswordChgDlg>("qvutility", d, shown.language);
    } else if (auto* password = dynamic_cast<CPasswordDlg*>(&d)) {
      ExpectInCatalogue<CPasswordDlg>("qvutility", d, shown.language, password->windowTitle() == QString::fromStdString(Text(405)) ? "gate" : "new");
    } else if (dynamic_cast<CCameraSelect*>(&d)) {
      ExpectInCatalogue<CCameraSelect>("qvutility", d, shown.language);
    } else if (dynamic_cast<CSettingChangeDlg*>(&d)) {
      ExpectInCatalogue<CSettingChangeDlg>("qvutility", d, shown.language);
    } else if (dynamic_cast<CCamcfgModeSetDlg*>(&d)) {
      ExpectInCatalogue<CCamcfgModeSetDlg>("qvutility", d, shown.language);
    } else if (dynamic_cast<CAboutDlg*>(&d)) {
      ExpectInCatalogue<CAboutDlg>("qvutility", d, shown.language);
    } else {
      ADD_FAILURE() << "a window outside the catalogue: " << typeid(d).name();
    }
    shown.seen.push_back(pelmora::uitest::ClassNameOf(typeid(d)));
    if (shown.answer) return shown.answer(d);
    d.reject();
    return win::IDCANCEL;
  };
  return pelmora::ScopedUiHooks(std::move(hooks));
}

TEST_F(QvWindowCatalogue, EveryWindowInEnglishAndInJapanese) {
  host.reset();  // the main dialog has a host of its own
  bool ok = false;
  const std::string code = MakeStoredCode("Right1", ok);
  ASSERT_TRUE(ok);
  InBothLanguages(SetLanguage, [&](TextLanguage language) {
    win::MessageBoxScript boxes;
    Shown shown{language, {}, {}};
    auto hooks = CheckEachDialog(shown);
    {
      // The main dialog with its password: the gate before a job, then Password Setting (a new
      // password alone).
      CQvUtilityDlg dlg(Options(Settings("catalogue-gate", "[Password]\nNeed=1\nPassCheck=0\nCode=" + code + "\n")));
      dlg.EnsureInitialised();
      dlg.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
      ExpectInCatalogue<CQvUtilityDlg>("qvutility", dlg, language);
      QTest::mouseClick(dlg.Button(1005), Qt::LeftButton);
      Wait(dlg);
      QTest::mouseClick(dlg.Button(1015), Qt::LeftButton);
      // The version information of the dialog's menu.
      for (QAction* action : dlg.actions())
        if (action->objectName() == "about") action->trigger();
    }
    {
      // Password Setting with PassCheck 1: the change of the present password.
      CQvUtilityDlg dlg(Options(Settings("catalogue-change", "[Password]\nNeed=0\nPassCheck=1\nCode=" + code + "\n")));
      dlg.EnsureInitialised();
      dlg.show();
      QTest::mouseClick(dlg.Button(1015), Qt::LeftButton);
    }
    {
      // "Video and IPAddress setting" and "Camera configuration mode setting": the camera ticked
      // in the selection, then the job's own dialog.
      CQvUtilityDlg dlg(Options(Settings("catalogue-jobs", "[Password]\nNeed=0\n")));
      dlg.EnsureInitialised();
      dlg.show();
      shown.answer = [](QDialog& d) {
        if (auto* s = dynamic_cast<CCameraSelect*>(&d)) {
          s->List()->SetCheck(0, true);
          s->OnOK();
          return s->result();
        }
        d.reject();
        return win::IDCANCEL;
      };
      for (int button : {1000, 1005}) {
        QTest::mouseClick(dlg.Button(button), Qt::LeftButton);
        Wait(dlg);
      }
      shown.answer = nullptr;
      // The firmware file's open dialog, closed.
      bool opened = false;
      QTimer::singleShot(0, [&] {
        for (int i = 0; i < 200 && !opened; ++i) {
          if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ExpectInCatalogue<QFileDialog>("qvutility", *files, language, "firmware_file");
            opened = true;
            files->reject();
            break;
          }
          QTest::qWait(50);
        }
      });
      QTest::mouseClick(dlg.Button(1002), Qt::LeftButton);
      EXPECT_TRUE(opened);
    }
    const std::vector<std::string> expected = {"CPasswordDlg", "CPasswordDlg", "CAboutDlg", "CPasswordChgDlg",
                                               "CCameraSelect", "CSettingChangeDlg", "CCameraSelect", "CCamcfgModeSetDlg"};
    EXPECT_EQ(shown.seen, expected);
  });
}

// The firmware window while it writes, with the camera connected.
TEST_F(QvWindowCatalogue, TheFirmwareWindowInEnglishAndInJapanese) {
  ASSERT_TRUE(SearchAndConnect());
  peer->SetStuckMode("PROGRAM");
  const std::string text = testing::Record(0, 0, {'f', 'w'}) + "\n" + testing::Record(1, 0x1000, {1, 2, 3, 4}) + "\n" +
                           testing::Record(9, 0, {}) + "\n";
  InBothLanguages(SetLanguage, [&](TextLanguage language) {
    CRFWriteDlg dlg(*host, ReadSFormatText(text).records, 1);
    dlg.EnsureInitialised();
    dlg.show();
    for (int i = 0; i < 200 && (dlg.Machine().StateNow() != CRFWriteMachine::kProgram || dlg.Machine().Step() < 1); ++i)
      Pump(50ms);
    ExpectInCatalogue<CRFWriteDlg>("qvutility", dlg, language);
  });
}

}  // namespace
}  // namespace qvutility
