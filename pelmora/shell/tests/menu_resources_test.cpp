// The menu resources and accelerator tables: every command and popup has its text in both
// languages, no key is taken twice in a table, and every key sends a command the windows of
// its table know (a menu item of that menu, or one of the keyboard-only commands). The camera
// windows' menus (125 JD, 126 QV/WK, 1393 VOKA Eye), the waveform window's (430) and the
// documents' context menu (185) as the windows show them: popups and items in order with their
// texts in both languages, the entries the frames and documents reach by position, and the keys
// the items show against the accelerator tables.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pelmora/shell/MenuResources.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/src/StringTableParser.h"

namespace pelmora {
namespace {

void ForEachNode(const std::vector<MenuNode>& nodes, const std::function<void(const MenuNode&)>& visit) {
  for (const MenuNode& node : nodes) {
    visit(node);
    ForEachNode(node.items, visit);
  }
}

// Commands that only keys send: the play toggles, the shortcut steps and jumps, the view tools.
const std::set<int> kKeyOnly = {1965, 1966, 1967, 1968, 1969, 1970, 1971, 33178, 33180, 33181, 33186};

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


// One line per entry: "-" a separator, "<id> <text>" a command, "> <title>" a popup followed by
// its entries indented by two blanks.
void Dump(const QMenu& menu, const std::string& indent, std::vector<std::string>& out) {
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      out.push_back(indent + "-");
    } else if (action->menu()) {
      out.push_back(indent + "> " + action->text().toStdString());
      Dump(*action->menu(), indent + "  ", out);
    } else {
      out.push_back(indent + std::to_string(action->data().toInt()) + " " + action->text().toStdString());
    }
  }
}

struct Built {
  std::vector<std::unique_ptr<QMenu>> popups;
};

Built Build(int menuId, LangId lang) {
  SetCurrentLanguage(lang);
  Built built;
  const MenuResource* menu = FindMenuResource(menuId);
  if (!menu) return built;
  if (menuId == kMenuDocumentContext) {
    for (const MenuNode& popup : menu->popups) built.popups.emplace_back(BuildPopupMenu(popup, nullptr, {}));
  } else {
    for (QMenu* popup : BuildMenuBarPopups(*menu, nullptr, {})) built.popups.emplace_back(popup);
  }
  SetCurrentLanguage(kLangEnglish);
  return built;
}

std::vector<std::string> Titles(const Built& built) {
  std::vector<std::string> titles;
  for (const auto& popup : built.popups) titles.push_back(popup->title().toStdString());
  return titles;
}

std::vector<std::string> DumpPopup(int menuId, size_t index, LangId lang = kLangEnglish) {
  const Built built = Build(menuId, lang);
  std::vector<std::string> lines;
  if (index < built.popups.size()) Dump(*built.popups[index], "", lines);
  return lines;
}

const std::vector<std::string> kCameraBarEnglish = {"&File",     "&Edit",         "&Control", "&View",
                                                    "&Tools",    "&Recording",    "&AVISettings", "&Camera",
                                                    "&Settings", "&Window",       "&Help"};
const std::vector<std::string> kCameraBarJapanese = {"ファイル(&F)", "編集(&E)",   "コントロール(&C)", "表示(&V)",
                                                     "ツール(&T)",   "記録(&R)",   "AVI設定(&A)",      "カメラ(&C)",
                                                     "設定(&S)",     "ウィンドウ(&W)", "ヘルプ(&H)"};

// The Control popup's common head: playback, VIEW/ARM and trigger, the segments and, at
// position 21, the Memory Segment popup the frames rebuild from the camera's partitions.
const std::vector<std::string> kControlHead = {
    "32981 &Playback",
    "32982 &Loop Playback",
    "1036 &Stop",
    "-",
    "1035 Step &Backward",
    "1038 Step &Forward",
    "-",
    "1033 &Jump to Start Frame",
    "1039 Jump to &End Frame",
    "-",
    "1111 Set as St&art Frame",
    "1113 Set as En&d Frame",
    "-",
    "1042 &VIEW / ARM",
    "1044 Tr&igger",
    "1090 Detail Settin&g...\tCtrl+D",
    "-",
    "32947 Segment Scan",
    "32948 Hide Segment",
    "32955 Segment Scan of all cameras",
    "32956 Hide Segment of all cameras",
    "> Memory Segment",
    "  32928 x1",
    "  32929 x2",
    "  32930 x4",
    "  32931 x8",
    "  32932 x16",
    "  32933 x32",
    "  32934 x64",
    "  32935 x128",
    "  32936 x512",
    "  32937 x1024",
};

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

const std::vector<std::string> kLiveResolution = {"> &Live Image Resolution...", "  32888 1/&1", "  32889 1/&2",
                                                  "  32890 1/&4"};
const std::vector<std::string> kAoi = {"> AOI",          "  32987 FULL", "  32988 CENTER", "  32989 UPPER",
                                       "  32990 LOWER",  "  32991 LEFT", "  32992 RIGHT",  "  32993 CUSTOM"};
const std::vector<std::string> kAe = {"> AE",          "  32983 OFF", "  32984 LOW", "  32985 NORMAL",
                                      "  32986 HIGH",  "  -",         "  32994 AE CYCLE(&R) ..."};

TEST(CameraMenus, BarsHaveTheCameraPopupsInBothLanguages) {
  for (int id : {kMenuJdCamera, kMenuQvCamera, kMenuVokaCamera}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Titles(Build(id, kLangEnglish)), kCameraBarEnglish);
    EXPECT_EQ(Titles(Build(id, kLangJapanese)), kCameraBarJapanese);
  }
  EXPECT_EQ(Titles(Build(kMenuWaveform, kLangEnglish)),
            (std::vector<std::string>{"&File", "&Edit", "&View", "&Play", "&Camera", "&Settings", "&Window", "&Help"}));
}

TEST(CameraMenus, ControlPopupOfEachFamily) {
  std::vector<std::string> jd = Joined(kControlHead, {"-"});
  jd = Joined(jd, kLiveResolution);
  jd = Joined(jd, {"-", "32978 &Reticule", "-"});
  jd = Joined(Joined(jd, kAoi), kAe);
  EXPECT_EQ(DumpPopup(kMenuJdCamera, 2), jd);

  std::vector<std::string> qv = Joined(kControlHead, {"-"});
  qv = Joined(qv, kLiveResolution);
  qv = Joined(qv, {"> Luminance encoding", "  33083 NORMAL", "  33084 LINEAR", "  33115 CUSTOM", "32978 &Reticule", "-"});
  qv = Joined(Joined(qv, kAoi), kAe);
  qv = Joined(qv, {"> Image Trigger", "  33130 OFF", "  33131 LOW", "  33132 MID", "  33133 HIGH", "-",
                   "> Split Display", "  33139 OFF", "  33140 Split ( 1 , 2 , 3 , 4 )", "  33141 Split ( 5 , 6 , 7 , 8 )",
                   "  33142 Split ( ALL )"});
  EXPECT_EQ(DumpPopup(kMenuQvCamera, 2), qv);

  EXPECT_EQ(DumpPopup(kMenuVokaCamera, 2), kControlHead);
}

// The frames find these popups of the Control popup by position.
TEST(CameraMenus, PopupsTheFramesReachByPosition) {
  struct Case {
    int menu;
    int position;
    const char* title;
    int firstId;
  } cases[] = {
      {kMenuJdCamera, 21, "Memory Segment", 32928}, {kMenuQvCamera, 21, "Memory Segment", 32928},
      {kMenuVokaCamera, 21, "Memory Segment", 32928}, {kMenuJdCamera, 27, "AOI", 32987},
      {kMenuJdCamera, 28, "AE", 32983},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + " at " + std::to_string(c.position));
    const Built built = Build(c.menu, kLangEnglish);
    ASSERT_GT(built.popups.size(), 2u);
    const QList<QAction*> items = built.popups[2]->actions();
    ASSERT_GT(items.size(), c.position);
    QMenu* popup = items[c.position]->menu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title().toStdString(), c.title);
    EXPECT_EQ(popup->actions().front()->data().toInt(), c.firstId);
  }
}

TEST(CameraMenus, RecordingCameraAndViewEntriesOfEachFamily) {
  const std::vector<std::string> recording = {"33117 &External synchronous recording(EST)",
                                              "33118 &IRIG synchronous recording",
                                              "33119 &QV-HUB synchronous recording",
                                              "33120 &jd,QV synchronous recording",
                                              "-",
                                              "33145 &Default Setting",
                                              "33176 &Custom Setting",
                                              "33203 &Resetting Recording Parameters",
                                              "-",
                                              "33144 Warning Comment editing",
                                              "33071 Start One-shot Control.."};
  for (int id : {kMenuJdCamera, kMenuQvCamera, kMenuVokaCamera}) EXPECT_EQ(DumpPopup(id, 5), recording) << id;

  const std::vector<std::string> mainCamera = {"32826 Attac&h / Detach",
                                               "32945 Syncing",
                                               "-",
                                               "32824 Do&wnload...\tCtrl+L",
                                               "32825 Au&to Download...",
                                               "32827 Con&vert Image Format...\tCtrl+V",
                                               "-",
                                               "32971 T=&0 Setting...",
                                               "32972 T=0 &Reset...",
                                               "33097 Frame &number setting...",
                                               "-",
                                               "33027 Open Other...",
                                               "-",
                                               "33198 BB Update/SensorGain Setting"};
  EXPECT_EQ(DumpPopup(kMenuJdCamera, 7), Joined(mainCamera, {"32962 &I.I.Property..."}));
  EXPECT_EQ(DumpPopup(kMenuQvCamera, 7),
            Joined(mainCamera, {"33052 &USB Save...", "-", "33002 Lock ZIve", "33003 Unlock ZIve", "33004 Unlock PC",
                                "-", "33093 Camera Configuration Setting", "33094 All Camera Configuration Setting", "-",
                                "33197 WK New Function Evaluation"}));
  EXPECT_EQ(DumpPopup(kMenuVokaCamera, 7), mainCamera);

  // The view tools with their keys, zooming among them.
  EXPECT_EQ(DumpPopup(kMenuJdCamera, 4),
            (std::vector<std::string>{"1045 &Hand Tool\tCtrl+H", "1046 &Zoom Tool\tCtrl+Z", "1125 Zoom &In\tCtrl++",
                                      "1127 Zoom &Out\tCtrl+-", "32872 &Actual size\tCtrl+1",
                                      "32973 &Full screen\tCtrl+F", "-", "1088 &Measurement\tCtrl+M", "-",
                                      "> Rotate Image", "  32963 &0", "  32964 &90", "  32965 &180", "  32966 &270",
                                      "> Reverse Image", "  32974 TopBottom", "  32975 LeftRight"}));

  // The View popup: the warning log for the cameras that report warnings, the live-image
  // overlays of the QV family, the composite image for all.
  const std::vector<std::string> viewHead = {"59394 Main Toolbar\tF7",
                                             "32884 Camera Parameter Toolbar\tF8",
                                             "32885 Item Toolbar\tF9",
                                             "33123 Over exposure Bar\tF2",
                                             "33124 Exposure color Bar\tF3",
                                             "32967 I.I.Toolbar",
                                             "32946 Control",
                                             "-",
                                             "1126 S&ync Display...\tCtrl+Y",
                                             "33129 Layout &Setting of Sync Display...\tCtrl+S",
                                             "-",
                                             "> Frame Display",
                                             "  32919 &Frame",
                                             "  32920 &Relative Time",
                                             "-",
                                             "33073 Event Mark Display"};
  const std::vector<std::string> composite = {"33067 Display Composite Image On/Off", "33068 Select  Composite File...",
                                              "> Select Fit Direction", "  33069 Height", "  33070 Width"};
  const std::vector<std::string> irig = {"33065 IRIG Lock,Event2 Display", "33200 Recording Status", "-"};
  EXPECT_EQ(DumpPopup(kMenuJdCamera, 3), Joined(Joined(Joined(viewHead, {"33049 Warning Display"}), irig), composite));
  EXPECT_EQ(DumpPopup(kMenuQvCamera, 3),
            Joined(Joined(Joined(Joined(viewHead, {"33049 Warning Display"}), irig),
                          {"33066 Live Time Display", "33074 Zoom Magnification Display", "> Low Light Mark Color",
                           "  33075 White", "  33076 Black", "  33077 Red", "  33078 Green", "  33079 Blue", "-"}),
                   composite));
  EXPECT_EQ(DumpPopup(kMenuVokaCamera, 3), Joined(Joined(viewHead, irig), composite));

  // The recording-parameter files of the JD and QV windows.
  const std::vector<std::string> jdFile = DumpPopup(kMenuJdCamera, 0);
  EXPECT_EQ(jdFile.at(4), "57602 &Close\tCtrl+W");
  EXPECT_EQ(std::count(jdFile.begin(), jdFile.end(), "32900 Load Record Setting Parameters from file and set them to camera"), 1);
  const std::vector<std::string> vokaFile = DumpPopup(kMenuVokaCamera, 0);
  EXPECT_EQ(std::count(vokaFile.begin(), vokaFile.end(), "32900 Load Record Setting Parameters from file and set them to camera"), 0);
  EXPECT_EQ(std::count(vokaFile.begin(), vokaFile.end(), "32882 &Load Recording Setting from file..."), 1);
}

// The sub-menus of 185 by the documents' index, with every position the documents grey.
TEST(CameraMenus, ContextSubMenusHoldTheirItemsAtTheirPositions) {
  const std::vector<std::string> ae = {"> AE", "  32983 OFF", "  32984 LOW", "  32985 NORMAL", "  32986 HIGH"};
  const std::vector<std::string> head = {"57602 &Close", "-", "32826 &Attach/Detach", "32946 &Control..."};
  const std::vector<std::string> qvTail = {"32947 &Segment Scan...", "1582 &Detail Settings...", "32957 Down&load...",
                                           "33053 &USB Save...", "-"};
  struct Case {
    int index;
    std::vector<std::string> items;
  } cases[] = {
      {kContextRecording, {"57602 &Close", "-", "32953 Con&vert Image Format...", "-", "32786 P&roperty...\tCtrl+P"}},
      {kContextFile,
       {"57602 &Close", "33182 Open Related Vwf...", "33188 Outoput ConvSetting file", "-",
        "32786 P&roperty...\tCtrl+P"}},
      {kContextJdCamera,
       Joined(Joined(Joined(head, qvTail), ae), {"-", "32786 &Property...", "32962 &I.I.Property..."})},
      {kContextQvCamera, Joined(Joined(Joined(head, qvTail), ae), {"-", "32786 &Property..."})},
      {kContextVokaCamera,
       Joined(head, {"1582 &Detail Settings...", "32957 Down&load...", "-", "32786 &Property..."})},
      {kContextDe5Camera,
       Joined(Joined(Joined(head, qvTail), ae),
              {"-", "> Split Display", "  33139 OFF", "  33140 Split ( 1 , 2 , 3 , 4 )",
               "  33141 Split ( 5 , 6 , 7 , 8 )", "  33142 Split ( ALL )", "-", "32786 &Property..."})},
  };
  const Built built = Build(kMenuDocumentContext, kLangEnglish);
  ASSERT_EQ(built.popups.size(), std::size(cases));
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    Dump(*built.popups[static_cast<size_t>(c.index)], "", lines);
    EXPECT_EQ(lines, c.items) << "sub-menu " << c.index;
  }
  const std::vector<std::string> jdJapanese = DumpPopup(kMenuDocumentContext, kContextJdCamera, kLangJapanese);
  EXPECT_EQ(jdJapanese, (std::vector<std::string>{"57602 閉じる(&C)", "-", "32826 接続/切断(&A)", "32946 コントロール(&C)...",
                                                  "32947 セグメントスキャン(&S)...", "1582 詳細設定(&D)...",
                                                  "32957 ダウンロード(&L)...", "33053 USB 保存(&U)...", "-", "> AE",
                                                  "  32983 OFF", "  32984 LOW", "  32985 NORMAL", "  32986 HIGH", "-",
                                                  "32786 プロパティ(&P)...", "32962 I.I.プロパティ(&I)..."}));
}

// File > Close of a camera's window (and Close of its context menu) says in the status bar what
// it does to the cameras, in either language.
TEST(CameraMenus, CloseSaysInItsStatusTipThatEveryCameraIsDetached) {
  const struct {
    LangId lang;
    const char* tip;
  } languages[] = {
      {kLangEnglish, "Close the active File.In the case of a camera, all the connected cameras are detached."},
      {kLangJapanese, "アクティブなファイルを閉じます。カメラの場合は、接続しているすべてのカメラを切断します。"},
  };
  const auto tipOfClose = [](const QMenu& menu) {
    for (QAction* action : menu.actions())
      if (action->data().toInt() == 57602) return action->statusTip().toStdString();
    return std::string("(no Close)");
  };
  for (const auto& l : languages) {
    for (int menu : {kMenuJdCamera, kMenuQvCamera, kMenuVokaCamera}) {
      const Built built = Build(menu, l.lang);
      ASSERT_FALSE(built.popups.empty()) << menu;
      EXPECT_EQ(tipOfClose(*built.popups[0]), l.tip) << "menu " << menu << ", language " << l.lang;
    }
    const Built context = Build(kMenuDocumentContext, l.lang);
    for (int index : {kContextJdCamera, kContextQvCamera, kContextVokaCamera, kContextDe5Camera})
      EXPECT_EQ(tipOfClose(*context.popups.at(static_cast<size_t>(index))), l.tip)
          << "context menu " << index << ", language " << l.lang;
  }
}

// Every popup and command of these menus has a text of its own in the Japanese table (none
// falls back to the English one).
TEST(CameraMenus, EveryEntryIsInTheJapaneseTable) {
  QFile file(QStringLiteral(":/strings/strings_1041.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  detail::StringTableData japanese;
  std::string error;
  ASSERT_TRUE(detail::ParseStringTable(file.readAll().toStdString(), japanese, error)) << error;
  std::function<void(int, const std::vector<MenuNode>&)> check = [&](int menu, const std::vector<MenuNode>& nodes) {
    for (const MenuNode& node : nodes) {
      if (node.IsSeparator()) continue;
      if (node.IsPopup()) {
        const bool found = node.title[0] == '#' ? japanese.strings.count(std::stoi(node.title.substr(1))) > 0
                                                : japanese.menus.count(node.title) > 0;
        EXPECT_TRUE(found) << "menu " << menu << ": popup " << node.title;
        check(menu, node.items);
        continue;
      }
      const std::string key = node.text.empty() ? std::to_string(node.id) : node.text;
      EXPECT_TRUE(japanese.menus.count(key)) << "menu " << menu << ": " << key;
    }
  };
  for (int id : MenuResourceIds()) check(id, FindMenuResource(id)->popups);
}

// The key an item shows after its tab is the key its window's table sends for it. The playback
// items show none: their keys send the key-only commands beside them.
TEST(CameraMenus, KeysShownAreTheKeysOfTheTables) {
  for (int menu : MenuResourceIds()) {
    if (menu == kMenuDocumentContext) continue;
    std::map<QKeySequence, int> table;
    for (const Accelerator& key : AcceleratorTable(menu)) table[QKeySequence(QString::fromLatin1(key.keys))] = key.id;
    const Built built = Build(menu, kLangEnglish);
    for (const auto& popup : built.popups) {
      for (QAction* action : popup->findChildren<QAction*>()) {
        const QString text = action->text();
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0 || action->menu()) continue;
        const int id = action->data().toInt();
        const QKeySequence shown(text.mid(tab + 1));
        auto it = table.find(shown);
        ASSERT_NE(it, table.end()) << "menu " << menu << ": " << text.toStdString() << " shows a key it has not";
        EXPECT_EQ(it->second, id) << "menu " << menu << ": " << text.toStdString() << " sends " << it->second;
      }
    }
  }
  // Every window's Ctrl+W is its File > Close, once (a key twice in one table is ambiguous and
  // runs neither); the main window has none.
  for (int menu : {kMenuJdCamera, kMenuQvCamera, kMenuVokaCamera, kMenuRecording, kMenuSyncDisplay, kMenuWaveform}) {
    const auto& table = AcceleratorTable(menu);
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const Accelerator& key) { return std::string(key.keys) == "Ctrl+W"; }), 1)
        << menu;
  }
  for (const Accelerator& key : AcceleratorTable(kMenuMainFrame)) EXPECT_NE(std::string(key.keys), "Ctrl+W");
  // The camera keys of the camera windows.
  for (int menu : {kMenuJdCamera, kMenuQvCamera, kMenuVokaCamera}) {
    std::map<std::string, int> keys;
    for (const Accelerator& key : AcceleratorTable(menu)) keys[key.keys] = key.id;
    EXPECT_EQ(keys["Ctrl+W"], 57602) << menu;
    EXPECT_EQ(keys["Ctrl+D"], 1090) << menu;
    EXPECT_EQ(keys["Ctrl+R"], 1971) << menu;
    EXPECT_EQ(keys["Ctrl+I"], 33186) << menu;
  }
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
