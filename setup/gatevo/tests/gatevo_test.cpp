#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/board/tests/BoardTestSupport.h"
#include "platform/setupapi/tests/SetupTestSupport.h"
#include "platform/window/MessageBox.h"
#include "setup/gatevo/GatevoWindow.h"

namespace gatevo {
namespace {

namespace fs = std::filesystem;
namespace win = platform::window;

const std::string kHead = "PLD更新プログラム\r\nPLDのバージョン情報取得中...";
const std::string kBoardLines = "成功\r\nKTRB software board, logic revision 2.00\r\n";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

const std::vector<uint8_t> kImage = board_test::logicImage(200, 2);

// A program folder: the board library (linked in), GATEVO.INI and the update file as asked.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& libraryDir = Env("TORMAVEX_KTRB_DIR"), bool ini = true,
                         bool updateFile = true) {
    if (!libraryDir.empty()) fs::create_symlink(fs::path(libraryDir) / "KTRB.so", folder.path() / "KTRB.so");
    if (ini) setup_test::WriteFile(folder.path() / "GATEVO.INI", "logic.pld\r\nignored\r\n");
    if (updateFile) setup_test::WriteFile(folder.path() / "logic.pld", board_test::logicFileText(kImage));
  }
  std::string path() const { return folder.path().string(); }
  setup_test::TempFolder folder;
};

void ProcessUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  QApplication::processEvents();
}

// The usage text of --help follows the locale; the window stays Japanese.
TEST(GatevoStartUp, UsageTextInTheLocalesLanguage) {
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(UsageText().rfind("使い方: Gatevo", 0), 0u) << UsageText();
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(UsageText().rfind("Usage: Gatevo\n", 0), 0u) << UsageText();
  EXPECT_NE(UsageText().find("GATEVO.INI"), std::string::npos);
  if (old)
    ::setenv("LC_ALL", saved.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

TEST(GatevoStartUp, LogForEachSetUp) {
  ProgramFolder good;
  CGatevoWindow window(good.path());
  CGatevoDlg& dlg = *window.Dialog();
  EXPECT_EQ(dlg.LogText(), kHead + kBoardLines + "更新PLDのファイルを確認中...成功\r\n更新ファイル:" + good.path() +
                               "/logic.pld\r\n更新が可能です。\r\n");
  EXPECT_TRUE(dlg.Button(1111)->isEnabled());
  EXPECT_FALSE(dlg.Button(1110)->isEnabled());
  EXPECT_TRUE(dlg.Button(1109)->isEnabled());
  window.show();
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    window.grab().save(QString::fromStdString((fs::path(out) / "gatevo-window.png").string()));
  }
  // Enter and Escape do nothing.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dlg.Button(1109), &escape);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(dlg.Button(1109), &enter);
  EXPECT_TRUE(window.isVisible());

  const struct {
    const char* what;
    std::string library;
    bool ini, updateFile;
    std::string expected;  // after kHead
    const char* iniText = nullptr;  // GATEVO.INI's content in place of the usual one
  } cases[] = {
      {"no library, no GATEVO.INI", "", false, true,
       "\r\nERROR : ktrb.dllが見つかりません。\r\n更新PLDのファイルを確認中...\r\nERROR : GATEVO.INIが見つかりません。\r\n"
       "2個のエラーが発生しました。\r\n"},
      {"required entries missing", Env("TORMAVEX_NOREVISION_BOARD_DIR"), true, true,
       "\r\nERROR : ktrb.dllが見つかりません。\r\n更新PLDのファイルを確認中...成功\r\n更新ファイル:@/logic.pld\r\n"
       "1個のエラーが発生しました。\r\n"},
      {"no update file", Env("TORMAVEX_KTRB_DIR"), true, false,
       kBoardLines + "更新PLDのファイルを確認中...成功\r\n更新ファイル:@/logic.pld\r\n更新ファイルが見つかりません。\r\n"
                     "1個のエラーが発生しました。\r\n"},
      {"first line empty: the folder is no update file", Env("TORMAVEX_KTRB_DIR"), true, true,
       kBoardLines + "更新PLDのファイルを確認中...成功\r\n更新ファイル:@/\r\n更新ファイルが見つかりません。\r\n"
                     "1個のエラーが発生しました。\r\n",
       "\r\nlogic.pld\r\n"},
  };
  for (const auto& c : cases) {
    ProgramFolder folder(c.library, c.ini, c.updateFile);
    if (c.iniText) setup_test::WriteFile(folder.folder.path() / "GATEVO.INI", c.iniText);
    CGatevoWindow w(folder.path());
    std::string expected = c.expected;
    if (const size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, folder.path());
    EXPECT_EQ(w.Dialog()->LogText(), kHead + expected) << c.what;
    EXPECT_FALSE(w.Dialog()->Button(1111)->isEnabled()) << c.what;
    EXPECT_TRUE(w.Dialog()->Button(1109)->isEnabled()) << c.what;
  }

  // The board does not open; a settings line too long for a path.
  ::setenv("TORMAVEX_KTRB_FAIL", "ktrbOpen", 1);
  ProgramFolder board;
  setup_test::WriteFile(board.folder.path() / "GATEVO.INI", std::string(300, 'x'));
  CGatevoWindow w(board.path());
  ::unsetenv("TORMAVEX_KTRB_FAIL");
  EXPECT_EQ(w.Dialog()->LogText(), kHead + "\r\nERROR : 画像変換ボードが使用できません。\r\n更新PLDのファイルを確認中...\r\n"
                                           "ERROR : 実行できません。\r\n2個のエラーが発生しました。\r\n");
}

TEST(GatevoUpdate, SoftwareBoardWritesOrFailsWithItsCode) {
  win::MessageBoxScript boxes;
  ProgramFolder folder;
  CGatevoWindow window(folder.path());
  CGatevoDlg& dlg = *window.Dialog();
  const size_t start = dlg.LogText().size();
  boxes.answer(win::IDNO);
  dlg.OnCommand(1111);
  EXPECT_FALSE(dlg.UpdateRunning());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "更新を実行しますか？");
  EXPECT_EQ(boxes.calls()[0].caption, "PLD更新プログラム Version 1.00");

  boxes.answer(win::IDYES);
  dlg.OnCommand(1111);
  dlg.JoinWorker();
  ProcessUntil([&] { return dlg.Button(1111)->isEnabled(); });
  EXPECT_EQ(dlg.LogText().substr(start), "更新を実行中...\r\n消去中:\r\n更新終了。\r\n");
  EXPECT_TRUE(dlg.Button(1109)->isEnabled());
  EXPECT_FALSE(dlg.Button(1110)->isEnabled());

  ::setenv("TORMAVEX_KTRB_FAIL", "ktrbWritePLDFile", 1);
  const size_t again = dlg.LogText().size();
  boxes.answer(win::IDYES);
  dlg.OnCommand(1111);
  dlg.JoinWorker();
  ::unsetenv("TORMAVEX_KTRB_FAIL");
  ProcessUntil([&] { return dlg.Button(1111)->isEnabled(); });
  EXPECT_EQ(dlg.LogText().substr(again), "更新を実行中...\r\n消去中:\r\n書込中にエラーが発生しました[CODE:99]。\r\n");
}

// The board's logic as the software board's test hook reports it.
std::vector<uint8_t> BoardLogic(CGatevoDlg& dlg) {
  using Logic = uint32_t (*)(uint8_t*, uint32_t);
  const auto logic = reinterpret_cast<Logic>(dlg.Board().module.symbol("ktrbTestLogic"));
  if (!logic) return {};
  std::vector<uint8_t> contents(logic(nullptr, 0));
  logic(contents.data(), static_cast<uint32_t>(contents.size()));
  return contents;
}

// An update file that is not what it should be is told when the window starts (a random, empty
// or cut file is no update file; the start stays disabled), and one that turned bad after the
// start is refused before the board is erased: the log tells the library's code and the true
// reason the board was left as it was, never "erasing", and the board keeps its logic.
TEST(GatevoUpdate, DamagedShortAndRandomFilesLeaveTheBoardAsItWas) {
  win::MessageBoxScript boxes;
  const std::string good = board_test::logicFileText(kImage);
  std::string damaged = good;
  char& digit = damaged[damaged.find('\n') + 1];  // the first byte's first digit
  digit = digit == 'A' ? 'B' : 'A';
  const std::vector<uint8_t> noise = board_test::logicImage(4096, 9);
  const std::string tooLarge = board_test::logicFileText(board_test::logicImage((1u << 20) + 1, 4));
  constexpr const char* kMissing = "";  // the file goes after the window found it
  const char* const kLayout = "更新ファイルではありません（1行目、バイトの行またはEND行の形式が正しくありません）。";
  const struct {
    const char* what;
    std::string file;
    int code;
    const char* reason;
    const char* atStart;  // what the start says of the file
  } cases[] = {
      {"random bytes", std::string(noise.begin(), noise.end()), KTRB_ERR_FILE_LAYOUT,
       "更新ファイルの形式が正しくないため（1行目、バイトの行またはEND行）、ボードは書き換えていません。", kLayout},
      {"empty", "", KTRB_ERR_FILE_LAYOUT,
       "更新ファイルの形式が正しくないため（1行目、バイトの行またはEND行）、ボードは書き換えていません。", kLayout},
      {"cut short", good.substr(0, good.size() * 2 / 3), KTRB_ERR_FILE_LAYOUT,
       "更新ファイルの形式が正しくないため（1行目、バイトの行またはEND行）、ボードは書き換えていません。", kLayout},
      {"a digit changed", damaged, KTRB_ERR_FILE_CHECK,
       "更新ファイルのチェック値が内容と合わない（ファイルが壊れている）ため、ボードは書き換えていません。",
       "更新ファイルではありません（チェック値が内容と合いません。ファイルが壊れています）。"},
      {"more logic than the board holds", tooLarge, KTRB_ERR_FILE_SIZE,
       "更新ファイルのバイト数が内容と合わないか、ボードに収まらないため、ボードは書き換えていません。",
       "更新ファイルではありません（バイト数が内容と合わないか、ボードに収まりません）。"},
      {"gone", kMissing, KTRB_ERR_FILE, "更新ファイルが見つからないか読み込めないため、ボードは書き換えていません。",
       "更新ファイルが見つかりません。"},
  };
  for (const auto& c : cases) {
    // At the start: told, and no update can be started.
    {
      ProgramFolder folder;
      setup_test::WriteFile(folder.folder.path() / "logic.pld", c.file);
      if (c.file.empty() && c.code == KTRB_ERR_FILE) fs::remove(folder.folder.path() / "logic.pld");
      CGatevoWindow window(folder.path());
      CGatevoDlg& dlg = *window.Dialog();
      const std::string log = dlg.LogText();
      EXPECT_NE(log.find(std::string(c.atStart) + "\r\n1個のエラーが発生しました。"), std::string::npos) << c.what << log;
      EXPECT_EQ(log.find("更新が可能です。"), std::string::npos) << c.what;
      EXPECT_FALSE(dlg.Button(1111)->isEnabled()) << c.what;
    }
    // The file turns bad after the start.
    ProgramFolder folder;
    CGatevoWindow window(folder.path());
    CGatevoDlg& dlg = *window.Dialog();
    ASSERT_TRUE(dlg.Button(1111)->isEnabled()) << c.what;
    if (c.code == KTRB_ERR_FILE)
      fs::remove(folder.folder.path() / "logic.pld");
    else
      setup_test::WriteFile(folder.folder.path() / "logic.pld", c.file);
    const std::vector<uint8_t> before = BoardLogic(dlg);
    ASSERT_FALSE(before.empty()) << c.what;
    const size_t start = dlg.LogText().size();
    boxes.answer(win::IDYES);
    dlg.OnCommand(1111);
    dlg.JoinWorker();
    ProcessUntil([&] { return dlg.Button(1111)->isEnabled(); });
    EXPECT_EQ(dlg.LogText().substr(start), "更新を実行中...\r\n書込中にエラーが発生しました[CODE:" +
                                               std::to_string(c.code) + "]。\r\n" + c.reason + "\r\n")
        << c.what;
    EXPECT_EQ(BoardLogic(dlg), before) << c.what;
    EXPECT_TRUE(dlg.Button(1109)->isEnabled()) << c.what;
  }
  // A good file is then written.
  ProgramFolder folder;
  CGatevoWindow window(folder.path());
  CGatevoDlg& dlg = *window.Dialog();
  boxes.answer(win::IDYES);
  dlg.OnCommand(1111);
  dlg.JoinWorker();
  ProcessUntil([&] { return dlg.Button(1111)->isEnabled(); });
  EXPECT_NE(dlg.LogText().find("更新終了。"), std::string::npos) << dlg.LogText();
  EXPECT_EQ(BoardLogic(dlg), kImage);
}

// Scripted library stages: the write waits until the test releases it or an abort is asked.
std::atomic<int> gStatus{0};
std::atomic<bool> gRelease{false};
std::atomic<bool> gAbort{false};
std::atomic<int32_t> gAbortCode{KTRB_ERR_ABORTED};
int32_t ScriptedWrite(ktrb_handle, const char*) {
  while (!gRelease && !gAbort) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return gAbort ? gAbortCode.load() : 0;
}
int32_t ScriptedStatus() { return gStatus; }
int32_t ScriptedSetStatus(int32_t status) {
  if (status == -1) gAbort = true;
  return 0;
}

TEST(GatevoUpdate, StageLinesEveryThirdTickAndAbort) {
  win::MessageBoxScript boxes;
  ProgramFolder folder;
  CGatevoWindow window(folder.path());
  CGatevoDlg& dlg = *window.Dialog();
  dlg.Board().writePLDFile = ScriptedWrite;
  dlg.Board().getPLDWriteStatus = ScriptedStatus;
  dlg.Board().setPLDWriteStatus = ScriptedSetStatus;
  gStatus = 0;
  gRelease = false;
  gAbort = false;
  const size_t start = dlg.LogText().size();
  boxes.answer(win::IDYES);
  dlg.OnCommand(1111);
  ProcessUntil([&] { return dlg.LogText().find("消去中:", start) != std::string::npos; });
  EXPECT_FALSE(dlg.Button(1111)->isEnabled());
  EXPECT_FALSE(dlg.Button(1109)->isEnabled());
  EXPECT_TRUE(dlg.Button(1110)->isEnabled());
  for (int i = 0; i < 9; ++i) dlg.OnTimer();  // erasing for nine seconds: three marks
  gStatus = 2;
  for (int i = 0; i < 6; ++i) dlg.OnTimer();
  gStatus = 3;
  for (int i = 0; i < 3; ++i) dlg.OnTimer();
  gRelease = true;
  dlg.JoinWorker();
  ProcessUntil([&] { return dlg.Button(1111)->isEnabled(); });
  EXPECT_EQ(dlg.LogText().substr(start), "更新を実行中...\r\n消去中:***\r\n書込中:*\r\n確認中:\r\n更新終了。\r\n");
  dlg.OnTimer();  // idle: nothing
  EXPECT_EQ(dlg.LogText().substr(dlg.LogText().size() - 2), "\r\n");

  // Abort: asked first (No keeps it running), then the library's code is shown.
  gStatus = 0;
  gRelease = false;
  const size_t again = dlg.LogText().size();
  boxes.clear();
  boxes.answer(win::IDYES);
  boxes.answer(win::IDNO);
  boxes.answer(win::IDYES);
  dlg.OnCommand(1111);
  dlg.OnCommand(1110);
  EXPECT_FALSE(gAbort);
  dlg.OnCommand(1110);
  dlg.JoinWorker();
  ProcessUntil([&] { return dlg.Button(1111)->isEnabled(); });
  EXPECT_EQ(boxes.calls().at(1).text, "更新を中断しますか？");
  const std::string log = dlg.LogText().substr(again);
  EXPECT_NE(log.find("更新を中断\r\n"), std::string::npos);
  const std::string stoppedBefore =
      "\r\n書込中にエラーが発生しました[CODE:6]。\r\n消去の前に中断したため、ボードは書き換えていません。\r\n";
  ASSERT_GE(log.size(), stoppedBefore.size());
  EXPECT_EQ(log.substr(log.size() - stoppedBefore.size()), stoppedBefore);

  // Stopped after the erase: the log says the logic is incomplete, not that it was left.
  gAbort = false;
  gAbortCode = KTRB_ERR_ABORTED_WRITING;
  const size_t third = dlg.LogText().size();
  boxes.clear();
  boxes.answer(win::IDYES);
  boxes.answer(win::IDYES);
  dlg.OnCommand(1111);
  dlg.OnCommand(1110);
  dlg.JoinWorker();
  gAbortCode = KTRB_ERR_ABORTED;
  ProcessUntil([&] { return dlg.Button(1111)->isEnabled(); });
  const std::string stoppedAfter =
      "\r\n書込中にエラーが発生しました[CODE:10]。\r\n消去の後に中断したため、ボードの論理は不完全です。もう一度更新してください。\r\n";
  const std::string late = dlg.LogText().substr(third);
  ASSERT_GE(late.size(), stoppedAfter.size()) << late;
  EXPECT_EQ(late.substr(late.size() - stoppedAfter.size()), stoppedAfter);
  // Abort while idle asks nothing.
  boxes.clear();
  dlg.OnCommand(1110);
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace gatevo
