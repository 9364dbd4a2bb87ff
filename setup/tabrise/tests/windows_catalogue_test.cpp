// Tabrise's window in the window catalogue (common/ui/testing/WindowCatalogue.h). Tabrise speaks
// Japanese alone, whatever the session's language: the progress window of a project's
// conversion, half-way, is checked in Japanese.
#include <QTest>
#include <gtest/gtest.h>

#include "common/ui/testing/WindowCatalogue.h"
#include "setup/tabrise/ConvertProgressDlg.h"

namespace tabrise {
namespace {

TEST(TabriseWindowCatalogue, TheProgressWindowInJapanese) {
  CConvertProgressDlg dlg(nullptr);
  dlg.ShowBar();
  dlg.SetPosition(50);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  pelmora::uitest::ExpectInCatalogue<CConvertProgressDlg>("setup", dlg, pelmora::uitest::TextLanguage::kJapanese);
}

}  // namespace
}  // namespace tabrise
