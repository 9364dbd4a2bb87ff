// The application commands' windows in the window catalogue (common/ui/testing/WindowCatalogue.h),
// each in English and in Japanese: the About box from Help > About, and the choice of the items of
// the custom superimposition as the display settings open it.
#include <gtest/gtest.h>

#include <memory>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/appcmds/AboutDlg.h"
#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/PeripheryModule.h"
#include "pelmora/appcmds/SpiCustomDlg.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

TEST(AppCommandsWindowCatalogue, AboutAndSuperimposeItemsInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  const uitest::ScratchFolder folder("appcmds_catalogue");
  {
    testkit::DocViewWorld world(folder.path().string());
    CApplicationCommands* commands = AttachPeripheryToMainFrame(*world.manager, *world.frame);
    ASSERT_NE(commands, nullptr);
    uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
      uitest::OnNextModal([&](QWidget& window) {
        ExpectInCatalogue<CAboutDlg>("pelmora", window, language);
        static_cast<QDialog&>(window).accept();
      });
      commands->OnAppAbout();

      CSpiParam settings;
      CSpiParam edited = settings;
      CSpiCustomDlg dialog(edited, settings, [] {}, world.frame.get());
      uitest::OnNextModal([&](QWidget& window) {
        ExpectInCatalogue<CSpiCustomDlg>("pelmora", window, language);
        dialog.OnCancel();
      });
      dialog.DoModal();
    });
  }
}

}  // namespace
}  // namespace pelmora
