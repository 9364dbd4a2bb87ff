// The common find dialog: address normalisation, the rows of both table forms, and the dialog
// shown offscreen during a search (columns, rows, caption, screenshot), ending itself.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "findkelv/tests/FindKelvTestKit.h"

namespace findkelv::testing {
namespace {

TEST(FindListDlg, NormalizesOnlyDottedAddressesOfFourOctets) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"192.168.000.010", "192.168.0.10"},
      {"010.000.000.001", "10.0.0.1"},
      {" 10.1.2.3 ", "10.1.2.3"},
      {"255.255.255.255", "255.255.255.255"},
      // Anything else stays exactly as given.
      {"256.1.1.1", "256.1.1.1"},
      {"10..1.2.3", "10..1.2.3"},
      {"1.2.3.4.5", "1.2.3.4.5"},
      {"1.2.3", "1.2.3"},
      {"cam1.lab.example.org", "cam1.lab.example.org"},
      {"a.b.c.d", "a.b.c.d"},
      {"10.0.0.1a", "10.0.0.1a"},
      {"-1.2.3.4", "-1.2.3.4"},
      {"1.2.3.4.", "1.2.3.4."},
      {"99999999999.1.1.1", "99999999999.1.1.1"},
      {"", ""},
  };
  RecordingOwner owner;
  ScriptedDlg dlg(owner, 0);
  for (const auto& [in, out] : cases) {
    std::vector<char> buffer(in.begin(), in.end());
    buffer.push_back('\0');
    dlg.NormalizeAddress(buffer.data());
    EXPECT_STREQ(buffer.data(), out.c_str()) << in;
  }
  dlg.NormalizeAddress(nullptr);
}

TEST(FindListDlg, LoadsBothTableFormsWithTheirRowTexts) {
  RecordingOwner owner;
  ScriptedDlg dlg(owner, 0);
  Table simple(std::vector<std::string>{"010.000.000.001", "10.0.0.2"});
  dlg.LoadTable(simple.Simple());
  ASSERT_EQ(dlg.Entries().size(), 2u);
  EXPECT_EQ(dlg.RowText(dlg.Entries()[0]), "10.0.0.1");
  EXPECT_EQ(dlg.Entries()[1].index, 1);
  EXPECT_EQ(simple.Simple()[0].status, -1);

  Table ex(std::vector<std::vector<std::string>>{{"JDAB", "123", "010.0.0.7"}});
  ex.Extended()[0].serialNumber = nullptr;
  dlg.LoadTableEx(ex.Extended());
  ASSERT_EQ(dlg.Entries().size(), 1u);
  EXPECT_EQ(dlg.RowText(dlg.Entries()[0]), "JDAB ");
  EXPECT_EQ(ex.Extended()[0].status, kStatusUndecided);
  EXPECT_EQ(ex.Extended()[0].headCount, 99);
  EXPECT_STREQ(ex.Extended()[0].address, "10.0.0.7");

  dlg.LoadTable(nullptr);
  EXPECT_TRUE(dlg.Entries().empty());
}

TEST(FindListDlg, SearchesWithoutAWindowWhenThereIsNoApplication) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  RecordingOwner owner;
  ScriptedDlg dlg(owner, 0);
  bool windowSeen = true;
  dlg.onSearch = [&](ScriptedDlg& d) { windowSeen = d.Window() != nullptr; };
  Table table(std::vector<std::string>{"10.0.0.1", "127.0.0.1"});
  dlg.LoadTable(table.Simple());
  dlg.Run();
  EXPECT_FALSE(windowSeen);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:1", "ended"}));
}

TEST(FindListDlg, ShowsTheListDuringTheSearchAndEndsItself) {
  int argc = 1;
  char name[] = "findkelv_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  auto capture = [](ScriptedDlg& d, std::vector<std::string>& rows, std::vector<std::string>& header,
                    std::string& caption, const char* shot) {
    QDialog* window = d.Window();
    ASSERT_NE(window, nullptr);
    caption = window->windowTitle().toStdString();
    auto* list = window->findChild<QTreeWidget*>("id202");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(window->findChild<QPushButton*>("id201"), nullptr);
    for (int c = 0; c < list->columnCount(); ++c) {
      header.push_back(list->headerItem()->text(c).toStdString());
      EXPECT_EQ(list->columnWidth(c), 150);
    }
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
      rows.push_back(list->topLevelItem(r)->text(0).toStdString());
      EXPECT_TRUE(list->topLevelItem(r)->text(1).isEmpty());
    }
    if (shot) {
      const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
      if (out) {
        std::filesystem::create_directories(out);
        EXPECT_TRUE(window->grab().save(QString::fromStdString(std::string(out) + "/" + shot)));
      }
    }
  };

  RecordingOwner owner;
  std::vector<std::string> rows, header;
  std::string caption;
  {
    ScriptedDlg dlg(owner, 0);
    dlg.onSearch = [&](ScriptedDlg& d) { capture(d, rows, header, caption, "find-dialog.png"); };
    Table table(std::vector<std::string>{"010.000.000.001", "127.0.0.1", "camera.local"});
    dlg.LoadTable(table.Simple());
    dlg.Run();
    EXPECT_EQ(dlg.Window(), nullptr);
  }
  EXPECT_EQ(caption, "TORMAVEX Serch");
  EXPECT_EQ(header, (std::vector<std::string>{"Host Name", "Status"}));
  EXPECT_EQ(rows, (std::vector<std::string>{"10.0.0.1", "127.0.0.1", "camera.local"}));
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:1", "ended"}));

  // An empty extended table: two columns, no row, EndedFind once.
  owner.events.clear();
  rows.clear();
  header.clear();
  ScriptedDlg dlg(owner, 0);
  dlg.onSearch = [&](ScriptedDlg& d) { capture(d, rows, header, caption, nullptr); };
  Table empty(std::vector<std::vector<std::string>>{});
  dlg.LoadTableEx(empty.Extended());
  dlg.Run();
  EXPECT_EQ(header.size(), 2u);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(owner.events, (std::vector<std::string>{"ended"}));
}

TEST(FindListDlg, ComesInAnEnglishAndAJapaneseVariant) {
  int argc = 1;
  char name[] = "findkelv_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  struct Case {
    int language;
    std::string button, font;
  };
  for (const Case& c : {Case{1033, "Abort", "FixedSys"}, Case{1041, "中止", "ＭＳ Ｐゴシック"}}) {
    SCOPED_TRACE(c.language);
    RecordingOwner owner;
    ScriptedDlg dlg(owner, 0);
    dlg.language = c.language;
    std::string caption, status, button, font;
    dlg.onSearch = [&](ScriptedDlg& d) {
      caption = d.Window()->windowTitle().toStdString();
      status = d.Window()->findChild<QTreeWidget*>("id202")->headerItem()->text(1).toStdString();
      button = d.Window()->findChild<QPushButton*>("id201")->text().toStdString();
      font = d.Window()->font().family().toStdString();
    };
    Table table(std::vector<std::string>{"10.0.0.1"});
    dlg.LoadTable(table.Simple());
    dlg.Run();
    // The caption and the status column's title are the same in both variants.
    EXPECT_EQ(caption, "TORMAVEX Serch");
    EXPECT_EQ(status, "Status");
    EXPECT_EQ(button, c.button);
    EXPECT_EQ(font, c.font);
  }
}

TEST(FindListDlg, SearchesWithoutAWindowOnAThreadOtherThanTheApplications) {
  int argc = 1;
  char name[] = "findkelv_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  RecordingOwner owner;
  ScriptedDlg dlg(owner, 0);
  bool windowSeen = true;
  dlg.onSearch = [&](ScriptedDlg& d) { windowSeen = d.Window() != nullptr; };
  Table table(std::vector<std::string>{"10.0.0.1", "127.0.0.1"});
  dlg.LoadTable(table.Simple());
  // A caller's worker thread has no event loop of the application's: no window may live there.
  std::thread worker([&] { dlg.Run(); });
  worker.join();
  EXPECT_FALSE(windowSeen);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:1", "ended"}));
}

TEST(FindListDlg, TheAbortButtonStopsTheSearchAndEndsTheDialog) {
  int argc = 1;
  char name[] = "findkelv_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  RecordingOwner owner;
  std::vector<int32_t> probed;
  ScriptedDlg dlg(owner, 0, &probed);
  dlg.onSearch = [](ScriptedDlg& d) { d.Window()->findChild<QPushButton*>("id201")->click(); };
  Table table(std::vector<std::string>{"127.0.0.1"});
  dlg.LoadTable(table.Simple());
  dlg.Run();
  EXPECT_TRUE(probed.empty());
  EXPECT_TRUE(owner.events.empty());
  EXPECT_EQ(table.Simple()[0].status, -1);
}

}  // namespace
}  // namespace findkelv::testing
