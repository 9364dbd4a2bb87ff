// The menu resources and accelerator tables: every command and popup has its text in both
// languages, no key is taken twice in a table, and every key sends a command the windows of
// its table know (a menu item of that menu, or one of the keyboard-only commands).
#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <map>
#include <set>

#include "pelmora/shell/MenuResources.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

void ForEachNode(const std::vector<MenuNode>& nodes, const std::function<void(const MenuNode&)>& visit) {
  for (const MenuNode& node : nodes) {
    visit(node);
    ForEachNode(node.items, visit);
  }
}

// Commands that only keys send: the play toggles, the shortcut steps and jumps, the view tools.
const std::set<int> kKeyOnly = {1965, 1966, 1967, 1968, 1969, 1970, 33178, 33180, 33181};

TEST(MenuResources, EveryEntryHasItsTextInBothLanguages) {
  for (int id : MenuResourceIds()) {
    const MenuResource* menu = FindMenuResource(id);
    ASSERT_NE(menu, nullptr) << id;
    EXPECT_FALSE(menu->popups.empty()) << id;
    ForEachNode(menu->popups, [id](const MenuNode& node) {
      if (node.IsSeparator()) return;
      for (LangId lang : {kLangEnglish, kLangJapanese}) {
        const std::string text = node.IsPopup()
                                     ? (node.title[0] == '#' ? LoadString(std::stoi(node.title.substr(1)), lang)
                                                             : LoadMenuText(node.title, lang))
                                     : LoadMenuText(std::to_string(node.id), lang);
        EXPECT_FALSE(text.empty()) << "menu " << id << ": " << (node.IsPopup() ? node.title : std::to_string(node.id))
                                   << " in " << lang;
      }
    });
  }
  EXPECT_EQ(FindMenuResource(4242), nullptr);
}

TEST(MenuResources, AcceleratorKeysAreUniqueAndSendCommandsOfTheirMenu) {
  for (int id : MenuResourceIds()) {
    if (id == kMenuDocumentContext) continue;
    std::set<int> commands;
    ForEachNode(FindMenuResource(id)->popups, [&](const MenuNode& node) { commands.insert(node.id); });
    std::map<std::string, int> keys;
    for (const Accelerator& key : AcceleratorTable(id)) {
      EXPECT_TRUE(keys.emplace(key.keys, key.id).second) << "menu " << id << ": " << key.keys << " taken twice";
      EXPECT_TRUE(commands.count(key.id) || kKeyOnly.count(key.id)) << "menu " << id << ": " << key.keys;
    }
  }
  // The main menu has no playback keys; a document's window has them.
  auto hasKey = [](int menu, int command) {
    for (const Accelerator& key : AcceleratorTable(menu))
      if (key.id == command) return true;
    return false;
  };
  EXPECT_FALSE(hasKey(kMenuMainFrame, 1965));
  EXPECT_TRUE(hasKey(127, 1965));
  EXPECT_TRUE(hasKey(127, 32827));
  EXPECT_TRUE(hasKey(4242, 32827)) << "an id without a menu takes the main table";
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
