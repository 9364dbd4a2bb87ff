// The LKB program itself: --help without a window; started with "/ack" it posts its ready
// message with the handshake pair to the answer window, takes copy-data requests over its link,
// and a later start hands over its acknowledge link and ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <sys/stat.h>
#include <chrono>
#include <thread>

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

// A private runtime folder (where link windows live) and registry store for LKB and for this
// test process; the environment for the LKB processes.
QProcessEnvironment lkbEnvironment(const fs::path& folder) {
  const fs::path run = folder / "run";
  fs::create_directories(run);
  ::chmod(run.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  ::setenv("TORMAVEX_REGISTRY_DIR", (folder / "reg").c_str(), 1);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
  env.insert("TORMAVEX_REGISTRY_DIR", QString::fromStdString((folder / "reg").string()));
  env.insert("XDG_DATA_HOME", QString::fromStdString((folder / "data").string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
  return env;
}

void restoreEnvironment() {
  ::unsetenv("XDG_RUNTIME_DIR");
  ::unsetenv("TORMAVEX_REGISTRY_DIR");
}

// Reads the process's standard error until a line contains `part`; all read so far.
std::string waitForError(QProcess& p, QByteArray& seen, const std::string& part) {
  QElapsedTimer clock;
  clock.start();
  while (!seen.contains(part.c_str()) && clock.elapsed() < kWaitMs) {
    p.waitForReadyRead(100);
    seen += p.readAllStandardError();
  }
  return seen.toStdString();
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
  const QProcessEnvironment env = lkbEnvironment(folder.path());
  const fs::path shot = testing::writeSequence(folder.path() / "media", "shot", 3, 64, 48);
  const fs::path notes = folder.path() / "media" / "notes.txt";
  testing::writeText(notes, "x");

  // LKB reads its settings key when it starts (a missing key is a message box to answer).
  ASSERT_TRUE(writeRegistryKeyForTest());

  // The main program's answer window.
  std::vector<pw::LinkMessage> received;
  pw::LinkWindow answer("pelmora-answer", [&](const pw::LinkMessage& m) {
    received.push_back(m);
    return 0;
  });
  ASSERT_TRUE(answer.Listen()) << answer.error();

  QProcess lkb;
  lkb.setProcessEnvironment(env);
  lkb.start(lkbProgram(), {"/ack", "pelmora-answer"});
  ASSERT_TRUE(lkb.waitForStarted(kWaitMs));
  QElapsedTimer clock;
  clock.start();
  while (received.empty() && clock.elapsed() < kWaitMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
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
  restoreEnvironment();
}

// Across real processes: a start with "/ack" switches the running LKB (started by hand) to the
// compact layout and ends; a later start by hand switches it back. The running LKB notes each
// hand-over with what its window then shows.
TEST(LkbProgram, ALaterStartSwitchesTheRunningLayout) {
  testing::TempFolder folder;
  const QProcessEnvironment env = lkbEnvironment(folder.path());
  ASSERT_TRUE(writeRegistryKeyForTest());

  QProcess lkb;
  lkb.setProcessEnvironment(env);
  lkb.start(lkbProgram(), {});
  ASSERT_TRUE(lkb.waitForStarted(kWaitMs));
  QElapsedTimer clock;
  clock.start();
  while (pw::FindLinkWindows("L.K.B. ").empty() && clock.elapsed() < kWaitMs)
    lkb.waitForReadyRead(50);
  ASSERT_EQ(pw::FindLinkWindows("L.K.B. "), std::vector<std::string>{"L.K.B. Measurement"})
      << lkb.readAllStandardError().toStdString();

  const struct {
    QStringList arguments;
    const char* shown;
  } starts[] = {
      {{"/ack", "pelmora-answer"}, "compact layout, 653 x 83, no menu"},
      {{}, "normal layout, 733 x 410, menu"},
  };
  QByteArray seen;
  for (const auto& s : starts) {
    QProcess later;
    later.setProcessEnvironment(env);
    later.start(lkbProgram(), s.arguments);
    ASSERT_TRUE(later.waitForFinished(kWaitMs)) << s.shown;
    EXPECT_EQ(later.exitCode(), 0) << s.shown;
    const std::string line = std::string("handed over by a later start: ") + s.shown;
    EXPECT_NE(waitForError(lkb, seen, line).find(line), std::string::npos) << seen.toStdString();
    EXPECT_EQ(lkb.state(), QProcess::Running);
  }

  lkb.kill();
  lkb.waitForFinished(kWaitMs);
  restoreEnvironment();
}

}  // namespace
}  // namespace lkb
