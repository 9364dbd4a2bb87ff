// The debug-shell window with a fake shell program of the same user on the per-user link: INIT
// answered OK, a DBG request answered OK with the camera's answer lines as "CAM," texts, NG
// for a camera the bar lacks, ERROR for a missing or too high camera number, nothing for other
// requests; the log's length; the window made only while the debug switch is on.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <sstream>

#include "pelmora/links/DbgShellIfDlg.h"
#include "pelmora/links/tests/LinksTestEnv.h"
#include "platform/window/ProgramLink.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora::links_test {
namespace {

namespace pw = platform::window;

constexpr int kShellRunMs = 20000;

// The control bar as the window sees it: camera 1 exists and answers "ver" with a complete line
// and a tail the bar holds until the OK reply.
struct FakeShellBar : IDbgShellBar {
  int SendDbgShellCommand(int camera, const std::string& command) override {
    commands.emplace_back(camera, command);
    if (camera != 1) return 0;
    QTimer::singleShot(0, [this] {
      if (window) window->Reply("CAM,version 2.1");
      held = "ready";
    });
    return 1;
  }
  std::string HeldDbgText() const override { return held; }
  void ClearDbgText() override { held.clear(); }

  std::vector<std::pair<int, std::string>> commands;
  std::string held;
  CDBGShellIfDlg* window = nullptr;
};

// Runs the fake shell with the requests while the event loop runs; its output lines.
std::vector<std::string> RunShell(const QStringList& requests) {
  QProcess shell;
  shell.start(QStringLiteral(TVX_LINKS_FAKE_SHELL), requests);
  EXPECT_TRUE(shell.waitForStarted());
  EXPECT_TRUE(PumpUntil([&] { return shell.state() == QProcess::NotRunning; }, kShellRunMs));
  std::vector<std::string> lines;
  std::istringstream out(shell.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

TEST(DbgShellIfDlg, AnswersTheShellsRequestsOverThePerUserLink) {
  const std::string ini = FreshFolder("shell") + "Pelmora.ini";
  FakeShellBar bar;
  CDBGShellIfDlg window(bar, ini);
  bar.window = &window;
  // The shell's window is named in the options file.
  EXPECT_EQ(ulvo::RIniFile(ini).GetString("DBG_SHELL_IF_DLG_HWND", "ClassName", ""), "#32770");
  EXPECT_EQ(ulvo::RIniFile(ini).GetString("DBG_SHELL_IF_DLG_HWND", "CaptionName", ""), "DBG_SHELL_IF_DLG");
  ASSERT_TRUE(window.Create(""));
  EXPECT_EQ(window.windowTitle().toStdString(), "DBG_SHELL_IF");

  const auto lines = RunShell(
      {"INIT,hello", "DBG,1,ver", "DBG,2,ver", "DBG,-4294967295,ver", "DBG,11,ver", "DBG,2", "HELLO,1,x", "INIT"});
  const std::vector<std::string> expected = {
      "RESULT 1", "RECV CARS,Re->,OK", "RECV CAM,",                                    // INIT
      "RESULT 1", "RECV CAM,version 2.1", "RECV CARS,Re->1,OK", "RECV CAM,ready",     // camera 1
      "RESULT 1", "RECV CARS,Re->2,NG",                                               // no camera 2
      "RESULT 1", "RECV CARS,Re->-4294967295,NG",                                     // not camera 1
      "RESULT 1", "RECV CARS,Re->11,ERROR",                                           // above 10
      "RESULT 1", "RECV CARS,Re->,ERROR",                                             // no camera field
      "RESULT 0",                                                                     // other word
      "RESULT 0"};                                                                    // no comma
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(bar.commands, (std::vector<std::pair<int, std::string>>{{1, "ver"}, {2, "ver"}, {-1, "ver"}}));
  EXPECT_EQ(bar.held, "");

  const auto log = window.LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "OnRecvData[INIT,hello]");
  EXPECT_EQ(log.back(), "OnRecvData[INIT]");
  EXPECT_NE(std::find(log.begin(), log.end(), "CARS,Re->11,ERROR"), log.end());
  window.grab().save(QString::fromStdString(OutputFolder() + "dbg-shell-window.png"));
}

TEST(DbgShellIfDlg, WithoutAShellRepliesAreLoggedOnlyAndTheLogKeepsAHundredLines) {
  FakeShellBar bar;
  CDBGShellIfDlg window(bar, FreshFolder("noshell") + "Pelmora.ini");
  ASSERT_TRUE(window.Create("DBG_SHELL_IF 2"));
  EXPECT_EQ(window.Caption(), "DBG_SHELL_IF 2");
  EXPECT_EQ(window.FindShell(), "");
  EXPECT_EQ(window.Report("CAM,lost"), 0);
  EXPECT_EQ(window.LogLines().back(), "CAM,lost");
  for (int i = 0; i < 150; ++i) window.AddLog("line " + std::to_string(i));
  const auto log = window.LogLines();
  ASSERT_EQ(log.size(), 100u);
  EXPECT_EQ(log.front(), "line 50");
  EXPECT_EQ(log.back(), "line 149");
  EXPECT_EQ(window.Log()->currentRow(), 99);
}

TEST(DbgShellLink, TheWindowExistsOnlyWithTheDebugSwitchWhileCamerasAreConnected) {
  FakeShellBar bar;
  bool debug = false;
  CDBGShellLink link(bar, FreshFolder("link") + "Pelmora.ini", [&] { return debug; });
  link.OnJdCamerasConnected();
  EXPECT_EQ(link.Window(), nullptr);
  EXPECT_TRUE(pw::FindLinkWindows("DBG_SHELL_IF").empty());
  link.Reply("CAM,nobody");  // no window: dropped

  debug = true;
  link.OnJdCamerasConnected();
  ASSERT_NE(link.Window(), nullptr);
  CDBGShellIfDlg* first = link.Window();
  EXPECT_TRUE(first->isVisible());
  link.OnJdCamerasConnected();  // once only
  EXPECT_EQ(link.Window(), first);
  EXPECT_EQ(pw::FindLinkWindows("DBG_SHELL_IF"), std::vector<std::string>{"DBG_SHELL_IF"});
  link.Reply("CAM,line");
  EXPECT_EQ(link.Window()->LogLines().back(), "CAM,line");

  link.OnJdCamerasClosed();
  EXPECT_EQ(link.Window(), nullptr);
  EXPECT_TRUE(pw::FindLinkWindows("DBG_SHELL_IF").empty());
}

}  // namespace
}  // namespace pelmora::links_test
