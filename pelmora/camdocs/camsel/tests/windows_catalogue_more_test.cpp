// The lens-control link's window in the window catalogue (common/ui/testing/WindowCatalogue.h), in
// English and in Japanese: the window the link makes when the JD cameras have connected (it runs
// hidden; shown here with a lens-control program's request and the answer in its log).
#include <gtest/gtest.h>

#include <string>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/camdocs/camsel/LensCtrlIfDlg.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

struct QuietLensBar : ILensCtrlBar {
  int SendAuxPortWord(const std::string&, std::string&) override { return 1; }
  void ReportAuxFailure(const std::string&) override {}
};

TEST(LensLinkWindowCatalogue, LinkWindowInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    QuietLensBar bar;
    CLensCtrlIfDlg window(bar);
    ASSERT_TRUE(window.Create(""));
    window.AddLog("INIT");
    window.AddLog("OK");
    window.show();
    ExpectInCatalogue<CLensCtrlIfDlg>("pelmora", window, language);
    window.hide();
  });
}

}  // namespace
}  // namespace pelmora
