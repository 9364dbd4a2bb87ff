// The LKB program itself: --help without a window; started with "/ack" it posts its ready
// message with the handshake pair to the answer window, takes copy-data requests over its link,
// and a later start hands over its acknowledge link and ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <sys/stat.h>

#include "lkb/core/OpenRequest.h"
#include "lkb/core/PPRegistry.h"
#include "lkb/tests/ui/Fixtures.h"
#include "lkb/ui/Master.h"
#include "platform/window/ProgramLink.h"
#include "platform/window/SingleInstance.h"

namespace lkb {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;

constexpr int kWaitMs = 10000;

QString lkbProgram() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  return QString::fromStdString(std::string(bin ? bin : ".") + "/LKB");
}

bool writeRegistryKeyForTest() {
  platform::registry::Key key;
  if (platform::registry::createKey(platform::registry::Root::LocalMachine,
                                    "Software\\Trevane\\LKB", key) != platform::registry::kSuccess)
    return false;
  return writeRegistry(TPPRegistry{"", 1, 30, 1, 0}, {});
}

TEST(LkbProgram, AnswersHelpWithoutAWindow) {
  QProcess lkb;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QT_QPA_PLATFORM");
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  lkb.setProcessEnvironment(env);
  lkb.start(lkbProgram(), {"--help"});
  ASSERT_TRUE(lkb.waitForFinished(kWaitMs));
  EXPECT_EQ(lkb.exitCode(), 0);
  EXPECT_TRUE(lkb.readAllStandardOutput().startsWith("Usage: LKB"));
}

TEST(LkbProgram, HandOffThroughTheProgramLink) {
  testing::TempFolder folder;
  const fs::path run = folder.path() / "run";
  fs::create_directories(run);
  ::chmod(run.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  const fs::path shot = testing::writeSequence(folder.path() / "media", "shot", 3, 64, 48);
  const fs::path notes = folder.path() / "media" / "notes.txt";
  testing::writeText(notes, "x");

  // LKB reads its settings key when it starts (a missing key is a message box to answer).
  ::setenv("TORMAVEX_REGISTRY_DIR", (folder.path() / "reg").c_str(), 1);
  ASSERT_TRUE(writeRegistryKeyForTest());

  // The main program's answer window.
  std::vector<pw::LinkMessage> received;
  pw::LinkWindow answer("pelmora-answer", [&](const pw::LinkMessage& m) {
    received.push_back(m);
    return 0;
  });
  ASSERT_TRUE(answer.Listen()) << answer.error();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
  env.insert("TORMAVEX_REGISTRY_DIR", QString::fromStdString((folder.path() / "reg").string()));
  env.insert("XDG_DATA_HOME", QString::fromStdString((folder.path() / "data").string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((folder.path() / "config").string()));
  QProcess lkb;
  lkb.setProcessEnvironment(env);
  lkb.start(lkbProgram(), {"/ack", "pelmora-answer"});
  ASSERT_TRUE(lkb.waitForStarted(kWaitMs));
  QElapsedTimer clock;
  clock.start();
  while (received.empty() && clock.elapsed() < kWaitMs)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(received.size(), 1u) << lkb.readAllStandardError().toStdString();
  // The running LKB holds the per-user lock.
  {
    pw::SingleInstance probe(kInstanceLockName);
    EXPECT_FALSE(probe.Acquire()) << probe.error();
    EXPECT_TRUE(probe.error().empty()) << probe.error();
  }
  // The pair of the link layer, which the starting program checks.
  EXPECT_EQ(received[0].message, pw::kLkbReadyMessage);
  EXPECT_EQ(received[0].wParam, pw::kLkbHandshakeW);
  EXPECT_EQ(received[0].dwData, pw::kLkbHandshakeL);

  auto copyData = [](const fs::path& p) {
    pw::LinkMessage m;
    m.message = pw::kWmCopyData;
    m.dwData = kCopyDataTag;
    m.data = QByteArray::fromStdString(p.string());
    m.data.append('\0');
    return pw::SendLinkMessage("L.K.B. Measurement", m, kWaitMs);
  };
  EXPECT_EQ(copyData(shot), 1);
  EXPECT_EQ(copyData(notes), 0);

  // A second start with another answer window hands it over and ends.
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(lkbProgram(), {"/ack", "other-answer"});
  ASSERT_TRUE(second.waitForFinished(kWaitMs));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(lkb.state(), QProcess::Running);

  lkb.kill();
  lkb.waitForFinished(kWaitMs);
  ::unsetenv("XDG_RUNTIME_DIR");
  ::unsetenv("TORMAVEX_REGISTRY_DIR");
}

}  // namespace
}  // namespace lkb
