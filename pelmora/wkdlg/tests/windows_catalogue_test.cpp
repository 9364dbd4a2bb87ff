// The WK maintenance windows in the window catalogue (common/ui/testing/WindowCatalogue.h). Their
// texts exist in Japanese alone, whatever the session's language: the new-function evaluation
// dialog over a WK camera, and the three dialogs its buttons open as a user opens them (the
// custom image trigger and custom dynamic range of the recording group, the IP address
// setting), are checked in Japanese.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/wkdlg/IpAddressSettingDlg.h"
#include "pelmora/wkdlg/WkCustomDlgs.h"
#include "pelmora/wkdlg/WkNewFuncDlg.h"
#include "pelmora/wkdlg/tests/FakeWkCamera.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

std::string Id(int id) { return "id" + std::to_string(id); }

// The button of the dialog opens a window over it, which `check` checks; it is closed then.
void ButtonOpens(QWidget& dialog, int button, const std::function<void(QWidget& window)>& check) {
  SCOPED_TRACE(button);
  bool opened = false;
  uitest::OnNextModal([&](QWidget& window) {
    opened = true;
    check(window);
    static_cast<QDialog&>(window).reject();
  });
  auto* push = dialog.findChild<QPushButton*>(QString::fromStdString(Id(button)));
  ASSERT_NE(push, nullptr);
  QTest::mouseClick(push, Qt::LeftButton);
  EXPECT_TRUE(opened);
}

TEST(WkWindowCatalogue, NewFunctionDialogAndItsDialogsInJapanese) {
  uitest::UseToolkitLanguage(1041);
  platform::window::MessageBoxScript boxes;
  InstallWkCustomDialogs();
  wktest::FakeWkCamera camera;
  CWkNewFuncDlg dialog(&camera);
  dialog.EnsureInitialised();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The playback group's fields show the camera's values as it answers them (a method, a
  // count, a level).
  uitest::WindowCheckOptions values;
  for (int id : {2177, 2178, 2181, 2183, 2184, 2185, 2187, 2189, 2194, 2195}) {
    values.valueControls.insert(Id(id));
    values.dataControls.insert(Id(id));
  }
  ExpectInCatalogue<CWkNewFuncDlg>("pelmora", dialog, TextLanguage::kJapanese, {}, values);
  // The custom image trigger's labels are the camera's field names, as its template has them.
  uitest::WindowCheckOptions fields;
  for (int id : {CWKCstmImgTrgDlg::kTypeLabel, CWKCstmImgTrgDlg::kOverLabel, CWKCstmImgTrgDlg::kUnderLabel})
    fields.dataControls.insert(Id(id));
  ButtonOpens(dialog, CWkNewFuncDlg::IDC_REC_IT_CUSTOM, [&](QWidget& window) {
    ExpectInCatalogue<CWKCstmImgTrgDlg>("pelmora", window, TextLanguage::kJapanese, {}, fields);
  });
  ButtonOpens(dialog, CWkNewFuncDlg::IDC_REC_DRES_CUSTOM, [](QWidget& window) {
    ExpectInCatalogue<CWKCstmDresDlg>("pelmora", window, TextLanguage::kJapanese);
  });
  uitest::WindowCheckOptions address;
  address.valueControls.insert(Id(CIpAddressSettingDlg::IDC_MAC));
  ButtonOpens(dialog, CWkNewFuncDlg::IDC_IP_ADDRESS, [&](QWidget& window) {
    ExpectInCatalogue<CIpAddressSettingDlg>("pelmora", window, TextLanguage::kJapanese, {}, address);
  });
  EXPECT_TRUE(boxes.calls().empty());
  CWkNewFuncDlg::ImgTrgDialog() = nullptr;
  CWkNewFuncDlg::DresDialog() = nullptr;
  uitest::UseToolkitLanguage(0);
}

}  // namespace
}  // namespace pelmora
