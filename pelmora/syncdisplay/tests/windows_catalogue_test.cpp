// The sync display's layout dialog in the window catalogue (common/ui/testing/WindowCatalogue.h),
// in English and in Japanese, as the sync display's frame presets it: the custom grid chosen, its
// rows and columns (values) editable.
#include <gtest/gtest.h>

#include <QTest>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "pelmora/syncdisplay/ThmbLayoutSetDlg.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

TEST(SyncDisplayWindowCatalogue, LayoutDialog) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    for (const int custom : {1, 0}) {
      CThmbLayoutSetDlg dialog;
      dialog.custom = custom;
      dialog.rows = 2;
      dialog.columns = 3;
      dialog.maximum = 16;
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      ExpectInCatalogue<CThmbLayoutSetDlg>("pelmora", dialog, language, custom ? "custom" : "auto");
    }
  });
}

}  // namespace
}  // namespace pelmora
