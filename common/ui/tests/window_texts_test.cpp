// The window check of the catalogue (common/ui/testing/WindowTexts.h) on small windows of its
// own: texts a program gives the same in both languages, file names inside Japanese text, and
// the string tables a window's English forms are taken from.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "common/ui/testing/WindowTexts.h"
#include "platform/window/TabRows.h"

namespace {

using pelmora::uitest::CheckWindowTexts;
using pelmora::uitest::TextLanguage;
using pelmora::uitest::WindowCheckOptions;

// A window of labels and buttons, each as wide as its text needs unless `narrow` names it.
class TextsWindow : public QDialog {
 public:
  TextsWindow(const QString& title, const QStringList& labels, const QStringList& buttons, const QString& narrow = {}) {
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    for (const QString& text : labels) column->addWidget(new QLabel(text, this));
    for (const QString& text : buttons) column->addWidget(new QPushButton(text, this));
    resize(600, 300);
    show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    if (!narrow.isEmpty())
      for (QLabel* label : findChildren<QLabel*>())
        if (label->text() == narrow) label->setFixedWidth(12);
  }
};

// Whether some finding names `text`.
bool Names(const std::vector<std::string>& findings, const std::string& text) {
  return std::any_of(findings.begin(), findings.end(),
                     [&](const std::string& f) { return f.find("\"" + text + "\"") != std::string::npos; });
}

TEST(WindowTexts, TextsGivenTheSameInBothLanguagesStandOnlyWhereListed) {
  TextsWindow window(QStringLiteral("TORMAVEX Serch"), {QStringLiteral("Scene No."), QStringLiteral("Frame Rate"), QStringLiteral("Trigger Time")},
                     {QStringLiteral("ｷｬﾝｾﾙ")}, QStringLiteral("Trigger Time"));
  // Without the list every one of them is in the other language.
  std::vector<std::string> findings = CheckWindowTexts(window, TextLanguage::kJapanese);
  for (const char* text : {"TORMAVEX Serch", "Scene No.", "Frame Rate", "Trigger Time"}) EXPECT_TRUE(Names(findings, text)) << text;
  EXPECT_TRUE(Names(CheckWindowTexts(window, TextLanguage::kEnglish), "ｷｬﾝｾﾙ"));

  // Listed, a text stands in either language; the others are checked as before, and a listed
  // text is still cut where its control is too narrow.
  const WindowCheckOptions options{.sameInBothLanguages = {"TORMAVEX Serch", "Scene No.", "ｷｬﾝｾﾙ", "Trigger Time"}};
  findings = CheckWindowTexts(window, TextLanguage::kJapanese, options);
  EXPECT_FALSE(Names(findings, "TORMAVEX Serch"));
  EXPECT_FALSE(Names(findings, "Scene No."));
  EXPECT_TRUE(Names(findings, "Frame Rate"));
  std::vector<std::string> trigger;
  std::copy_if(findings.begin(), findings.end(), std::back_inserter(trigger),
               [](const std::string& f) { return f.find("Trigger Time") != std::string::npos; });
  ASSERT_EQ(trigger.size(), 1u);
  EXPECT_NE(trigger[0].find("is cut off"), std::string::npos) << trigger[0];
  EXPECT_FALSE(Names(CheckWindowTexts(window, TextLanguage::kEnglish, options), "ｷｬﾝｾﾙ"));
}

TEST(WindowTexts, AFileNameInsideAJapaneseSentenceIsNotEnglish) {
  const struct {
    const char* text;
    bool english;
  } cases[] = {
      {"異なるバージョンのDevelix.dllがインストールされています。 ", false},
      {"設定をsetting.prmに書きました。", false},
      {"ファイルをSaveできません。", true},
      {"異なるバージョンのDevelix.dll file がインストールされています。", true},
  };
  for (const auto& c : cases) {
    TextsWindow window(QStringLiteral("確認"), {QString::fromUtf8(c.text)}, {});
    const std::vector<std::string> findings = CheckWindowTexts(window, TextLanguage::kJapanese);
    EXPECT_EQ(std::any_of(findings.begin(), findings.end(), [](const std::string& f) { return f.find("is English") != std::string::npos; }),
              c.english)
        << c.text;
  }
}

// In Japanese a text is blamed as the English form of a Japanese one by the string tables of the
// window's program and of the libraries it shows texts of, not by another program's: "STOP" has
// a Japanese text in the main program's table alone, "SETTING" in the utility's, which the main
// program is built with. A window of no program, or of common/, is checked against every table.
TEST(WindowTexts, EnglishFormsCountByTheTablesOfTheWindowsProgram) {
  TextsWindow window(QStringLiteral("確認"), {QStringLiteral("STOP"), QStringLiteral("SETTING")}, {});
  const auto englishForm = [](const std::vector<std::string>& findings, const std::string& text) {
    return std::any_of(findings.begin(), findings.end(), [&](const std::string& f) {
      return f.find("\"" + text + "\" is the English form of") != std::string::npos;
    });
  };
  const struct {
    const char* program;
    bool stop, setting;
  } cases[] = {
      {"pelmora", true, true}, {"qvutility", false, true}, {"difalo", false, false},
      {"zeloax3", false, false}, {"common", true, true}, {"", true, true},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> findings = CheckWindowTexts(window, TextLanguage::kJapanese, {}, c.program);
    EXPECT_EQ(englishForm(findings, "STOP"), c.stop) << c.program;
    EXPECT_EQ(englishForm(findings, "SETTING"), c.setting) << c.program;
  }
}

// A sheet whose tabs stand in rows hides its own tab bar: the texts the rows show are still
// checked for their language.
TEST(WindowTexts, TabTextsOfASheetInRowsAreCheckedForTheirLanguage) {
  QDialog window;
  window.setWindowTitle(QStringLiteral("オプション"));
  auto* tabs = new QTabWidget(&window);
  (new QVBoxLayout(&window))->addWidget(tabs);
  tabs->addTab(new QWidget, QStringLiteral("同期設定"));
  tabs->addTab(new QWidget, QStringLiteral("Connection Settings"));
  ASSERT_NE(platform::window::putTabsInRows(*tabs), nullptr);
  window.resize(600, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_FALSE(tabs->tabBar()->isVisibleTo(&window));
  const std::vector<std::string> findings = CheckWindowTexts(window, TextLanguage::kJapanese);
  EXPECT_TRUE(Names(findings, "Connection Settings")) << ::testing::PrintToString(findings);
  EXPECT_FALSE(Names(findings, "同期設定"));
}

}  // namespace
