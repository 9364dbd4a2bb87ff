// The application commands' windows in the window catalogue (common/ui/testing/WindowCatalogue.h),
// each in English and in Japanese: the About box from Help > About, and the choice of the items of
// the custom superimposition as the display settings open it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>

#include <filesystem>
#include <memory>

#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/appcmds/AboutDlg.h"
#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/PeripheryModule.h"
#include "pelmora/appcmds/SpiCustomDlg.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/shell/CommonUiHooks.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

void UseLanguage(int language) {
  const LangId lang = language == 0 ? kLangEnglish : static_cast<LangId>(language);
  SetCurrentLanguage(lang);
  InstallToolkitTranslation(*QApplication::instance(), lang);
}

// The texts the program's start gives the shared windows (the string tables).
struct ProgramTexts {
  ScopedUiHooks kept{GetUiHooks()};
  ProgramTexts() {
    InstallCommonUiHooks();
  }
  ~ProgramTexts() {
    SetCamParamTextSource(nullptr);
  }
};

TEST(AppCommandsWindowCatalogue, AboutAndSuperimposeItemsInEnglishAndInJapanese) {
  ProgramTexts texts;
  const fs::path dir = fs::path(::testing::TempDir()) / ("appcmds_catalogue_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    testkit::DocViewWorld world(dir.string());
    CApplicationCommands* commands = AttachPeripheryToMainFrame(*world.manager, *world.frame);
    ASSERT_NE(commands, nullptr);
    uitest::InBothLanguages(UseLanguage, [&](TextLanguage language) {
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
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pelmora
