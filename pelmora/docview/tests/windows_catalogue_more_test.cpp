// The framework's dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese: the point list of a recording's measurement and its settings sheet
// (both pages) as the Measurement command and the list's Settings button open them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/docview/PointListDlg.h"
#include "pelmora/docview/ReticleCfgSheet.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

TEST(DocViewWindowCatalogue, PointListAndItsSettingsInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  const uitest::ScratchFolder folder("docview_catalogue");
  platform::window::MessageBoxScript boxes;
  {
    testkit::DocViewWorld world(folder.path().string());
    uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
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
}

}  // namespace
}  // namespace pelmora
