// The Pelmora program itself, run from a copy in a temporary folder (its options file lives
// beside it): it starts offscreen, and a termination request ends it through its normal exit; a
// recording cut short named on its command line is told.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pelmora/pkvdfiles/testing/RecordingMaker.h"

#include "ulvolib/Utility/IniFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program starts in under a second, but an instrumented build (address and leak checks,
// every allocation's stack unwound in full) takes about half a minute on a loaded machine.
constexpr auto kStartLimit = std::chrono::seconds(120);
constexpr auto kEndLimit = std::chrono::seconds(60);
constexpr int kPollMs = 50;

// A copy of the built program in a folder of its own, with the servers and libraries it
// registers from its folder at start linked beside it, and the environment it runs in.
struct ProgramCopy {
  fs::path root = fs::path("/tmp") / ("tvx-prog-" + std::to_string(::getpid()));
  fs::path program = root / "bin" / "Pelmora";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

  ProgramCopy() {
    const char* binDir = std::getenv("TORMAVEX_BIN_DIR");
    EXPECT_NE(binDir, nullptr);
    if (!binDir) return;
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(fs::path(binDir) / "Pelmora", program);
    // The camera servers and libraries the program registers from its own folder at start (their
    // absence is told in a modal message), linked beside the copy.
    for (const fs::directory_entry& entry : fs::directory_iterator(binDir)) {
      const fs::path name = entry.path().filename();
      if (name != "Pelmora" && name.extension() != ".ini" && !fs::exists(root / "bin" / name))
        fs::create_symlink(entry.path(), root / "bin" / name);
    }
    // An installed machine's registry: the VOKA Eye controller's command layer needs the V5
    // server's key, or the controller cannot be created and start-up tells so in a modal message.
    fs::create_directories(root / "registry");
    if (std::FILE* f = std::fopen((root / "registry" / "HKEY_LOCAL_MACHINE.reg").c_str(), "w")) {
      std::fputs("TORMAVEX registry 1\nkey \"\"\nkey \"SOFTWARE\"\nkey \"SOFTWARE\\VEY\"\n"
                 "key \"SOFTWARE\\VEY\\ZELO_V5\"\nend\n", f);
      std::fclose(f);
    }
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", "C.UTF-8");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "run").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
    env.insert("XDG_STATE_HOME", QString::fromStdString((root / "state").string()));
    env.insert("TORMAVEX_REGISTRY_DIR", QString::fromStdString((root / "registry").string()));
  }
  ~ProgramCopy() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Up once the instance socket exists (the last thing start-up makes before the checks).
  bool WaitUntilUp(QProcess& process) const {
    const fs::path socket = root / "run" / "tormavex" / "PelmoraPelmoramulti.sock";
    const auto deadline = Clock::now() + kStartLimit;
    while (!fs::exists(socket) && Clock::now() < deadline)
      if (process.waitForFinished(kPollMs)) return false;
    return fs::exists(socket);
  }
  std::string ErrorLog() const {
    std::ifstream in(root / "bin" / "PelmoraError.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST(PelmoraProgram, StartsOffscreenAndEndsCleanlyOnTerminateWritingItsOptions) {
  ProgramCopy copy;
  QProcess process;
  process.setProcessEnvironment(copy.env);
  process.start(QString::fromStdString(copy.program.string()), {});
  ASSERT_TRUE(process.waitForStarted(5000));
  ASSERT_TRUE(copy.WaitUntilUp(process)) << process.readAllStandardError().toStdString();
  process.terminate();
  ASSERT_TRUE(process.waitForFinished(
      static_cast<int>(std::chrono::milliseconds(kEndLimit).count())));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

  const std::string options = (copy.root / "bin" / "Pelmora.ini").string();
  ASSERT_TRUE(fs::exists(options));
  EXPECT_EQ(ulvo::RIniFile(options).GetInt("COTROLBAR-Summary", "Bars", 0), 8);
  EXPECT_GT(ulvo::RIniFile(options).GetSectionNames().size(), 5u);
}

// A recording cut short inside its frames, named on the command line: the program opens it and
// tells the user which frames the file holds and that the others are missing (the box reaches
// the error log, where this test reads it, as it stands in front of the window).
TEST(PelmoraProgram, ACutRecordingOnTheCommandLineIsTold) {
  ProgramCopy copy;
  const std::string recording =
      pelmora::testkit::WriteJdRecording((copy.root / "cut.pkv").string(), {.blocks = {{0, 9}}});
  fs::resize_file(recording, fs::file_size(recording) * 6 / 10);
  QProcess process;
  process.setProcessEnvironment(copy.env);
  process.start(QString::fromStdString(copy.program.string()), {QString::fromStdString(recording)});
  ASSERT_TRUE(process.waitForStarted(5000));
  const std::string told = "The recorded file " + recording + " is cut short: it holds ";
  const auto deadline = Clock::now() + kStartLimit;
  while (copy.ErrorLog().find(told) == std::string::npos && Clock::now() < deadline)
    ASSERT_FALSE(process.waitForFinished(kPollMs)) << process.readAllStandardError().toStdString();
  EXPECT_NE(copy.ErrorLog().find(told), std::string::npos) << copy.ErrorLog();
  EXPECT_NE(copy.ErrorLog().find(" of the 10 frames its header names (frames 0 to "), std::string::npos)
      << copy.ErrorLog();
  process.terminate();
  ASSERT_TRUE(process.waitForFinished(static_cast<int>(std::chrono::milliseconds(kEndLimit).count())));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
