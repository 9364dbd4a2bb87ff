// String tables: the text format, both compiled-in tables and the language choice.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <regex>
#include <set>

#include "pelmora/shell/FormatText128.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/src/StringTableParser.h"

namespace pelmora {
namespace {

using detail::ParseStringTable;
using detail::StringTableData;

TEST(StringTableFormat, ReadsEntriesWithEscapesAndBlanksKept) {
  StringTableData data;
  std::string error;
  ASSERT_TRUE(ParseStringTable("# comment\n[strings]\n144=  X : ----.--  \r\n"
                               "662=a\\nb\\tc\\\\d\n\n[menus]\npopup.File=&File\n"
                               "57601=&Open\\tCtrl+O\n[dialogs]\n324=The kind of file\n135.1408=Item List\n"
                               "[texts]\nCurrent setting=現在の設定\na \\= b=c\n",
                               data, error))
      << error;
  EXPECT_EQ(data.strings.at(144), "  X : ----.--  ");
  EXPECT_EQ(data.strings.at(662), "a\nb\tc\\d");
  EXPECT_EQ(data.menus.at("popup.File"), "&File");
  EXPECT_EQ(data.menus.at("57601"), "&Open\tCtrl+O");
  EXPECT_EQ(data.dialogs.at({324, 0}), "The kind of file");
  EXPECT_EQ(data.dialogs.at({135, 1408}), "Item List");
  EXPECT_EQ(data.texts.at("Current setting"), "現在の設定");
  EXPECT_EQ(data.texts.at("a = b"), "c");
}

TEST(StringTableFormat, RefusesMalformedLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"1=outside", "line 1: entry outside a section"},
      {"[strings]\nabc=x", "line 2: string id is no number"},
      {"[strings]\n70000=x", "line 2: string id is no number"},
      {"[strings]\n-1=x", "line 2: string id is no number"},
      {"[strings]\n12 =x", "line 2: string id is no number"},
      {"[strings]\n5=a\n5=b", "line 3: string id 5 appears twice"},
      {"[menus]\nk=a\nk=b", "line 3: menu key k appears twice"},
      {"[strings]\n5=a\\q", "line 2: unknown escape \\q"},
      {"[strings]\n5=a\\", "line 2: text ends with a lone backslash"},
      {"[strings]\nno equals sign", "line 2: expected <key>=<text>"},
      {"[other]", "line 1: unknown section [other]"},
      {"[dialogs]\n135.x=a", "line 2: dialog key is no <template>.<control> pair"},
      {"[dialogs]\n135.1.2=a", "line 2: dialog key is no <template>.<control> pair"},
      {"[dialogs]\n.5=a", "line 2: dialog key is no <template>.<control> pair"},
      {"[dialogs]\n135.5=a\n135.5=b", "line 3: dialog key 135.5 appears twice"},
      {"[texts]\nSame=a\nSame=b", "line 3: text Same appears twice"},
      {"[texts]\nno equals sign", "line 2: expected <key>=<text>"},
  };
  for (const auto& c : cases) {
    StringTableData data;
    std::string error;
    EXPECT_FALSE(ParseStringTable(c.text, data, error)) << c.text;
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.text << " gave: " << error;
  }
}

// The printf conversions of a text, in order.
std::vector<std::string> Conversions(const std::string& text) {
  static const std::regex conv("%[-+ #0]*[0-9]*(\\.[0-9]+)?(l|ll|h)?[sdifuxXc%]");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), conv); it != std::sregex_iterator();
       ++it) {
    out.push_back(it->str());
  }
  return out;
}

TEST(StringTables, BothLanguagesHoldTheSameEntriesWithTheSameConversions) {
  // Each known id answers in both languages with the same printf conversions, so a format
  // call is safe whatever the language.
  for (int id : {19, 20, 120, 142, 144, 152, 185, 241, 578, 579, 580, 581, 603, 631, 632, 633,
                 634, 662, 679, 854, 855, 1000, 4018, 4019, 4020, 4301, 4312, 4313, 32823,
                 32871, 32873, 32874, 32875, 32891, 33122, 57345}) {
    const std::string en = LoadString(id, kLangEnglish);
    const std::string ja = LoadString(id, kLangJapanese);
    EXPECT_FALSE(en.empty()) << id;
    EXPECT_FALSE(ja.empty()) << id;
    EXPECT_EQ(Conversions(en), Conversions(ja)) << id;
  }
}

TEST(StringTables, EnglishTextsAreTheSystemsOwn) {
  EXPECT_EQ(LoadString(120, kLangEnglish), "TORMAVEX Pelmora");
  EXPECT_EQ(LoadString(144, kLangEnglish), "  X : ----.--  Y : ----.--  ");
  EXPECT_EQ(LoadString(142, kLangEnglish), "  R : ---  G : ---  B : ---  ");
  EXPECT_EQ(LoadString(4313, kLangEnglish),
            "The folder for saving data doesn't exist.\nAuto Record / download function "
            "becomes invalid.");
  EXPECT_EQ(LoadString(185, kLangEnglish),
            "Not Found No %s or Nor a necessary key in the registry. ");
  EXPECT_EQ(LoadMenuText("57665", kLangEnglish), "E&xit Pelmora");
}

TEST(StringTables, JapaneseTextsAreJapaneseAndMenusMatchTheirPopupStrings) {
  EXPECT_EQ(LoadString(631, kLangJapanese), "未保存");
  EXPECT_EQ(LoadString(4018, kLangJapanese), "表示(&V)");
  EXPECT_NE(LoadString(4313, kLangJapanese), LoadString(4313, kLangEnglish));
  // The status panes keep their layout in every language.
  EXPECT_EQ(LoadString(144, kLangJapanese), LoadString(144, kLangEnglish));
  // Every English menu entry has a Japanese one.
  for (const char* key : {"popup.File", "57601", "32873", "57664"}) {
    EXPECT_FALSE(LoadMenuText(key, kLangJapanese).empty()) << key;
    EXPECT_NE(LoadMenuText(key, kLangJapanese), LoadMenuText(key, kLangEnglish)) << key;
  }
}

TEST(StringTables, DialogTextsFallBackToEnglishThenToTheTemplatesOwn) {
  // The Japanese table names the list bar's group; English keeps the template's text as the
  // code gives it, and so does Japanese where its table has no entry.
  EXPECT_EQ(DialogText(135, 1408, "Item List", kLangEnglish), "Item List");
  EXPECT_EQ(DialogText(135, 1408, "Item List", kLangJapanese), "アイテムリスト");
  EXPECT_EQ(DialogText(65000, 7, "Own text", kLangJapanese), "Own text");
  EXPECT_EQ(DialogText(65000, 7, nullptr, kLangEnglish), "");
}

// The program's English texts and the toolkit's own pass through the Japanese translation:
// a text the table names comes out in Japanese, any other stays as the code wrote it (it
// came out empty, blanking the labels and buttons the table does not name).
TEST(StringTables, TheJapaneseTranslationKeepsTextsItDoesNotName) {
  int argc = 1;
  char name[] = "string_table_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  InstallToolkitTranslation(app, kLangJapanese);
  EXPECT_EQ(QCoreApplication::translate("CModeChangePage", "Current setting").toStdString(), "現在の設定");
  EXPECT_EQ(QCoreApplication::translate("CModeChangePage", "A text no table names").toStdString(),
            "A text no table names");
  EXPECT_FALSE(QCoreApplication::translate("QPlatformTheme", "OK").isEmpty());
  EXPECT_EQ(TranslateText("A text no table names", kLangJapanese), "");
}

TEST(StringTables, UnknownIdsAreEmptyAndPromptsStopAtTheLineBreak) {
  EXPECT_EQ(LoadString(9999, kLangEnglish), "");
  ASSERT_TRUE(SetCurrentLanguage(kLangEnglish));
  EXPECT_EQ(CommandPrompt(32823), "Open the camera to attach");
  EXPECT_EQ(CommandPrompt(32873), "It connects with a camera by TCP/IP.");
}

TEST(Language, OptionOverridesTheSystemOnlyForOneAndTwo) {
  struct Case {
    int option;
    LangId system;
    LangId expected;
  } cases[] = {
      {1, kLangJapanese, kLangEnglish}, {2, kLangEnglish, kLangJapanese},
      {0, kLangJapanese, kLangJapanese}, {0, kLangEnglish, kLangEnglish},
      {3, kLangJapanese, kLangJapanese}, {-1, kLangEnglish, kLangEnglish},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageForOption(c.option, c.system), c.expected) << c.option;
  }
}

TEST(Language, CurrentLanguageDrivesLookUpsAndRefusesOthers) {
  ASSERT_TRUE(SetCurrentLanguage(kLangJapanese));
  EXPECT_EQ(LoadString(632), "保存中");
  EXPECT_FALSE(SetCurrentLanguage(1031));
  EXPECT_EQ(CurrentLanguage(), kLangJapanese);
  ASSERT_TRUE(SetCurrentLanguage(kLangEnglish));
  EXPECT_EQ(LoadString(632), "Saving");
}

TEST(FormatText, FormatsLikePrintf) {
  EXPECT_EQ(FormatText("  X : %.2lf  Y : %.2lf  ", 1.005, -2.5), "  X : 1.00  Y : -2.50  ");
  EXPECT_EQ(FormatText("%s", ""), "");
  const std::string longText(5000, 'a');
  EXPECT_EQ(FormatText("%s!", longText.c_str()), longText + "!");
}

TEST(FormatText, The128CharacterFormKeepsAtMost127) {
  const std::string longText(200, 'b');
  EXPECT_EQ(FormatText128("%s!", longText.c_str()), std::string(127, 'b'));
  EXPECT_EQ(FormatText128("%d-%s", 7, "x"), "7-x");
  EXPECT_EQ(FormatText128("%s", ""), "");
}

}  // namespace
}  // namespace pelmora
