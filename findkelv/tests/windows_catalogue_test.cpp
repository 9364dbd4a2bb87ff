// The find dialog in the window catalogue (common/ui/testing/WindowCatalogue.h), in English and in
// Japanese, as a network search shows it: the list of the addresses looked for while the first
// of them is pinged.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include "common/ui/testing/WindowCatalogue.h"
#include "findkelv/FindListWindow.h"
#include "findkelv/FindTcpListDlg.h"
#include "findkelv/tests/FindKelvTestKit.h"

namespace findkelv::testing {
namespace {

using pelmora::uitest::ExpectInCatalogue;
using pelmora::uitest::TextLanguage;

// An echo service that checks the search's window at the first request.
class CheckingEcho : public ScriptedEcho {
 public:
  bool Echo(int handle, uint32_t address, std::optional<uint8_t> hopLimit, const std::string& payload,
            uint32_t timeoutMs) override {
    if (check && dlg && dlg->Window()) {
      QWidget& window = *dlg->Window();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
      check(window);
      check = nullptr;
    }
    return ScriptedEcho::Echo(handle, address, hopLimit, payload, timeoutMs);
  }
  CFindListDlg* dlg = nullptr;
  std::function<void(QWidget&)> check;
};

TEST(FindKelvWindowCatalogue, TheFindDialogInEnglishAndInJapanese) {
  int argc = 1;
  char name[] = "findkelv_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  int language = 0;
  pelmora::uitest::InBothLanguages([&](int id) { language = id; }, [&](TextLanguage shown) {
    CheckingEcho echo;
    echo.hops["127.0.0.1"] = 1;
    RecordingOwner owner;
    CFindTcpListDlg dlg(owner, echo);
    dlg.language = language;
    dlg.retries = 1;
    echo.dlg = &dlg;
    bool checked = false;
    echo.check = [&](QWidget& window) {
      // The network search's caption and column titles are the same in both variants.
      QTreeWidgetItem* titles = window.findChild<QTreeWidget*>("id202")->headerItem();
      EXPECT_EQ(window.windowTitle(), "TORMAVEX Serch");
      EXPECT_EQ(titles->text(0), "Host Name");
      EXPECT_EQ(titles->text(1), "Status");
      ExpectInCatalogue<CFindListWindow>("findkelv", window, shown, {},
                                         {.sameInBothLanguages = {"TORMAVEX Serch", "Host Name", "Status"}});
      checked = true;
    };
    Table table(std::vector<std::string>{"127.0.0.1", "10.0.0.2", "camera.local"});
    dlg.LoadTable(table.Simple());
    dlg.Run();
    EXPECT_TRUE(checked) << "the search showed no window";
  });
}

}  // namespace
}  // namespace findkelv::testing
