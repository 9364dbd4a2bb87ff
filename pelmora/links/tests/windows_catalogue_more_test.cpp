// The links' windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in English
// and in Japanese: the debug shell's window as the control bar makes it, with a request and its
// answer in the log, and the choice of an earlier information file of the measurement program.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/links/DbgShellIfDlg.h"
#include "pelmora/links/LkbHistoryDlg.h"
#include "pelmora/links/tests/LinksTestEnv.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace pelmora::links_test {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

struct SilentShellBar : IDbgShellBar {
  int SendDbgShellCommand(int, const std::string&) override { return 0; }
  std::string HeldDbgText() const override { return {}; }
  void ClearDbgText() override {}
};

TEST(LinksWindowCatalogue, ShellWindowAndHistoryChoiceInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  const std::string folder = FreshFolder("catalogue");
  const std::string a = folder + "a.ini", b = folder + "b.ini";
  WriteText(a, "[GENERAL]\nFILE=/rec/x.avi\nFCV=\nFNO=1\n");
  WriteText(b, "[GENERAL]\nFILE=/rec/x.avi\nFCV=\nFNO=2\n");
  const std::string history = folder + "lkb_history.txt";
  WriteText(history, "/rec/x.avi," + a + "\n/rec/x.avi," + b + "\n");
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      SilentShellBar bar;
      CDBGShellIfDlg window(bar, folder + "Pelmora.ini");
      ASSERT_TRUE(window.Create(""));
      window.AddLog("INIT,hello");
      window.AddLog("CARS,Re->,OK");
      window.show();
      ExpectInCatalogue<CDBGShellIfDlg>("pelmora", window, language);
    }
    {
      ScopedUiHooks hooks([&] {
        UiHooks h = GetUiHooks();
        h.runModal = [&](QDialog& dialog) {
          dialog.show();
          QApplication::processEvents();
          // The information files' names are data.
          ExpectInCatalogue<CLkbHistoryDlg>("pelmora", dialog, language);
          return 2;
        };
        return h;
      }());
      std::string chosen;
      CLkbHistoryDlg dialog(history, "/rec/x.avi");
      dialog.Choose(chosen);
    }
  });
}

}  // namespace
}  // namespace pelmora::links_test
