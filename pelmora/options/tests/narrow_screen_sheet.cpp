// The Options sheet with all its pages on a desk of 1280 x 1024, where its tabs need more than
// one row in either language: the tabs go into rows, each tab whole, the sheet no wider than the
// screen, and a click on a tab of the last row shows that tab's page; the sheet no taller than the
// screen either, its OK and Cancel on it. A program of its own: the screen is the process's.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>

#include "common/ui/UiHooks.h"
#include "common/ui/testing/DesktopScreen.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/options/OptionsCommand.h"
#include "pelmora/options/tests/OptionTestKit.h"
#include "pelmora/shell/CommonUiHooks.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "platform/window/TabRows.h"

namespace pelmora {
namespace {

constexpr int kNarrowWidth = 1280, kNarrowHeight = 1024;
constexpr int kAllPages = 18;

void UseNarrowScreenLanguage(int language) {
  const LangId lang = language == 0 ? kLangEnglish : static_cast<LangId>(language);
  SetCurrentLanguage(lang);
  InstallToolkitTranslation(*QApplication::instance(), lang);
}

// Options of a new installation, their files in `dir`.
AppOptions OptionsIn(const QTemporaryDir& dir) {
  AppOptions options;
  options.optionsPath = (dir.path() + "/Pelmora.ini").toStdString();
  std::ofstream(options.optionsPath) << "[OPTION]\n";
  options.ReadOptions(options.optionsPath);
  options.dataFolder = dir.path().toStdString();
  options.option.rootFolder = options.option.inputFolder = options.option.snapRootFolder =
      options.option.batchConvFolder = options.dataFolder;
  return options;
}

TEST(OptionsSheetOnANarrowScreen, TabsInRowsEachWholeAndATabOfTheLastRowShowsItsPage) {
  ScopedUiHooks kept{GetUiHooks()};
  InstallCommonUiHooks();
  SetConversionTextSource([](int id) { return LoadString(id); });
  uitest::InBothLanguages(UseNarrowScreenLanguage, [&](uitest::TextLanguage language) {
    QTemporaryDir dir;
    AppOptions options = OptionsIn(dir);
    testing::FakeOptionBar bar;
    OptionSheetEnv env;
    env.bar = &bar;
    env.tumblevoxEnable = true;  // every page
    platform::window::MessageBoxScript boxes;
    bool opened = false;
    ScopedUiHooks modal(testing::ScriptedModal([&](QDialog& dialog) {
      opened = true;
      auto& sheet = static_cast<COptionPropertySheetBase&>(dialog);
      sheet.show();
      QApplication::processEvents();
      const QRect screen = sheet.screen()->availableGeometry();
      ASSERT_EQ(screen.width(), kNarrowWidth);
      ASSERT_EQ(sheet.Tabs()->count(), kAllPages);
      EXPECT_LE(sheet.frameGeometry().width(), screen.width());
      platform::window::TabRows* rows = platform::window::tabRowsOf(*sheet.Tabs());
      ASSERT_NE(rows, nullptr) << "the tabs stayed in one row";
      EXPECT_GT(rows->rowCount(), 1);
      EXPECT_FALSE(sheet.Tabs()->tabBar()->isVisible());
      // Every tab whole, side by side in page order within a row, the selected tab's row next
      // to the page.
      for (int i = 0; i < rows->count(); ++i) {
        SCOPED_TRACE(rows->tabText(i).toStdString());
        EXPECT_TRUE(rows->rect().contains(rows->tabRect(i)));
        EXPECT_GE(rows->tabRect(i).width(), rows->tabSize(i).width());
        if (i > 0) {
          const QRect before = rows->tabRect(i - 1), at = rows->tabRect(i);
          EXPECT_TRUE(at.top() != before.top() || at.left() >= before.right() + 1);
        }
      }
      EXPECT_EQ(rows->tabRect(sheet.Tabs()->currentIndex()).bottom(), rows->rect().bottom());
      // The catalogue's check of the sheet: its texts, and every tab of its rows whole within
      // the window; the picture kept.
      uitest::ExpectInCatalogue<COptionPropertySheet>("pelmora", dialog, language, "screen-1280x1024");
      // A click on the last tab, in the last row, as a user does: its page shows and its row
      // comes next to the page.
      const int last = rows->count() - 1;
      ASSERT_NE(rows->tabRect(last).top(), rows->tabRect(sheet.Tabs()->currentIndex()).top()) << "the last tab in the selected tab's row";
      QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(last).center());
      QApplication::processEvents();
      EXPECT_EQ(sheet.Tabs()->currentIndex(), last);
      EXPECT_TRUE(sheet.Tabs()->widget(last)->isVisible());
      EXPECT_EQ(rows->tabRect(last).bottom(), rows->rect().bottom());
      uitest::ExpectInCatalogue<COptionPropertySheet>("pelmora", dialog, language,
                                                      "screen-1280x1024-" + std::to_string(last + 1));
      // The keys that turn the pages, from the page shown: Ctrl+Tab, Ctrl+PageDown, round the end.
      const int n = sheet.Tabs()->count();
      sheet.activateWindow();
      sheet.Tabs()->currentWidget()->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
      EXPECT_EQ(sheet.Tabs()->currentIndex(), (last + 1) % n);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
      EXPECT_EQ(sheet.Tabs()->currentIndex(), (last + 2) % n);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
      EXPECT_EQ(sheet.Tabs()->currentIndex(), (last + 1) % n);
      sheet.OnCancel();
    }));
    COptionsCommand command(options, env, {});
    command.ShowOptions(-1);
    EXPECT_TRUE(opened);
  });
  SetConversionTextSource(nullptr);
  SetCamParamTextSource(nullptr);
}

// The sheet's height on this desk: within the screen's available height, its OK and Cancel on the
// screen, and a click on Cancel closes it without taking a change made on a page.
TEST(OptionsSheetOnANarrowScreen, StaysWithinTheScreenHeightAndItsCancelCloses) {
  ScopedUiHooks kept{GetUiHooks()};
  InstallCommonUiHooks();
  SetConversionTextSource([](int id) { return LoadString(id); });
  uitest::InBothLanguages(UseNarrowScreenLanguage, [&](uitest::TextLanguage language) {
    QTemporaryDir dir;
    AppOptions options = OptionsIn(dir);
    // What the first page (GUI setup) sets, as the program holds it.
    const auto guiSetup = [&] {
      return std::tuple(options.option.basicMode, options.program.fcDispType, options.program.dlDispType,
                        options.option.oneConnectSettingDlg, options.option.itemToolBarSize, options.jdGuiCompatSaved);
    };
    const auto before = guiSetup();
    testing::FakeOptionBar bar;
    OptionSheetEnv env;
    env.bar = &bar;
    env.tumblevoxEnable = true;  // every page
    platform::window::MessageBoxScript boxes;
    bool opened = false, closed = false;
    ScopedUiHooks modal(testing::ScriptedModal([&](QDialog& dialog) {
      opened = true;
      auto& sheet = static_cast<COptionPropertySheetBase&>(dialog);
      sheet.show();
      QApplication::processEvents();
      const QRect screen = sheet.screen()->availableGeometry();
      ASSERT_EQ(screen.height(), kNarrowHeight);
      ASSERT_EQ(sheet.Tabs()->count(), kAllPages);
      // What each page asks, for the record of which page makes the sheet tall.
      for (int i = 0; i < sheet.Tabs()->count(); ++i) {
        QWidget* page = sheet.Tabs()->widget(i);
        std::printf("%s page %d \"%s\": minimum %dx%d, hint %dx%d\n", language == uitest::TextLanguage::kJapanese ? "ja" : "en", i,
                    sheet.Tabs()->tabText(i).toStdString().c_str(), page->minimumSizeHint().width(),
                    page->minimumSizeHint().height(), page->sizeHint().width(), page->sizeHint().height());
      }
      EXPECT_TRUE(screen.contains(sheet.frameGeometry())) << sheet.frameGeometry().y() << "+" << sheet.frameGeometry().height();
      for (const char* name : {"id1", "id2"}) {
        auto* button = sheet.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(screen.contains(onScreen)) << name << " at " << onScreen.y() << "+" << onScreen.height();
      }
      const std::string folder = std::getenv("TORMAVEX_TEST_OUTPUT") ? std::getenv("TORMAVEX_TEST_OUTPUT") : QDir::tempPath().toStdString();
      QDir().mkpath(QString::fromStdString(folder));
      sheet.grab().save(QString::fromStdString(folder + "/options-1280x1024-" +
                                               (language == uitest::TextLanguage::kJapanese ? "ja" : "en") + ".png"));
      // A change on the page shown, then Cancel clicked as a user does.
      QRadioButton* changed = nullptr;
      for (auto* choice : sheet.Tabs()->currentWidget()->findChildren<QRadioButton*>())
        if (!choice->isChecked() && choice->isEnabled() && choice->isVisible()) {
          changed = choice;
          break;
        }
      ASSERT_NE(changed, nullptr) << "no choice to change on the first page";
      QTest::mouseClick(changed, Qt::LeftButton, {}, QPoint(6, changed->height() / 2));
      ASSERT_TRUE(changed->isChecked());
      QTest::mouseClick(sheet.findChild<QAbstractButton*>(QStringLiteral("id2")), Qt::LeftButton);
      QApplication::processEvents();
      closed = !sheet.isVisible();
    }));
    COptionsCommand command(options, env, {});
    EXPECT_NE(command.ShowOptions(-1), 1);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(guiSetup() == before) << "Cancel took the page's change";
  });
  SetConversionTextSource(nullptr);
  SetCamParamTextSource(nullptr);
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  const pelmora::uitest::DesktopScreen screen(pelmora::kNarrowWidth, pelmora::kNarrowHeight);
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
