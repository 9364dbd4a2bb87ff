// Gatevo's windows in the window catalogue (common/ui/testing/WindowCatalogue.h). Gatevo speaks
// Japanese alone, whatever the session's language: its window and the Yes/No question of its
// update, shown as the program shows it (the toolkit's box), are checked in Japanese.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/ui/testing/WindowCatalogue.h"
#include "platform/board/tests/BoardTestSupport.h"
#include "platform/setupapi/tests/SetupTestSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "setup/gatevo/GatevoWindow.h"

namespace gatevo {
namespace {

namespace fs = std::filesystem;
namespace win = platform::window;
using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::TextLanguage;

TEST(GatevoWindowCatalogue, WindowAndQuestionInJapanese) {
  setup_test::TempFolder folder;
  const char* library = std::getenv("TORMAVEX_KTRB_DIR");
  ASSERT_NE(library, nullptr);
  fs::create_symlink(fs::path(library) / "KTRB.so", folder.path() / "KTRB.so");
  setup_test::WriteFile(folder.path() / "GATEVO.INI", "logic.pld\r\n");
  setup_test::WriteFile(folder.path() / "logic.pld", board_test::logicFileText(board_test::logicImage(200, 2)));
  // The boxes as the program shows them, their buttons in Japanese as its start puts them.
  win::installQtSupport();
  win::useToolkitLanguage(1041);
  CGatevoWindow window(folder.path().string());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ExpectInCatalogue<CGatevoWindow>("setup", window, TextLanguage::kJapanese);
  QPushButton* start = window.Dialog()->Button(1111);
  ASSERT_TRUE(start->isEnabled());
  bool asked = false;
  pelmora::uitest::OnNextModal([&](QWidget& box) {
    asked = true;
    ExpectInCatalogue<QMessageBox>("setup", box, TextLanguage::kJapanese, "gatevo-ask-start");
    auto* message = qobject_cast<QMessageBox*>(&box);
    ASSERT_NE(message, nullptr);
    QTest::mouseClick(message->button(QMessageBox::No), Qt::LeftButton);
  });
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(window.Dialog()->UpdateRunning());
  win::useToolkitLanguage(0);
  win::removeQtSupport();
}

}  // namespace
}  // namespace gatevo
