// Difalo's windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese: the main window and the two dialogs its buttons open, Register
// Camera's registration and Connect's camera selection, on a camera table in a temporary install
// folder with the discovery stand-in registered as "FindKelv.CFindKelvCtrl".
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "difalo/core/DifaloApp.h"
#include "difalo/core/Texts.h"
#include "difalo/tests/DifaloTestEnv.h"
#include "difalo/ui/CameraAddDlg.h"
#include "difalo/ui/CameraSelect.h"
#include "difalo/ui/DifaloDlg.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"

namespace difalo {
namespace {

using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::TextLanguage;
using testing::DifaloTestEnv;
using testing::WriteFileText;
namespace win = platform::window;


TEST(DifaloWindowCatalogue, EveryWindowInEnglishAndInJapanese) {
  DifaloTestEnv& env = DifaloTestEnv::Get();
  ASSERT_TRUE(platform::com::succeeded(
      platform::com::registerServerLibrary(std::filesystem::canonical(TVX_DIFALO_FAKE_FINDKELV).string())));
  const std::string install = env.Folder("install-catalogue");
  DifaloTestEnv::SetText("SOFTWARE\\vey\\Quorvel", "INSTALLDIR", install);
  WriteFileText(install + "/TORMAVEX.tbl", "near,127.0.0.5,jdt4,1\nfar,10.1.2.3,jdt4,3\nunit,127.0.0.6,jdp5,2\n");
  pelmora::uitest::InBothLanguages(SetLanguage, [&](TextLanguage language) {
    CDifaloApp app(install + "/Difalo.ini");
    app.connectType = 0;
    app.downloadFile = install + "/diagnosis.pkv";
    app.logSaveFolder = install;
    win::MessageBoxScript boxes;
    CDifaloDlg::Options options;
    options.attachControl = [](CZeloCtl&) { return false; };  // no camera control: nothing connects
    CDifaloDlg dlg(options);
    dlg.EnsureInitialised();
    dlg.show();
    dlg.resize(900, 560);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ExpectInCatalogue<CDifaloDlg>("difalo", dlg, language);

    std::vector<std::string> seen;
    pelmora::UiHooks hooks;
    hooks.runModal = [&](QDialog& d) {
      d.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
      if (auto* select = dynamic_cast<CCameraSelect*>(&d)) {
        // The search fills the list after the dialog opened.
        for (int i = 0; i < 100 && select->List()->GetItemCount() == 0; ++i)
          QApplication::processEvents(QEventLoop::AllEvents, 20);
        ExpectInCatalogue<CCameraSelect>("difalo", d, language);
      } else if (dynamic_cast<CCameraAddDlg*>(&d)) {
        ExpectInCatalogue<CCameraAddDlg>("difalo", d, language);
      } else {
        ADD_FAILURE() << "a window outside the catalogue: " << typeid(d).name();
      }
      seen.push_back(pelmora::uitest::ClassNameOf(typeid(d)));
      return win::IDCANCEL;
    };
    pelmora::ScopedUiHooks scoped(std::move(hooks));
    QTest::mouseClick(dlg.Button(1005), Qt::LeftButton);  // Register Camera
    QTest::mouseClick(dlg.Button(1006), Qt::LeftButton);  // Connect
    EXPECT_EQ(seen, (std::vector<std::string>{"CCameraAddDlg", "CCameraSelect"}));
    dlg.OnCancel();
  });
  DifaloTestEnv::DeleteValue("SOFTWARE\\vey\\Quorvel", "INSTALLDIR");
}

}  // namespace
}  // namespace difalo
