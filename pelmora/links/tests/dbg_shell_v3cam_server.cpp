// The debug shell end to end: a fake shell program of the same user sends its requests over the
// per-user link to the debug-shell window of the control bar's JD camera; a DBG request goes
// through the bar and the real V3 control to the V3 camera stand-in, whose debug console
// answers; the answer lines come back to the shell as "CAM," texts around the request's OK. A
// camera that refuses the command, a command the control cannot send and a camera the bar lacks
// are answered NG.
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pelmora/camdocs/jd/tests/V3CameraFixture.h"
#include "pelmora/links/DbgShellIfDlg.h"
#include "pelmora/links/tests/LinksTestEnv.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

constexpr int kV3ShellRunMs = 60000;

// The control bar as the window reaches it in the program.
class V3ShellBarSide : public IDbgShellBar {
 public:
  int SendDbgShellCommand(int camera, const std::string& command) override {
    return bar ? bar->SendDbgShellCommand(camera, command) : 0;
  }
  std::string HeldDbgText() const override { return bar ? bar->DbgText() : std::string(); }
  void ClearDbgText() override {
    if (bar) bar->ClearDbgText();
  }
  CZeloBar* bar = nullptr;
};

class DbgShellOnV3Camera : public JdOnV3CameraBase {
 protected:
  void SetUp() override {
    link = std::make_unique<CDBGShellLink>(side, links_test::FreshFolder("v3shell") + "Pelmora.ini",
                                           [] { return true; });
    barHosts.dbgShell = link.get();
    Connect(v3cam::Options{}, 65, "camD", "dbgshellnodes");
    side.bar = bar.get();
    // The window as the bar makes it at the end of its JD cameras' connection (the camera is
    // connected here on its own, without the bar's connection phases).
    link->OnJdCamerasConnected();
  }
  void TearDown() override {
    side.bar = nullptr;
    JdOnV3CameraBase::TearDown();
    link.reset();
  }

  // Runs the fake shell with the requests while the event loop runs; its output lines.
  std::vector<std::string> RunShell(const QStringList& requests) {
    QProcess shell;
    shell.start(QStringLiteral(TVX_LINKS_FAKE_SHELL), requests);
    EXPECT_TRUE(shell.waitForStarted());
    EXPECT_TRUE(PumpUntil([&] { return shell.state() == QProcess::NotRunning; }, kV3ShellRunMs));
    std::vector<std::string> lines;
    std::istringstream out(shell.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }
  // The debug command lines the camera received.
  std::vector<std::string> CameraDebugCommands() const { return camera->ReceivedTexts("L_RDBG_SEND"); }

  V3ShellBarSide side;
  std::unique_ptr<CDBGShellLink> link;
};

TEST_F(DbgShellOnV3Camera, RawCommandsReachTheCameraAndItsAnswerLinesComeBack) {
  ASSERT_NE(link->Window(), nullptr);
  // The console's output arrives in pieces of five bytes: lines the bar puts together again.
  camera->faults.debugChunk = 5;
  const auto lines = RunShell({"INIT,hello", "DBG,1,ver", "DBG,1,echo two words", "DBG,2,ver"});
  const std::vector<std::string> expected = {
      "RESULT 1", "RECV CARS,Re->,OK",  "RECV CAM,",                                 // INIT
      "RESULT 1", "RECV CAM,jdt4 1.00", "RECV CARS,Re->1,OK", "RECV CAM,> ",         // ver
      "RESULT 1", "RECV CAM,two words", "RECV CARS,Re->1,OK", "RECV CAM,> ",         // echo
      "RESULT 1", "RECV CARS,Re->2,NG"};                                             // no camera 2
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(CameraDebugCommands(), (std::vector<std::string>{"ver", "echo two words"}));
  EXPECT_EQ(bar->DbgText(), "");
  const auto log = link->Window()->LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "OnRecvData[DBG,1,ver]"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "CAM,jdt4 1.00"), log.end());
}

TEST_F(DbgShellOnV3Camera, ACommandTheCameraRefusesIsAnsweredNg) {
  ASSERT_NE(link->Window(), nullptr);
  camera->HandleCommand("L_RDBG_SEND", v3cam::TtHandling::kRefuse);
  const auto refused = RunShell({"DBG,1,ver"});
  EXPECT_EQ(refused, (std::vector<std::string>{"RESULT 1", "RECV CARS,Re->1,NG"}));
  EXPECT_EQ(CameraDebugCommands(), std::vector<std::string>{"ver"});

  // Answered again, the camera's answer comes back.
  camera->HandleCommand("L_RDBG_SEND", v3cam::TtHandling::kAnswer);
  const auto again = RunShell({"DBG,1,mode"});
  EXPECT_NE(std::find(again.begin(), again.end(), "RECV CARS,Re->1,OK"), again.end());
  const std::string mode = "RECV CAM," + camera->Commands().Mode();
  EXPECT_NE(std::find(again.begin(), again.end(), mode), again.end()) << mode;
}

// A command the control cannot put in a camera line (a quote, an apostrophe or a line end would
// end its quoted text early) is refused without reaching the camera, and the shell hears NG at
// once: the window does not sit in the control's command time-out.
TEST_F(DbgShellOnV3Camera, ACommandTheControlCannotSendIsAnsweredNgAtOnce) {
  ASSERT_NE(link->Window(), nullptr);
  const auto lines = RunShell({"DBG,1,echo \"x\"", "DBG,1,it's", "DBG,1,a\nb", "DBG,1,ver"});
  const std::vector<std::string> expected = {
      "RESULT 1", "RECV CARS,Re->1,NG",                                      // quote
      "RESULT 1", "RECV CARS,Re->1,NG",                                      // apostrophe
      "RESULT 1", "RECV CARS,Re->1,NG",                                      // line end
      "RESULT 1", "RECV CAM,jdt4 1.00", "RECV CARS,Re->1,OK", "RECV CAM,> "};  // the next one
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(CameraDebugCommands(), std::vector<std::string>{"ver"});
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER
