// The automatic record loop's status window in the window catalogue
// (common/ui/testing/WindowCatalogue.h), in English and in Japanese: as the program makes it for the
// control bar, once fresh and once with the texts the bar gives it at the start of a cycle.
#include <gtest/gtest.h>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/camdocs/autoseq/AutoSeqDlg.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

TEST(AutoSeqWindowCatalogue, StatusWindowInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  platform::window::WindowTarget bar([](platform::window::UINT, platform::window::WPARAM, platform::window::LPARAM) {
    return platform::window::LRESULT{0};
  });
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      CAutoSeqDlg dialog(bar.ref());
      dialog.ShowDialog();
      ExpectInCatalogue<CAutoSeqDlg>("pelmora", dialog, language, "fresh");
    }
    {
      // The bar's texts of the first of ten cycles: the loop's title, "Preview..." and the counter.
      CAutoSeqDlg dialog(bar.ref());
      dialog.SetTitle(LoadString(992));
      dialog.SetStepText(LoadString(624));
      dialog.SetCounter(LoadString(993), "1/10");
      dialog.ShowDialog();
      ExpectInCatalogue<CAutoSeqDlg>("pelmora", dialog, language, {}, {.valueControls = {"id1410"}});
    }
  });
}

}  // namespace
}  // namespace pelmora
