// The framework's dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese: the point list of a recording's measurement and its settings sheet
// (both pages) as the Measurement command and the list's Settings button open them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/docview/PointListDlg.h"
#include "pelmora/docview/ReticleCfgSheet.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/shell/CommonUiHooks.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

void UseCatalogueLanguage(int language) {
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

TEST(DocViewWindowCatalogue, PointListAndItsSettingsInEnglishAndInJapanese) {
  ProgramTexts texts;
  const fs::path dir = testkit::FreshTestFolder("catalogue");
  platform::window::MessageBoxScript boxes;
  {
    testkit::DocViewWorld world(dir.string());
    uitest::InBothLanguages(UseCatalogueLanguage, [&](TextLanguage language) {
      testkit::SyntheticDoc* doc = world.Open(language == TextLanguage::kJapanese ? "ja.pkv" : "en.pkv", 10);
      ASSERT_NE(doc, nullptr);
      const FramePos at{0, 0};
      ASSERT_TRUE(doc->StartMeasurement(&at));
      CPointListDlg* list = doc->PointList();
      ASSERT_NE(list, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
      // The pointer's coordinates are values.
      ExpectInCatalogue<CPointListDlg>("pelmora", *list, language, {}, {.valueControls = {"id1252", "id1254"}});
      uitest::OnNextModal([&](QWidget& window) {
        auto* tabs = window.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int page = 0; page < tabs->count(); ++page) {
          tabs->setCurrentIndex(page);
          QApplication::processEvents();
          ExpectInCatalogue<ReticleCfgSheet>("pelmora", window, language, std::to_string(page + 1));
        }
        static_cast<QDialog&>(window).reject();
      });
      list->OnSettings();
      doc->EndMeasurement(false);
      world.manager->OnCloseAll();
    });
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pelmora
